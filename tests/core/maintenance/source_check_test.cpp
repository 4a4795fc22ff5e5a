#include "core/maintenance/source_check.h"

#include <gtest/gtest.h>

#include "platform/text/cp1252.h"
#include "support/paths.h"

namespace bx::core {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A table of the layout `written` with these rows (UTF-8 here, Windows-1252 in the table), checked
// as the source `checked`; the message expected (UTF-8), empty when the table serves.
struct Case {
  const char* name;
  SourceTable written;
  SourceTable checked;
  Rows rows;
  std::string message;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SourceCheck : public ::testing::TestWithParam<Case> {};

TEST_P(SourceCheck, NamesFieldRecordValueAndForm) {
  const Case& c = GetParam();
  test::TempDir dir;
  platform::Table t;
  ASSERT_TRUE(t.create(dir.path() / "SOURCE.DBF", source_layout(c.written).dbf_fields())) << t.error();
  for (const auto& row : c.rows) {
    ASSERT_TRUE(t.append_blank());
    for (std::size_t f = 0; f < row.size(); ++f) ASSERT_TRUE(t.put(f + 1, platform::utf8_to_cp1252(row[f])));
  }
  EXPECT_EQ(platform::cp1252_to_utf8(source_refusal(t, source_layout(c.checked))), c.message);
}

constexpr SourceTable kOrtRef = SourceTable::OrtRef, kOrtTlRef = SourceTable::OrtTlRef;

Rows main_places(const std::string& type) {
  return {{"Zell", "09000002", "100000.0", "490000.0", "94000", "3"},
          {"Aach", "09000001", "100100.0", "490100.0", "", type}};
}
Rows place_parts(const std::string& type) {
  return {{"Aadorf", "09000002", "100200.0", "490200.0", "5"}, {"Bbdorf", "09000002", "100300.0", "490300.0", type}};
}

// The place type takes the digits of its table only: main places 1 to 4, place parts 5 to 9. A
// main place's type among place parts (or the reverse) names the table whose type it is, as when
// ORTREF, which has all of ORTTLREF's fields, lies in ORTTLREF's place.
INSTANTIATE_TEST_SUITE_P(
    PlaceTypes, SourceCheck,
    ::testing::Values(
        Case{"MainPlacesFromOneToFour", kOrtRef, kOrtRef, main_places("1"), ""},
        Case{"MainPlaceOfTypeFour", kOrtRef, kOrtRef, main_places("4"), ""},
        Case{"PlacePartOfTypeNine", kOrtTlRef, kOrtTlRef, place_parts("9"), ""},
        Case{"TypeLetter", kOrtRef, kOrtRef, main_places("X"),
             "Datenfeld TYP in Satz 2 enthält „X“, erwartet eine Ziffer von 1 bis 4!"},
        Case{"TypeBlank", kOrtRef, kOrtRef, main_places(""),
             "Datenfeld TYP in Satz 2 enthält „“, erwartet eine Ziffer von 1 bis 4!"},
        Case{"TypeZero", kOrtTlRef, kOrtTlRef, place_parts("0"),
             "Datenfeld TYP in Satz 2 enthält „0“, erwartet eine Ziffer von 5 bis 9!"},
        Case{"MainPlaceAmongPlaceParts", kOrtTlRef, kOrtTlRef, place_parts("4"),
             "Datenfeld TYP in Satz 2 enthält „4“ wie die Sätze von ORTREF, erwartet eine Ziffer von 5 bis 9!"},
        Case{"PlacePartAmongMainPlaces", kOrtRef, kOrtRef, main_places("5"),
             "Datenfeld TYP in Satz 2 enthält „5“ wie die Sätze von ORTTLREF, erwartet eine Ziffer von 1 bis 4!"},
        Case{"OrtrefInOrttlrefsPlace", kOrtRef, kOrtTlRef, main_places("2"),
             "Datenfeld TYP in Satz 1 enthält „3“ wie die Sätze von ORTREF, erwartet eine Ziffer von 5 bis 9!"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The names by which the register finds a record are never empty (nor blanks only); other free
// texts may be.
INSTANTIATE_TEST_SUITE_P(
    Names, SourceCheck,
    ::testing::Values(
        Case{"PlaceName", kOrtRef, kOrtRef, {{"Zell", "09000002", "100000.0", "490000.0", "", "3"}, {"", "09000001", "100100.0", "490100.0", "", "2"}},
             "Datenfeld ORT in Satz 2 enthält „“, erwartet einen Namen!"},
        Case{"PlacePartNameOfBlanks", kOrtTlRef, kOrtTlRef, {{"   ", "09000002", "100200.0", "490200.0", "5"}},
             "Datenfeld ORT in Satz 1 enthält „“, erwartet einen Namen!"},
        Case{"CountyName", SourceTable::Kreis, SourceTable::Kreis, {{"", "09275", "PA"}},
             "Datenfeld KREIS in Satz 1 enthält „“, erwartet einen Namen!"},
        Case{"DistrictName", SourceTable::RegBez, SourceTable::RegBez, {{"", "092"}},
             "Datenfeld REGBEZ in Satz 1 enthält „“, erwartet einen Namen!"},
        Case{"StateName", SourceTable::Land, SourceTable::Land, {{"", "09", "LDBV", "Landesamt", "", "", "", ""}},
             "Datenfeld BUNDESLAND in Satz 1 enthält „“, erwartet einen Namen!"},
        Case{"SheetName", SourceTable::Tk25, SourceTable::Tk25, {{"7446", "Passau", "09", "09000002"}, {"7447", "", "09", "09000002"}},
             "Datenfeld TK25NAME in Satz 2 enthält „“, erwartet einen Namen!"},
        Case{"SmallScaleSheetName", SourceTable::Tk200, SourceTable::Tk200, {{"CC7942", ""}},
             "Datenfeld TK200NAME in Satz 1 enthält „“, erwartet einen Namen!"},
        // Neither a county's licence plates nor a state's address is a name the register finds by.
        Case{"EmptyFreeTexts", SourceTable::Land, SourceTable::Land, {{"Bayern", "09", "", "", "", "", "", ""}}, ""},
        Case{"CountyWithoutPlates", SourceTable::Kreis, SourceTable::Kreis, {{"Landkreis Passau", "09275", ""}}, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The series of the small-scale sheets have one layout but fields of their own names, and their
// numbers begin with their own letters: one series' table under another's field names is told by
// its numbers.
INSTANTIATE_TEST_SUITE_P(
    SmallScaleSeries, SourceCheck,
    ::testing::Values(Case{"Tk100AsTk50", SourceTable::Tk100, SourceTable::Tk50, {{"C7542", "Passau"}},
                           "Fehlendes Datenfeld TK50NR!"},
                      Case{"Tk100SheetsUnderTk50Names", SourceTable::Tk50, SourceTable::Tk50, {{"C7542", "Passau"}},
                           "Datenfeld TK50NR in Satz 1 enthält „C7542“, erwartet L und vier Ziffern!"},
                      Case{"Tk200SheetsUnderTk100Names", SourceTable::Tk100, SourceTable::Tk100, {{"CC7942", "Passau"}},
                           "Datenfeld TK100NR in Satz 1 enthält „CC7942“, erwartet C und vier Ziffern!"},
                      Case{"Tk100SheetsUnderTk200Names", SourceTable::Tk200, SourceTable::Tk200, {{"C7542", "Passau"}},
                           "Datenfeld TK200NR in Satz 1 enthält „C7542“, erwartet CC und vier Ziffern!"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace bx::core
