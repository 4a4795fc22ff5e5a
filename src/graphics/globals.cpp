/*
 * Defines the program's single colour table and version code, which start out empty and 0.
 */
#include "graphics/globals.h"

namespace bx::graphics {

std::vector<ColourEntry> aColorArray;
std::uint16_t nUIVersion = 0;

}  // namespace bx::graphics
