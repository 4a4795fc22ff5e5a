#include "charts/fractal/fractal_params.h"

#include <cmath>
#include <optional>

namespace bx::charts {

namespace {

std::optional<double> number_of(const FractalValue& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  return std::nullopt;
}

// The element as single-precision value when it is a number inside [lo, hi].
std::optional<float> valid_real(const FractalValue& v, float lo, float hi) {
  const auto d = number_of(v);
  if (!d) return std::nullopt;
  const float f = static_cast<float>(*d);
  if (!(f >= lo && f <= hi)) return std::nullopt;  // also NaN
  return f;
}

// The element as integer (toward zero) when it is a number whose integer lies inside [lo, hi].
std::optional<int> valid_integer(const FractalValue& v, int lo, int hi) {
  const auto d = number_of(v);
  if (!d || !std::isfinite(*d)) return std::nullopt;
  const double t = std::trunc(*d);
  if (t < lo || t > hi) return std::nullopt;
  return static_cast<int>(t);
}

float real_element(FractalValue& v, float lo, float hi, float fallback) {
  if (const auto f = valid_real(v, lo, hi)) return *f;
  v = static_cast<double>(fallback);
  return fallback;
}

int integer_element(FractalValue& v, int lo, int hi, int fallback) {
  if (const auto n = valid_integer(v, lo, hi)) return *n;
  v = static_cast<double>(fallback);
  return fallback;
}

}  // namespace

ColourOptions colour_options(int code) {
  return {(code & 1) != 0, (code & 2) != 0, (code & 4) == 0};
}

FractalSettings check_fractal_params(FractalParams& a) {
  if (a.size() < kFractalParamCount) a.resize(kFractalParamCount);
  FractalSettings s;
  s.upper = real_element(a[0], -3.0f, 3.0f, 1.1f);
  s.lower = real_element(a[1], -3.0f, 3.0f, -1.1f);
  s.right = real_element(a[2], -3.0f, 3.0f, 0.5f);
  s.left = real_element(a[3], -3.0f, 3.0f, -1.5f);
  s.limit = integer_element(a[4], 2, 256, 64);
  // The divisor is one more than the element; an invalid element gives L + 1, which is one more
  // than the largest valid value and so stays invalid for the next drawing.
  if (const auto e6 = valid_integer(a[5], 1, s.limit)) {
    s.skip_divisor = *e6 + 1;
  } else {
    s.skip_divisor = s.limit + 1;
    a[5] = static_cast<double>(s.skip_divisor);
  }
  s.bound = real_element(a[6], 0.0f, 6.0f, 4.0f);
  s.factor = real_element(a[7], -6.0f, 6.0f, 2.0f);

  // The Julia constant: a valid part is used, an invalid one counts as 0. An invalid part is
  // written back as 0 when it held a number, else emptied; the imaginary part is emptied too
  // when the real part is empty.
  const auto re = valid_real(a[8], -2.0f, 2.0f);
  if (!re) a[8] = number_of(a[8]) ? FractalValue{0.0} : FractalValue{};
  const auto im = valid_real(a[9], -2.0f, 2.0f);
  if (!im) {
    const bool empty_re = std::holds_alternative<std::monostate>(a[8]);
    a[9] = number_of(a[9]) && !empty_re ? FractalValue{0.0} : FractalValue{};
  }
  s.julia = re || im;
  s.julia_re = re.value_or(0.0f);
  s.julia_im = im.value_or(0.0f);

  s.escaped_mode = integer_element(a[10], 0, 7, 3);
  s.escaped_options = colour_options(integer_element(a[11], 0, 7, 0));
  s.escaped_ramp = integer_element(a[12], 0, 4, 1);
  s.captured_mode = integer_element(a[13], 0, 7, 5);
  s.captured_options = colour_options(integer_element(a[14], 0, 7, 0));
  s.captured_ramp = integer_element(a[15], 0, 4, 1);
  s.order = integer_element(a[16], 0, 4, 0);
  s.plane_source = integer_element(a[17], 0, 4, 0);
  s.detail_measure = integer_element(a[18], 0, 2, 0);
  s.zoom_factor = integer_element(a[19], 2, 20, 5);
  s.zoom_frame = integer_element(a[20], 0, 1, 0);
  s.escape_measure = integer_element(a[21], 0, 14, 0);
  return s;
}

}  // namespace bx::charts
