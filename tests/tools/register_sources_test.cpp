/*
 * Exercises the conversion of seven CSV sources into nine register tables, first in memory and
 * then as DBF files on disk. Tests start from one valid set of files, mostly change a single file
 * or the checksum list, and write the result into a fresh temporary folder.
 * convert_register_sources parses and checks the rows and throws SourceError on a fault;
 * write_source_tables stores the tables it returned. convert_register does the whole run including
 * the checksum list and reports through a return value and an error text. The refusal tests on
 * that path also demand that the output folder stays empty.
 */
#include "register_sources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "csv.h"
#include "platform/sys/sha256.h"
#include "platform/table/dbf.h"
#include "source_sums.h"
#include "source_writer.h"
#include "platform/text/cp1252.h"
#include "support/paths.h"

namespace bx::tools {
namespace {

using namespace platform::literals;
using namespace std::string_view_literals;

// A small, valid set of register sources; a test replaces single files with faulty ones.
std::map<std::string, std::string> valid_sources() {
  // The data is chosen so that mistakes show. Columns such as ORT_AMTLICH, geonameid and
  // kfz_method must be dropped, sheet 5025 stands before 5024 so that sorting would be noticed,
  // quoted values hold commas, and TELEFON and FAX are empty throughout. tkkl.csv mixes three
  // series in one file. Several tests depend on exact row counts and line numbers here, so a row
  // added to this set changes their expectations.
  return {
      {"orte.csv",
       "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP,ORT_AMTLICH\r\n"
       "Müllerstadt,01001000,092619.1,544703.1,24937,1,\"Müllerstadt, Stadt\"\r\n"
       "Kiel,01002000,100818.6,541924.3,,3,Kiel\r\n"},
      {"ortsteile.csv",
       "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP,geonameid\r\n"
       "Schilksee,01002000,101023.4,542511.9,,5,2839258\r\n"},
      {"kreise.csv", "AGS,KREIS,KFZ,kfz_method\r\n01001,\"Flensburg, Stadt\",FL,auto_join\r\n"},
      {"regbez.csv", "AGS,REGBEZ,REGBEZ_DESTATIS\r\n051,Düsseldorf,Reg.-Bez. Düsseldorf\r\n"},
      {"laender.csv",
       "AGS,BUNDESLAND,BEZUG,BEHOERDE,STRASSE,PLZORT,TELEFON,FAX,source\r\n"
       "06,Hessen,\"HVBG, Wiesbaden\",Hessische Verwaltung,Schaperstraße 16,65195 Wiesbaden,,,web\r\n"},
      {"tk25.csv",
       "TK25NR,TK25NAME,AGSLAND,AGSORT,agsort_method\r\n"
       "5025,Hönebach,06,06632020,C\r\n"
       "5024,Rotenburg an der Fulda,06,06632019,A\r\n"},
      {"tkkl.csv",
       "\"TKKLNR\",\"TKKLNAME\",\"TKKLTYP\",\"name_method\"\r\n"
       "\"L5124\",\"Bad Hersfeld\",\"L \",\"m\"\r\n"
       "\"L4900\",\"Gangelt\",\"L \",\"m\"\r\n"
       "\"C5122\",\"Bad Hersfeld\",\"C \",\"m\"\r\n"
       "\"CC5518\",\"Gießen\",\"CC\",\"m\"\r\n"},
  };
}

// Binary mode keeps the \r\n and the UTF-8 bytes exactly as given, which the checksums rely on.
// Each stream is a temporary and closes at the end of its statement, so the files are complete
// before a conversion reads them.
void write_sources(const std::filesystem::path& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
}

// The files and their checksum list, as sha256sum writes it.
void write_sources_with_sums(const std::filesystem::path& dir, const std::map<std::string, std::string>& files) {
  write_sources(dir, files);
  std::string list;
  // The sum is taken from the text in memory, which equals the file because of the binary write.
  // The map yields one line per source in name order, so the valid set gives a list of seven
  // lines.
  for (const auto& [name, text] : files) list += platform::sha256_hex(text) + "  " + name + "\n";
  std::ofstream(dir / "SHA256SUMS", std::ios::binary) << list;
}

// The reference points into the caller's vector, so the vector must outlive it. This is why the
// tests keep the converted tables in a local variable instead of passing a temporary.
const SourceTable& table(const std::vector<SourceTable>& tables, std::string_view name) {
  for (const SourceTable& t : tables)
    if (t.name == name) return t;
  // Throwing turns an absent table into a test failure with its name, where the function would
  // otherwise have no table to refer to.
  throw std::runtime_error("no table " + std::string(name));
}

std::vector<std::string> field_names(const SourceTable& t) {
  std::vector<std::string> out;
  for (const SourceField& f : t.fields) out.push_back(f.name);
  return out;
}

TEST(RegisterSources, TakesOverOnlyTheRegisterColumnsInWindows1252) {
  test::TempDir dir;
  write_sources(dir.path(), valid_sources());
  const auto tables = convert_register_sources(dir.path());

  std::vector<std::string> names;
  for (const SourceTable& t : tables) names.push_back(t.name);
  // Seven files give nine tables because tkkl.csv alone feeds TK50, TK100 and TK200. The order is
  // compared too.
  EXPECT_EQ(names, (std::vector<std::string>{"ORTREF", "ORTTLREF", "KREIS", "REGBEZ", "LAND", "TK25", "TK50",
                                             "TK100", "TK200"}));

  const SourceTable& ortref = table(tables, "ORTREF");
  EXPECT_EQ(field_names(ortref), (std::vector<std::string>{"ORT", "AGS", "LAENGE_B", "BREITE_B", "PLZZUS", "TYP"}));
  // An ASSERT, since the lines below index the rows and must not run when there are fewer.
  ASSERT_EQ(ortref.rows.size(), 2u);
  EXPECT_EQ(ortref.rows[0][0], "Müllerstadt"_cp);
  EXPECT_EQ(ortref.rows[1], (std::vector<std::string>{"Kiel", "01002000", "100818.6", "541924.3", "", "3"}));
  // Widths are the longest Windows-1252 value: "Müllerstadt" is 11 bytes there, not 12.
  EXPECT_EQ(ortref.fields[0].width, 11u);
  // The width comes from "24937" in the first row; Kiel's empty PLZZUS does not lower it.
  EXPECT_EQ(ortref.fields[4].width, 5u);
  EXPECT_EQ(ortref.fields[5].type, 'N');
  EXPECT_EQ(ortref.fields[5].width, 1u);
  EXPECT_EQ(ortref.fields[0].type, 'C');

  // ortsteile.csv has a PLZZUS column in the valid set, yet the table leaves it out, unlike
  // ORTREF.
  EXPECT_EQ(field_names(table(tables, "ORTTLREF")),
            (std::vector<std::string>{"ORT", "AGS", "LAENGE_B", "BREITE_B", "TYP"}));
  // The field order is the table's own, not that of the source: BUNDESLAND comes before AGS and
  // PLZORT before STRASSE. The indexes used below follow this order, so 5 is STRASSE and 6 is
  // TELEFON.
  EXPECT_EQ(field_names(table(tables, "LAND")), (std::vector<std::string>{"BUNDESLAND", "AGS", "BEZUG", "BEHOERDE",
                                                                          "PLZORT", "STRASSE", "TELEFON", "FAX"}));
  const SourceTable& land = table(tables, "LAND");
  EXPECT_EQ(land.rows[0][2], "HVBG, Wiesbaden");
  EXPECT_EQ(land.rows[0][5], "Schaperstraße 16"_cp);
  EXPECT_EQ(land.fields[6].width, 1u);  // an empty column still gets a field

  const SourceTable& tk25 = table(tables, "TK25");
  EXPECT_EQ(field_names(tk25), (std::vector<std::string>{"TK25NR", "TK25NAME", "AGSLAND", "AGSORT"}));
  EXPECT_EQ(tk25.rows[0][1], "Hönebach"_cp);
  EXPECT_EQ(tk25.rows[1][0], "5024");  // stored order of the source kept
}

TEST(RegisterSources, SplitsTheSmallScaleSheetsBySeries) {
  test::TempDir dir;
  write_sources(dir.path(), valid_sources());
  const auto tables = convert_register_sources(dir.path());

  // Rows are picked by TKKLTYP and keep their order in the file, so L5124 stays ahead of L4900.
  // The type itself is not carried into the table, and the generic column names become TK50NR and
  // TK50NAME.
  const SourceTable& tk50 = table(tables, "TK50");
  EXPECT_EQ(field_names(tk50), (std::vector<std::string>{"TK50NR", "TK50NAME"}));
  ASSERT_EQ(tk50.rows.size(), 2u);
  EXPECT_EQ(tk50.rows[0], (std::vector<std::string>{"L5124", "Bad Hersfeld"}));
  EXPECT_EQ(tk50.rows[1][0], "L4900");
  EXPECT_EQ(tk50.fields[0].width, 5u);

  const SourceTable& tk100 = table(tables, "TK100");
  EXPECT_EQ(field_names(tk100), (std::vector<std::string>{"TK100NR", "TK100NAME"}));
  ASSERT_EQ(tk100.rows.size(), 1u);
  EXPECT_EQ(tk100.rows[0][0], "C5122");

  const SourceTable& tk200 = table(tables, "TK200");
  ASSERT_EQ(tk200.rows.size(), 1u);
  EXPECT_EQ(tk200.rows[0], (std::vector<std::string>{"CC5518", std::string("Gießen"_cp)}));
  // Widths are worked out per series: "CC5518" needs 6 where the TK50 numbers need 5. "Gießen"
  // also gives 6, as its ß is one byte in Windows-1252 but two in UTF-8.
  EXPECT_EQ(tk200.fields[0].width, 6u);
  EXPECT_EQ(tk200.fields[1].width, 6u);
}

TEST(RegisterSources, RefusesFaultyRowsNamingFileAndLine) {
  struct Case {
    const char* file;
    // A string_view with its own length, because one case holds a NUL inside a name. As a plain C
    // string that text would end at "Höne" and the case would test something else.
    std::string_view text;
    const char* message;  // the start of the expected message
  };
  // Some cases sit right at a rule's edge. BREITE_B "546003.1" differs from the accepted
  // "544703.1" only in its middle digits, 60 for 47, so the range is checked and not just the
  // form. "Landkreis Mustertal-" is exactly 20 characters, so the Nord and Süd names become equal
  // once cut to the key length. TKKLTYP "C" fails where "C " passes, because the trailing blank
  // belongs to the code.
  const Case cases[] = {
      {"orte.csv", "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nA,01001000,092619.1,544703.1,,1\r\nB,01001001,092619.1,544703.1,,x\r\n",
       "orte.csv, line 3: TYP \"x\" is not a digit from 1 to 4"},
      {"orte.csv", "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nA,01001000,092619.1,544703.1,,5\r\n",
       "orte.csv, line 2: TYP \"5\" is not a digit from 1 to 4"},
      {"orte.csv", "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nA,0100100,092619.1,544703.1,,1\r\n",
       "orte.csv, line 2: AGS \"0100100\" is not 8 digits"},
      {"orte.csv", "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nA,01001000,09261.91,544703.1,,1\r\n",
       "orte.csv, line 2: LAENGE_B \"09261.91\" is not a packed angle"},
      {"orte.csv", "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nA,01001000,092619.1,546003.1,,1\r\n",
       "orte.csv, line 2: BREITE_B \"546003.1\" is not a packed angle"},
      {"orte.csv", "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nBěła Woda,01001000,092619.1,544703.1,,1\r\n",
       "orte.csv, line 2: ORT \"Běła Woda\" holds a character outside Windows-1252"},
      {"orte.csv", "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nA\xFF,01001000,092619.1,544703.1,,1\r\n",
       "orte.csv, line 2: ORT"},
      {"ortsteile.csv", "ORT,AGS,LAENGE_B,BREITE_B,TYP\r\nA,01001000,092619.1,544703.1,3\r\n",
       "ortsteile.csv, line 2: TYP \"3\" is not a digit from 5 to 9"},
      {"kreise.csv", "AGS,KREIS\r\n01001,Flensburg\r\n", "kreise.csv, line 1: column KFZ missing"},
      {"regbez.csv", "AGS,REGBEZ\r\n051,\r\n", "regbez.csv, line 2: REGBEZ is empty"},
      {"tk25.csv", "TK25NR,TK25NAME,AGSLAND,AGSORT\r\n50a5,X,06,06632020\r\n",
       "tk25.csv, line 2: TK25NR \"50a5\" is not 4 digits"},
      {"tkkl.csv", "TKKLNR,TKKLNAME,TKKLTYP\r\nL5124,X,L \r\nL5126,Y,X \r\n", "tkkl.csv, line 3: TKKLTYP \"X \" is no series"},
      {"tkkl.csv", "TKKLNR,TKKLNAME,TKKLTYP\r\nC5124,X,L \r\n", "tkkl.csv, line 2: TKKLNR \"C5124\" is not L and 4 digits"},
      {"tkkl.csv", "TKKLNR,TKKLNAME,TKKLTYP\r\nC5124,X,C\r\n", "tkkl.csv, line 2: TKKLTYP \"C\" is no series"},
      {"laender.csv", "AGS,BUNDESLAND,BEZUG,BEHOERDE,STRASSE,PLZORT,TELEFON,FAX\r\n06,Hessen,\"open\r\n",
       "laender.csv, line 2: quoted field not closed"},
      // Keys occur once; control characters have no place in a value.
      {"tk25.csv", "TK25NR,TK25NAME,AGSLAND,AGSORT\r\n5025,X,06,06632020\r\n5024,Y,06,06632019\r\n5025,Z,06,06632020\r\n",
       "tk25.csv, line 4: TK25NR \"5025\" occurs twice (first on line 2)"},
      {"orte.csv",
       "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nA,01001000,092619.1,544703.1,,1\r\nB,01001000,092619.1,544703.1,,2\r\n",
       "orte.csv, line 3: AGS \"01001000\" occurs twice (first on line 2)"},
      {"kreise.csv", "AGS,KREIS,KFZ\r\n01001,Flensburg,FL\r\n01001,Kiel,KI\r\n",
       "kreise.csv, line 3: AGS \"01001\" occurs twice"},
      {"regbez.csv", "AGS,REGBEZ\r\n051,D\r\n051,K\r\n", "regbez.csv, line 3: AGS \"051\" occurs twice"},
      {"tkkl.csv", "TKKLNR,TKKLNAME,TKKLTYP\r\nL5124,X,L \r\nC5124,X,C \r\nL5124,Y,L \r\n",
       "tkkl.csv, line 4: TKKLNR \"L5124\" occurs twice (first on line 2)"},
      // Names occur once as the lists find them: upper-cased, counties and districts by the first
      // 20 characters that their name index keys.
      {"kreise.csv", "AGS,KREIS,KFZ\r\n09464,Hof,HO\r\n09475,Hof,HO\r\n",
       "kreise.csv, line 3: KREIS \"Hof\" occurs twice (first on line 2)"},
      {"kreise.csv", "AGS,KREIS,KFZ\r\n09464,Hof,HO\r\n09475,HOF,HO\r\n",
       "kreise.csv, line 3: KREIS \"HOF\" is the same name to the lists as \"Hof\" (first on line 2)"},
      {"kreise.csv", "AGS,KREIS,KFZ\r\n09001,Landkreis Mustertal-Nord,A\r\n09002,Landkreis Mustertal-Süd,B\r\n",
       "kreise.csv, line 3: KREIS \"Landkreis Mustertal-Süd\" is the same name to the lists as \"Landkreis Mustertal-Nord\""},
      {"regbez.csv", "AGS,REGBEZ\r\n051,Düsseldorf\r\n053,Köln\r\n055,Düsseldorf\r\n",
       "regbez.csv, line 4: REGBEZ \"Düsseldorf\" occurs twice (first on line 2)"},
      {"laender.csv",
       "AGS,BUNDESLAND,BEZUG,BEHOERDE,STRASSE,PLZORT,TELEFON,FAX\r\n06,Hessen,,,,,,\r\n07,hessen,,,,,,\r\n",
       "laender.csv, line 3: BUNDESLAND \"hessen\" is the same name to the lists as \"Hessen\" (first on line 2)"},
      {"tk25.csv", "TK25NR,TK25NAME,AGSLAND,AGSORT\r\n5025,H\xC3\xB6ne\0bach,06,06632020\r\n"sv,
       "tk25.csv, line 2: TK25NAME holds a control character"},
      {"kreise.csv", "AGS,KREIS,KFZ\r\n01001,\"Flens\nburg\",FL\r\n", "kreise.csv, line 2: KREIS holds a control character"},
      {"laender.csv", "AGS,BUNDESLAND,BEZUG,BEHOERDE,STRASSE,PLZORT,TELEFON,FAX\r\n06,Hessen,\t,,,,,\r\n",
       "laender.csv, line 2: BEZUG holds a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::TempDir dir;
    auto files = valid_sources();
    // Built from the view's full length, so an embedded NUL reaches the file.
    files[c.file] = std::string(c.text);
    write_sources(dir.path(), files);
    try {
      convert_register_sources(dir.path());
      // Without this line a faulty file that converts without complaint would let the case pass.
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
      // Only the start is compared, so a case may leave out the tail of a message, as the one with
      // the byte \xFF does after the field name.
      EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
    }
  }
}

TEST(RegisterSources, RefusesAValueTooWideForACharacterField) {
  test::TempDir dir;
  auto files = valid_sources();
  // 255 characters are one more than the 254 allowed. The four commas after them supply the
  // remaining empty columns, so the row is complete and its width is the only fault.
  files["laender.csv"] = "AGS,BUNDESLAND,BEZUG,BEHOERDE,STRASSE,PLZORT,TELEFON,FAX\r\n06,Hessen,," +
                         std::string(255, 'x') + ",,,,\r\n";
  write_sources(dir.path(), files);
  EXPECT_THROW(
      {
        try {
          convert_register_sources(dir.path());
        } catch (const SourceError& e) {
          // Checks the whole text, then rethrows so that the surrounding EXPECT_THROW still sees
          // the exception and its type.
          EXPECT_STREQ(e.what(), "laender.csv, line 2: BEHOERDE is longer than 254 characters");
          throw;
        }
      },
      SourceError);
}

TEST(RegisterSources, AMissingFileIsNamed) {
  test::TempDir dir;
  auto files = valid_sources();
  files.erase("tk25.csv");
  write_sources(dir.path(), files);
  try {
    convert_register_sources(dir.path());
    ADD_FAILURE() << "accepted";
  } catch (const SourceError& e) {
    // The message carries no line number, as no line was read.
    EXPECT_STREQ(e.what(), "tk25.csv: cannot be read");
  }
}


TEST(SourceWriter, WritesEachTableIntoItsOwnFolder) {
  test::TempDir src, out;
  write_sources(src.path(), valid_sources());
  std::string error;
  ASSERT_TRUE(write_source_tables(convert_register_sources(src.path()), out.path(), error)) << error;

  // Opens a table where the writer puts it, for example ORTREF/ORTREF.DBF below the output folder.
  // A failure to open becomes an exception, which ends the test or, in the loop at its end, is
  // caught by EXPECT_NO_THROW.
  const auto open = [&](const char* name) {
    std::string err;
    auto t = platform::DbfTable::open(out.path() / name / (std::string(name) + ".DBF"), err);
    if (!t) throw std::runtime_error(err);
    return std::move(*t);
  };
  const platform::DbfTable ortref = open("ORTREF");
  ASSERT_EQ(ortref.record_count(), 2u);
  EXPECT_EQ(ortref.fields()[5].type, 'N');
  EXPECT_EQ(ortref.fields()[5].length, 1);
  // Records count from 1 here, while the rows of a SourceTable count from 0: record 1 is rows[0].
  EXPECT_EQ(ortref.record(1).get("ORT"), "Müllerstadt"_cp);
  // get returns the value at full field width, so an empty PLZZUS reads as five blanks.
  EXPECT_EQ(ortref.record(2).get("PLZZUS"), "     ");
  EXPECT_EQ(ortref.record(2).number("TYP"), 3.0);

  const platform::DbfTable tk200 = open("TK200");
  ASSERT_EQ(tk200.record_count(), 1u);
  EXPECT_EQ(tk200.record(1).get("TK200NR"), "CC5518");
  // Together with ORTREF and TK200 these make up the nine tables; here it is enough that each one
  // opens.
  for (const char* name : {"ORTTLREF", "KREIS", "REGBEZ", "LAND", "TK25", "TK50", "TK100"})
    EXPECT_NO_THROW(open(name)) << name;
}

TEST(SourceWriter, AFaultySourceWritesNothing) {
  test::TempDir src, out;
  auto files = valid_sources();
  files["tkkl.csv"] += "\"L5126\",\"Neu\",\"L \",\"m\"\r\n\"L512\",\"Kurz\",\"L \",\"m\"\r\n";
  // The sums are taken after the change, so the checksum test passes and the refusal comes from
  // the row itself.
  write_sources_with_sums(src.path(), files);
  std::vector<SourceTable> tables;
  std::string error;
  EXPECT_FALSE(convert_register(src.path(), out.path(), tables, error));
  EXPECT_EQ(error, "tkkl.csv, line 7: TKKLNR \"L512\" is not L and 4 digits");
  // The other six sources are valid, yet none of their tables may appear: a conversion writes all
  // tables or nothing.
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

// The counterpart to the refusals below: the same set and list, left unchanged, must convert.
// Otherwise those cases could pass for a reason unrelated to their change.
TEST(SourceWriter, ConvertsSourcesThatMatchTheirChecksums) {
  test::TempDir src, out;
  write_sources_with_sums(src.path(), valid_sources());
  std::vector<SourceTable> tables;
  std::string error;
  ASSERT_TRUE(convert_register(src.path(), out.path(), tables, error)) << error;
  EXPECT_TRUE(std::filesystem::is_regular_file(out.path() / "TK25" / "TK25.DBF"));
}

// A source that differs from its checksum (cut, changed) or a list that does not cover every
// source stops the conversion before anything is written, naming the file.
TEST(SourceWriter, SourcesThatDoNotMatchTheirChecksumsWriteNothing) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each gets the source
    // folder after the files and the list have been written.
    void (*change)(const std::filesystem::path& dir);
    const char* message;  // the start of the expected message
  } cases[] = {
      {"sheets cut at a row boundary",
       [](const std::filesystem::path& dir) {
         // Replaces the file but leaves its old sum in the list. What remains is well-formed CSV
         // with the 5024 row gone, so the row checks would find nothing wrong and only the sum
         // reveals the loss.
         std::ofstream(dir / "tk25.csv", std::ios::binary) << "TK25NR,TK25NAME,AGSLAND,AGSORT,agsort_method\r\n"
                                                              "5025,H\xC3\xB6nebach,06,06632020,C\r\n";
       },
       "tk25.csv: differs from its checksum in SHA256SUMS"},
      {"list missing", [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "SHA256SUMS"); },
       "SHA256SUMS: cannot be read"},
      {"source not listed",
       [](const std::filesystem::path& dir) {
         // Rebuilds the list without orte.csv while the file itself stays in place and intact, so
         // that the gap in the list is the only fault.
         std::string list;
         for (const auto& [name, text] : valid_sources())
           if (name != "orte.csv") list += platform::sha256_hex(text) + "  " + name + "\n";
         std::ofstream(dir / "SHA256SUMS", std::ios::binary) << list;
       },
       "orte.csv: not listed in SHA256SUMS"},
      {"listed file missing",
       [](const std::filesystem::path& dir) {
         // Appended, so the seven valid entries remain. The new entry is well formed but names a
         // file that is not there and that no table is made from: a listed file must be readable
         // all the same.
         std::ofstream(dir / "SHA256SUMS", std::ios::app) << platform::sha256_hex("x") << "  GRENZE.SHP\n";
       },
       "GRENZE.SHP: cannot be read"},
      {"line not of the list's form",
       [](const std::filesystem::path& dir) { std::ofstream(dir / "SHA256SUMS", std::ios::app) << "tk25.csv\n"; },
       "SHA256SUMS, line 8: not a line of the form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir src, out;
    write_sources_with_sums(src.path(), valid_sources());
    c.change(src.path());
    std::vector<SourceTable> tables;
    std::string error;
    EXPECT_FALSE(convert_register(src.path(), out.path(), tables, error));
    EXPECT_TRUE(error.starts_with(c.message)) << error;
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
  }
}

}  // namespace
}  // namespace bx::tools
