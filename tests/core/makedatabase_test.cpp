#include "core/maintenance/makedatabase.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/maintenance/source_tables.h"
#include "core/maintenance/table_install.h"
#include "core/register/globals.h"
#include "core/register/krypt.h"
#include "core/register/open_close.h"
#include "platform/sys/error_text.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/flush.h"
#include "platform/table/dbf.h"
#include "platform/text/cp1252.h"
#include "support/access_lists.h"
#include "support/deadline.h"
#include "support/failing_calls.h"
#include "support/fake_services.h"
#include "support/hostile_ground.h"
#include "support/maintenance_runs.h"
#include "support/paths.h"
#include "support/processes.h"
#include "support/scoped_umask.h"
#include "support/unremovable.h"

namespace bx::core {
namespace {

namespace fs = std::filesystem;
using namespace platform::literals;
using platform::DbfField;
using platform::DbfTable;
using Rows = std::vector<std::vector<std::string>>;

const std::string kCaption = "BLATTIX Service";
const std::string kClosing = "\r\nDas Programm wird beendet!";

// Rows are written in UTF-8 here and stored in Windows-1252.
void write_table(const fs::path& file, std::vector<DbfField> fields, const Rows& rows) {
  std::string error;
  auto t = DbfTable::make(std::move(fields), error);
  ASSERT_TRUE(t) << error;
  for (const auto& row : rows) {
    const auto r = t->append_blank();
    for (std::size_t f = 0; f < row.size(); ++f) ASSERT_TRUE(t->put(r, f, platform::utf8_to_cp1252(row[f])));
  }
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(t->save_as(file, error)) << error;
}

DbfTable read_table(const fs::path& file) {
  std::string error;
  auto t = DbfTable::open(file, error);
  if (!t) throw std::runtime_error(error);
  return std::move(*t);
}

std::string trim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The clear text of a stored field.
std::string clear(const DbfTable& t, std::uint32_t recno, std::string_view field) {
  return trim(KRYPT(t.record(recno).get(field)));
}
std::string stored(const DbfTable& t, std::uint32_t recno, std::string_view field) {
  return trim(t.record(recno).get(field));
}

void touch(const fs::path& file) { std::ofstream(file) << "x"; }

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A small set of source tables and a target folder with its marker.
class MakeDatabase : public ::testing::Test {
 protected:
  MakeDatabase() {
    // The places' source holds one more field, which the register does not take over.
    write_source(SourceTable::OrtRef,
                 {{"Zell", "09000002", "100000.0", "490000.0", "94000", "3", "1200"},
                  {"Aach", "09000001", "100100.0", "490100.0", "", "2", "800"},
                  {"Östringen", "08000001", "083000.0", "491000.0", "76684", "2", "12000"}},
                 {{"EWZ", 'N', 7}});
    write_source(SourceTable::OrtTlRef, {{"Aadorf", "09000002", "100200.0", "490200.0", "7"}});
    write_source(SourceTable::Kreis, {{"Landkreis Passau", "09275", "PA"}, {"Karlsruhe", "08215", "KA"}});
    write_source(SourceTable::RegBez, {{"Niederbayern", "092"}});
    write_source(SourceTable::Land,
                 {{"Bayern", "09", "LDBV", "Landesamt", "80538 München", "Alexandrastraße 4", "089 2129", ""}});
    write_source(SourceTable::Tk25, {{"7446", "Passau", "09", "09000002"}, {"6916", "Karlsruhe-Nord", "08", "08000001"}});
    write_source(SourceTable::Tk50, {{"L7446", "Passau"}, {"L6916", "Karlsruhe"}});
    write_source(SourceTable::Tk100, {{"C7542", "Passau"}});
    write_source(SourceTable::Tk200, {{"CC7942", "Passau"}});
    touch(target_.path() / "BLATTIX.AEF");
  }

  void write_source(const std::string& name, std::vector<DbfField> fields, const Rows& rows) {
    write_table(source_.path() / name / (name + ".DBF"), std::move(fields), rows);
  }
  // A source table with its own layout, and further fields after it.
  void write_source(SourceTable table, const Rows& rows, const std::vector<DbfField>& extra = {}) {
    const SourceTableLayout& layout = source_layout(table);
    std::vector<DbfField> fields = layout.dbf_fields();
    fields.insert(fields.end(), extra.begin(), extra.end());
    write_source(std::string(layout.name), std::move(fields), rows);
  }
  fs::path target(const std::string& file) const { return target_.path() / file; }
  bool run() { return MAKEDATABASE({source_.path(), target_.path(), "BLATTIX"}); }

  test::TempDir source_, target_;
  test::FakeServices ui_;
};

// Every step works aside (beside the shell's event loop) and says what it does; once the run is
// over its last progress text gives way.
TEST_F(MakeDatabase, BuildsAndScramblesTheSixTables) {
  std::vector<bool> given_aside;
  ui_.at_status = [this, &given_aside](std::string_view) { given_aside.push_back(ui_.in_aside); };
  ASSERT_TRUE(run()) << (ui_.boxes.empty() ? "" : ui_.boxes[0].text);

  EXPECT_EQ(ui_.permanent_texts, (std::vector<std::string>{
                                     std::string("Quelltabellen prüfen"_cp),
                                     "Tabelle ORTREF nach TEMP kopieren",
                                     "Tabelle ORTTLREF nach TEMP kopieren",
                                     "Tabelle TEMP indexieren",
                                     std::string("Tabelle TEMP löschen"_cp),
                                     std::string("Datenbank ORT verschlüsseln"_cp),
                                     "Tabelle KREIS nach KREIS kopieren",
                                     std::string("Datenbank KREIS verschlüsseln"_cp),
                                     "Tabelle REGBEZ nach REGBEZ kopieren",
                                     std::string("Datenbank REGBEZ verschlüsseln"_cp),
                                     "Tabelle LAND nach LAND kopieren",
                                     std::string("Datenbank LAND verschlüsseln"_cp),
                                     "Tabelle TK25 nach TKME kopieren",
                                     std::string("Datenbank TKME verschlüsseln"_cp),
                                     "Tabelle TKKL erzeugen",
                                     "Tabelle TK50 nach TKKL kopieren",
                                     "Tabelle TK100 nach TKKL kopieren",
                                     "Tabelle TK200 nach TKKL kopieren",
                                     std::string("Datenbank TKKL verschlüsseln"_cp),
                                     "Alte Tabellen und Indexdateien beiseitelegen",
                                     "Neue Tabellen einsetzen",
                                     std::string("Indexdateien im BLATTIX-Verzeichnis löschen"_cp),
                                     "",
                                 }));
  EXPECT_EQ(ui_.asides, 1);
  std::vector<bool> expected(ui_.permanent_texts.size(), true);
  expected.back() = false;
  EXPECT_EQ(given_aside, expected);
  ASSERT_EQ(ui_.notices.size(), 1u);
  EXPECT_EQ(ui_.notices[0].caption, kCaption);
  EXPECT_EQ(ui_.notices[0].text,
            "Die Datenbanken werden generiert und verschlüsselt!\n\nDas nimmt etwas Zeit in Anspruch!"_cp);
  EXPECT_EQ(ui_.open_notices, 0);
  EXPECT_EQ(ui_.pointers, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Normal}));
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_TRUE(ui_.sounds.empty());

  // Besides the tables only the lock file by which one run at a time works on the folder.
  EXPECT_EQ(files_in(target_.path()), (std::vector<std::string>{".makedatabase.lock", "BLATTIX.AEF", "KREIS.DBF",
                                                                "LAND.DBF", "ORT.DBF", "REGBEZ.DBF", "TKKL.DBF",
                                                                "TKME.DBF"}));

  // Every listed field is stored scrambled; only the register fields are taken over.
  const DbfTable land = read_table(target("LAND.DBF"));
  ASSERT_EQ(land.record_count(), 1u);
  EXPECT_EQ(land.field_count(), 8u);
  EXPECT_EQ(clear(land, 1, "PLZORT"), "80538 München"_cp);
  EXPECT_NE(stored(land, 1, "PLZORT"), "80538 München"_cp);
  EXPECT_EQ(clear(land, 1, "STRASSE"), "Alexandrastraße 4"_cp);
  EXPECT_EQ(clear(land, 1, "FAX"), "");

  const DbfTable tkme = read_table(target("TKME.DBF"));
  ASSERT_EQ(tkme.record_count(), 2u);
  EXPECT_EQ(clear(tkme, 1, "TK25NR"), "7446");
  EXPECT_EQ(clear(tkme, 2, "TK25NAME"), "Karlsruhe-Nord");
  EXPECT_EQ(clear(tkme, 2, "AGSORT"), "08000001");

  const DbfTable kreis = read_table(target("KREIS.DBF"));
  ASSERT_EQ(kreis.record_count(), 2u);
  EXPECT_EQ(clear(kreis, 1, "KREIS"), "Landkreis Passau");
  EXPECT_EQ(clear(kreis, 2, "KFZ"), "KA");
  EXPECT_EQ(clear(read_table(target("REGBEZ.DBF")), 1, "REGBEZ"), "Niederbayern");
}

TEST_F(MakeDatabase, PlacesAreOrderedByMunicipalityTypeAndName) {
  ASSERT_TRUE(run());
  const DbfTable ort = read_table(target("ORT.DBF"));
  EXPECT_EQ(ort.field_count(), 6u);  // EWZ of the source is not taken over
  ASSERT_EQ(ort.record_count(), 4u);
  std::vector<std::string> order;
  for (std::uint32_t r = 1; r <= 4; ++r)
    order.push_back(clear(ort, r, "AGS") + " " + stored(ort, r, "TYP") + " " + clear(ort, r, "ORT"));
  // The main place (type 3) comes before the place part (type 7) of its municipality although
  // the part's name sorts first.
  EXPECT_EQ(order, (std::vector<std::string>{std::string("08000001 2 Östringen"_cp), "09000001 2 Aach",
                                             "09000002 3 Zell", "09000002 7 Aadorf"}));
  EXPECT_EQ(clear(ort, 4, "LAENGE_B"), "100200.0");
  EXPECT_EQ(clear(ort, 4, "PLZZUS"), "");  // place parts have none
  EXPECT_EQ(clear(ort, 3, "PLZZUS"), "94000");
  EXPECT_EQ(ort.record(4).number("TYP"), 7.0);  // in clear
}

