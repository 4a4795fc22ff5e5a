/*
 * Draws ellipses, their parts and rounded rectangles as area figures. The geometry is converted to
 * device pixels first, and DRAW returns without painting when a coordinate or length cannot be
 * converted; a shared helper then repeats the figure in each pass with the same fill. Ellipses
 * apply their anchor code in pixels, after conversion, while rounded rectangles apply it in world
 * units before.
 */
#include "graphics/objects/ellipse_objects.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "graphics/objects/area_fill.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

using platform::DcGuard;

namespace {

// The device box of an ellipse: lower-left corner and even width and height.
struct EllipseBox {
  int left, bottom, width, height;
};

std::optional<EllipseBox> ellipse_box(GRAPHICS& g, double x, double y, double rx, double ry, int nOrigin) {
  const auto rdx = g.world_length_x(rx), rdy = g.world_length_y(ry);
  const auto p = g.world_to_device(x, y);
  if (!rdx || !rdy || !p) return std::nullopt;
  // Doubling in 64 bits cannot overflow, and the limit below keeps the narrowing to int exact. A
  // radius of 10 pixels gives 20; the size is even, so halving it later finds the centre without a
  // remainder.
  const std::int64_t w = 2 * std::int64_t{*rdx}, h = 2 * std::int64_t{*rdy};
  if (std::llabs(w) > std::numeric_limits<int>::max() / 4 || std::llabs(h) > std::numeric_limits<int>::max() / 4)
    return std::nullopt;
  EllipseBox b{p->x(), p->y(), static_cast<int>(w), static_cast<int>(h)};
  if (nOrigin != 0) g.GETORIGINPOINT(b.left, b.bottom, b.width, b.height, nOrigin);
  return b;
}

// Draws one figure per pass with the area fill of nFill.
template <class F>
void draw_area_figure(const OBJECTSHAPE& o, const GRAPHICS& g, int nFill, F&& figure) {
  const AreaFill fill = area_fill(g, nFill, true);
  o.for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    apply_area(guard, g, fill);
    figure(dc);
  });
}

}  // namespace

QPoint radial_point(int cx, int cy, double fAngle) {
  // Sine goes to x and cosine to y, so 0 degrees gives (cx, cy + 1000) and 90 degrees (cx + 1000,
  // cy).
  const double a = fAngle / (180.0 / std::numbers::pi);
  return {cx + whole(1000.0 * std::sin(a)), cy + whole(1000.0 * std::cos(a))};
}

void OBJECTELLIPSE::DRAW() {
  GRAPHICS& g = canvas();
  const auto b = ellipse_box(g, x_, y_, rx_, ry_, static_cast<int>(origin_));
  if (!b) return;
  draw_area_figure(*this, g, fill_ == 1 ? 1 : 0, [&](platform::Dc& dc) {
    dc.ellipse(b->left, b->bottom, b->left + b->width, b->bottom + b->height);
  });
}

void OBJECTELLIPSEPART::DRAW() {
  GRAPHICS& g = canvas();
  const auto b = ellipse_box(g, x_, y_, rx_, ry_, origin_);
  if (!b || !std::isfinite(angle1_) || !std::isfinite(angle2_)) return;
  const int cx = b->left + b->width / 2, cy = b->bottom + b->height / 2;
  // The ends are swapped because a clockwise part from the first angle to the second is the
  // counterclockwise part from the second to the first. With 0 and 90 the start lies to the right
  // and the end straight up, which bounds the upper right quarter.
  const QPoint start = radial_point(cx, cy, angle2_), end = radial_point(cx, cy, angle1_);
  const int l = b->left, t = b->bottom, r = b->left + b->width, u = b->bottom + b->height;
  draw_area_figure(*this, g, kind_ == 0 ? 0 : fill_, [&](platform::Dc& dc) {
    if (kind_ == 0) dc.arc(l, t, r, u, start.x(), start.y(), end.x(), end.y());
    else if (kind_ == 2) dc.pie(l, t, r, u, start.x(), start.y(), end.x(), end.y());
    else dc.chord(l, t, r, u, start.x(), start.y(), end.x(), end.y());
  });
}

void OBJECTRECTANGLEROUNDED::DRAW() {
  GRAPHICS& g = canvas();
  double x = x_, y = y_;
  // The anchor moves local copies, so drawing the object again starts from the same point.
  if (origin_ != 0) g.GETORIGINPOINT(x, y, w_, h_, origin_);
  const auto p = g.world_to_device(x, y);
  const auto w = g.world_length_x(w_), h = g.world_length_y(h_);
  const auto cw = g.world_length_x(cw_), ch = g.world_length_y(ch_);
  if (!p || !w || !h || !cw || !ch) return;
  draw_area_figure(*this, g, fill_, [&](platform::Dc& dc) {
    dc.round_rect(p->x(), p->y() - 1, p->x() + *w + 1, p->y() + *h, *cw, *ch);
  });
}

}  // namespace bx::graphics
