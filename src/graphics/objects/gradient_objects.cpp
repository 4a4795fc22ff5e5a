/*
 * Paints linear and curved colour gradients between the canvas's background and gradient colours.
 * The linear figures walk through one-pixel bands, carrying a running colour from band to band,
 * and fill a rectangle per visible band. The curved figure computes its colours once into a
 * one-row ramp and copies a shifted window of it into each row. All three limit the intensity
 * first and hand over to plain erasing below 0.1, so the divisions by the reach are not made with
 * tiny intensities.
 */
#include "graphics/objects/gradient_objects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/kit/kit.h"
#include "graphics/objects/area_objects.h"
#include "platform/qt/gdi/image_dc.h"

namespace bx::graphics {

namespace {

// Direction 2 has no name here because it shares the last branch with unknown codes; only
// band_count tells them apart.
constexpr int kRowsDown = 0, kRowsUp = 1, kColumnsRight = 3;

// The band count: columns for directions 2 and 3, rows for every other code.
int band_count(int direction, int W, int H) { return direction == 2 || direction == 3 ? W : H; }

// A step whose channels move by moved(gradient - background) from the background.
template <class Moved>
RgbValue step_channels(RgbValue background, RgbValue gradient, RgbValue running, Moved moved) {
  RgbValue out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int b = static_cast<int>((background >> shift) & 0xFF), g = static_cast<int>((gradient >> shift) & 0xFF);
    int c = static_cast<int>((running >> shift) & 0xFF);
    // A channel that has arrived keeps its running value, as does one whose two colours are equal.
    // Otherwise it is computed anew from the background, so rounding errors do not add up: from 0
    // toward 200 with k = 0.5 it becomes 100.
    const bool reached = b == g || (b < g && c >= g) || (b > g && c <= g);
    if (!reached) c = std::clamp(b + whole(moved(g - b)), 0, 255);
    out |= static_cast<RgbValue>(c) << shift;
  }
  return out;
}

}  // namespace

double gradient_intensity(double fIntensity) { return std::max(std::min(fIntensity, 20.0), 0.0); }

// The two branches meet at 1 for intensity 10, and at 20 the factor is still 0.1, so it does not
// reach zero as a divisor.
double gradient_reach(double I) { return I <= 10.0 ? 5.0 - 0.4 * I : 1.0 - (I - 10.0) * 0.09; }

RgbValue gradient_step(RgbValue background, RgbValue gradient, RgbValue running, double k) {
  return step_channels(background, gradient, running, [k](int d) { return d * k; });
}

void OBJECTGRADIENTCANVAS::DRAW() {
  GRAPHICS& g = canvas();
  const double I = gradient_intensity(intensity_);
  if (I < 0.1) {
    g.PAINTERASECANVAS();
    return;
  }
  const int X0 = g._OORIGIN.x(), Y0 = g._OORIGIN.y(), W = g._ODIM.width(), H = g._ODIM.height();
  const int N = band_count(direction_, W, H);
  const double S = gradient_reach(I) * N;
  const RgbValue background = g._NBACKGRCOLOR, gradient = g._NGRADIENTCOLOR;
  for_each_pass([&](platform::Dc& dc) {
    RgbValue running = background;
    for (int i = 1; i <= N; ++i) {
      // The factor equals i / S. With intensity 6 and 100 bands, S is 260 and the last band gets
      // about 0.38 of the colour difference.
      running = gradient_step(background, gradient, running, 1.0 - (S - i) / S);
      std::array<int, 4> r{};
      if (direction_ == kRowsDown || direction_ == kRowsUp) {
        const int row = direction_ == kRowsDown ? H - i + 1 : i;
        r = {X0, Y0 - 1 + row - 1, X0 + W, Y0 - 1 + row};
      } else {
        const int column = direction_ == kColumnsRight ? i : W - i + 1;
        r = {X0 + column - 1, Y0 - 1, X0 + column, Y0 - 1 + H};
      }
      dc.fill_rect(r[0], r[1], r[2], r[3], platform::Brush::solid(running));
    }
  });
}

