#pragma once
// The fill rule of the area figures: how the canvas's fill code and a figure's fill flag choose
// brush and background on a device context.

#include <cstdint>

#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

class GRAPHICS;

// Selects the brush of a figure drawn with fill flag nFill, with the background it needs, into
// the guarded context: nFill 1 fills (code 32 solid fill colour, 64 the 8 x 8 pattern, other
// codes that hatch style in the hatch colour; 128 and above the same over a transparent
// background, below 128 over an opaque background of the fill colour); any other flag, and
// code 160 where outline_at_160 holds, select the null brush. Returns whether the figure fills.
bool select_fill(platform::DcGuard& guard, const GRAPHICS& g, std::uint16_t nFill, bool outline_at_160);

}  // namespace bx::graphics
