#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>

#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "platform/sys/atomic_file.h"
#include "platform/table/ntx.h"
#include "platform/text/cp1252.h"
#include "support/register_fixture.h"
#include "support/fake_services.h"

using namespace bx::core;
using namespace bx::platform::literals;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kBuildOrder = {"TKMENAME", "TKMENR",   "TKMELAND", "TKMEORT",  "LAND",     "LANDNAME",
                                              "ORTORT",   "ORTBREIT", "ORTLAND",  "ORTAGS",   "ORTREGBZ", "ORTKREIS",
                                              "TKKLNR",   "TKKLNAME", "KRAGS",    "KRKREIS",  "RBAGS",    "RBREGBEZ"};

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Sets every file of a folder to an old modification time, so rewritten files stand out.
void age_files(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
}

// The files of a folder by name, each with whether it was written since age_files.
std::map<std::string, bool> fresh_files(const fs::path& folder) {
  std::map<std::string, bool> out;
  for (const auto& e : fs::directory_iterator(folder))
    out[e.path().filename().string()] =
        fs::last_write_time(e.path()) > fs::file_time_type::clock::now() - std::chrono::hours(24);
  return out;
}

// Exchanges the record numbers of items i and j of an index file's root page (the whole tree in
// an index of a few keys), leaving the file well-formed.
void swap_record_numbers(const fs::path& ntx, std::size_t i, std::size_t j) {
  std::string f;
  ASSERT_TRUE(bx::platform::read_file(ntx, f));
  const auto u16 = [&f](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(f[at]) | static_cast<unsigned char>(f[at + 1]) << 8);
  };
  const std::size_t root = u16(4) | u16(6) << 16;
  ASSERT_GT(u16(root), std::max(i, j));
  const auto recno_at = [&](std::size_t item) { return f.begin() + static_cast<std::ptrdiff_t>(root + u16(root + 2 + 2 * item) + 4); };
  std::swap_ranges(recno_at(i), recno_at(i) + 4, recno_at(j));
  ASSERT_TRUE(bx::platform::write_file_atomically(ntx, f));
}

// Writes a table anew with one field changed in type or width: every other field's stored values
// as they were, the changed field's where they fit it (blank where they do not).
void change_field(const fs::path& file, const bx::platform::DbfField& changed) {
  std::string error;
  const auto old = bx::platform::DbfTable::open(file, error);
  ASSERT_TRUE(old) << error;
  std::vector<bx::platform::DbfField> fields = old->fields();
  const auto at = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == changed.name; });
  ASSERT_NE(at, fields.end()) << changed.name;
  *at = changed;
  auto table = bx::platform::DbfTable::make(fields, error);
  ASSERT_TRUE(table) << error;
  for (std::uint32_t r = 1; r <= old->record_count(); ++r) {
    const auto n = table->append_blank();
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (!table->put(n, f, trimmed(std::string(old->record(r).get(f))))) {
        ASSERT_EQ(fields[f].name, changed.name);
      }
    }
  }
  ASSERT_TRUE(table->save_as(file, error)) << error;
}

class Register : public ::testing::Test {
 protected:
  void TearDown() override {
    DBSCHLIESSEN();
    DBLOKAL::nLetzterFilter = 0;
  }
  bool open_register() {
    const bool ok = DBOEFFNEN(reg.paths());
    return ok;
  }
  bx::test::RegisterFixture reg;
};

}  // namespace

