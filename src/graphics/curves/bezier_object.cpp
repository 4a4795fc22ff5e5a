/*
 * Converts world points to device pixels for a Bezier chain and strokes it, filled if asked.
 * bezier_device_points reports a chain that cannot be drawn as an empty vector, so DRAW leaves
 * before any pass starts. Points and fill are worked out once and shared by the passes.
 */
#include "graphics/curves/bezier_object.h"

#include <limits>
#include <optional>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/area_fill.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

namespace {

// 2 x a - b, or nothing beyond the pixel range.
std::optional<QPoint> mirrored(QPoint a, QPoint b) {
  // Widened first, since doubling can leave int: 2 x 2000000000 - 0 is 4000000000, which the range
  // test then rejects.
  const std::int64_t x = 2 * std::int64_t{a.x()} - b.x();
  const std::int64_t y = 2 * std::int64_t{a.y()} - b.y();
  constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (x < lo || x > hi || y < lo || y > hi) return std::nullopt;
  return QPoint(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

std::vector<QPoint> bezier_device_points(const GRAPHICS& g, const PointList& points, bool smooth) {
  std::vector<QPoint> p;
  for (const PointEntry& e : points) {
    const auto x = number_at(e, 0);
    const auto y = number_at(e, 1);
    if (!x || !y) continue;
    const auto d = g.world_to_device(*x, *y);
    if (!d) return {};
    p.push_back(*d);
  }
  if (p.size() < 4) return {};
  // Nine points become seven: (9 - 1) % 3 = 2 are dropped.
  p.resize(p.size() - (p.size() - 1) % 3);
  if (smooth) {
    const std::size_t m = p.size();
    // In the 1-based terms of the chain: for j = 3, 6, ... up to m - 3, point j + 2 becomes
    // 2 x point j + 1 - point j.
    for (std::size_t j = 3; j + 3 <= m; j += 3) {
      // Joint (10,10) with p[j - 1] = (7,12) gives p[j + 1] = (13,8); p[j - 1] itself is not
      // altered here.
      const auto q = mirrored(p[j], p[j - 1]);
      if (!q) return {};
      p[j + 1] = *q;
    }
    if (p.front() == p.back()) {
      const auto q = mirrored(p.front(), p[m - 2]);
      if (!q) return {};
      p[1] = *q;
    }
  }
  return p;
}

void OBJECTBEZIER::DRAW() {
  const GRAPHICS& g = canvas();
  const std::vector<QPoint> p = bezier_device_points(g, points_, smooth_);
  if (p.empty()) return;
  const AreaFill fill = area_fill(g, fill_, true);
  for_each_pass([&](platform::Dc& dc) {
    platform::DcGuard guard(dc);
    apply_area(guard, g, fill);
    if (fill.filled) dc.stroke_and_fill_bezier(p);
    else dc.poly_bezier(p);
  });
}

}  // namespace bx::graphics
