/*
 * Paints polygons and polylines whose points are already device pixels, so no conversion from
 * world coordinates takes place. The DRAW methods hand their own drawing call to one of two
 * helpers, one for areas and one for lines. The helper prepares fill or pen once from the canvas,
 * then selects it through a new guard in each pass before making the call.
 */
#include "graphics/objects/device_figures.h"

#include <functional>

#include "graphics/objects/area_fill.h"
#include "graphics/objects/line_objects.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

using platform::DcGuard;

namespace {

// Draws polygons with the canvas's fill code, as every area figure does; code 160 is a solid fill
// on a transparent background here.
void draw_polygons(const OBJECTSHAPE& o, const GRAPHICS& g, std::uint16_t fill,
                   const std::function<void(platform::Dc&)>& paint) {
  const AreaFill area = area_fill(g, fill, false);
  o.for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    apply_area(guard, g, area);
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
  // counts_ cuts points_ into consecutive runs: counts 4 and 3 take points 0 to 3 and 4 to 6, so
  // their sum must not exceed the number of points.
  draw_polygons(*this, canvas(), fill_, [&](platform::Dc& dc) { dc.poly_polygon(points_, counts_); });
}

void OBJECTLINEDEV::DRAW() {
  draw_lines(*this, canvas(), [&](platform::Dc& dc) { dc.polyline(points_); });
}

void OBJECTLINEGROUPDEV::DRAW() {
  draw_lines(*this, canvas(), [&](platform::Dc& dc) { dc.poly_polyline(points_, counts_); });
}

}  // namespace bx::graphics
