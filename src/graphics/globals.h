#pragma once
// The drawing kit's globals, shared by every canvas of the program.

#include <array>
#include <cstdint>
#include <vector>

namespace bx::graphics {

// One colour-table entry: red, green, blue (0 to 255 for the predefined entries).
using ColourEntry = std::array<int, 3>;

// The colour table: entry n (1-based colour number n) is aColorArray[n - 1]. Empty at program
// start, filled with the 411 predefined colours by the first canvas, extended by SETCOLORCODE.
extern std::vector<ColourEntry> aColorArray;

// The runtime version code (20, 25, 26, 27 or 28); 0 until INITFUNCTION has run.
extern std::uint16_t nUIVersion;

}  // namespace bx::graphics
