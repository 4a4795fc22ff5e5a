#pragma once
// The meaning of the INI values that the start reads: the main window's placement, the five
// colours, the recorded program version and the list of windows to open again. Plain text in,
// plain numbers out, so that any text a user or a damaged file puts there gives a defined value.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::shell {

// The whole-number value of a text as the runtime reads it: leading digits, 0 for none.
int ini_number(std::string_view text);

// A placement of 20 digits: x, y, width and height of five digits each ("" -> nothing).
struct PlacementValues {
  int x = 0, y = 0, width = 0, height = 0;
};
std::optional<PlacementValues> placement_values(std::string_view text);

// The five colours of the Farben text: three digits per component, nine per colour, each
// component taken modulo 256 ("" -> nothing).
struct Rgb {
  int red = 0, green = 0, blue = 0;
};
std::optional<std::array<Rgb, 5>> colour_values(std::string_view text);

// The numeric value of the version in an INI text ("BLATTIX 22.07" gives 22.07); 0 for a text
// without a finite number at its end.
double ini_version(const std::string& text);

// The window kinds of the FensOffen list (kinds separated by blanks), in order; other words
// are passed over.
std::vector<std::string> window_list(std::string_view text);

}  // namespace bx::shell
