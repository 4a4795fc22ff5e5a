#include "graphics/objects/device_figures.h"

#include <functional>

#include "graphics/objects/line_objects.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

using platform::Brush;
using platform::DcGuard;

namespace {

// Draws polygons with the canvas's fill code: 128 and above leave the background between hatch
// lines transparent; style 32 solid, 64 the 8 x 8 pattern, others hatch styles.
void draw_polygons(const OBJECTSHAPE& o, const GRAPHICS& g, std::uint16_t fill,
                   const std::function<void(platform::Dc&)>& paint) {
  const bool transparent = g._NFILLPATTERN >= 128;
  const int style = transparent ? g._NFILLPATTERN - 128 : g._NFILLPATTERN;
  o.for_each_pass([&](platform::Dc& dc) {
    Brush brush = Brush::null();
    if (fill == 1) {
      if (style == 32) brush = Brush::solid(g._NFILLCOLOR);
      else if (style == 64) brush = OBJECTSHAPE::CREATEBMPBRUSH(g._AFILLPATTERN);
      else brush = Brush::hatched(style, g._NFILLHATCHCOL);
    }
    DcGuard guard(dc);
    guard.brush(brush).pen(platform::Pen{g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR});
    if (fill == 1 && !transparent) guard.bk_color(g._NFILLCOLOR).bk_mode(platform::bkmode::Opaque);
    else guard.bk_mode(platform::bkmode::Transparent);
    guard.rop2(g._NRASTERMODE);
    paint(dc);
  });
}

void draw_lines(const OBJECTSHAPE& o, const GRAPHICS& g, const std::function<void(platform::Dc&)>& paint) {
  const platform::Pen pen = line_pen(g);
  o.for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.pen(pen).bk_mode(platform::bkmode::Transparent).rop2(g._NRASTERMODE);
    paint(dc);
  });
}

}  // namespace

void OBJECTPOLYGONDEV::DRAW() {
  draw_polygons(*this, canvas(), fill_, [&](platform::Dc& dc) { dc.polygon(points_); });
}

void OBJECTPOLYGONGROUPDEV::DRAW() {
  draw_polygons(*this, canvas(), fill_, [&](platform::Dc& dc) { dc.poly_polygon(points_, counts_); });
}

void OBJECTLINEDEV::DRAW() {
  draw_lines(*this, canvas(), [&](platform::Dc& dc) { dc.polyline(points_); });
}

void OBJECTLINEGROUPDEV::DRAW() {
  draw_lines(*this, canvas(), [&](platform::Dc& dc) { dc.poly_polyline(points_, counts_); });
}

}  // namespace bx::graphics
