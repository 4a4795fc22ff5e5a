/*
 * Draws rectangles, polygons, flood fills, the canvas's erasing and frame, and the erasing and
 * restoring of single areas. Each DRAW settles its device coordinates first, from world values or
 * from the canvas's origin and size, and draws nothing when a conversion has no result. Painting
 * then goes through for_each_pass, with a fresh DcGuard wherever the context's state is changed.
 * The flood fill instead picks its contexts itself and copies the result across.
 */
#include "graphics/objects/area_objects.h"

#include <algorithm>
#include <vector>

#include "graphics/objects/area_fill.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

using platform::DcGuard;

void OBJECTRECTANGLE::DRAW() {
  GRAPHICS& g = canvas();
  double left = a_, lower = b_, w = c_, h = d_;
  double right = 0, upper = 0;
  // In corner mode c_ and d_ are the opposite corner, given in any order: (5, 8) and (2, 3) become
  // left 2, lower 3, width 3, height 5. Otherwise they are width and height as they stand.
  if (corner_mode_ == 1) {
    left = std::min(a_, c_);
    lower = std::min(b_, d_);
    right = std::max(a_, c_);
    upper = std::max(b_, d_);
    w = right - left;
    h = upper - lower;
  }
  // Without an anchor shift two given corners are converted as given: left + (right - left)
  // need not be right again in floating point, and the difference can cross a pixel.
  if (corner_mode_ != 1 || origin_ != 0) {
    if (origin_ != 0) g.GETORIGINPOINT(left, lower, w, h, origin_);
    // Taken after the anchor shift, so that the opposite corner follows the moved one.
    right = left + w;
    upper = lower + h;
  }
  const auto p1 = g.world_to_device(left, lower);
  const auto p2 = g.world_to_device(right, upper);
  if (!p1 || !p2) return;
  // Both corners on one pixel leave a single dot in the line colour; the fill plays no part.
  if (*p1 == *p2) {
    for_each_pass([&](platform::Dc& dc) {
      DcGuard guard(dc);
      guard.rop2(g._NRASTERMODE);
      dc.set_pixel(p1->x(), p1->y(), g._NLINECOLOR);
    });
    return;
  }
  const AreaFill fill = area_fill(g, fill_, true);
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    apply_area(guard, g, fill);
    // Device corners (10, 5) and (20, 15) are passed as 10, 4, 21, 15: one further at the right
    // side and one less at the lower y.
    dc.rectangle(p1->x(), p1->y() - 1, p2->x() + 1, p2->y());
  });
}

void OBJECTPOLYGON::DRAW() {
  GRAPHICS& g = canvas();
  std::vector<QPoint> pts;
  pts.reserve(points_.size() + 1);
  for (const PointEntry& e : points_) {
    const auto x = number_at(e, 0), y = number_at(e, 1);
    if (!x || !y) continue;  // fewer than two values: skipped
    const auto p = g.world_to_device(*x, *y);
    if (!p) return;  // a point that cannot be placed: no polygon
    pts.push_back(*p);
  }
  if (pts.empty()) return;
  // The ends are compared in device pixels, so world points that land on the same pixel count as
  // closed. Otherwise three points A, B, C become A, B, C, A.
  if (pts.front() != pts.back()) pts.push_back(pts.front());
  const AreaFill fill = area_fill(g, fill_, false);
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    apply_area(guard, g, fill);
    dc.polygon(pts);
  });
}