void OBJECTGRADIENTAREA::DRAW() {
  GRAPHICS& g = canvas();
  const double I = gradient_intensity(intensity_);
  if (I < 0.1) {
    g.PAINTERASEAREA(x_, y_, w_, h_, origin_);
    return;
  }
  const auto rect = anchored_device_rect(g, x_, y_, w_, h_, origin_);
  if (!rect) return;
  const int RX = rect->x, RY = rect->y, RW = rect->w, RH = rect->h;
  const int X0 = g._OORIGIN.x(), Y0 = g._OORIGIN.y(), W = g._ODIM.width(), H = g._ODIM.height();
  // Bands are counted over the whole drawing area, not the rectangle, so the colours match those
  // of the full gradient at the same place.
  const int N = band_count(direction_, W, H);
  const double S = gradient_reach(I) * N;
  // First and last band inside the rectangle, counted in the bands of the whole area.
  int first = 0, last = 0;
  // For rows from the bottom with Y0 = 10, RY = 30 and RH = 20, first is 20 and last is 40.
  switch (direction_) {
    case kRowsUp: first = RY - Y0, last = RY + RH - Y0; break;
    case kRowsDown: first = Y0 + H - RY - RH, last = Y0 + H - RY; break;
    case kColumnsRight: first = RX - X0, last = RX + RW - X0; break;
    default: first = X0 + W - RX - RW, last = X0 + W - RX; break;
  }
  const RgbValue background = g._NBACKGRCOLOR, gradient = g._NGRADIENTCOLOR;
  for_each_pass([&](platform::Dc& dc) {
    RgbValue running = background;
    for (int i = 1; i <= N; ++i) {
      // The step must also run for bands before the rectangle. It stops a channel once it arrives;
      // starting at first with the bare background colour could give a factor above 1 and
      // overshoot the gradient colour.
      running = gradient_step(background, gradient, running, 1.0 - (S - i) / S);
      if (i > last) break;
      if (i < first) continue;
      const platform::Brush brush = platform::Brush::solid(running);
      switch (direction_) {
        case kRowsUp: dc.fill_rect(RX, Y0 + i - 1, RX + RW, Y0 + i, brush); break;
        case kRowsDown: dc.fill_rect(RX, Y0 + H - i, RX + RW, Y0 + H - i + 1, brush); break;
        case kColumnsRight: dc.fill_rect(X0 + i - 1, RY, X0 + i, RY + RH, brush); break;
        default: dc.fill_rect(X0 + W - i, RY, X0 + W - i + 1, RY + RH, brush); break;
      }
    }
  });
}

void OBJECTSPOTCANVAS::DRAW() {
  GRAPHICS& g = canvas();
  const auto I = static_cast<double>(static_cast<float>(gradient_intensity(_FINTENSITY)));
  if (I < 0.1) {
    g.PAINTERASECANVAS();
    return;
  }
  if (_NTYPE <= 3) {
    g.PAINTGRADIENTCANVAS(_FINTENSITY, _NTYPE);
    return;
  }
  platform::Dc* device = SELECTDRAWDC(1);
  if (device == nullptr) return;
  const int X0 = g._OORIGIN.x(), Y0 = g._OORIGIN.y() - 1, W = g._ODIM.width(), H = g._ODIM.height();
  const RgbValue background = g._NBACKGRCOLOR, gradient = g._NGRADIENTCOLOR;

  // The ramp: one row of 2W pixels from the background toward the gradient colour, made once.
  QImage ramp = platform::make_dc_image({2 * W, 1});
  platform::ImageDc ramp_dc(ramp, 1);  // logical rows counted top down, as in a memory context
  // The ramp is 2W long because a row reads W pixels starting at a shift of 0 to W. At intensity
  // 10 the gradient colour is reached at its last pixel.
  const double K = gradient_reach(I) * 2 * W;
  RgbValue running = background;
  for (int i = 1; i <= 2 * W; ++i) {
    running = step_channels(background, gradient, running, [&](int d) { return d * i / K; });
    ramp_dc.fill_rect(i - 1, 0, i, 1, platform::Brush::solid(running));
  }

  const bool mirrored = _NTYPE == 4 || _NTYPE == 5;
  const bool from_bottom = _NTYPE == 5 || _NTYPE == 6;
  const auto copy_rows = [&](platform::Dc& dc) {
    for (int r = 0; r <= H; ++r) {
      const double v = static_cast<double>(H - r) / H;
      // The shift follows a quarter ellipse: with W = H = 100 and r = 40, v is 0.6, the cosine 0.8
      // and d about 20. It falls from W at r = 0 to 0 at r = H.
      const int d = W - whole(W * std::cos(GASIN(v)));
      // The unshifted row, r = H, lands at Y0 for types 5 and 6 and at Y0 + H otherwise, which
      // puts the background colour in the corner the type names.
      const int y = from_bottom ? Y0 + H - r : Y0 + r;
      // The negative source width reads the same window backwards, so its background end lies on
      // the right.
      if (mirrored) dc.stretch_blt(X0, y, W, 1, ramp_dc, W + d, 0, -W, 1);
      else dc.bit_blt(X0, y, W, 1, ramp_dc, d, 0);
    }
  };
  copy_rows(*device);
  if (platform::Dc* refresh = SELECTDRAWDC(2)) copy_rows(*refresh);
}

}  // namespace bx::graphics
