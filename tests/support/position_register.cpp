#include "support/position_register.h"

#include <filesystem>

#include "support/register_fixture.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/trafolib.h"

namespace bx::test {

using namespace platform::literals;
using F = platform::DbfField;

void PositionRegister::SetUpTestSuite() {
  ASSERT_TRUE(platform::setdllinit()) << platform::geterrorcode();
}

void PositionRegister::SetUp() {
  const auto data = dir_.path() / "daten";
  const auto index = dir_.path() / "index";
  std::filesystem::create_directory(data);
  std::filesystem::create_directory(index);
  // Erfurt's corner 5025 with its neighbours; 6025 whose western neighbour 6024 is missing;
  // 0700 at the western grid edge with 0699 at the end of the row above.
  write_scrambled_table(data / "TKME.DBF",
                        {{"TK25NR", 'C', 4}, {"TK25NAME", 'C', 30}, {"AGSLAND", 'C', 2}, {"AGSORT", 'C', 8}},
                        {{"5024", "Gotha", "16", "16067029"},
                         {"5025", "Erfurt West", "16", "16051000"},
                         {"5026", "Erfurt Ost", "16", "16051000"},
                         {"5124", "Bad Tabarz", "16", "16067006"},
                         {"5125", "Friedrichroda", "16", "16067024"},
                         {"6025", "Vorderer Wald", "09", "09999001"},
                         {"6124", "Hinterer Wald", "09", "09999001"},
                         {"6125", "Mittlerer Wald", "09", "09999001"},
                         {"0699", "Ostsee West", "  ", "01999001"},
                         {"0700", "Frankfurt am Main West Nord", "06", "06412000"}});
  write_scrambled_table(data / "LAND.DBF",
                        {{"AGS", 'C', 2}, {"BUNDESLAND", 'C', 30}, {"BEZUG", 'C', 30}, {"BEHOERDE", 'C', 40},
                         {"STRASSE", 'C', 30}, {"PLZORT", 'C', 30}, {"TELEFON", 'C', 20}, {"FAX", 'C', 20}},
                        {{"16", std::string("Thüringen"_cp), "Landesamt Erfurt", "TLBG", "Hohenwindenstr. 13a",
                          "99086 Erfurt", "0361 1", "0361 2"},
                         {"06", "Hessen", "HVBG Wiesbaden", "HVBG", "Schaperstr. 16", "65195 Wiesbaden", "0611 1",
                          "0611 2"}});
  write_scrambled_table(data / "ORT.DBF",
                        {{"ORT", 'C', 40}, {"AGS", 'C', 8}, {"LAENGE_B", 'C', 8}, {"BREITE_B", 'C', 8},
                         {"PLZZUS", 'C', 10}, {"TYP", 'N', 1}},
                        {{"Erfurt", "16051000", "110145.0", "505840.0", "99084", "1"},
                         {"Erfurt-Nord", "16051001", "110200.0", "510100.0", "", "6"},
                         {"Gotha", "16067029", "094205.5", "505650.0", "99867", "2"},
                         {"Bad Tabarz", "16067006", "093530.0", "505240.0", "99891", "3"},
                         {"Frankfurt am Main", "06412000", "084050.0", "500648.0", "60311", "1"}});
  write_scrambled_table(data / "TKKL.DBF", {{"TKKLNR", 'C', 6}, {"TKKLNAME", 'C', 30}, {"TKKLTYP", 'C', 2}},
                        {{"L5124", "Gotha", "L "}, {"L5000", "Nordsee", "L "}, {"C5122", "Gotha", "C "},
                         {"CC5518", "Fulda", "CC"}});
  write_scrambled_table(data / "KREIS.DBF", {{"KREIS", 'C', 40}, {"AGS", 'C', 5}, {"KFZ", 'C', 3}},
                        {{"Erfurt", "16051", "EF"}, {"Gotha", "16067", "GTH"}});
  write_scrambled_table(data / "REGBEZ.DBF", {{"REGBEZ", 'C', 30}, {"AGS", 'C', 3}},
                        {{"Darmstadt", "064"}});
  core::DBLOKAL::nLetzterFilter = 0;
  ASSERT_TRUE(core::DBOEFFNEN({data.string() + "/", index.string() + "/", "BLATTIX"}));
  core::oDbLokal->FILTERTYP(1);
  core::LOESCHEN();
  fake.hints.clear();
}

void PositionRegister::TearDown() {
  core::DBSCHLIESSEN();
  core::DBLOKAL::nLetzterFilter = 0;
  core::LOESCHEN();
}

}  // namespace bx::test