TEST_F(MakeDatabase, SmallScaleSheetsAreSeriesBySeriesAndCutToTheirWidths) {
  write_source("TK50", {{"TK50NR", 'C', 7}, {"TK50NAME", 'C', 40}},
               {{"L7446", "Passau"}, {"L69160X", "Ein Name, der länger ist als dreißig Zeichen"}});
  ASSERT_TRUE(run());
  const DbfTable tkkl = read_table(target("TKKL.DBF"));
  ASSERT_EQ(tkkl.field_count(), 3u);
  EXPECT_EQ(tkkl.fields()[0].length, 6);
  EXPECT_EQ(tkkl.fields()[1].length, 30);
  EXPECT_EQ(tkkl.fields()[2].length, 2);
  ASSERT_EQ(tkkl.record_count(), 4u);
  std::vector<std::string> rows;
  for (std::uint32_t r = 1; r <= 4; ++r)
    rows.push_back(clear(tkkl, r, "TKKLNR") + "|" + KRYPT(tkkl.record(r).get("TKKLTYP")));
  EXPECT_EQ(rows, (std::vector<std::string>{"L7446|L ", "L69160|L ", "C7542|C ", "CC7942|CC"}));
  EXPECT_EQ(clear(tkkl, 2, "TKKLNAME"), "Ein Name, der länger ist als d"_cp);
}

// The program opens the register that the maintenance mode builds, its check of every field's
// type and width included, also where the source tables' names and free texts have other widths
// than usual (the source converter makes each as wide as its longest value); the tables keep
// those widths, and a sheet is found by its name.
TEST_F(MakeDatabase, TheProgramOpensTheTablesItBuilt) {
  const auto narrowed = [](SourceTable table, std::map<std::string, std::uint8_t> widths) {
    std::vector<DbfField> fields = source_layout(table).dbf_fields();
    for (DbfField& f : fields)
      if (widths.count(f.name) != 0) f.length = widths.at(f.name);
    return fields;
  };
  write_source("TK25", narrowed(SourceTable::Tk25, {{"TK25NAME", 14}}),
               {{"7446", "Passau", "09", "09000002"}, {"6916", "Karlsruhe-Nord", "08", "08000001"}});
  write_source("KREIS", narrowed(SourceTable::Kreis, {{"KREIS", 16}, {"KFZ", 2}}),
               {{"Landkreis Passau", "09275", "PA"}, {"Karlsruhe", "08215", "KA"}});
  write_source("ORTREF", narrowed(SourceTable::OrtRef, {{"ORT", 60}, {"PLZZUS", 5}}),
               {{"Zell", "09000002", "100000.0", "490000.0", "94000", "3"}});
  ASSERT_TRUE(run()) << (ui_.boxes.empty() ? "" : ui_.boxes[0].text);
  EXPECT_EQ(read_table(target("TKME.DBF")).fields()[1].length, 14);
  EXPECT_EQ(read_table(target("ORT.DBF")).fields()[0].length, 60);

  test::TempDir index;
  ASSERT_TRUE(DBOEFFNEN({target_.path().string() + "/", index.folder(), "BLATTIX"}))
      << (ui_.boxes.empty() ? "" : ui_.boxes[0].text);
  EXPECT_TRUE(ui_.boxes.empty());
  ASSERT_TRUE(oDbTk25->SEEK("KARLSRUHE"));
  EXPECT_EQ(oDbTk25->TK25NAME(), "Karlsruhe-Nord");
  DBSCHLIESSEN();
}

TEST_F(MakeDatabase, LeftoverWorkAndIndexFilesAreErased) {
  for (const char* f : {"TEMP.DBF", "temp.ntx", "tkmenr.ntx", "ORTORT.NTX", "Krags.Ntx"}) touch(target(f));
  touch(target("notes.txt"));
  ASSERT_TRUE(run());
  const auto files = files_in(target_.path());
  for (const auto& f : files) EXPECT_FALSE(platform::cp1252_lower(f).ends_with(".ntx")) << f;
  EXPECT_EQ(std::count(files.begin(), files.end(), "TEMP.DBF"), 0);
  EXPECT_EQ(std::count(files.begin(), files.end(), "notes.txt"), 1);
}

const std::string kLock = ".makedatabase.lock";

// Names and contents of every file below a folder, but for the lock file, which stays once a run
// made it (it is empty, and removing it would let two runs lock two files of one name). A DBF
// table's date of its last change (header bytes 1 to 3) is left out: two runs on either side of
// midnight write different ones.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const fs::path& folder) {
  Snapshot files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).string();
    if (name == kLock) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes = e.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<folder>";
    if (name.ends_with(".DBF") && bytes.size() > 4 && bytes[0] == '\x03') bytes.replace(1, 3, "   ");
    files[name] = std::move(bytes);
  }
  return files;
}

TEST_F(MakeDatabase, MissingMarkerLeavesTheFolderAlone) {
  fs::remove(target("BLATTIX.AEF"));
  touch(target("TEMP.DBF"));
  touch(target("tkmenr.ntx"));
  touch(target("notes.txt"));
  const auto before = snapshot(target_.path());
  EXPECT_FALSE(run());
  EXPECT_EQ(snapshot(target_.path()), before);
  EXPECT_FALSE(fs::exists(target(kLock)));
  EXPECT_EQ(ui_.permanent_texts, std::vector<std::string>{""});
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].caption, kCaption);
  EXPECT_EQ(ui_.boxes[0].text, "Zielverzeichnis nicht gefunden!\n" + target("BLATTIX.AEF").string() +
                                   ": Datei oder Ordner nicht vorhanden" + kClosing);
  EXPECT_EQ(ui_.sounds, (std::vector<std::string>{"SystemHand"}));
  EXPECT_EQ(ui_.open_notices, 0);
  EXPECT_EQ(ui_.pointers.back(), Pointer::Normal);
}

// A target folder that is not there is named as such, and nothing is made in its place.
TEST_F(MakeDatabase, MissingTargetFolderIsNamed) {
  const fs::path nowhere = target_.path() / "fehlt";
  EXPECT_FALSE(MAKEDATABASE({source_.path(), nowhere, "BLATTIX"}));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text,
            "Zielverzeichnis nicht gefunden!\n" + nowhere.string() + ": Datei oder Ordner nicht vorhanden" + kClosing);
  EXPECT_FALSE(fs::exists(nowhere));
}

// A run that fails at any step, or that refuses a source table, leaves the register of the last
// good run as it was, byte for byte: its tables, its index files and everything else in the
// folder, with no work folder left behind.
struct FailureCase {
  const char* name;
  void (*damage)(const fs::path& sources);
  const char* message;
  // The further line that says why, for the sources' folder; none when null.
  std::string (*reason)(const fs::path& sources) = nullptr;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

fs::path source_file(const fs::path& sources, const std::string& name) { return sources / name / (name + ".DBF"); }

// The reader's reason for a source table that is not there.
template <const char* kName>
std::string not_there(const fs::path& sources) {
  return source_file(sources, kName).string() + ": Datei oder Ordner nicht vorhanden";
}
constexpr char kOrtref[] = "ORTREF", kOrttlref[] = "ORTTLREF", kLand[] = "LAND", kTk25[] = "TK25", kTk100[] = "TK100";

// A table of another kind in the place of a source.
void put_in_place(const fs::path& sources, const std::string& place, const std::string& table) {
  fs::copy_file(source_file(sources, table), source_file(sources, place), fs::copy_options::overwrite_existing);
}

// Seven counties whose header counts five.
void counties_counted_short(const fs::path& sources) {
  const fs::path kreis = source_file(sources, "KREIS");
  Rows rows;
  for (int i = 1; i <= 7; ++i) rows.push_back({"Kreis " + std::to_string(i), "0927" + std::to_string(i), "K"});
  write_table(kreis, source_layout(SourceTable::Kreis).dbf_fields(), rows);
  std::fstream f(kreis, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(4);
  f.put(5);
}

class MakeDatabaseFailure : public MakeDatabase, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MakeDatabaseFailure, LeavesTheTargetAsItWas) {
  const FailureCase& c = GetParam();
  ASSERT_TRUE(run());
  touch(target("ortort.ntx"));  // index files of the good register
  touch(target("KRAGS.NTX"));
  const auto before = snapshot(target_.path());

