#include "sheet_register.h"

#include <filesystem>

#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/trafolib.h"
#include "shell/globals.h"
#include "support/qt_app.h"
#include "support/register_fixture.h"

namespace bx::test {

using namespace platform::literals;

void SheetRegister::SetUpTestSuite() {
  qt_app();
  ASSERT_TRUE(platform::setdllinit()) << platform::geterrorcode();
}

void SheetRegister::SetUp() {
  const auto data = dir_.path() / "daten";
  const auto index = dir_.path() / "index";
  std::filesystem::create_directory(data);
  std::filesystem::create_directory(index);
  write_scrambled_table(data / "TKME.DBF",
                        {{"TK25NR", 'C', 4}, {"TK25NAME", 'C', 30}, {"AGSLAND", 'C', 2}, {"AGSORT", 'C', 8}},
                        {{"4924", "Fritzlar", "06", "06634001"},
                         {"4925", "Felsberg", "06", "06634001"},
                         {"4926", "Melsungen", "06", "06634001"},
                         {"5024", "Gotha", "16", "16067029"},
                         {"5025", "Erfurt West", "16", "16051000"},
                         {"5026", "Erfurt Ost", "16", "16051000"},
                         {"5124", "Bad Tabarz", "16", "16067006"},
                         {"5125", "Friedrichroda", "16", "16067024"},
                         {"5126", "Arnstadt", "16", "16070004"},
                         {"5028", "Stadtroda", "16", "16074001"},
                         {"5029", "Gera-West", "16", "16074001"},
                         {"4611", "Leverkusen-Ost", "05", "05316000"}});
  write_scrambled_table(data / "LAND.DBF",
                        {{"AGS", 'C', 2}, {"BUNDESLAND", 'C', 30}, {"BEZUG", 'C', 30}, {"BEHOERDE", 'C', 40},
                         {"STRASSE", 'C', 30}, {"PLZORT", 'C', 30}, {"TELEFON", 'C', 20}, {"FAX", 'C', 20}},
                        {{"16", std::string("Thüringen"_cp), "Landesamt Erfurt", "TLBG", "Hohenwindenstr. 13a",
                          "99086 Erfurt", "0361 1", "0361 2"},
                         {"06", "Hessen", "HVBG Wiesbaden", "HVBG", "Schaperstr. 16", "65195 Wiesbaden", "0611 1",
                          "0611 2"},
                         {"05", "Nordrhein-Westfalen", "Bonn", "Geobasis NRW", "Muffendorfer Str. 19",
                          "53177 Bonn", "0228 1", "0228 2"}});
  write_scrambled_table(data / "ORT.DBF",
                        {{"ORT", 'C', 40}, {"AGS", 'C', 8}, {"LAENGE_B", 'C', 8}, {"BREITE_B", 'C', 8},
                         {"PLZZUS", 'C', 10}, {"TYP", 'N', 1}},
                        place_rows());
  write_scrambled_table(data / "TKKL.DBF", {{"TKKLNR", 'C', 6}, {"TKKLNAME", 'C', 30}, {"TKKLTYP", 'C', 2}},
                        {{"L4710", std::string("Köln-Mülheim"_cp), "L "},
                         {"C4710", std::string("Köln"_cp), "C "},
                         {"CC4710", std::string("Köln"_cp), "CC"},
                         {"L5124", "Gotha", "L "},
                         {"C5122", "Gotha", "C "},
                         {"CC5518", "Fulda", "CC"}});
  write_scrambled_table(data / "KREIS.DBF", {{"KREIS", 'C', 40}, {"AGS", 'C', 5}, {"KFZ", 'C', 3}},
                        {{"Erfurt", "16051", "EF"}, {"Gotha", "16067", "GTH"}});
  write_scrambled_table(data / "REGBEZ.DBF", {{"REGBEZ", 'C', 30}, {"AGS", 'C', 3}}, {{"Darmstadt", "064"}});
  core::DBLOKAL::nLetzterFilter = 0;
  ASSERT_TRUE(core::DBOEFFNEN({data.string() + "/", index.string() + "/", "BLATTIX"}));
  core::oDbLokal->FILTERTYP(1);
  core::LOESCHEN();
  core::lPositionUngueltig = false;
  shell::reset_shell_globals();
}

std::vector<std::vector<std::string>> SheetRegister::place_rows() const {
  return {{"Erfurt", "16051000", "110145.0", "505840.0", "99084", "1"},
          {"Gotha", "16067029", "094205.5", "505650.0", "99867", "2"}};
}

void SheetRegister::TearDown() {
  core::DBSCHLIESSEN();
  core::DBLOKAL::nLetzterFilter = 0;
  core::LOESCHEN();
  core::lPositionUngueltig = false;
}

void SheetRegister::select_sheet(std::string_view nummer) {
  ASSERT_TRUE(core::BERECHNEN("BLATTNUMMER", nummer, "")) << nummer;
}

void SheetRegister::select_point(std::string_view rechts, std::string_view hoch) {
  ASSERT_TRUE(core::BERECHNEN("GKRECHTS", rechts, hoch)) << rechts << " " << hoch;
}

}  // namespace bx::test
