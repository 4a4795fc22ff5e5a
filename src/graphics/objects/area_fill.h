#pragma once
// How a filled figure gets its brush, background and outline pen from the canvas.
//
// nFill 1 fills; every other value draws the outline only. The canvas's fill code chooses the
// brush: 32 solid in the fill colour, 64 the 8 x 8 pattern, 0 to 5 a hatch in the hatch colour on
// an opaque background of the fill colour; 128 added makes the background transparent (hatch
// lines only). Code 160 means "no fill" for rectangles and ellipse figures; the polygon reads it as
// 128 + 32 (solid). A hatch value that is no hatch style gives no brush.

#include "graphics/canvas/graphics.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

struct AreaFill {
  platform::Brush brush;  // the null brush when the figure is not filled
  bool filled = false;
  bool opaque = false;  // background filled with the fill colour between hatch lines
};

// The fill of a figure drawn with nFill; no_fill_code_160 says whether code 160 turns the fill off.
AreaFill area_fill(const GRAPHICS& g, int nFill, bool no_fill_code_160);
// The brush of hatch value s (the fill code without its transparency flag).
platform::Brush fill_brush(const GRAPHICS& g, int s);
// The plain outline pen of area figures: line pattern, width and colour, no cap or join flags.
platform::Pen outline_pen(const GRAPHICS& g);
// Selects brush and outline pen, sets the background and the raster mode, in this order.
void apply_area(platform::DcGuard& guard, const GRAPHICS& g, const AreaFill& fill);

}  // namespace bx::graphics
