/*
 * Sets up a small register on disk for each test of the fixture and opens it. The tables extend a
 * shared set of Erfurt rows with cases for neighbour lookups at gaps and grid edges, and the
 * register is closed again after each test.
 */
#include "support/position_register.h"

#include <filesystem>

#include "platform/text/cp1252.h"
#include "platform/trafo/trafolib.h"
#include "support/register_fixture.h"

namespace bx::test {

using namespace platform::literals;

// Runs once before the suite's first test; a failure here carries the library's error code.
void PositionRegister::SetUpTestSuite() {
  ASSERT_TRUE(platform::setdllinit()) << platform::geterrorcode();
}

// All the tables are written before the register is opened. They go into the "daten" subfolder,
// while open_register gets the folder above it.
void PositionRegister::SetUp() {
  const auto data = dir_.path() / "daten";
  std::filesystem::create_directory(data);
  // Erfurt's corner 5025 with its neighbours; 6025 whose western neighbour 6024 is missing;
  // 0700 at the western grid edge with 0699 at the end of the row above.
  write_register_table(data, core::RegisterTable::Tk25,
                       joined(erfurt_sheets(), {{"6025", "Vorderer Wald", "09", "09999001"},
                                                {"6124", "Hinterer Wald", "09", "09999001"},
                                                {"6125", "Mittlerer Wald", "09", "09999001"},
                                                {"0699", "Ostsee West", "  ", "01999001"},
                                                {"0700", "Frankfurt am Main West Nord", "06", "06412000"}}));
  write_register_table(data, core::RegisterTable::Land, erfurt_states());
  write_register_table(data, core::RegisterTable::Lokal,
                       {{"Erfurt", "16051000", "110145.0", "505840.0", "99084", "1"},
                        {"Erfurt-Nord", "16051001", "110200.0", "510100.0", "", "6"},
                        {"Gotha", "16067029", "094205.5", "505650.0", "99867", "2"},
                        {"Bad Tabarz", "16067006", "093530.0", "505240.0", "99891", "3"},
                        {"Frankfurt am Main", "06412000", "084050.0", "500648.0", "60311", "1"}});
  // Gotha appears under both L and C, so a name alone does not pick out one sheet.
  write_register_table(data, core::RegisterTable::TkKl,
                       {{"L5124", "Gotha", "L "}, {"L5000", "Nordsee", "L "}, {"C5122", "Gotha", "C "},
                        {"CC5518", "Fulda", "CC"}});
  write_register_table(data, core::RegisterTable::Kreis, erfurt_counties());
  write_register_table(data, core::RegisterTable::RegBez, erfurt_districts());
  open_register(dir_.path());
  // Drops hints gathered up to this point, so that a test sees only those it causes.
  fake.hints.clear();
}

void PositionRegister::TearDown() {
  close_register();
}

}  // namespace bx::test
