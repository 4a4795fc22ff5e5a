#pragma once
// The predefined colour table: colour numbers 1 to 411.

#include <array>

#include "graphics/globals.h"

namespace bx::graphics {

inline constexpr std::size_t kPredefinedColours = 411;
extern const std::array<ColourEntry, kPredefinedColours> kColourTable;

// Sizes aColorArray to the 411 predefined entries and fills them in number order.
void SETCOLORARRAY();

}  // namespace bx::graphics