  c.damage(source_.path());
  ASSERT_TRUE(ui_.boxes.empty());
  ui_.sounds.clear();
  EXPECT_FALSE(run());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  const std::string reason = c.reason ? "\n" + c.reason(source_.path()) : "";
  EXPECT_EQ(ui_.boxes[0].text, platform::utf8_to_cp1252(c.message) + reason + kClosing);
  EXPECT_EQ(ui_.sounds, (std::vector<std::string>{"SystemHand"}));
  EXPECT_EQ(ui_.pointers.back(), Pointer::Normal);
  EXPECT_EQ(ui_.open_notices, 0);
  EXPECT_EQ(snapshot(target_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MakeDatabaseFailure,
    ::testing::Values(
        FailureCase{"OrtrefMissing", [](const fs::path& s) { fs::remove_all(s / "ORTREF"); },
                    "ORTREF: Fehler beim Öffnen!", not_there<kOrtref>},
        FailureCase{"OrttlrefMissing", [](const fs::path& s) { fs::remove_all(s / "ORTTLREF"); },
                    "TEMP: Fehler beim Kopieren!", not_there<kOrttlref>},
        FailureCase{"LandMissing", [](const fs::path& s) { fs::remove_all(s / "LAND"); }, "LAND: Fehler beim Öffnen!",
                    not_there<kLand>},
        FailureCase{"Tk25Missing", [](const fs::path& s) { fs::remove_all(s / "TK25"); }, "TKME: Fehler beim Öffnen!",
                    not_there<kTk25>},
        FailureCase{"Tk50HeaderCut", [](const fs::path& s) { fs::resize_file(source_file(s, "TK50"), 20); },
                    "TK50: Fehler beim Öffnen!", [](const fs::path&) { return std::string("TK50.DBF: Dateikopf zu kurz"); }},
        FailureCase{"Tk100Missing", [](const fs::path& s) { fs::remove_all(s / "TK100"); },
                    "TK100: Fehler beim Öffnen!", not_there<kTk100>},
        // The folder of all sources: named itself, not the first table looked for in it.
        FailureCase{"SourceFolderMissing", [](const fs::path& s) { fs::remove_all(s); }, "ORTREF: Fehler beim Öffnen!",
                    [](const fs::path& s) { return s.string() + ": Datei oder Ordner nicht vorhanden"; }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Sources that open but cannot give what the register takes from them are refused before
// anything is built, naming the table and the reason.
INSTANTIATE_TEST_SUITE_P(
    RefusedSources, MakeDatabaseFailure,
    ::testing::Values(
        FailureCase{"KreisWithoutKfz",
                    [](const fs::path& s) {
                      write_table(source_file(s, "KREIS"), {{"KREIS", 'C', 20}, {"AGS", 'C', 5}},
                                  {{"Landkreis Passau", "09275"}});
                    },
                    "KREIS: Fehlendes Datenfeld KFZ!"},
        FailureCase{"Tk50WithoutNumber",
                    [](const fs::path& s) { write_table(source_file(s, "TK50"), {{"TK50NAME", 'C', 30}}, {{"Passau"}}); },
                    "TK50: Fehlendes Datenfeld TK50NR!"},
        FailureCase{"Tk100WithoutName",
                    [](const fs::path& s) { write_table(source_file(s, "TK100"), {{"TK100NR", 'C', 6}}, {{"C7542"}}); },
                    "TK100: Fehlendes Datenfeld TK100NAME!"},
        FailureCase{"Tk50AndTk100Swapped",
                    [](const fs::path& s) {
                      fs::rename(source_file(s, "TK50"), s / "TK50.DBF");
                      put_in_place(s, "TK50", "TK100");
                      fs::rename(s / "TK50.DBF", source_file(s, "TK100"));
                    },
                    "TK50: Fehlendes Datenfeld TK50NR!"},
        FailureCase{"Tk200AsTk100", [](const fs::path& s) { put_in_place(s, "TK100", "TK200"); },
                    "TK100: Fehlendes Datenfeld TK100NR!"},
        FailureCase{"KreisAsTk50", [](const fs::path& s) { put_in_place(s, "TK50", "KREIS"); },
                    "TK50: Fehlendes Datenfeld TK50NR!"},
        // The main places have all fields of the place parts: their types tell them apart.
        FailureCase{"OrtrefAsOrttlref", [](const fs::path& s) { put_in_place(s, "ORTTLREF", "ORTREF"); },
                    "ORTTLREF: Datenfeld TYP in Satz 1 enthält „3“ wie die Sätze von ORTREF, erwartet eine Ziffer "
                    "von 5 bis 9!"},
        FailureCase{"OrttlrefAsOrtref", [](const fs::path& s) { put_in_place(s, "ORTREF", "ORTTLREF"); },
                    "ORTREF: Fehlendes Datenfeld PLZZUS!"},
        FailureCase{"KreisCountsFiveOfSeven", counties_counted_short,
                    "KREIS: Die Dateigröße passt nicht zu den 5 Datensätzen des Dateikopfs!"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Sources whose fields have the right names but not the type or width that the register needs
// (a number field where a text belongs, two fields' names swapped) are refused before anything
// is built, naming the table, the field and what was expected.
INSTANTIATE_TEST_SUITE_P(
    FieldsOfAnotherKind, MakeDatabaseFailure,
    ::testing::Values(
        // The names of the number (C 5) and the name (C 28) swapped: the width cannot tell, a name
        // where the number belongs can.
        FailureCase{"Tk50NumberAndNameSwapped",
                    [](const fs::path& s) {
                      write_table(source_file(s, "TK50"), {{"TK50NAME", 'C', 5}, {"TK50NR", 'C', 28}},
                                  {{"L7446", "Passau"}, {"L6916", "Karlsruhe"}});
                    },
                    "TK50: Datenfeld TK50NR in Satz 1 enthält „Passau“, erwartet L und vier Ziffern!"},
        FailureCase{"Tk100NumberOfAnotherSeries",
                    [](const fs::path& s) {
                      write_table(source_file(s, "TK100"), {{"TK100NR", 'C', 6}, {"TK100NAME", 'C', 30}},
                                  {{"C7542", "Passau"}, {"CC7942", "Passau"}});
                    },
                    "TK100: Datenfeld TK100NR in Satz 2 enthält „CC7942“, erwartet C und vier Ziffern!"},
        FailureCase{"Tk200NumberTooNarrow",
                    [](const fs::path& s) {
                      write_table(source_file(s, "TK200"), {{"TK200NR", 'C', 5}, {"TK200NAME", 'C', 30}},
                                  {{"CC794", "Passau"}});
                    },
                    "TK200: Datenfeld TK200NR ist C 5, erwartet C mit mindestens 6 Stellen!"},
        FailureCase{"Tk25NumberAndNameSwapped",
                    [](const fs::path& s) {
                      write_table(source_file(s, "TK25"),
                                  {{"TK25NAME", 'C', 4}, {"TK25NR", 'C', 30}, {"AGSLAND", 'C', 2}, {"AGSORT", 'C', 8}},
                                  {{"7446", "Passau", "09", "09000002"}});
                    },
                    "TK25: Datenfeld TK25NR ist C 30, erwartet C 4!"},
        FailureCase{"KreisIdTooWide",
                    [](const fs::path& s) {
                      write_table(source_file(s, "KREIS"), {{"KREIS", 'C', 40}, {"AGS", 'C', 8}, {"KFZ", 'C', 3}},
                                  {{"Landkreis Passau", "09275", "PA"}});
                    },
                    "KREIS: Datenfeld AGS ist C 8, erwartet C 5!"},
        FailureCase{"PlaceTypeAsText",
                    [](const fs::path& s) {
                      write_table(source_file(s, "ORTTLREF"),
                                  {{"ORT", 'C', 40}, {"AGS", 'C', 8}, {"LAENGE_B", 'C', 8}, {"BREITE_B", 'C', 8}, {"TYP", 'C', 1}},
                                  {{"Aadorf", "09000002", "100200.0", "490200.0", "7"}});
                    },
                    "ORTTLREF: Datenfeld TYP ist C 1, erwartet N 1 ohne Nachkommastellen!"},
        FailureCase{"PlaceTypeWithDecimals",
                    [](const fs::path& s) {
                      write_table(source_file(s, "ORTTLREF"),
                                  {{"ORT", 'C', 40}, {"AGS", 'C', 8}, {"LAENGE_B", 'C', 8}, {"BREITE_B", 'C', 8}, {"TYP", 'N', 3, 1}},
                                  {{"Aadorf", "09000002", "100200.0", "490200.0", "7.0"}});
                    },
                    "ORTTLREF: Datenfeld TYP ist N 3,1, erwartet N 1 ohne Nachkommastellen!"},
        FailureCase{"StateNameAsNumber",
                    [](const fs::path& s) {
                      std::vector<DbfField> fields = source_layout(SourceTable::Land).dbf_fields();
                      fields[0] = {"BUNDESLAND", 'N', 10};
                      write_table(source_file(s, "LAND"), fields, {{"9", "09", "LDBV", "Landesamt", "", "", "", ""}});
                    },
                    "LAND: Datenfeld BUNDESLAND ist N 10, erwartet C!"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A source table of its own layout with these rows.
void write_layout(const fs::path& sources, SourceTable table, const Rows& rows) {
  const std::string name(source_layout(table).name);
  write_table(source_file(sources, name), source_layout(table).dbf_fields(), rows);
}

// A source table of its own layout with these rows, but for two fields whose names are swapped.
void write_swapped(const fs::path& sources, SourceTable table, const std::string& a, const std::string& b,
                   const Rows& rows) {
  std::vector<DbfField> fields = source_layout(table).dbf_fields();
  for (DbfField& f : fields)
    if (f.name == a || f.name == b) f.name = f.name == a ? b : a;
  write_table(source_file(sources, std::string(source_layout(table).name)), fields, rows);
}
const Rows kZell = {{"Zell", "09000002", "100000.0", "490000.0", "94000", "3"}};
const Rows kAadorf = {{"Aadorf", "09000002", "100200.0", "490200.0", "7"}};

// Fields of one type and width that swapped their names are told apart by their values' forms:
// ids of digits, coordinates inside the register's area (longitude and latitude never overlap),
// postal codes of five digits. The message names the table, the field, the record, its value and
// the form expected.
INSTANTIATE_TEST_SUITE_P(
    SwappedFieldsOfOneShape, MakeDatabaseFailure,
    ::testing::Values(
        FailureCase{"OrtrefLongitudeAndLatitude",
                    [](const fs::path& s) { write_swapped(s, SourceTable::OrtRef, "LAENGE_B", "BREITE_B", kZell); },
                    "ORTREF: Datenfeld LAENGE_B in Satz 1 enthält „490000.0“, erwartet eine Länge ggmmss.z von "
                    "050000.0 bis 160000.0!"},
        FailureCase{"OrttlrefLongitudeAndLatitude",
                    [](const fs::path& s) { write_swapped(s, SourceTable::OrtTlRef, "LAENGE_B", "BREITE_B", kAadorf); },
                    "ORTTLREF: Datenfeld LAENGE_B in Satz 1 enthält „490200.0“, erwartet eine Länge ggmmss.z von "
                    "050000.0 bis 160000.0!"},
        FailureCase{"OrtrefIdAndLongitude",
                    [](const fs::path& s) { write_swapped(s, SourceTable::OrtRef, "AGS", "LAENGE_B", kZell); },
                    "ORTREF: Datenfeld AGS in Satz 1 enthält „100000.0“, erwartet acht Ziffern!"},
        FailureCase{"OrttlrefIdAndLatitude",
                    [](const fs::path& s) { write_swapped(s, SourceTable::OrtTlRef, "AGS", "BREITE_B", kAadorf); },
                    "ORTTLREF: Datenfeld AGS in Satz 1 enthält „490200.0“, erwartet acht Ziffern!"},
        // Of another width, but the wider one takes the other's values all the same.
        FailureCase{"OrtrefPostalCodeAndName",
                    [](const fs::path& s) { write_swapped(s, SourceTable::OrtRef, "ORT", "PLZZUS", kZell); },
                    "ORTREF: Datenfeld PLZZUS in Satz 1 enthält „Zell“, erwartet fünf Ziffern oder nichts!"},
        FailureCase{"LandPostalTownAndStreet",
                    [](const fs::path& s) {
                      write_swapped(s, SourceTable::Land, "PLZORT", "STRASSE",
                                    {{"Bayern", "09", "LDBV", "Landesamt", "80538 München", "Alexandrastraße 4", "", ""}});
                    },
                    "LAND: Datenfeld PLZORT in Satz 1 enthält „Alexandrastraße 4“, erwartet fünf Ziffern, ein "
                    "Leerzeichen und den Ort, oder nichts!"},
        // Values of the right field that lack its form: the record is named.
        FailureCase{"PlaceEastOfTheArea",
                    [](const fs::path& s) {
                      write_layout(s, SourceTable::OrtRef,
                                   {{"Zell", "09000002", "100000.0", "490000.0", "94000", "3"},
                                    {"Aach", "09000001", "160000.1", "490100.0", "", "2"}});
                    },
                    "ORTREF: Datenfeld LAENGE_B in Satz 2 enthält „160000.1“, erwartet eine Länge ggmmss.z von "
                    "050000.0 bis 160000.0!"},
        FailureCase{"LatitudeWithSixtyMinutes",
                    [](const fs::path& s) {
                      write_layout(s, SourceTable::OrtTlRef, {{"Aadorf", "09000002", "100200.0", "486000.0", "7"}});
                    },
                    "ORTTLREF: Datenfeld BREITE_B in Satz 1 enthält „486000.0“, erwartet eine Breite ggmmss.z von "
                    "470000.0 bis 560000.0!"},
        FailureCase{"CoordinatePaddedWithBlanks",
                    [](const fs::path& s) {
                      write_layout(s, SourceTable::OrtTlRef, {{"Aadorf", "09000002", " 95200.0", "490200.0", "7"}});
                    },
                    "ORTTLREF: Datenfeld LAENGE_B in Satz 1 enthält „ 95200.0“, erwartet eine Länge ggmmss.z von "
                    "050000.0 bis 160000.0!"},
        FailureCase{"SheetNumberWithALetter",
                    [](const fs::path& s) {
                      write_layout(s, SourceTable::Tk25, {{"74a6", "Passau", "09", "09000002"}});
                    },
                    "TK25: Datenfeld TK25NR in Satz 1 enthält „74a6“, erwartet vier Ziffern!"},
        FailureCase{"CountyIdShort",
                    [](const fs::path& s) {
                      write_layout(s, SourceTable::Kreis, {{"Landkreis Passau", "0927", "PA"}});
                    },
                    "KREIS: Datenfeld AGS in Satz 1 enthält „0927“, erwartet fünf Ziffern!"},
        FailureCase{"PostalCodeOfFourDigits",
                    [](const fs::path& s) {
                      write_layout(s, SourceTable::OrtRef, {{"Zell", "09000002", "100000.0", "490000.0", "9400", "3"}});
                    },
                    "ORTREF: Datenfeld PLZZUS in Satz 1 enthält „9400“, erwartet fünf Ziffern oder nichts!"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The limits of the forms are taken: coordinates on the edges of the register's area, a place
// without a postal code, a state without an address, a deleted record whatever it holds.
TEST_F(MakeDatabase, ValuesOnTheLimitsOfTheirFormsAreTaken) {
  write_source(SourceTable::OrtRef, {{"Westrand", "05000001", "050000.0", "470000.0", "", "1"},
                                     {"Ostrand", "14000001", "160000.0", "560000.0", "01067", "2"},
                                     {"Gelöscht", "kein AGS", "", "", "Zell", "3"}});
  {
    std::string error;
    auto ortref = DbfTable::open(source_file(source_.path(), "ORTREF"), error);
    ASSERT_TRUE(ortref) << error;
    ortref->set_deleted(3, true);
    ASSERT_TRUE(ortref->save_as(source_file(source_.path(), "ORTREF"), error)) << error;
  }
  write_source(SourceTable::Land, {{"Bayern", "09", "LDBV", "Landesamt", "", "", "", ""}});
  ASSERT_TRUE(run()) << ui_.boxes.at(0).text;
  const DbfTable ort = read_table(target("ORT.DBF"));
  EXPECT_EQ(clear(ort, 1, "LAENGE_B"), "050000.0");
  EXPECT_EQ(clear(ort, 3, "BREITE_B"), "560000.0");  // after the place part of 09000002
}

// The register of a good run as the tests below find it: each table with contents of its own (so
// that an old table put back is told from a new one), index files, the marker and a note.
void write_old_register(const fs::path& target) {
  for (const std::string table : {"ORT", "KREIS", "REGBEZ", "LAND", "TKME", "TKKL"})
    std::ofstream(target / (table + ".DBF")) << "alte Tabelle " << table;
  for (const char* f : {"ortort.ntx", "KRAGS.NTX", "BLATTIX.AEF", "notes.txt"}) std::ofstream(target / f) << f;
}

// Replacing the tables is all or nothing: a failure at any of them (here a folder standing where
// the new table goes) leaves the target as it was, the new tables moved in before it taken out
// again and the old tables and index files back, with no work folder left.
class MakeDatabaseInstall : public MakeDatabase, public ::testing::WithParamInterface<const char*> {};

TEST_P(MakeDatabaseInstall, FailureAtATableLeavesTheTargetAsItWas) {
  const std::string table = GetParam();
  write_old_register(target_.path());
  const fs::path blocked = target(table + ".DBF");
  fs::remove(blocked);
  fs::create_directory(blocked);
  touch(blocked / "keep");
  const auto before = snapshot(target_.path());
  EXPECT_FALSE(run());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text,
            table + ": Fehler beim Einsetzen der neuen Tabelle!\n" + blocked.string() + ": ist schon vorhanden" + kClosing);
  EXPECT_EQ(snapshot(target_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(EachTable, MakeDatabaseInstall,
                         ::testing::Values("ORT", "KREIS", "REGBEZ", "LAND", "TKME", "TKKL"));

// When putting the old files back fails as well (here a folder in the way of the aside folder's
// rename back, which stops the recovery before it takes out the new table that came in; a new
// table never replaces what is in its place), the box
// names both steps, each with its reason, and where the old files stay; once the folder in the
// way is gone, the next run puts them back. Where the run had first removed what an earlier run
// left, the box says so, but not that the register it found stands, which the old files kept aside
// belie.
TEST_F(MakeDatabase, AFailedPutBackAfterAFailedInstallNamesBothSteps) {
  for (const bool cut_before : {false, true}) {
    SCOPED_TRACE(cut_before ? "after the leftover of an earlier run" : "alone");
    fs::remove_all(target_.path());
    fs::create_directory(target_.path());
    write_old_register(target_.path());
    const fs::path blocked = target("KREIS.DBF");
    fs::remove(blocked);
    fs::create_directory(blocked);
    const auto before = snapshot(target_.path());
    // What a run leaves that could not remove its old files once its install was done.
    if (cut_before) {
      test::make_runs_folder(target_.path(), ".makedatabase-done");
      touch(target(".makedatabase-done/ORT.DBF"));
    }
    const fs::path complete = target(".makedatabase-old-complete"), in_the_way = target(".makedatabase-old");
    MaintenanceSettings settings{source_.path(), target_.path(), "BLATTIX"};
    settings.before_install_change = [&] {
      if (fs::exists(complete) && fs::create_directory(in_the_way)) touch(in_the_way / "keep");
    };
    ui_.boxes.clear();
    EXPECT_FALSE(MAKEDATABASE(settings));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text,
              "KREIS: Fehler beim Einsetzen der neuen Tabelle!\n" + blocked.string() +
                  std::string(": ist schon vorhanden\n.makedatabase-old: Fehler beim Prüfen des "
                              "abgebrochenen Austauschs!\n"_cp) +
                  in_the_way.string() + ": liegt neben " + complete.string() + "\nDie alten Dateien bleiben in " +
                  complete.string() + "." +
                  (cut_before ? std::string("\nEin früherer Lauf hatte die Tabellen schon ausgetauscht; seine übrig "
                                            "gebliebenen alten Dateien sind gelöscht."_cp)
                              : std::string()) +
                  kClosing);
    EXPECT_NE(snapshot(target_.path()).at("ORT.DBF"), before.at("ORT.DBF"))
        << "the new table that came in stays while the recovery stops";
    fs::remove_all(in_the_way);
    EXPECT_FALSE(run());
    EXPECT_EQ(snapshot(target_.path()), before);
  }
}

// A disk that fails the flush of a folder once the old files are aside (here: it is full): the
// run fails, naming the flush and its reason, and leaves the register as it was. It once went on
// and ended well with the new tables.
TEST_F(MakeDatabase, AFailedFlushFailsTheRun) {
  write_old_register(target_.path());
  const auto before = snapshot(target_.path());
  bool failed = false;
  const platform::FlushStandIn disk([&failed](int fd) {
    struct stat st {};
    if (!failed && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      failed = true;
      errno = ENOSPC;
      return -1;
    }
    return ::fsync(fd);
  });
  EXPECT_FALSE(run());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, ".makedatabase-old: Fehler beim Beiseitelegen!\n" + target(".makedatabase-old").string() +
                                   std::string(" kann nicht auf den Datenträger geschrieben werden: kein Speicherplatz "
                                               "mehr auf dem Datenträger"_cp) +
                                   kClosing);
  EXPECT_EQ(snapshot(target_.path()), before);
}

// A table that the run writes cannot be given the mode that lets every user read it (the disk
// fails the change): the run fails at that table, naming it and the reason, and leaves the
// register as it was. The mode's change was once not looked at: the run ended well with its
// tables installed 0600, which no other user could open.
TEST_F(MakeDatabase, ATableWhoseModeCannotBeSetFailsTheRun) {
  write_old_register(target_.path());
  const auto before = snapshot(target_.path());
  const test::ScopedUmask umask(002);
  // Only a new table's mode fails (0666 less the umask); a folder's (0755) and the run's mark in
  // its folder (0644) go through.
  bool ran = false;
  const int filtered = test::on_a_thread_where({{SYS_fchmod, 1, 0664}}, EIO, [&] {
    ran = run();
    return 0;
  });
  if (filtered != 0) GTEST_SKIP() << test::kNoFailingCalls;
  EXPECT_FALSE(ran);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_NE(ui_.boxes[0].text.find(std::string(
                "die Rechte der neuen Datei (0664) lassen sich nicht setzen: Ein-/Ausgabefehler"_cp)),
            std::string::npos)
      << ui_.boxes[0].text;
  EXPECT_EQ(snapshot(target_.path()), before);
}

// The path of an open file or folder, as /proc shows it; empty where it cannot be read.
std::string path_of_fd(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

// Every flush that a run makes follows one rule: a file system that cannot flush at all (every
// fsync fails with EINVAL or EOPNOTSUPP) is taken as it is and the run ends well; a disk's error
// or a full disk at a flush fails the run, naming the flush, and the old register stays. So for
// each kind of flush: the atomic writes of the work tables, the flush of a new table before it
// goes in, the record of the new tables, the mark of each folder that the run makes, and the
// install's folders. A run once failed at its first work table on such a file system, where only
// the install's own flushes were taken as they are.
TEST_F(MakeDatabase, EveryFlushOfARunFollowsOneRule) {
  if (path_of_fd(STDIN_FILENO).empty() && path_of_fd(STDOUT_FILENO).empty())
    GTEST_SKIP() << "without /proc the flushes cannot be told apart";
  const auto in_work_folder = [](const std::string& path) {
    return fs::path(path).parent_path().filename() == ".makedatabase";
  };
  const auto is_temporary = [](const std::string& path) {
    return fs::path(path).filename().string().find(".tmp") != std::string::npos;
  };
  const auto is_mark = [](const std::string& path) { return fs::path(path).filename() == ".makedatabase-mark"; };
  const struct {
    const char* kind;
    std::function<bool(const std::string& path, bool folder)> picks;
  } kinds[] = {
      {"every flush", [](const std::string&, bool) { return true; }},
      {"a work table's atomic write",
       [&](const std::string& path, bool folder) { return !folder && in_work_folder(path) && is_temporary(path); }},
      {"a new table's before it goes in",
       [&](const std::string& path, bool folder) {
         return !folder && in_work_folder(path) && !is_temporary(path) && !is_mark(path);
       }},
      {"the mark of a run's folder", [&](const std::string& path, bool) { return is_mark(path); }},
      {"the record of the new tables",
       [](const std::string& path, bool) { return fs::path(path).filename().string().starts_with(".new-tables"); }},
      {"a folder's", [](const std::string&, bool folder) { return folder; }},
  };
  const struct {
    int error;
    bool fails;
  } errors[] = {{EINVAL, false}, {EOPNOTSUPP, false}, {EIO, true}, {ENOSPC, true}};

  write_old_register(target_.path());
  const auto old_register = snapshot(target_.path());
  ASSERT_TRUE(run());
  const auto new_register = snapshot(target_.path());
  for (const auto& kind : kinds) {
    for (const auto& e : errors) {
      SCOPED_TRACE(std::string(kind.kind) + " fails with " + platform::error_text(e.error));
      fs::remove_all(target_.path());
      fs::create_directory(target_.path());
      write_old_register(target_.path());
      ui_.boxes.clear();
      // A file system that cannot flush answers every flush so; a disk fails the first one (the
      // flushes of putting the old files back then succeed).
      int picked = 0;
      const platform::FlushStandIn disk([&](int fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !kind.picks(path_of_fd(fd), S_ISDIR(st.st_mode))) return ::fsync(fd);
        if (++picked > 1 && e.fails) return ::fsync(fd);
        errno = e.error;
        return -1;
      });
      const bool ok = run();
      EXPECT_GT(picked, 0) << "the run made no such flush";
      if (!e.fails) {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(ui_.boxes.empty()) << ui_.boxes[0].text;
        EXPECT_EQ(snapshot(target_.path()), new_register);
        continue;
      }
      EXPECT_FALSE(ok);
      ASSERT_EQ(ui_.boxes.size(), 1u);
      EXPECT_NE(ui_.boxes[0].text.find(std::string(" kann nicht auf den Datenträger geschrieben werden: "_cp) +
                                       platform::error_text(e.error)),
                std::string::npos)
          << ui_.boxes[0].text;
      EXPECT_EQ(snapshot(target_.path()), old_register);
    }
  }
}

// Root's run in a register folder of an ordinary user's gives everything it makes there to that
// user: the lock file, the work folder and the tables built in it, the aside folder and its record,
// and the new tables (the group stays root's). So what a root run cut off while it replaced the
// tables leaves, the user's own run takes for its own and puts back, and root's next run works in
// the folder as well.
TEST_F(MakeDatabase, RootsRunInAUsersFolderLeavesEverythingTheUsers) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes files in another user's folder";
  constexpr uid_t kUser = 4242;  // need not exist
  write_old_register(target_.path());
  ASSERT_EQ(::chown(target_.path().c_str(), kUser, kUser), 0);
  for (const auto& e : fs::directory_iterator(target_.path())) ASSERT_EQ(::lchown(e.path().c_str(), kUser, kUser), 0);
  // What below the folder is not the user's.
  const auto not_the_users = [this] {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(target_.path())) {
      struct stat st {};
      if (::lstat(e.path().c_str(), &st) != 0 || st.st_uid != kUser)
        found.push_back(fs::relative(e.path(), target_.path()).string());
    }
    return found;
  };
  const std::vector<std::string> tables = {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"};

  // Root's run, killed once three new tables are in.
  EXPECT_EQ(test::run_as(0, 0,
                         [&] {
                           MaintenanceSettings settings{source_.path(), target_.path(), "BLATTIX"};
                           settings.before_install_change = [&] {
                             if (!fs::exists(target(".makedatabase-old-complete"))) return;
                             if (std::count_if(tables.begin(), tables.end(), [&](const std::string& t) {
                                   return fs::exists(target(t));
                                 }) == 3)
                               ::_exit(0);
                           };
                           MAKEDATABASE(settings);
                           return 1;
                         }),
            0)
      << "the run was not cut";
  ASSERT_TRUE(fs::exists(target(".makedatabase-old-complete/.new-tables")));
  ASSERT_TRUE(fs::exists(target(".makedatabase/TKKL.DBF")));
  ASSERT_TRUE(fs::exists(target(kLock)));
  EXPECT_EQ(not_the_users(), std::vector<std::string>{});

  // The user's own run puts the old tables back and builds the register.
  bool users_run = false;
  ASSERT_EQ(test::run_on_thread_as(kUser, kUser, [&] {
              users_run = run();
              return 0;
            }),
            0);
  EXPECT_TRUE(users_run) << (ui_.boxes.empty() ? "" : ui_.boxes[0].text);
  EXPECT_EQ(not_the_users(), std::vector<std::string>{});

  // Root's next run replaces the user's tables, and they stay the user's.
  const auto users_tables = snapshot(target_.path());
  ASSERT_TRUE(run()) << (ui_.boxes.empty() ? "" : ui_.boxes.back().text);
  EXPECT_EQ(snapshot(target_.path()), users_tables) << "the same sources build the same tables";
  EXPECT_EQ(files_in(target_.path()), (std::vector<std::string>{kLock, "BLATTIX.AEF", "KREIS.DBF", "LAND.DBF", "ORT.DBF",
                                                                "REGBEZ.DBF", "TKKL.DBF", "TKME.DBF", "notes.txt"}));
  EXPECT_EQ(not_the_users(), std::vector<std::string>{});
}

// Gives every user the right to read a folder and everything below it (folders 0755, files 0644).
void readable_by_all(const fs::path& folder) {
  fs::permissions(folder, fs::perms(0755));
  for (const auto& e : fs::recursive_directory_iterator(folder))
    fs::permissions(e.path(), fs::perms(e.is_directory() ? 0755 : 0644));
}

// The tables and everything else that a run puts into the register have the register's modes
// whatever the umask of the user who runs it (the tables 0644, the lock file its owner's alone in
// a folder that no one else may write): a run under umask 077 once left all six tables 0600 and
// ended well, and every other user's start then failed. Another user opens the register it built.
TEST_F(MakeDatabase, UnderAnyUmaskTheRunGivesTheRegisterItsModes) {
  {
    const test::ScopedUmask umask(077);
    ASSERT_TRUE(run()) << (ui_.boxes.empty() ? "" : ui_.boxes[0].text);
  }
  std::map<std::string, mode_t> modes;
  for (const auto& e : fs::directory_iterator(target_.path())) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    if (e.path().filename() != "BLATTIX.AEF") modes[e.path().filename().string()] = st.st_mode & 07777;
  }
  EXPECT_EQ(modes, (std::map<std::string, mode_t>{{kLock, 0600},
                                                  {"KREIS.DBF", 0644},
                                                  {"LAND.DBF", 0644},
                                                  {"ORT.DBF", 0644},
                                                  {"REGBEZ.DBF", 0644},
                                                  {"TKKL.DBF", 0644},
                                                  {"TKME.DBF", 0644}}));
  // What follows needs a second user; the modes above are what it relies on.
  if (!test::can_switch_user()) return;
  fs::permissions(target_.path(), fs::perms(0755));
  const test::TempDir index;
  ASSERT_EQ(::chown(index.path().c_str(), test::kOtherUser, test::kOtherUser), 0);
  ASSERT_EQ(::chmod(index.path().c_str(), 0700), 0);
  EXPECT_EQ(test::run_as_other_user([&] {
              const bool opened = DBOEFFNEN({target_.path().string() + "/", index.folder(), "BLATTIX"});
              DBSCHLIESSEN();
              return opened && ui_.boxes.empty() ? 0 : 1;
            }),
            0)
      << "another user cannot open the register";
}

// What a run makes carries no access list, whatever the register folder's default list would give
// it: the work folder and its tables, the aside folder, its record and mark, the lock file, and the
// tables once they are in. Here the register folder lets another user (4243) write it, and its
// default list would let that user write all that is made in it: the folders and tables that a run
// made there once did so.
TEST_F(MakeDatabase, WhatARunMakesCarriesNoAccessListOfItsFolder) {
  BX_SKIP_WITHOUT_ACCESS_LISTS(target_.path());
  write_old_register(target_.path());
  ASSERT_NO_FATAL_FAILURE(test::setfacl(target_.path(), {"-m", "u:4243:rwx,d:u:4243:rwx,d:g:4200:rwx"}));
  std::set<std::string> listed;
  // Each name of the run's, and all in its folders, as the run goes on and at its end. A folder
  // between its make and its hold (the run's hook is called there too; it holds no mark yet) still
  // has what the default list gave it, which its mode 0700 masks to nothing; the hold takes it away.
  const auto look = [&] {
    for (const auto& e : fs::recursive_directory_iterator(target_.path())) {
      const std::string name = fs::relative(e.path(), target_.path()).string();
      if (!name.starts_with(".makedatabase") && !name.ends_with(".DBF")) continue;
      if (e.is_directory() && !fs::exists(e.path() / ".makedatabase-mark")) {
        EXPECT_NE(test::access_list_of(e.path()).find("mask::---"), std::string::npos) << name;
        continue;
      }
      if (!test::access_list_of(e.path()).empty() || !test::access_list_of(e.path(), true).empty()) listed.insert(name);
    }
  };
  MaintenanceSettings settings{source_.path(), target_.path(), "BLATTIX"};
  bool aside_seen = false;
  settings.before_install_change = [&] {
    aside_seen = aside_seen || fs::exists(target(".makedatabase-old/.new-tables"));
    look();
  };
  ASSERT_TRUE(MAKEDATABASE(settings)) << (ui_.boxes.empty() ? "" : ui_.boxes[0].text);
  look();
  EXPECT_TRUE(aside_seen);
  EXPECT_EQ(listed, std::set<std::string>{});
  for (const char* table : {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"}) {
    struct stat st {};
    ASSERT_EQ(::stat(target(table).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << table;
  }
}

// A register that the members of a group keep in a folder of root's that the group may write:
// two members (anna and bert, 4251 and 4252 of group 4250, no one on the machine), each running
// the maintenance mode as himself.
class GroupRegister : public MakeDatabase {
 protected:
  static constexpr gid_t kGroup = 4250;
  static constexpr uid_t kAnna = 4251;
  static constexpr uid_t kBert = 4252;

  void SetUp() override {
    if (!test::can_switch_user()) GTEST_SKIP() << "needs root: runs as two members of a group";
    readable_by_all(source_.path());
    ASSERT_EQ(::chown(target_.path().c_str(), 0, kGroup), 0);
  }
  // The maintenance mode run by `uid` (of the group): whether it ended well; `said` gets its box.
  bool run_by(uid_t uid, std::string& said) {
    ui_.boxes.clear();
    bool done = false;
    EXPECT_TRUE(test::hostile::as_victim({"member", uid, kGroup}, [&] { done = run(); }));
    said = ui_.boxes.empty() ? "" : ui_.boxes.back().text;
    return done;
  }
  uid_t owner_of(const std::string& file) const {
    struct stat st {};
    return ::lstat(target(file).c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
  }
};

// Without the sticky bit (2775) every member replaces the tables that another built, in turn, as
// the members replace a shared settings file; the run's own folders keep the group's members from
// its work (what a run may remove).
TEST_F(GroupRegister, WithoutTheStickyBitEveryMemberRebuildsIt) {
  ASSERT_EQ(::chmod(target_.path().c_str(), 02775), 0);
  std::string said;
  for (const uid_t member : {kAnna, kBert, kAnna}) {
    SCOPED_TRACE(member);
    ASSERT_TRUE(run_by(member, said)) << said;
    EXPECT_EQ(owner_of("TKME.DBF"), member);
    EXPECT_EQ(owner_of(kLock), kAnna) << "the lock file stays the one of its maker";
  }
}

// With the sticky bit (3775) only a file's owner, the folder's owner and root may move a file, so
// another member cannot move the old tables aside: his run says so at once, with who may run it
// and how the folder lets every member, and makes nothing there (no lock file of his that would
// shut out the member whose tables stand). A run once got as far as moving tables aside, failed
// ("Vorgang nicht erlaubt"), and left its lock file, which then refused the first member.
TEST_F(GroupRegister, WithTheStickyBitOnlyTheOwnerOfTheTablesRebuildsIt) {
  ASSERT_EQ(::chmod(target_.path().c_str(), 03775), 0);
  std::string said;
  ASSERT_TRUE(run_by(kAnna, said)) << said;
  const auto annas = snapshot(target_.path());
  const std::string folder = target_.path().string();
  const std::string sticky = "Die alten Tabellen im Zielverzeichnis lassen sich nicht ersetzen!\nDer Ordner " + folder +
                             " hat das Sticky-Bit (Gruppe Nr. 4250, Rechte 3775): darin dürfen nur der Eigentümer "
                             "einer Datei, der Eigentümer des Ordners und root die Datei umbenennen oder löschen, und "
                             "KREIS.DBF, LAND.DBF, ORT.DBF, REGBEZ.DBF, TKKL.DBF, TKME.DBF gehören ";
  const std::string remedy = " Abhilfe: einer von ihnen lässt ihn laufen; soll jedes Mitglied der Gruppe Nr. 4250 "
                             "das Register neu aufbauen dürfen, nimmt der Eigentümer des Ordners oder root ihm das "
                             "Sticky-Bit (chmod -t " + folder + ").";

  EXPECT_FALSE(run_by(kBert, said));
  EXPECT_EQ(said, platform::utf8_to_cp1252(sticky + "Benutzer Nr. 4251, nicht Benutzer Nr. 4252. Den Wartungsmodus "
                                                    "dürfen hier nur root und Benutzer Nr. 4251 ausführen." +
                                           remedy) +
                      kClosing);
  EXPECT_EQ(snapshot(target_.path()), annas);
  EXPECT_EQ(owner_of(kLock), kAnna);
  ASSERT_TRUE(run_by(kAnna, said)) << "the first member was shut out: " << said;

  // Root's run takes no member's lock file in such a folder (anyone may make one there first):
  // root removes it, as the refusal says, and rebuilds; from then on the tables are root's.
  EXPECT_FALSE(run_by(0, said));
  EXPECT_NE(said.find(platform::utf8_to_cp1252("der Eigentümer des Ordners oder root entfernt sie")), std::string::npos)
      << said;
  ASSERT_TRUE(fs::remove(target(kLock)));
  ASSERT_TRUE(run_by(0, said)) << said;
  EXPECT_EQ(owner_of("TKME.DBF"), 0u);
  EXPECT_FALSE(run_by(kAnna, said));
  EXPECT_EQ(said, platform::utf8_to_cp1252(sticky + "Benutzer „root“, nicht Benutzer Nr. 4251. Den Wartungsmodus darf "
                                                    "hier nur root ausführen." +
                                           remedy.substr(0, remedy.find("einer von ihnen")) + "root" +
                                           remedy.substr(remedy.find(" lässt"))) +
                      kClosing);
}

// A run cut off while it replaced the tables leaves the old files aside, in a folder whose name
// says how far it came. The next run puts them back before anything else (here it then fails, at
// its first source), so the target again holds the register of the last good run; a run cut off
// after its last table was in (or one that could not remove its old files) only leaves the old
// files to be removed, which the next run removes as the leftover of an earlier run, not as a
// cut-off run's. The next run says what it found and does, and which register stands then: while
// it settles it, once it is settled, and at its end, whether it then fails (the box names the
// register it leaves) or ends well (a box tells what it found). So does a run that finds only the
// work folder of an earlier run. Such runs once said nothing, or "Indexdateien im
// BLATTIX-Verzeichnis löschen" while they removed the old files, or that a run was cut off where
// it had only left its old files.
TEST_F(MakeDatabase, OldFilesLeftAsideByARunCutOffArePutBack) {
  const std::vector<std::string> all_old = {"ORT.DBF",  "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF",
                                            "TKME.DBF", "TKKL.DBF",  "ortort.ntx", "KRAGS.NTX"};
  const std::string put_back =
      "Abgebrochenen Lauf gefunden: seine neuen Tabellen herausnehmen, alte Tabellen zurücklegen";
  const std::string begun =
      "Ein abgebrochener Lauf hatte den Austausch der Tabellen begonnen; die alten Tabellen sind zurückgelegt.";
  const std::string old_stands = "Im Zielordner steht wieder das alte Register.";
  const struct {
    const char* name;
    const char* aside;                   // the folder the cut-off run left
    std::vector<std::string> moved;      // the old files in it
    std::vector<std::string> new_files;  // the new tables already in the target
    bool old_back;                       // the old files come back (else the new tables stay)
    std::string settling;                // the status text while it is settled (none: empty)
    std::string found, stands;           // what the run says of it
  } cases[] = {
      {"while moving the old files aside", ".makedatabase-old", {"ORT.DBF", "ortort.ntx"}, {}, true, put_back, begun,
       old_stands},
      {"while moving the new tables in", ".makedatabase-old-complete", all_old, {"ORT.DBF", "KREIS.DBF"}, true,
       put_back, begun, old_stands},
      {"after the last new table was in", ".makedatabase-done", all_old,
       {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"}, false,
       "Übrig gebliebene alte Dateien eines früheren Laufs löschen",
       "Ein früherer Lauf hatte die Tabellen schon ausgetauscht; seine übrig gebliebenen alten Dateien sind "
       "gelöscht.",
       "Das Register im Zielordner bleibt, wie es ist."},
      {"leaving only its empty work folder", ".makedatabase", {}, {}, true, "",
       "Ein früherer Lauf hatte seinen Arbeitsordner hinterlassen.", "Das Register im Zielordner bleibt, wie es ist."},
  };
  const fs::path ortref = source_.path() / "ORTREF", kept = source_.path() / "ORTREF.kept";
  fs::rename(ortref, kept);
  for (const bool sources : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (sources ? ", the next run ends well" : ", the next run fails"));
      if (sources) fs::rename(kept, ortref);
      fs::remove_all(target_.path());
      fs::create_directory(target_.path());
      write_old_register(target_.path());
      const auto old_register = snapshot(target_.path());
      test::make_runs_folder(target_.path(), c.aside);
      for (const std::string& f : c.moved) fs::rename(target(f), target(c.aside) / f);
      for (const std::string& f : c.new_files) std::ofstream(target(f)) << "neue Tabelle " << f;
      auto expected = old_register;
      if (!c.old_back) {
        expected = snapshot(target_.path());
        std::erase_if(expected, [&c](const auto& entry) { return entry.first.starts_with(c.aside); });
      }
      ui_.boxes.clear();
      ui_.permanent_texts.clear();
      const bool ok = run();
      if (sources) fs::rename(ortref, kept);
      const auto& said = ui_.permanent_texts;
      const std::string settled = platform::utf8_to_cp1252(c.found + " " + c.stands);
      const auto at = std::find(said.begin(), said.end(), settled);
      EXPECT_NE(at, said.end()) << "the run does not say that it settled a cut-off run";
      if (!c.settling.empty()) {
        EXPECT_NE(std::find(said.begin(), at, platform::utf8_to_cp1252(c.settling)), at)
            << "the run does not say that it settles a cut-off run";
      }
      // The last text before the blank one that ends a run.
      EXPECT_EQ(std::find(said.begin(), said.end(), std::string("Indexdateien im BLATTIX-Verzeichnis löschen"_cp)),
                sources ? said.end() - 2 : said.end())
          << "only a run that put its own tables in removes the old index files";
      ASSERT_EQ(ui_.boxes.size(), 1u);
      const auto& box = ui_.boxes[0];
      if (sources) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(box.icon, BoxIcon::Information);
        EXPECT_EQ(box.text, platform::utf8_to_cp1252("Die neuen Tabellen sind eingesetzt.\n" + c.found) + kClosing);
        continue;
      }
      EXPECT_FALSE(ok);
      EXPECT_EQ(box.icon, BoxIcon::Stop);
      EXPECT_TRUE(box.text.starts_with("ORTREF: Fehler beim Öffnen!"_cp)) << box.text;
      EXPECT_TRUE(box.text.ends_with("\n" + settled + kClosing)) << box.text;
      EXPECT_EQ(snapshot(target_.path()), expected);
    }
  }
}

// What a run cannot remove once its new tables are in (the old files in ".makedatabase-done", its
// work folder) it names at its end, in a warning: the run succeeded, the new register stands whole,
// and the next run removes what was left and says so, as the leftover of an earlier run (that run
// was not cut off). Such a run once ended without a word, and the next one announced a cut-off run.
TEST_F(MakeDatabase, WhatARunCannotRemoveIsNamedAtItsEnd) {
  write_old_register(target_.path());
  const fs::path done = target(".makedatabase-done"), work = target(".makedatabase");
  std::optional<test::Unremovable> old_file, work_file;
  MaintenanceSettings settings{source_.path(), target_.path(), "BLATTIX"};
  // Just before the old files go: a file in each folder that cannot be removed.
  settings.before_install_change = [&] {
    if (!fs::exists(done) || old_file) return;
    old_file.emplace(done / "ortort.ntx");
    touch(work / "stuck");
    work_file.emplace(work / "stuck");
  };
  const bool ok = MAKEDATABASE(settings);
  ASSERT_TRUE(old_file && work_file) << "the install did not get as far as removing the old files";
  if (old_file->error() == 0 || work_file->error() == 0) GTEST_SKIP() << "no file can be made unremovable here";
  EXPECT_TRUE(ok);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::Exclamation);
  const std::string old_left =
      "Die neuen Tabellen sind eingesetzt.\n" +
      std::string("Die alten Tabellen und Indexdateien ließen sich nicht löschen; der nächste Lauf löscht sie.\n"_cp);
  // Root makes the one file unremovable; an ordinary user only a whole folder, whose removal stops
  // at the first of its files that it meets: that file is named.
  fs::path stopped_at = done / "ortort.ntx";
  if (::geteuid() != 0 && ui_.boxes[0].text.starts_with(old_left)) {
    const std::string named = ui_.boxes[0].text.substr(old_left.size());
    stopped_at = named.substr(0, named.find(": "));
    EXPECT_EQ(stopped_at.parent_path(), done) << ui_.boxes[0].text;
    EXPECT_TRUE(fs::exists(stopped_at)) << stopped_at;
  }
  EXPECT_EQ(ui_.boxes[0].text,
            old_left + stopped_at.string() + ": " + platform::error_text(old_file->error()) +
                "\nDer Arbeitsordner " + work.string() +
                std::string(" ließ sich nicht löschen; der nächste Lauf löscht ihn.\n"_cp) +
                (work / "stuck").string() + ": " + platform::error_text(work_file->error()) + kClosing);
  const auto new_register = [this] {
    auto files = snapshot(target_.path());
    std::erase_if(files, [](const auto& entry) { return entry.first.starts_with(".makedatabase"); });
    return files;
  }();
  EXPECT_TRUE(fs::exists(done / "ortort.ntx"));
  EXPECT_TRUE(fs::exists(work / "stuck"));
  old_file.reset();
  work_file.reset();
  fs::remove(work / "stuck");

  // The next run finds the old files of a finished install and removes them first.
  ui_.boxes.clear();
  ui_.permanent_texts.clear();
  fs::remove_all(source_.path() / "ORTREF");
  EXPECT_FALSE(run());
  EXPECT_FALSE(fs::exists(done));
  EXPECT_FALSE(fs::exists(work));
  EXPECT_EQ(snapshot(target_.path()), new_register);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_TRUE(ui_.boxes[0].text.ends_with(
      std::string("Ein früherer Lauf hatte die Tabellen schon ausgetauscht; seine übrig gebliebenen alten Dateien "
                  "sind gelöscht. Das Register im Zielordner bleibt, wie es ist."_cp) +
      kClosing))
      << ui_.boxes[0].text;
  const auto& said = ui_.permanent_texts;
  EXPECT_NE(std::find(said.begin(), said.end(), std::string("Übrig gebliebene alte Dateien eines früheren Laufs löschen"_cp)),
            said.end());
  for (const std::string& text : said) EXPECT_EQ(text.find("bgebrochen"), std::string::npos) << text;
}

// A process that runs `body` and ends with its result (through _exit: it runs none of the
// parent's destructors or test teardown). Killed when the object goes before it was waited for.
class Child {
 public:
  explicit Child(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) ::_exit(body());
  }
  ~Child() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    wait();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // The child's exit code; -1 when it did not exit by itself.
  int wait() {
    int status = 0;
    const bool waited = pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

// A pipe through which two processes wait for each other.
class Pipe {
 public:
  Pipe() {
    if (::pipe(fd_) != 0) fd_[0] = fd_[1] = -1;
  }
  ~Pipe() {
    for (const int fd : fd_)
      if (fd >= 0) ::close(fd);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool send() const { return ::write(fd_[1], "x", 1) == 1; }
  bool receive() const {
    char c;
    return ::read(fd_[0], &c, 1) == 1;
  }

 private:
  int fd_[2] = {-1, -1};
};

// One run at a time works on a target: while a run works (here held, in a process of its own,
// before its first change to the target), a second run is refused after its wait for the lock,
// and the program, whose wait for the run ends first, opens no table of the half-filled target;
// the first run then finishes as if alone, its work folder untouched by the second.
TEST_F(MakeDatabase, WhileARunWorksASecondRunAndTheProgramAreRefused) {
  Pipe held, go;
  Child first([&] {
    MaintenanceSettings settings{source_.path(), target_.path(), "BLATTIX"};
    bool waited = false;
    settings.before_install_change = [&] {
      if (!std::exchange(waited, true) && !(held.send() && go.receive())) ::_exit(2);
    };
    return MAKEDATABASE(settings) ? 0 : 1;
  });
  ASSERT_TRUE(held.receive());

  MaintenanceSettings second{source_.path(), target_.path(), "BLATTIX"};
  second.lock_wait = std::chrono::milliseconds{1};
  EXPECT_FALSE(MAKEDATABASE(second));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  // Named by the process that holds the lock: a member of a group register may hold it too.
  EXPECT_EQ(ui_.boxes[0].text, "Zielverzeichnis wird gerade bearbeitet!\n" + target_.path().string() +
                                   ": die Sperre .makedatabase.lock h\xE4lt " +
                                   test::process_text(first.pid(), ::geteuid()) +
                                   ", ein anderer Lauf des Wartungsmodus oder ein Programm, das an den Tabellen "
                                   "arbeitet. Abhilfe: warten, bis er sie freigibt, und den Lauf erneut starten; "
                                   "h\xE4lt er sie ohne Ende, beendet ihn sein Benutzer oder root." +
                                   kClosing);
  EXPECT_EQ(ui_.sounds, (std::vector<std::string>{"SystemHand"}));

  test::TempDir index;
  const RegisterPaths paths{target_.path().string() + "/", index.folder(), "BLATTIX"};
  EXPECT_FALSE(DBOEFFNEN(paths, {}, std::chrono::milliseconds{1}));
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[1].caption, kCaption);
  EXPECT_EQ(ui_.boxes[1].text, "Das Register in " + paths.cDaten +
                                   "\nwird gerade vom Wartungsmodus neu aufgebaut!\nDie Sperre .makedatabase.lock h\xE4lt " +
                                   test::process_text(first.pid(), ::geteuid()) + "." + kClosing);
  EXPECT_FALSE(oDbTk25);
  EXPECT_TRUE(fs::is_empty(index.path()));  // no index file built or erased

  ASSERT_TRUE(go.send());
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(files_in(target_.path()), (std::vector<std::string>{kLock, "BLATTIX.AEF", "KREIS.DBF", "LAND.DBF",
                                                                "ORT.DBF", "REGBEZ.DBF", "TKKL.DBF", "TKME.DBF"}));
  EXPECT_TRUE(DBOEFFNEN(paths)) << ui_.boxes.back().text;
  EXPECT_EQ(ui_.boxes.size(), 2u);
  DBSCHLIESSEN();
}

// A program start that meets a run replacing the tables (held before one of its changes, in a
// process of its own) never opens tables of two registers, and takes no lock that the run would
// wait for: held before its first change, the run has changed nothing yet, and a start whose wait
// for it ends opens the old register whole; held in the middle, a start waits for it and opens
// the new register once the run is done (here the run goes on in the start's first pause), or,
// its wait over first, says that the register is being rebuilt.
TEST_F(MakeDatabase, AStartThatMeetsAnInstallWaitsForItOrOpensTheOldRegisterWhole) {
  using std::chrono::milliseconds;
  const struct {
    const char* name;
    int held_at;  // the change before which the run is held
    bool run_goes_on;  // in the start's first pause
    milliseconds wait;
    const char* opens;  // "old", "new" or "busy"
  } cases[] = {
      {"held before its first change, the wait over", 1, false, milliseconds{1}, "old"},
      {"held in the middle, done in the wait", 5, true, kInstallWait, "new"},
      {"held in the middle, the wait over", 5, false, milliseconds{1}, "busy"},
  };
  const auto write_sources = [this](const std::string& suffix) {
    write_source(SourceTable::Kreis, {{"Landkreis Passau" + suffix, "09275", "PA"}, {"Karlsruhe", "08215", "KA"}});
    write_source(SourceTable::Tk25,
                 {{"7446", "Passau" + suffix, "09", "09000002"}, {"6916", "Karlsruhe-Nord", "08", "08000001"}});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_sources("");
    ASSERT_TRUE(run()) << ui_.boxes.at(0).text;
    write_sources(" Neu");
    Pipe held, go;
    Child second([&] {
      MaintenanceSettings settings{source_.path(), target_.path(), "BLATTIX"};
      int changes = 0;
      settings.before_install_change = [&] {
        if (++changes == c.held_at && !(held.send() && go.receive())) ::_exit(2);
      };
      return MAKEDATABASE(settings) ? 0 : 1;
    });
    ASSERT_TRUE(held.receive());

    test::FakeServices ui;
    bool let_go = false;
    ui.at_wait = [&] {
      if (c.run_goes_on && !std::exchange(let_go, true)) {
        ASSERT_TRUE(go.send());
      }
    };
    test::TempDir index;
    const RegisterPaths paths{target_.path().string() + "/", index.folder(), "BLATTIX"};
    const bool opened = DBOEFFNEN(paths, {}, c.wait);
    std::string read;
    if (opened) {
      oDbTk25->go_to(1);
      oDbKreis->go_to(1);
      read = trim(oDbTk25->TK25NAME()) + " | " + trim(oDbKreis->KREIS());
    }
    DBSCHLIESSEN();
    if (c.run_goes_on) {
      EXPECT_TRUE(let_go) << "the start did not wait for the run";
    }
    if (std::string_view(c.opens) == "busy") {
      EXPECT_FALSE(opened);
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, "Das Register in " + paths.cDaten +
                                      "\nwird gerade vom Wartungsmodus neu aufgebaut!\nDie Sperre .makedatabase.lock "
                                      "h\xE4lt " +
                                      test::process_text(second.pid(), ::geteuid()) + "." + kClosing);
    } else {
      EXPECT_TRUE(opened) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
      const std::string suffix = std::string_view(c.opens) == "new" ? " Neu" : "";
      EXPECT_EQ(read, "Passau" + suffix + " | Landkreis Passau" + suffix);
    }
    if (!let_go) {
      ASSERT_TRUE(go.send());
    }
    EXPECT_EQ(second.wait(), 0);
  }
}

// A run started while another who may write the register holds its lock says that it waits and
// takes the lock once the holder lets go of it; a holder that keeps the lock past the wait gets
// the run refused as busy, the target untouched. Between its tries the run
// gives the user's side its pauses (where a window is painted and answers), and its text stands
// only while it waits: none is left beside the box of a refusal.
TEST_F(MakeDatabase, ARunWaitsABoundedTimeForTheRegistersLock) {
  using std::chrono::milliseconds;
  const struct {
    const char* name;
    bool let_go;  // the program lets go of its lock in the run's first pause
    milliseconds wait;
    std::string says;
  } cases[] = {
      {"the program lets go meanwhile", true, kRegisterLockWait,
       "Zielverzeichnis wird gerade bearbeitet: bis zu 30 Sekunden warten (die Sperre h\xE4lt " +
           test::process_text(::getpid(), ::geteuid()) + ")"},
      {"the program keeps the lock", false, milliseconds{20},
       "Zielverzeichnis wird gerade bearbeitet: bis zu 1 Sekunde warten (die Sperre h\xE4lt " +
           test::process_text(::getpid(), ::geteuid()) + ")"},
  };
  touch(target(kLock));  // a program takes the lock shared only on an existing lock file
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeServices ui;
    platform::FileLock::Failure failure;
    auto program =
        std::make_optional(platform::FileLock::try_lock(target(kLock), platform::FileLock::Mode::Shared, failure));
    ASSERT_TRUE(*program) << failure.reason;
    const auto before = files_in(target_.path());
    std::vector<std::string> shown_in_pauses;
    ui.at_wait = [&] {
      shown_in_pauses.push_back(ui.permanent_texts.empty() ? std::string() : ui.permanent_texts.back());
      if (c.let_go) program.reset();
    };
    std::optional<std::string> shown_at_box;
    ui.at_box = [&] { shown_at_box = ui.permanent_texts.empty() ? std::string() : ui.permanent_texts.back(); };
    MaintenanceSettings settings{source_.path(), target_.path(), "BLATTIX"};
    settings.lock_wait = c.wait;
    const bool ok = MAKEDATABASE(settings);

    ASSERT_FALSE(shown_in_pauses.empty()) << "the run gave no pause while it waited";
    EXPECT_EQ(std::count(shown_in_pauses.begin(), shown_in_pauses.end(), c.says),
              static_cast<std::ptrdiff_t>(shown_in_pauses.size()))
        << "the wait was not told in every pause";
    EXPECT_EQ(std::count(ui.permanent_texts.begin(), ui.permanent_texts.end(), c.says), 1);
    if (c.let_go) {
      EXPECT_EQ(ui.pauses, 1) << "the run did not take the lock at its next try";
      EXPECT_TRUE(ok) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
      EXPECT_TRUE(fs::exists(target("TKME.DBF")));
    } else {
      EXPECT_FALSE(ok);
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_TRUE(ui.boxes[0].text.starts_with("Zielverzeichnis wird gerade bearbeitet!\n")) << ui.boxes[0].text;
      EXPECT_EQ(shown_at_box, "") << "the wait's text stands beside the box";
      EXPECT_EQ(files_in(target_.path()), before);
    }
  }
}

// A pipe or a link in the lock file's place (planted in a folder that others may write) is no lock
// that a run could wait for: the run refuses at once, naming the lock file, and changes nothing,
// neither the lock file's place nor what a link leads to.
TEST_F(MakeDatabase, APipeOrLinkInTheLockFilesPlaceIsRefusedAtOnce) {
  const test::TempDir elsewhere;
  const struct {
    const char* name;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
      {"a link to a file",
       [&elsewhere](const fs::path& at) {
         std::ofstream(elsewhere.path() / "lock").flush();
         fs::create_symlink(elsewhere.path() / "lock", at);
       }},
      {"a dangling link", [&elsewhere](const fs::path& at) { fs::create_symlink(elsewhere.path() / "none", at); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant(target(kLock));
    const auto before = files_in(target_.path());
    const auto there = files_in(elsewhere.path());
    test::FakeServices ui;
    bool waited = false;
    ui.at_status = [&](std::string_view text) { waited = waited || text.find("warten") != std::string_view::npos; };
    const test::Deadline deadline(std::string("a run with ") + c.name + " as lock file");
    EXPECT_FALSE(MAKEDATABASE(MaintenanceSettings{source_.path(), target_.path(), "BLATTIX"}));
    EXPECT_FALSE(waited) << "the run waited";
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].text.starts_with(std::string(kLock) + ": Fehler beim Sperren des Zielverzeichnisses!\n"))
        << ui.boxes[0].text;
    EXPECT_NE(ui.boxes[0].text.find(target(kLock).string()), std::string::npos) << ui.boxes[0].text;
    EXPECT_EQ(files_in(target_.path()), before);
    EXPECT_EQ(files_in(elsewhere.path()), there);
    fs::remove(target(kLock));
  }
}

// A fresh folder in memory (/dev/shm) where the system has one, else in the temporary folder;
// removed with the object.
class RamDir {
 public:
  RamDir() {
    std::error_code ec;
    const fs::path shm("/dev/shm");
    if (fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) {
      path_ = shm / fs::path(temp_.path()).filename();
      fs::create_directory(path_);
    } else {
      path_ = temp_.path();
    }
  }
  ~RamDir() {
    std::error_code ec;
    if (path_ != temp_.path()) fs::remove_all(path_, ec);
  }
  RamDir(const RamDir&) = delete;
  RamDir& operator=(const RamDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  test::TempDir temp_;  // its unique name, and the folder used when there is no memory folder
  fs::path path_;
};

// Every step of replacing the tables, and of putting the old ones back, can be cut off (the
// install stops there, as a killed process would: it changes nothing on disk on its way out) and
// resumed by the next run, any number of times. An install of the tables
// a run built, cut off at any change it makes to the target, then the next install cut off at any
// of its changes (first those of putting back what the first left), and then a run of the
// maintenance mode on a refused source leave the old register whole, byte for byte (index files
// and leftover work files too), or the new one whole where an install got as far as recording
// that every new table was in. At no cut do old and new tables lie side by side.
TEST_F(MakeDatabase, RunsCutOffAtAnyStepAndResumedLoseNoTable) {
  // Hundreds of installs, each flushing its folder to disk: in memory where the system offers it.
  const RamDir ram;
  const fs::path dir = ram.path() / "register";
  fs::create_directory(dir);
  const auto run_on = [this](const fs::path& target) { return MAKEDATABASE({source_.path(), target, "BLATTIX"}); };
  const std::vector<std::string> tables = {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"};
  write_old_register(dir);
  std::ofstream(dir / "TEMP.DBF") << "Arbeitsdatei eines alten Laufs";
  const Snapshot old_register = snapshot(dir);
  // States are saved and restored by hard links, which keep each file's inode as the renames of an
  // install do: the recovery takes out only the very files that its record names. The marks of the
  // run's folders are copied: a run takes a folder for its own only where its mark has one name.
  const fs::path saved = ram.path() / "saved";
  fs::create_directory(saved);
  const auto save = [](const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    for (const auto& e : fs::recursive_directory_iterator(to)) {
      if (e.path().filename() != ".makedatabase-mark") continue;
      fs::remove(e.path());
      fs::copy_file(from / fs::relative(e.path(), to), e.path());
    }
  };
  save(dir, saved / "old");
  ASSERT_TRUE(run_on(dir));
  const Snapshot new_register = snapshot(dir);
  // The work folder of a run as it is before the tables are replaced: the new tables in it (made
  // under the name it is used by, which its mark gives).
  const fs::path work_made = saved / "work";
  fs::create_directory(work_made);
  test::make_runs_folder(work_made, ".makedatabase");
  for (const std::string& t : tables) fs::copy_file(dir / t, work_made / ".makedatabase" / t);
  const fs::path work = dir / ".makedatabase";

  // Which register the tables of a state belong to: old, new, or (a fault) both.
  const auto check_not_mixed = [&](const Snapshot& state) {
    bool old_table = false, new_table = false;
    for (const std::string& t : tables) {
      const auto it = state.find(t);
      if (it == state.end()) continue;
      old_table |= it->second == old_register.at(t);
      new_table |= it->second == new_register.at(t);
      EXPECT_TRUE(it->second == old_register.at(t) || it->second == new_register.at(t)) << t;
    }
    EXPECT_FALSE(old_table && new_table) << "old and new tables side by side";
  };
  // Whether a run got as far as recording that every new table was in.
  const auto committed = [&](const Snapshot& state) {
    if (state.contains(".makedatabase-done")) return true;
    return !state.contains(".makedatabase-old") && !state.contains(".makedatabase-old-complete") &&
           std::all_of(tables.begin(), tables.end(), [&](const std::string& t) {
             return state.contains(t) && state.at(t) == new_register.at(t);
           });
  };
  // An install cut off before its nth change; whether it was (else it finished).
  struct Cut {};
  const auto cut_run = [&](int n) {
    save(work_made / ".makedatabase", work);
    int changes = 0;
    TableInstall install(dir, tables, {"TEMP.DBF"}, {}, [&changes, n] {
      if (++changes == n) throw Cut{};
    });
    try {
      const auto failure = install.install(work);
      EXPECT_FALSE(failure) << failure->reason;
      return false;
    } catch (const Cut&) {
      return true;
    }
  };
  const fs::path tk50 = source_file(source_.path(), "TK50");
  const std::string good_tk50 = [&tk50] {
    std::ifstream in(tk50, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();

  for (int first = 1;; ++first) {
    save(saved / "old", dir);
    const bool first_cut = cut_run(first);
    const Snapshot after_first = snapshot(dir);
    check_not_mixed(after_first);
    save(dir, saved / "first");
    for (int second = 1;; ++second) {
      SCOPED_TRACE("first run cut at change " + std::to_string(first) + ", second at " + std::to_string(second));
      save(saved / "first", dir);
      const bool second_cut = cut_run(second);
      const Snapshot after_second = snapshot(dir);
      check_not_mixed(after_second);
      const bool new_expected = committed(after_first) || committed(after_second);

      write_table(tk50, {{"TK50NAME", 'C', 5}, {"TK50NR", 'C', 28}}, {{"L7446", "Passau"}});
      ui_.boxes.clear();
      EXPECT_FALSE(run_on(dir));
      ASSERT_EQ(ui_.boxes.size(), 1u);
      EXPECT_TRUE(ui_.boxes[0].text.starts_with("TK50: Datenfeld TK50NR")) << ui_.boxes[0].text;
      std::ofstream(tk50, std::ios::binary | std::ios::trunc) << good_tk50;

      EXPECT_EQ(snapshot(dir), new_expected ? new_register : old_register);
      if (HasFailure()) return;
      if (!second_cut) break;
    }
    if (!first_cut) break;
  }
}

TEST(MakeDatabaseWord, AnyCaseButNothingElse) {
  EXPECT_TRUE(is_makedatabase_word("service:makedatabase"));
  EXPECT_TRUE(is_makedatabase_word("SERVICE:MakeDataBase"));
  for (const char* word : {"", "makedatabase", "service:makedatabase ", "service:makedatabases", "-service:makedatabase"})
    EXPECT_FALSE(is_makedatabase_word(word)) << word;
}

}  // namespace
}  // namespace bx::core