TEST_F(Register, FirstOpeningBuildsEveryIndexBehindTheNoticeAndTheNextOnlyOpens) {
  {
    bx::test::FakeServices ui;
    ASSERT_TRUE(open_register());
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0].caption, "BLATTIX");
    EXPECT_EQ(ui.notices[0].text,
              "Die Indexdateien werden erneuert!\n\nDie Neuindexierung nimmt\nnur beim ersten Programmaufruf\n"
              "etwas Zeit in Anspruch!");
    EXPECT_EQ(ui.open_notices, 0);
    std::vector<std::string> expected;
    for (const auto& stem : kBuildOrder) expected.push_back("Index " + stem + " wird erzeugt...");
    expected.push_back("");  // the last index's text gives way once the tables are open
    EXPECT_EQ(ui.control_texts, expected);
    EXPECT_EQ(ui.pointers, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Normal}));
    EXPECT_TRUE(ui.boxes.empty());
  }
  EXPECT_EQ(fresh_files(reg.index()).size(), 18u);
  EXPECT_EQ(fresh_files(reg.data()).size(), 6u);  // the data folder is only read
  for (const DbServer* s : std::initializer_list<const DbServer*>{oDbTk25.get(), oDbLand.get(), oDbLokal.get(),
                                                                  oDbTkKl.get(), oDbKreis.get(), oDbRegBez.get()}) {
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->used());
    EXPECT_EQ(s->order(), 1u);
    EXPECT_EQ(s->index_count(), s->_AINDEXDATEIEN.size());
  }
  DBSCHLIESSEN();
  EXPECT_EQ(oDbTk25, nullptr);
  EXPECT_EQ(oDbRegBez, nullptr);
  DBSCHLIESSEN();  // a second time: nothing left to close

  age_files(reg.index());
  bx::test::FakeServices ui;
  ASSERT_TRUE(open_register());
  EXPECT_TRUE(ui.notices.empty());
  EXPECT_TRUE(ui.control_texts.empty());
  for (const auto& [name, fresh] : fresh_files(reg.index())) EXPECT_FALSE(fresh) << name << " was written";
}

TEST_F(Register, OneMissingIndexRenewsAllEighteen) {
  ASSERT_TRUE(open_register());
  DBSCHLIESSEN();
  fs::remove(reg.index() / "RBREGBEZ.ntx");
  fs::rename(reg.index() / "TKMENR.ntx", reg.index() / "tkmenr.NTX");  // names match in any case
  age_files(reg.index());

  bx::test::FakeServices ui;
  ASSERT_TRUE(open_register());
  EXPECT_EQ(ui.notices.size(), 1u);
  EXPECT_EQ(ui.control_texts.size(), 19u);  // eighteen indexes, then the text gives way
  const auto after = fresh_files(reg.index());
  EXPECT_EQ(after.size(), 18u);
  EXPECT_EQ(after.count("tkmenr.NTX"), 0u);
  for (const auto& [name, fresh] : after) EXPECT_TRUE(fresh) << name << " was not rebuilt";
}

TEST_F(Register, IndexFilesInAnotherCaseCountAsPresent) {
  ASSERT_TRUE(open_register());
  DBSCHLIESSEN();
  for (const auto& e : std::vector<fs::path>(fs::directory_iterator(reg.index()), {})) {
    fs::rename(e, reg.index() / bx::platform::cp1252_lower(e.filename().string()));
  }
  fs::rename(reg.data() / "KREIS.DBF", reg.data() / "kreis.dbf");
  bx::test::FakeServices ui;
  ASSERT_TRUE(open_register());
  EXPECT_TRUE(ui.notices.empty());
  EXPECT_TRUE(ui.control_texts.empty());
}

TEST_F(Register, MissingTableStopsTheOpeningWithItsMessage) {
  fs::remove(reg.data() / "KREIS.DBF");
  bx::test::FakeServices ui;
  EXPECT_FALSE(open_register());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "BLATTIX Service");
  EXPECT_EQ(ui.boxes[0].text, "Die Datenbank KREIS.DBF\nkonnte nicht gefunden werden!\n" +
                                  (reg.data() / "KREIS.DBF").string() +
                                  ": Datei oder Ordner nicht vorhanden\r\nDas Programm wird beendet!");
  EXPECT_TRUE(oDbTk25 && oDbLand && oDbLokal && oDbTkKl);
  EXPECT_TRUE(oDbTk25->used() && oDbTkKl->used());
  EXPECT_EQ(oDbKreis, nullptr);
  EXPECT_EQ(oDbRegBez, nullptr);
  EXPECT_EQ(ui.pointers.back(), Pointer::Normal);
  EXPECT_EQ(ui.open_notices, 0);
}

