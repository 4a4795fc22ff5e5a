#pragma once
// The zoom aid of a fractal drawing (element 18 = 1 or 3): while the image is painted it looks for
// the row segment, s = w div element 20 pixels wide, whose escape counts change most (element
// 19: number of changes, sum of the new counts, or sum of the jumps); at the end it proposes a
// plane rectangle about 1/element 20 of the image's size around that spot (centred when no spot
// was found) and can outline the proposed box on the image.

#include <cstdint>
#include <optional>

#include "charts/fractal/escape_iteration.h"
#include "charts/fractal/pixel_order.h"

namespace bx::charts {

// A rectangle of the complex plane, single precision.
struct PlaneRect {
  float upper = 0.0f;
  float lower = 0.0f;
  float right = 0.0f;
  float left = 0.0f;
};

// Where a pixel lies between the plane edges lo and hi, for columns: lo + (hi - lo) * c / (w - 1),
// so that the first and last column lie on the edges (rows likewise with h). The one column of an
// image one pixel wide (or the one row) lies halfway.
float plane_at(float lo, float hi, float pixel, int count);

// The proposed box in image pixels: lower-left corner a and upper-right corner b, both inside the
// image (inclusive).
struct ZoomFrame {
  int ax = 0, ay = 0, bx = 0, by = 0;
};

class ZoomAid {
 public:
  ZoomAid(int detail_measure, int zoom_factor, int order, int w, int h);

  // The detail search for one iterated pixel, painted or not.
  void observe(const Pixel& p, const Escape& e, int limit);

  // The proposal around the most detailed spot, or none: when it would be less than 0.00001
  // smaller than the plane rectangle in height, or when the image has no pixels.
  std::optional<PlaneRect> proposal(const PlaneRect& plane) const;
  // The box of the proposal, clipped to the image.
  ZoomFrame frame() const;

 private:
  struct Box {
    float spot_column, spot_row;
    int s, t;
  };
  Box box() const;

  int measure_;
  int w_, h_;
  bool search_;  // the random order records no spot
  int s_;
  std::int64_t running_ = 0, best_ = 0;
  int last_count_ = 0;
  int previous_row_ = -1;
  float spot_column_ = 0.0f, spot_row_ = 0.0f;
};

}  // namespace bx::charts
