/*
 * Builds pixel regions for rectangles, ellipses and rounded rectangles, one row at a time. An
 * ellipse is a rounded rectangle whose corners fill the box, and zero-sized corners give a plain
 * rectangle. Empty or inverted boxes give an empty region.
 */
#include "library/controls/shape_region.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <vector>

namespace bx::library {

namespace {

// Half-width of the row through y_centre of an ellipse with semi-axes a, b, centred at 0.
double ellipse_half_width(double a, double b, double dy) {
  // A flat ellipse has width 0; -1 marks a row that misses the ellipse, which the caller skips.
  if (b <= 0.0) return 0.0;
  const double t = 1.0 - (dy * dy) / (b * b);
  return t <= 0.0 ? -1.0 : a * std::sqrt(t);
}

// Adds the pixel row y with the pixels whose centres lie in [lo, hi].
void add_row(std::vector<QRect>& rows, int y, double lo, double hi, int left, int right) {
  // Bounds 2.0 to 5.0 give pixels 2, 3 and 4, whose centres are 2.5 to 4.5.
  const int x0 = std::max(left, static_cast<int>(std::ceil(lo - 0.5)));
  const int x1 = std::min(right - 1, static_cast<int>(std::floor(hi - 0.5)));
  if (x1 >= x0) rows.emplace_back(x0, y, x1 - x0 + 1, 1);
}

// setRects needs sorted, disjoint rectangles; callers add one per row, downwards.
QRegion from_rows(const std::vector<QRect>& rows) {
  QRegion region;
  if (!rows.empty()) region.setRects(rows.data(), static_cast<int>(rows.size()));
  return region;
}

}  // namespace

QRegion rect_region(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return {};
  return QRegion(left, top, right - left, bottom - top);
}

QRegion ellipse_region(int left, int top, int right, int bottom) {
  return round_rect_region(left, top, right, bottom, right - left, bottom - top);
}

QRegion round_rect_region(int left, int top, int right, int bottom, int corner_w, int corner_h) {
  if (right <= left || bottom <= top) return {};
  const double a = std::clamp(corner_w, 0, right - left) / 2.0;
  const double b = std::clamp(corner_h, 0, bottom - top) / 2.0;
  if (a <= 0.0 || b <= 0.0) return rect_region(left, top, right, bottom);
  const double cy_top = top + b;
  const double cy_bottom = bottom - b;
  std::vector<QRect> rows;
  rows.reserve(static_cast<std::size_t>(bottom - top));
  for (int y = top; y < bottom; ++y) {
    const double yc = y + 0.5;
    double inset = 0.0;
    // Only rows beyond the corner centres are inset. In a 10 x 10 box with 4 x 4 corners, row 0
    // has dy -1.5 and inset about 0.68, so it covers pixels 1 to 8.
    if (yc < cy_top || yc > cy_bottom) {
      const double dy = yc < cy_top ? yc - cy_top : yc - cy_bottom;
      const double hw = ellipse_half_width(a, b, dy);
      if (hw < 0.0) continue;
      inset = a - hw;
    }
    add_row(rows, y, left + inset, right - inset, left, right);
  }
  return from_rows(rows);
}

}  // namespace bx::library