// A register folder that is not there says that no register was built yet; one that is no folder
// is named with the reason, rather than the first table looked for in it.
TEST_F(Register, MissingRegisterFolderIsNamedWithTheReason) {
  const struct {
    const char* name;
    bool file_in_its_place;
    std::string begins;  // after the folder's name
  } cases[] = {
      {"missing", false, " fehlt.\n"},
      {"a file in its place", true, ": ein Teil des Pfads ist kein Ordner\r\nDas Programm wird beendet!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bx::test::RegisterFixture fresh;
    fs::remove_all(fresh.data());
    if (c.file_in_its_place) std::ofstream(fresh.data()) << "x";
    bx::test::FakeServices ui;
    EXPECT_FALSE(DBOEFFNEN(fresh.paths()));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string before = c.file_in_its_place ? "Die Datenbank TKME.DBF\nkonnte nicht gefunden werden!\n"
                                                   : "Noch kein Register: der Ordner ";
    EXPECT_TRUE(ui.boxes[0].text.starts_with(before + fresh.paths().cDaten + c.begins)) << ui.boxes[0].text;
    DBSCHLIESSEN();
  }
}

TEST_F(Register, CutTableMakesItsServerUnopenable) {
  ASSERT_TRUE(open_register());
  DBSCHLIESSEN();
  fs::resize_file(reg.data() / "ORT.DBF", 300);  // records cut off
  bx::test::FakeServices ui;
  EXPECT_FALSE(open_register());
  ASSERT_EQ(ui.boxes.size(), 1u);
  const std::string& text = ui.boxes[0].text;
  EXPECT_TRUE(text.starts_with("Die Datenbank ORT.DBF\n" + std::string("kann nicht geöffnet werden!"_cp) + "\nORT.DBF: "))
      << text;
  EXPECT_TRUE(text.ends_with("\r\nDas Programm wird beendet!")) << text;
  EXPECT_EQ(oDbLokal, nullptr);
}

// The register writes its tables itself: a table whose file size disagrees with its header (the
// header's record count lowered, bytes appended) is damaged and refused by name. A table without
// its end-of-file byte is whole.
TEST_F(Register, TableWhoseSizeDisagreesWithItsHeaderIsRefused) {
  const struct {
    const char* name;
    std::function<void(std::string&)> change;
    bool refused;
  } cases[] = {
      {"record count lowered from 3 to 2", [](std::string& f) { f[4] = 2; }, true},
      {"two bytes appended", [](std::string& f) { f += "\x1A\x1A"; }, true},
      {"end-of-file byte replaced", [](std::string& f) { f.back() = ' '; }, true},
      {"end-of-file byte missing", [](std::string& f) { f.pop_back(); }, false},
      {"as written", [](std::string&) {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bx::test::RegisterFixture fresh;
    const fs::path kreis = fresh.data() / "KREIS.DBF";
    std::string bytes;
    ASSERT_TRUE(bx::platform::read_file(kreis, bytes));
    ASSERT_EQ(bytes[4], 3);
    ASSERT_EQ(bytes.back(), '\x1A');
    c.change(bytes);
    ASSERT_TRUE(bx::platform::write_file_atomically(kreis, bytes));
    bx::test::FakeServices ui;
    EXPECT_EQ(DBOEFFNEN(fresh.paths()), !c.refused);
    if (c.refused) {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, "Die Datenbank KREIS.DBF\n" + std::string("kann nicht geöffnet werden!"_cp) + "\n" +
                                      std::string("Die Dateigröße passt nicht zu den "_cp) + (bytes[4] == 2 ? "2" : "3") +
                                      std::string(" Datensätzen des Dateikopfs!"_cp) + "\r\nDas Programm wird beendet!");
      EXPECT_EQ(oDbKreis, nullptr);
      EXPECT_FALSE(fs::exists(fresh.index() / "KRAGS.ntx"));
    } else {
      EXPECT_TRUE(ui.boxes.empty());
      ASSERT_TRUE(oDbKreis->SEEK("01058"));
      EXPECT_EQ(trimmed(oDbKreis->KREIS()), std::string("Rendsburg-Eckernförde"_cp));
    }
    DBSCHLIESSEN();
  }
}

// A register table of another kind in its place (copied over it) lacks fields its server needs:
// the server refuses it with the table's message and the first missing field, and builds no index.
TEST_F(Register, TableOfAnotherKindInItsPlaceIsRefusedByName) {
  const struct {
    const char* copied;
    RegisterTable over;
    const char* missing;
  } cases[] = {
      {"REGBEZ.DBF", RegisterTable::Kreis, "KREIS"},
      {"TKKL.DBF", RegisterTable::Tk25, "TK25NR"},
      {"LAND.DBF", RegisterTable::Lokal, "ORT"},
  };
  for (const auto& c : cases) {
    const TableDefinition& over = table_definition(c.over);
    SCOPED_TRACE(over.file);
    bx::test::RegisterFixture fresh;
    fs::copy_file(fresh.data() / c.copied, fresh.data() / over.file, fs::copy_options::overwrite_existing);
    bx::test::FakeServices ui;
    EXPECT_FALSE(DBOEFFNEN(fresh.paths()));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Die Datenbank " + std::string(over.file) + "\n" +
                                    std::string("kann nicht geöffnet werden!"_cp) + "\nFehlendes Datenfeld " +
                                    c.missing + "!\r\nDas Programm wird beendet!");
    for (const IndexDefinition& index : over.indexes)
      EXPECT_FALSE(fs::exists(fresh.index() / (std::string(index.stem) + ".ntx"))) << index.stem;
    DBSCHLIESSEN();
  }
}

// An index belongs to the table it was built over. After a new register (a county more, or the
// same size with two counties swapped) the index files of the earlier one are rebuilt, as missing
// ones are, even where their record numbers fit the new table; the other index files stay.
// A register table with a field of another type, or of another width where the register relies
// on its width (ids, coordinate texts, the place type, every field of TKKL), is refused at the
// start with the table's message, the field and what was expected: such a table is left from an
// older program whose tables had other widths. A name or other free text as wide as its source
// table held it, which is how the maintenance mode copies it, serves.
TEST_F(Register, FieldOfAnotherTypeOrWidthIsRefusedByName) {
  const struct {
    const char* name;
    RegisterTable table;
    bx::platform::DbfField changed;
    const char* refusal;  // nothing: the table serves
  } cases[] = {
      {"a small-scale sheet name two characters wider", RegisterTable::TkKl, {"TKKLNAME", 'C', 32},
       "Datenfeld TKKLNAME ist C 32, erwartet C 30!"},
      {"a small-scale sheet name two characters narrower", RegisterTable::TkKl, {"TKKLNAME", 'C', 28},
       "Datenfeld TKKLNAME ist C 28, erwartet C 30!"},
      {"a municipality id one character wider", RegisterTable::Tk25, {"AGSORT", 'C', 9},
       "Datenfeld AGSORT ist C 9, erwartet C 8!"},
      {"a latitude text of nine characters", RegisterTable::Lokal, {"BREITE_B", 'C', 9},
       "Datenfeld BREITE_B ist C 9, erwartet C 8!"},
      {"the place type as text", RegisterTable::Lokal, {"TYP", 'C', 1}, "Datenfeld TYP ist C 1, erwartet N 1!"},
      {"the place type with a decimal", RegisterTable::Lokal, {"TYP", 'N', 3, 1},
       "Datenfeld TYP ist N 3,1, erwartet N 1!"},
      {"a county name as a number", RegisterTable::Kreis, {"KREIS", 'N', 10}, "Datenfeld KREIS ist N 10, erwartet C!"},
      {"a sheet name of 26 characters", RegisterTable::Tk25, {"TK25NAME", 'C', 26}, nullptr},
      {"a place name of 60 characters", RegisterTable::Lokal, {"ORT", 'C', 60}, nullptr},
      {"an authority of 12 characters", RegisterTable::Land, {"BEHOERDE", 'C', 12}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TableDefinition& def = table_definition(c.table);
    bx::test::RegisterFixture fresh;
    change_field(fresh.data() / def.file, c.changed);
    bx::test::FakeServices ui;
    EXPECT_EQ(DBOEFFNEN(fresh.paths()), c.refusal == nullptr);
    if (c.refusal != nullptr) {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, "Die Datenbank " + std::string(def.file) + "\n" +
                                      std::string("kann nicht geöffnet werden!"_cp) + "\n" + c.refusal +
                                      "\r\nDas Programm wird beendet!");
      for (const IndexDefinition& index : def.indexes)
        EXPECT_FALSE(fs::exists(fresh.index() / (std::string(index.stem) + ".ntx"))) << index.stem;
    } else {
      EXPECT_TRUE(ui.boxes.empty());
      // The wider or narrower field reads and finds as the usual one.
      ASSERT_TRUE(oDbTk25->SEEK("ERFURT W"));
      EXPECT_EQ(trimmed(oDbTk25->TK25NAME()), "Erfurt West");
      oDbLokal->SETORDER(1);
      ASSERT_TRUE(oDbLokal->SEEK("ERFURT"));
      EXPECT_EQ(trimmed(oDbLokal->ORT()), "Erfurt");
      ASSERT_TRUE(oDbLand->SEEK("06"));
      EXPECT_EQ(trimmed(oDbLand->BEHOERDE()), "HVBG");
    }
    DBSCHLIESSEN();
  }
}

TEST_F(Register, IndexOfAnEarlierTableIsRebuilt) {
  const bx::test::Rows counties = {{"Erfurt", "16051", "EF"}, {"Kassel", "06611", "KS"},
                                   {std::string("Rendsburg-Eckernförde"_cp), "01058", "RD"}};
  const struct {
    const char* name;
    bx::test::Rows rows;  // the new KREIS.DBF; nothing: the old one, its index files naming no table
  } cases[] = {
      {"one county more at the front", bx::test::joined({{"Hersfeld-Rotenburg", "06632", "HEF"}}, counties)},
      {"two counties swapped", {counties[1], counties[0], counties[2]}},
      {"index files that name no table", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bx::test::RegisterFixture fresh;
    ASSERT_TRUE(DBOEFFNEN(fresh.paths()));
    DBSCHLIESSEN();
    if (!c.rows.empty()) {
      bx::test::write_register_table(fresh.data(), RegisterTable::Kreis, c.rows);
    } else {
      for (const char* stem : {"KRAGS", "KRKREIS"}) {
        std::fstream f(fresh.index() / (std::string(stem) + ".ntx"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(1000);
        f.write("\0\0\0\0", 4);
      }
    }
    age_files(fresh.index());

    bx::test::FakeServices ui;
    ASSERT_TRUE(DBOEFFNEN(fresh.paths())) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
    EXPECT_EQ(ui.control_texts,
              (std::vector<std::string>{"Index KRAGS wird erzeugt...", "Index KRKREIS wird erzeugt...", ""}));
    for (const auto& [name, fresh_file] : fresh_files(fresh.index()))
      EXPECT_EQ(fresh_file, name == "KRAGS.ntx" || name == "KRKREIS.ntx") << name;
    for (const auto& [id, name] : {std::pair{"01058", std::string("Rendsburg-Eckernförde"_cp)},
                                   std::pair{"16051", std::string("Erfurt")}, std::pair{"06611", std::string("Kassel")}}) {
      ASSERT_TRUE(oDbKreis->SEEK(id)) << id;
      EXPECT_EQ(trimmed(oDbKreis->KREIS()), name);
    }
    ASSERT_TRUE(oDbKreis->set_order(2));
    ASSERT_TRUE(oDbKreis->SEEK("KASS"));
    EXPECT_EQ(oDbKreis->AGS(), "06611");
    DBSCHLIESSEN();
  }
}

// Index files that are damaged or belong to another table or key are rebuilt on opening, like
// missing ones, and every look-up then answers from its own index.
TEST_F(Register, WrongOrDamagedIndexFilesAreRebuilt) {
  enum class Damage { Other, Cut, Empty, Zeroed, Swapped };
  const struct {
    const char* name;
    const char* stem;   // the index file that is replaced or damaged
    Damage damage;
    const char* other;  // Other: the index file that takes its place
  } cases[] = {
      {"county ids from the district ids", "KRAGS", Damage::Other, "RBAGS"},
      {"sheet numbers from the sheet names", "TKMENR", Damage::Other, "TKMENAME"},
      {"state ids from the state names", "LAND", Damage::Other, "LANDNAME"},
      {"cut", "ORTORT", Damage::Cut, nullptr},
      {"empty", "ORTAGS", Damage::Empty, nullptr},
      {"zeroed", "TKMEORT", Damage::Zeroed, nullptr},
      // Well-formed still, but the keys 5025 and 5026 point at each other's sheet.
      {"two record numbers swapped in a leaf", "TKMENR", Damage::Swapped, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bx::test::RegisterFixture fresh;
    ASSERT_TRUE(DBOEFFNEN(fresh.paths()));
    DBSCHLIESSEN();
    const fs::path target = fresh.index() / (std::string(c.stem) + ".ntx");
    const auto size = fs::file_size(target);
    switch (c.damage) {
      case Damage::Other:
        fs::copy_file(fresh.index() / (std::string(c.other) + ".ntx"), target, fs::copy_options::overwrite_existing);
        break;
      case Damage::Cut:
        fs::resize_file(target, size - 1024 / 2);
        break;
      case Damage::Empty:
        fs::resize_file(target, 0);
        break;
      case Damage::Zeroed:
        std::ofstream(target, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
        break;
      case Damage::Swapped:
        swap_record_numbers(target, 2, 3);
        break;
    }
    bx::test::FakeServices ui;
    ASSERT_TRUE(DBOEFFNEN(fresh.paths())) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.control_texts, (std::vector<std::string>{"Index " + std::string(c.stem) + " wird erzeugt...", ""}));

    ASSERT_TRUE(oDbKreis->SEEK("01058"));
    EXPECT_EQ(trimmed(oDbKreis->KREIS()), std::string("Rendsburg-Eckernförde"_cp));
    ASSERT_TRUE(oDbTk25->set_order(2));
    ASSERT_TRUE(oDbTk25->SEEK("5025"));
    EXPECT_EQ(trimmed(oDbTk25->TK25NAME()), "Erfurt West");
    ASSERT_TRUE(oDbTk25->set_order(4));
    ASSERT_TRUE(oDbTk25->SEEK("16051000"));
    EXPECT_EQ(oDbTk25->TK25NR(), "5025");
    ASSERT_TRUE(oDbLand->SEEK("16"));
    EXPECT_EQ(trimmed(oDbLand->PLZORT()), "99086 Erfurt");
    ASSERT_TRUE(oDbLokal->SEEK("KASS"));
    EXPECT_EQ(trimmed(oDbLokal->ORT()), "Kassel");
    ASSERT_TRUE(oDbLokal->set_order(4));
    ASSERT_TRUE(oDbLokal->SEEK("16051000"));
    EXPECT_EQ(trimmed(oDbLokal->ORT()), "Erfurt");
    DBSCHLIESSEN();
  }
}

// When an index cannot be rebuilt, the message names the index file and the reason.
TEST_F(Register, IndexThatCannotBeWrittenIsNamedWithItsReason) {
  ASSERT_TRUE(open_register());
  DBSCHLIESSEN();
  const fs::path blocked = reg.index() / "ORTORT.ntx";
  fs::remove(blocked);
  fs::create_directory(blocked);  // a folder in the file's place: the new file cannot replace it
  std::ofstream(blocked / "keep") << "x";
  bx::test::FakeServices ui;
  EXPECT_FALSE(open_register());
  ASSERT_EQ(ui.boxes.size(), 1u);
  const std::string& text = ui.boxes[0].text;
  EXPECT_TRUE(text.starts_with("Die Indexdatei " + blocked.string() + "\nkann nicht erzeugt werden!\n")) << text;
  EXPECT_NE(text.find("keine gew\xF6hnliche Datei"), std::string::npos) << text;
  EXPECT_EQ(text.find("Die Datenbank"), std::string::npos) << text;
  EXPECT_EQ(oDbLokal, nullptr);
}

TEST_F(Register, IndexFilesHoldTheirKeyTexts) {
  ASSERT_TRUE(open_register());
  const std::map<std::string, std::string> texts = {
      {"TKMENAME", "kryptS(Upper(krypt(left(TK25NAME,20))))"},
      {"TKMENR", "kryptS(krypt(TK25NR))"},
      {"TKMELAND", "kryptS(krypt(AGSLAND) + upper(krypt(left(TK25NAME,8))))"},
      {"TKMEORT", "kryptS(krypt(AGSORT))"},
      {"LAND", "kryptS(krypt(AGS))"},
      {"LANDNAME", "kryptS(upper(krypt(BUNDESLAND)))"},
      {"ORTORT", "kryptS(upper(krypt(left(ORT,20))))"},
      {"ORTBREIT", "kryptS(krypt(BREITE_B))"},
      {"ORTLAND", "kryptS(krypt(left(AGS,2)) + upper(krypt(left(ORT,20))))"},
      {"ORTAGS", "kryptS(krypt(AGS))"},
      {"ORTREGBZ", "kryptS(krypt(left(AGS,3)) + Upper(krypt(left(ORT,20))))"},
      {"ORTKREIS", "kryptS(krypt(left(AGS,5)) + Upper(krypt(left(ORT,20))))"},
      {"TKKLNR", "kryptS(krypt(TKKLNR))"},
      {"TKKLNAME", "kryptS(krypt(TKKLTYP) + Upper(krypt(left(TKKLNAME,20))))"},
      {"KRAGS", "kryptS(krypt(AGS))"},
      {"KRKREIS", "kryptS(Upper(krypt(left(KREIS,20))))"},
      {"RBAGS", "kryptS(krypt(AGS))"},
      {"RBREGBEZ", "kryptS(Upper(krypt(left(REGBEZ,20))))"},
  };
  for (const auto& [stem, text] : texts) {
    std::string error;
    const auto x = bx::platform::NtxIndex::open(reg.index() / (stem + ".ntx"), error);
    ASSERT_TRUE(x) << error;
    EXPECT_EQ(x->key_text(), text) << stem;
    EXPECT_FALSE(x->unique());
  }
  EXPECT_EQ(oDbLokal->key_text(4), texts.at("ORTAGS"));
}

TEST_F(Register, SeeksScrambleTheClearKeyAndFindPrefixes) {
  ASSERT_TRUE(open_register());
  DBTK25& tk = *oDbTk25;
  ASSERT_TRUE(tk.set_order(2));
  EXPECT_TRUE(tk.SEEK("5025"));
  EXPECT_EQ(tk.TK25NR(), "5025");
  EXPECT_EQ(tk.TK25NAME(), "Erfurt West" + std::string(19, ' '));  // clear, with its trailing blanks
  EXPECT_EQ(tk.AGSORT(), "16051000");
  EXPECT_TRUE(tk.SEEK("50"));  // the first sheet number that begins with "50"
  EXPECT_EQ(tk.TK25NR(), "5025");
  EXPECT_FALSE(tk.SEEK("5027"));
  EXPECT_TRUE(tk.eof());
  EXPECT_FALSE(tk.SEEK("5027", true));  // soft: on the next greater number
  EXPECT_EQ(tk.TK25NR(), "5030");

  ASSERT_TRUE(tk.set_order(1));
  EXPECT_TRUE(tk.SEEK("ERFU"));  // first four letters, upper-cased
  EXPECT_EQ(trimmed(tk.TK25NAME()), "Erfurt Ost");
  EXPECT_TRUE(tk.SEEK("\xD6HRINGEN"));
  EXPECT_EQ(tk.TK25NR(), "6824");

  ASSERT_TRUE(tk.set_order(3));  // state key, then the first 8 letters of the name
  EXPECT_TRUE(tk.SEEK("06ERBACH"));
  EXPECT_EQ(tk.TK25NR(), "5030");

  DBLOKAL& ort = *oDbLokal;
  EXPECT_TRUE(ort.SEEK("KASS"));
  EXPECT_EQ(trimmed(ort.ORT()), "Kassel");
  EXPECT_EQ(ort.LAENGE(), "092945.0");
  EXPECT_EQ(ort.BREITE(), "511900.0");
  EXPECT_EQ(ort.TYP(), 1.0);
  ASSERT_TRUE(ort.set_order(2));  // latitude band 50°58' to 51°20': a soft seek starts the scan
  std::vector<std::string> band;
  for (ort.SEEK("505800.0", true); !ort.eof() && ort.BREITE() < "512000.0"; ort.skip()) band.push_back(trimmed(ort.ORT()));
  EXPECT_EQ(band, (std::vector<std::string>{"Erfurt", "Erfurt-Nord", "Kasseler Au", "Kassel"}));

  EXPECT_TRUE(oDbKreis->SEEK("01058"));
  EXPECT_EQ(trimmed(oDbKreis->KREIS()), std::string("Rendsburg-Eckernförde"_cp));
  EXPECT_EQ(oDbKreis->KFZ(), "RD ");
  ASSERT_TRUE(oDbTkKl->set_order(2));
  EXPECT_TRUE(oDbTkKl->SEEK("C ERFURT"));
  EXPECT_EQ(oDbTkKl->TKKLNR(), "C5130 ");
  EXPECT_EQ(oDbTkKl->TKKLTYP(), "C ");
  ASSERT_TRUE(oDbLand->set_order(2));
  EXPECT_TRUE(oDbLand->SEEK("TH\xDC"));
  EXPECT_EQ(oDbLand->AGS(), "16");
  EXPECT_EQ(trimmed(oDbLand->PLZORT()), "99086 Erfurt");
  EXPECT_TRUE(oDbRegBez->SEEK("064"));
  EXPECT_EQ(trimmed(oDbRegBez->REGBEZ()), "Darmstadt");
}

TEST_F(Register, NameIndexesKeepTheOrderOfTheClearNames) {
  ASSERT_TRUE(open_register());
  auto walk = [](DbServer& s, auto clear) {
    std::vector<std::string> out;
    for (s.go_top(); !s.eof(); s.skip()) out.push_back(bx::platform::cp1252_upper(trimmed(clear())));
    return out;
  };
  const auto names = walk(*oDbTk25, [] { return oDbTk25->TK25NAME(); });
  EXPECT_EQ(names, (std::vector<std::string>{"ERBACH", "ERFURT OST", "ERFURT WEST", "KASSEL WEST", "RENDSBURG",
                                             "\xD6HRINGEN"}));
  const auto places = walk(*oDbLokal, [] { return oDbLokal->ORT(); });
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << testing::PrintToString(places);
  EXPECT_EQ(places.size(), 6u);
  ASSERT_TRUE(oDbLokal->set_order(6));  // county key, then name
  std::vector<std::string> ags;
  for (oDbLokal->go_top(); !oDbLokal->eof(); oDbLokal->skip()) ags.push_back(oDbLokal->AGS() + oDbLokal->ORT());
  EXPECT_TRUE(std::is_sorted(ags.begin(), ags.end()));
}

TEST_F(Register, PlaceFilterFollowsItsFourRules) {
  ASSERT_TRUE(open_register());
  const struct {
    std::vector<int> calls;
    std::string filter;
    int last;
  } cases[] = {
      {{4}, "", 0},  // nothing set yet: 4 does nothing
      {{1}, "_FIELD->TYP <= 4", 1},
      {{2}, "_FIELD->TYP >= 5", 2},
      {{2, 3}, "", 2},
      {{2, 3, 4}, "_FIELD->TYP >= 5", 2},
      {{1, 2, 3, 4}, "_FIELD->TYP >= 5", 2},
      {{1, 9}, "_FIELD->TYP <= 4", 1},
      {{1, 0, 3, 4}, "_FIELD->TYP <= 4", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.calls));
    DBLOKAL::nLetzterFilter = 0;
    oDbLokal->FILTERTYP(3);
    for (int n : c.calls) oDbLokal->FILTERTYP(n);
    EXPECT_EQ(oDbLokal->filter_text(), c.filter);
    EXPECT_EQ(DBLOKAL::nLetzterFilter, c.last);
  }

  // The filter hides places from seeks and steps.
  DBLOKAL& ort = *oDbLokal;
  ASSERT_TRUE(ort.set_order(4));
  ort.FILTERTYP(1);
  ASSERT_TRUE(ort.SEEK("16051000"));
  EXPECT_EQ(trimmed(ort.ORT()), "Erfurt");
  ort.skip();
  EXPECT_TRUE(ort.eof());
  EXPECT_FALSE(ort.SEEK("06611000") && trimmed(ort.ORT()) == "Kasseler Au");
  ort.FILTERTYP(2);
  ASSERT_TRUE(ort.SEEK("16051000"));
  EXPECT_EQ(trimmed(ort.ORT()), "Erfurt-Nord");
  ASSERT_TRUE(ort.set_order(1));
  EXPECT_FALSE(ort.SEEK("RENDSBURG"));  // a main place, hidden among the place parts
  ort.FILTERTYP(3);
  EXPECT_TRUE(ort.SEEK("RENDSBURG"));
}
