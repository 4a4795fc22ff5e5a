/*
 * Turns the canvas's fill code into a brush and background and selects them, with the outline pen,
 * through a guard. area_fill splits the transparency flag from the code and lets fill_brush choose
 * the brush; apply_area takes the finished AreaFill, so a figure can work it out once and use it
 * for every pass.
 */
#include "graphics/objects/area_fill.h"

#include "graphics/objects/object_shape.h"

namespace bx::graphics {

namespace {
constexpr int kSolid = 32, kPattern = 64, kTransparent = 128, kNoFill = 160;
}

platform::Brush fill_brush(const GRAPHICS& g, int s) {
  if (s == kSolid) return platform::Brush::solid(g._NFILLCOLOR);
  if (s == kPattern) return OBJECTSHAPE::CREATEBMPBRUSH(g._AFILLPATTERN);
  if (s >= platform::hatch::Horizontal && s <= platform::hatch::DiagCross)
    return platform::Brush::hatched(s, g._NFILLHATCHCOL);
  return platform::Brush::null();  // the platform makes no hatch brush of any other style
}

AreaFill area_fill(const GRAPHICS& g, int nFill, bool no_fill_code_160) {
  const int code = g._NFILLPATTERN;
  if (nFill != 1 || (no_fill_code_160 && code == kNoFill)) return {};
  // Code 130 is 128 + 2: hatch style 2 with a transparent background. Code 160, if not caught
  // above, leaves 32, the solid brush.
  const bool transparent = code >= kTransparent;
  return {fill_brush(g, transparent ? code - kTransparent : code), true, !transparent};
}

platform::Pen outline_pen(const GRAPHICS& g) { return {g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR}; }

void apply_area(platform::DcGuard& guard, const GRAPHICS& g, const AreaFill& fill) {
  guard.brush(fill.brush).pen(outline_pen(g));
  if (fill.filled && fill.opaque) guard.bk_color(g._NFILLCOLOR).bk_mode(platform::bkmode::Opaque);
  else guard.bk_mode(platform::bkmode::Transparent);
  guard.rop2(g._NRASTERMODE);
}

}  // namespace bx::graphics
