/*
 * Turns a figure's fill flag and the canvas's fill code into a brush and background for one
 * drawing context, and tells the caller whether the figure is filled.
 */
#include "graphics/objects/fill_rule.h"

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::graphics {

bool select_fill(platform::DcGuard& guard, const GRAPHICS& g, std::uint16_t nFill, bool outline_at_160) {
  const bool fills = nFill == 1 && !(outline_at_160 && g._NFILLPATTERN == 160);
  if (!fills) {
    guard.brush(platform::Brush::null()).bk_mode(platform::bkmode::Transparent);
    return false;
  }
  const bool transparent = g._NFILLPATTERN >= 128;
  // Taking off 128 leaves the bare style: 160 becomes 32, a solid brush, and 192 becomes 64, the
  // pattern.
  const int style = transparent ? g._NFILLPATTERN - 128 : g._NFILLPATTERN;
  platform::Brush brush = platform::Brush::hatched(style, g._NFILLHATCHCOL);
  if (style == 32) brush = platform::Brush::solid(g._NFILLCOLOR);
  else if (style == 64) brush = OBJECTSHAPE::CREATEBMPBRUSH(g._AFILLPATTERN);
  guard.brush(brush);
  if (transparent) guard.bk_mode(platform::bkmode::Transparent);
  else guard.bk_color(g._NFILLCOLOR).bk_mode(platform::bkmode::Opaque);
  return true;
}

}  // namespace bx::graphics
