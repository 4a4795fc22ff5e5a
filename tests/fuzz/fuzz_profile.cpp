// Fuzzes the settings that the start takes from the INI file: the values read as the program
// reads them (trimmed, cut to the buffer) and their meaning: the main window's placement, the
// five colours, the recorded version and the list of windows to open again.

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_files.h"
#include "library/functions/ini_func.h"
#include "shell/main/profile_values.h"
#include "shell/registry/window_kinds.h"

using namespace bx;
using bx::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string ini =
      fuzz::write_scratch("blattix.ini", std::string_view(reinterpret_cast<const char*>(data), size)).string();
  const auto read = [&](const char* section, const char* key, int buffer = 256) {
    const std::string v = library::GETINISTRING(section, key, ini, buffer);
    require(v.size() < static_cast<std::size_t>(buffer), "a value fits its buffer");
    return v;
  };

  const std::string ansicht = read("Config", "Ansicht");
  const auto placement = shell::placement_values(ansicht);
  require(placement.has_value() == !ansicht.empty(), "a placement is read from every text that is there");
  if (placement)
    for (const int v : {placement->x, placement->y, placement->width, placement->height})
      require(v >= -9999 && v <= 99999, "a placement value has at most five places");

  if (const auto colours = shell::colour_values(read("Config", "Farben")))
    for (const shell::Rgb& c : *colours)
      for (const int v : {c.red, c.green, c.blue}) require(v >= 0 && v <= 255, "a colour component is a byte");

  require(std::isfinite(shell::ini_version(read("Copyright", "Version"))), "a version is a finite number");
  for (const char* key : {"Gradient", "GradDir"}) {
    const int n = shell::ini_number(read("Config", key));
    require(n > -1000000000 && n < 1000000000, "a number stays within its nine places");
  }

  const auto windows = shell::window_list(read("Config", "FensOffen", 512));
  require(windows.size() <= 30, "at most thirty windows are opened again");
  for (const auto& w : windows) require(shell::is_window_kind(w), "only window kinds are opened");
  return 0;
}
