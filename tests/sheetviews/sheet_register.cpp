/*
 * Builds a small map-sheet register on disk for tests and makes one of its sheets or points the
 * current position. The suite set-up readies Qt and the coordinate conversion once; then each test
 * writes its own tables, opens the register and resets the global state. The select helpers go
 * through core::BERECHNEN, whose results the drawings pick up from globals, so they need the
 * register open.
 */
#include "sheet_register.h"

#include <filesystem>

#include "core/current_position/kartenparameter.h"
#include "core/position/berechnen.h"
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
  std::filesystem::create_directory(data);
  // The rows added here complete the ring of eight around 5025, put 5028 and 5029 on either side
  // of the strip boundary at 10°30', and leave 4611 without neighbours.
  write_register_table(data, core::RegisterTable::Tk25,
                       joined(joined({{"4924", "Fritzlar", "06", "06634001"},
                                      {"4925", "Felsberg", "06", "06634001"},
                                      {"4926", "Melsungen", "06", "06634001"}},
                                     erfurt_sheets()),
                              {{"5126", "Arnstadt", "16", "16070004"},
                               {"5028", "Stadtroda", "16", "16074001"},
                               {"5029", "Gera-West", "16", "16074001"},
                               {"4611", "Leverkusen-Ost", "05", "05316000"}}));
  write_register_table(data, core::RegisterTable::Land,
                       joined(erfurt_states(), {{"Nordrhein-Westfalen", "05", "Bonn", "Geobasis NRW", "53177 Bonn",
                                                 "Muffendorfer Str. 19", "0228 1", "0228 2"}}));
  write_register_table(data, core::RegisterTable::Lokal, place_rows());
  write_register_table(data, core::RegisterTable::TkKl,
                       {{"L4710", std::string("Köln-Mülheim"_cp), "L "},
                        {"C4710", std::string("Köln"_cp), "C "},
                        {"CC4710", std::string("Köln"_cp), "CC"},
                        {"L5124", "Gotha", "L "},
                        {"C5122", "Gotha", "C "},
                        {"CC5518", "Fulda", "CC"}});
  write_register_table(data, core::RegisterTable::Kreis, erfurt_counties());
  write_register_table(data, core::RegisterTable::RegBez, erfurt_districts());
  open_register(dir_.path());
  core::lPositionUngueltig = false;
  // A derived fixture changes shell globals such as the PROFIL colours only after calling this
  // SetUp, or the reset would come after its changes.
  shell::reset_shell_globals();
}

std::vector<std::vector<std::string>> SheetRegister::place_rows() const {
  // Longitude comes before latitude, both packed as degrees, minutes and seconds: 110145.0 is
  // 11°01'45".
  return {{"Erfurt", "16051000", "110145.0", "505840.0", "99084", "1"},
          {"Gotha", "16067029", "094205.5", "505650.0", "99867", "2"}};
}

void SheetRegister::TearDown() {
  close_register();
  core::lPositionUngueltig = false;
}

void SheetRegister::select_sheet(std::string_view nummer) {
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(core::BERECHNEN("BLATTNUMMER", nummer, "")) << nummer;
}

void SheetRegister::select_point(std::string_view rechts, std::string_view hoch) {
  ASSERT_TRUE(core::BERECHNEN("GKRECHTS", rechts, hoch)) << rechts << " " << hoch;
}

}  // namespace bx::test
