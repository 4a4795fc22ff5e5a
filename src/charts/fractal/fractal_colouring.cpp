/*
 * Turns the count and measure of an iterated pixel into a colour, or into none when it stays
 * unpainted. The constructor settles the base colours and, as the colour of an escaped pixel
 * depends on its count alone in all modes but 2, works those colours out ahead. The colour method
 * then looks escaped pixels up and computes captured ones from their measure ratio. The captured
 * rainbow carries state between calls, so its colours depend on the order in which pixels arrive.
 */
#include "charts/fractal/fractal_colouring.h"

#include <algorithm>
#include <cmath>

#include "graphics/kit/kit.h"

namespace bx::charts {

using platform::ColorRef;
using platform::rgb;

namespace {

constexpr ColorRef kBlack = rgb(0, 0, 0);
constexpr ColorRef kBlue = rgb(0, 0, 255);
constexpr ColorRef kRed = rgb(255, 0, 0);

// A colour channel from a single-precision value: rounded half away from zero, kept in 0 to 255;
// a value that is not a number gives 0.
int channel(float v) {
  if (!(v > 0.0f)) return 0;
  // The test against 255 comes before the cast, so an infinite or huge value never reaches the
  // integer conversion.
  return v >= 255.0f ? 255 : static_cast<int>(std::round(v));
}

// P = ramp(t): t^0.125, t^0.25, sqrt(t), t, t^2 for the codes 0 to 4.
float ramp(int code, float t) {
  switch (code) {
    case 0: return std::sqrt(std::sqrt(std::sqrt(t)));
    case 1: return std::sqrt(std::sqrt(t));
    case 2: return std::sqrt(t);
    case 3: return t;
    default: return t * t;
  }
}

// Every channel that is at least as large as both others becomes 255, the others 0.
ColorRef pure(ColorRef c) {
  const int r = platform::red_of(c), g = platform::green_of(c), b = platform::blue_of(c);
  // Ties all win: (200, 200, 10) becomes (255, 255, 0), and any grey, black included, becomes
  // white.
  const auto full = [](int x, int y, int z) { return x >= y && x >= z ? 255 : 0; };
  return rgb(full(r, g, b), full(g, r, b), full(b, r, g));
}

ColorRef inverted(ColorRef c) {
  return rgb(255 - platform::red_of(c), 255 - platform::green_of(c), 255 - platform::blue_of(c));
}

}  // namespace

ColorRef rainbow_band(float v, float d) {
  if (!(v > 0.0f)) return kBlue;
  // Runs only in bands where 0 < v <= a multiple of d, so a d of 0 falls through to red undivided.
  // With d = 20, v = 30 lies in the second band: channel(127.5) is 128, giving (0, 255, 127).
  const auto g = [d](float x) { return channel(x / d * 255.0f); };
  if (v <= d) return rgb(0, g(v), 255);
  if (v <= 2.0f * d) return rgb(0, 255, 255 - g(v - d));
  if (v <= 3.0f * d) return rgb(g(v - 2.0f * d), 255 - g(v - 2.0f * d), 0);
  return kRed;
}

float measure_ratio(float m, float bound) {
  if (bound > 0.0f) return m / bound;
  return m > 0.0f ? 1.0f : 0.0f;
}

FractalColouring::FractalColouring(const FractalSettings& s, ColorRef line, ColorRef background,
                                   std::span<const graphics::ColourEntry> table)
    : limit_(s.limit),
      skip_below_(s.limit / s.skip_divisor),
      bound_(s.bound),
      escaped_{s.escaped_mode, s.escaped_options, s.escaped_ramp, 0},
      captured_{s.captured_mode, s.captured_options, s.captured_ramp, 0},
      table_(table.begin(), table.end()) {
  for (Family* f : {&escaped_, &captured_}) {
    if (f->mode < 3 || f->mode > 5) continue;
    ColorRef base = f->mode == 5 ? background : line;
    if (f->options.pure) base = pure(base);
    // Inverting must follow the reduction: (200, 100, 50) becomes red, then cyan; the other way
    // round it would end as blue.
    if (f->mode == 4) base = inverted(base);
    f->base = base;
  }
  if (escaped_.mode == 2) return;
  // Indexed by the count itself; slot 0 stays empty.
  escaped_by_count_.resize(static_cast<std::size_t>(limit_) + 1);
  const float third = static_cast<float>(limit_) / 3.0f;
  for (int k = 1; k <= limit_; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(limit_);
    std::optional<ColorRef>& c = escaped_by_count_[static_cast<std::size_t>(k)];
    switch (escaped_.mode) {
      case 1: c = kBlack; break;
      case 3:
      case 4:
      case 5: c = shaded(escaped_, t); break;
      case 6: c = from_table(t); break;
      case 7: c = rainbow_band(static_cast<float>(k), third); break;
      default: break;  // 0: not painted
    }
  }
}

ColorRef FractalColouring::shaded(const Family& f, float t) const {
  float p = ramp(f.ramp, t);
  if (f.options.reverse) p = 1.0f - p;
  const auto shade = [&](int c) {
    const auto fc = static_cast<float>(c);
    // With p in 0 to 1 the result stays in 0 to 255: for c = 200 and p = 0.5, darkening gives 100
    // and lightening 228.
    return f.options.darken ? c - channel(fc * p) : c + channel((255.0f - fc) * p);
  };
  return rgb(shade(platform::red_of(f.base)), shade(platform::green_of(f.base)), shade(platform::blue_of(f.base)));
}

ColorRef FractalColouring::from_table(float t) const {
  if (table_.empty()) return kBlack;
  const auto n = static_cast<double>(table_.size());
  const double i = graphics::GINTEG(static_cast<double>(t * static_cast<float>(n)));
  // Table positions count from 1. NaN is caught first because clamp would pass it on to the
  // integer cast.
  const double index = std::isnan(i) ? 1.0 : std::clamp(i, 1.0, n);
  const graphics::ColourEntry& e = table_[static_cast<std::size_t>(index) - 1];
  return rgb(e[0], e[1], e[2]);
}

std::optional<ColorRef> FractalColouring::colour(const Escape& e, ColorRef background) {
  if (e.count <= limit_) {
    // With L = 64 and a divisor of 2, counts 1 to 31 stay unpainted; a divisor of 65 gives 0 and
    // skips nothing.
    if (e.count < skip_below_) return std::nullopt;
    if (escaped_.mode == 2) return background;
    return escaped_by_count_[static_cast<std::size_t>(std::clamp(e.count, 0, limit_))];
  }
  const float ratio = measure_ratio(e.measure, bound_);
  switch (captured_.mode) {
    case 1: return kBlack;
    case 2: return background;
    case 3:
    case 4:
    // A pixel that passes the bound on its very last step still counts as captured, so the ratio
    // can exceed 1 and is capped for the ramp.
    case 5: return shaded(captured_, std::min(ratio, 1.0f));
    case 6: return from_table(ratio);
    case 7: {
      // The scale comes from the first captured pixel, and again after a pixel whose value was 0.
      if (captured_state_ == 0.0f) captured_scale_ = std::fabs(ratio) / 3.0f;
      float v = std::fabs(ratio);
      // After a first ratio of 0.75 the scale is 0.25; a later ratio of 2 exceeds 0.75, becomes
      // 0.5 and paints green.
      if (v > 3.0f * captured_scale_) v = 1.0f / v;
      captured_state_ = v;
      return rainbow_band(v, captured_scale_);
    }
    default: return std::nullopt;
  }
}

}  // namespace bx::charts
