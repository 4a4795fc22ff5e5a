#include "graphics/curves/spline_object.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "graphics/canvas/graphics.h"
#include "graphics/kit/kit.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

void OBJECTSPLINE::DRAW() {
  const GRAPHICS& g = canvas();
  const SplineSeries series = spline_series(points_, g._FFACTORX, g._NOFFSETX, g._FFACTORY, g._NOFFSETY);
  spline_.set_series(series);
  if (series.x.size() < 2) return;
  CALCULATESPLINE();
  const SmoothingSpline& spline = spline_;

  // Vertices: the first point, every whole column between, the last point. A value that is not
  // a usable pixel (not finite, beyond the pixel range) leaves its vertex out and breaks the line.
  // Columns far outside the device are not walked: they could not show, and a series spanning
  // billions of columns must not hang the drawing.
  std::vector<std::optional<QPoint>> vertices;
  const auto vertex = [&](double x, std::int32_t column) -> std::optional<QPoint> {
    const std::optional<std::int32_t> y = spline.GETCOORDINATE(x);
    if (!y) return std::nullopt;
    return QPoint(column, *y);
  };
  const double first = series.x.front();
  const double last = series.x.back();
  const std::int64_t reach_lo = std::min(g._OORIGIN.x(), 0) - 1;
  const std::int64_t reach_hi =
      std::max<std::int64_t>(std::int64_t{g._OORIGIN.x()} + g._ODIM.width(), g._ODEVICE->CANVASAREA().width()) + 1;
  const std::int64_t from = std::max<std::int64_t>(std::int64_t{whole(first)} + 1, reach_lo);
  const std::int64_t to = std::min<std::int64_t>(std::int64_t{whole(last)} - 1, reach_hi);
  vertices.push_back(vertex(first, whole(first)));
  for (std::int64_t j = from; j <= to; ++j) vertices.push_back(vertex(static_cast<double>(j), static_cast<std::int32_t>(j)));
  vertices.push_back(vertex(last, whole(last)));

  const platform::Pen pen{g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR};
  for_each_pass([&](platform::Dc& dc) {
    platform::DcGuard guard(dc);
    guard.pen(pen).bk_mode(platform::bkmode::Transparent).rop2(g._NRASTERMODE);
    bool moved = false;
    for (const auto& v : vertices) {
      if (!v) {
        moved = false;
        continue;
      }
      if (moved) dc.line_to(v->x(), v->y());
      else dc.move_to(v->x(), v->y());
      moved = true;
    }
  });
}

}  // namespace bx::graphics