void OBJECTFILLING::DRAW() {
  GRAPHICS& g = canvas();
  const auto seed = g.world_to_device(x_, y_);
  if (!seed) return;
  platform::Dc* device = SELECTDRAWDC(1);
  // A device of type 0 is filled on its pass 2 context and the result copied to pass 1 below;
  // other devices are filled directly on pass 1.
  platform::Dc* dc = g._ODEVICE->device_type() == 0 ? SELECTDRAWDC(2) : device;
  if (dc == nullptr) return;
  const int code = g._NFILLPATTERN;
  const bool transparent = code > 127;
  {
    DcGuard guard(*dc);
    guard.brush(fill_brush(g, transparent ? code - 128 : code));
    if (transparent) guard.bk_mode(platform::bkmode::Transparent);
    else guard.bk_color(g._NFILLCOLOR).bk_mode(platform::bkmode::Opaque);
    guard.rop2(g._NRASTERMODE);
    // The colour under the seed must be read before filling, as it is the colour handed to the
    // fill. When there is none, the method ends here and the copy is skipped too.
    const platform::ColorRef surface = dc->get_pixel(seed->x(), seed->y());
    if (surface == platform::kInvalidColor) return;
    dc->ext_flood_fill(seed->x(), seed->y(), surface, 1);
  }
  // Nothing to copy when the fill was made on the pass 1 context itself or when there is no such
  // context.
  if (device != nullptr && device != dc) {
    const int x = g._OORIGIN.x(), y = g._OORIGIN.y() - 1;
    device->bit_blt(x, y, g._ODIM.width(), g._ODIM.height(), *dc, x, y);
  }
}

void OBJECTERASECANVAS::DRAW() {
  const GRAPHICS& g = canvas();
  const int x = g._OORIGIN.x(), y = g._OORIGIN.y(), w = g._ODIM.width(), h = g._ODIM.height();
  const platform::Brush brush = platform::Brush::solid(g._NBACKGRCOLOR);
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.brush(brush);
    dc.fill_rect(x, y - 1, x + w, y - 1 + h, brush);
  });
}

void OBJECTFRAMECANVAS::DRAW() {
  const GRAPHICS& g = canvas();
  const int x = g._OORIGIN.x(), y = g._OORIGIN.y(), w = g._ODIM.width(), h = g._ODIM.height();
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.brush(platform::Brush::null()).pen(outline_pen(g)).bk_mode(platform::bkmode::Transparent);
    // These are the sides the canvas erase uses: origin (0, 1) and size 500 x 300 give 0, 0, 500,
    // 300. The null brush leaves the drawing inside untouched.
    dc.rectangle(x, y - 1, x + w, y + h - 1);
  });
}

// Position and lengths are converted separately and the anchor shift is made in device pixels,
// whereas OBJECTRECTANGLE shifts in world units before converting. One failed conversion gives no
// rectangle at all.
std::optional<AnchoredRect> anchored_device_rect(GRAPHICS& g, double x, double y, double w, double h, int nOrigin) {
  const auto p = g.world_to_device(x, y);
  const auto pw = g.world_length_x(w), ph = g.world_length_y(h);
  if (!p || !pw || !ph) return std::nullopt;
  AnchoredRect r{p->x(), p->y(), *pw, *ph};
  if (nOrigin != 0) g.GETORIGINPOINT(r.x, r.y, r.w, r.h, nOrigin);
  return r;
}

void OBJECTERASEAREA::DRAW() {
  const auto r = anchored_device_rect(canvas(), x_, y_, w_, h_, origin_);
  if (!r) return;
  const platform::Brush brush = platform::Brush::solid(canvas()._NBACKGRCOLOR);
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.brush(brush);
    dc.fill_rect(r->x, r->y, r->x + r->w - 1, r->y + r->h - 1, brush);
  });
}

void OBJECTSAVEDAREA::DRAW() {
  GRAPHICS& g = canvas();
  const auto r = anchored_device_rect(g, x_, y_, w_, h_, origin_);
  // Without a saved image there is nothing to put back. The copy reads from the saved context's 0,
  // 0 and is not scaled, so w and h count pixels in both.
  if (!r || !g._PSAVEMEMDC) return;
  for_each_pass([&](platform::Dc& dc) { dc.bit_blt(r->x, r->y, r->w, r->h, *g._PSAVEMEMDC, 0, 0); });
}

}  // namespace bx::graphics
