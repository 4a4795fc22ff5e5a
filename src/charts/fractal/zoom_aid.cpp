/*
 * Sums up the changes in escape counts along row segments, remembers the segment with the highest
 * sum, and turns it into a box. observe() has to see the pixels in drawing order, since it
 * compares neighbours; box() then feeds both proposal() and frame(), so the two describe the same
 * spot.
 */
#include "charts/fractal/zoom_aid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bx::charts {

namespace {
// A single-precision value as whole number, rounded half away from zero and kept in range.
int whole_f(float v) {
  // NaN and infinity have no integer value; box() can produce NaN when w is 0.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::round(static_cast<double>(v)), -1e9, 1e9));
}
}  // namespace

float plane_at(float lo, float hi, float pixel, int count) {
  if (count <= 1) return lo + (hi - lo) * 0.5f;
  return lo + (hi - lo) * pixel / static_cast<float>(count - 1);
}

ZoomAid::ZoomAid(int detail_measure, int zoom_factor, int order, int w, int h)
    : measure_(detail_measure), w_(w), h_(h), search_(order != 4), s_(zoom_factor > 0 ? w / zoom_factor : 0) {}

void ZoomAid::observe(const Pixel& p, const Escape& e, int limit) {
  if (!search_) return;
  // A new row drops the unfinished sum, but last_count_ carries over. A segment is closed before
  // the current pixel's count is added, so that pixel belongs to the next segment.
  if (p.row != previous_row_) {
    running_ = 0;
    previous_row_ = p.row;
  } else if (p.column == w_ - 1 || p.column == 0 || (s_ != 0 && p.column % s_ == 0)) {
    if (running_ > best_) {
      // The spot is the middle of the closed segment: with s = 20, moving right and closing at
      // column 40 gives 30, moving left gives 50.
      const int half = s_ / 2;
      spot_column_ = static_cast<float>(!p.direction_positive ? p.column + half
                                        : p.column != 0     ? p.column - half
                                                            : (w_ - 1) - half);
      spot_row_ = static_cast<float>(p.row);
      best_ = running_;
    }
    running_ = 0;
  }
  // For a last count of 5 and a new count of 9, the measures add 9 (1), 4 (2) or 1 (default).
  // Counts above limit leave last_count_ alone.
  if (e.count <= limit && e.count != last_count_) {
    switch (measure_) {
      case 1: running_ += e.count; break;
      case 2: running_ += std::abs(last_count_ - e.count); break;
      default: running_ += 1; break;
    }
    last_count_ = e.count;
  }
}

ZoomAid::Box ZoomAid::box() const {
  Box b{spot_column_, spot_row_, s_, 0};
  // Spot (0, 0) stands for none found; the box then takes half the image's width.
  if (spot_column_ == 0.0f && spot_row_ == 0.0f) {
    b.s = w_ / 2;
    b.spot_column = static_cast<float>(w_) / 2.0f;
    b.spot_row = static_cast<float>(h_) / 2.0f;
  }
  b.t = whole_f(static_cast<float>(b.s) * static_cast<float>(h_) / static_cast<float>(w_));
  return b;
}

std::optional<PlaneRect> ZoomAid::proposal(const PlaneRect& plane) const {
  if (w_ <= 0 || h_ <= 0) return std::nullopt;
  const Box b = box();
  const float width = plane.right - plane.left, height = plane.upper - plane.lower;
  const float centre_re = plane_at(plane.left, plane.right, b.spot_column, w_);
  const float centre_im = plane_at(plane.lower, plane.upper, b.spot_row, h_);
  const float half_width = width * (static_cast<float>(b.s) / static_cast<float>(w_)) / 2.0f;
  const float p = height * (static_cast<float>(b.t) / static_cast<float>(h_)) / 2.0f;
  // With a spot found and zoom factor 1, s = w and t = h, so the difference is 0 and there is no
  // proposal.
  if (height - 2.0f * p < 0.00001f) return std::nullopt;
  return PlaneRect{centre_im + p, centre_im - p, centre_re + half_width, centre_re - half_width};
}

ZoomFrame ZoomAid::frame() const {
  const Box b = box();
  ZoomFrame f;
  f.ax = std::max(whole_f(b.spot_column - static_cast<float>(b.s) / 2.0f), 0);
  f.ay = std::max(whole_f(b.spot_row - static_cast<float>(b.t) / 2.0f), 0);
  // The far edge is measured from the unclipped corner: spot 5 with s = 20 gives -5 to 15, clipped
  // to 0 to 15.
  f.bx = std::min(whole_f(b.spot_column - static_cast<float>(b.s) / 2.0f) + b.s, w_ - 1);
  f.by = std::min(whole_f(b.spot_row - static_cast<float>(b.t) / 2.0f) + b.t, h_ - 1);
  return f;
}

}  // namespace bx::charts
