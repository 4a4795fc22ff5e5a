#pragma once
// Number helpers shared by the whole program.

#include <cmath>
#include <cstdint>
#include <string_view>

namespace bx::platform {

// The integral part of n, truncated toward zero (floor for n >= 0, ceiling for n < 0).
inline double INTEG(double n) { return std::trunc(n); }

// Below this magnitude a double splits exactly into a 64-bit integral part and its fraction.
inline constexpr double kExactSplit = 1e15;

// std::fmod(v, m) for a whole divisor m > 0, bit for bit, without the library call: v split into
// its integral part and its fraction (both exact), the remainder taken in integers. The sum of
// remainder and fraction is exact, as fmod's result is representable; the sign of a zero result
// is v's, as fmod gives it.
inline double fmod_whole(double v, std::int64_t m) {
  if (!(std::fabs(v) < kExactSplit)) return std::fmod(v, static_cast<double>(m));
  const auto whole = static_cast<std::int64_t>(v);
  const double fraction = v - static_cast<double>(whole);
  return std::copysign(static_cast<double>(whole % m) + fraction, v);
}

// std::round (half away from zero), bit for bit, without the library call. From 2^52 on every
// double is whole already.
inline double round_half_away(double v) {
  if (!(std::fabs(v) < 4503599627370496.0)) return v;
  const auto whole = static_cast<std::int64_t>(v);
  const double fraction = v - static_cast<double>(whole);
  // Without a branch: the fraction of a computed value is as good as random, and a mispredicted
  // branch costs more than the whole rest.
  const std::int64_t step = static_cast<std::int64_t>(fraction >= 0.5) - static_cast<std::int64_t>(fraction <= -0.5);
  return std::copysign(static_cast<double>(whole + step), v);
}

// The number at the start of a text: leading blanks, a sign, digits and one decimal point;
// 0 when the text does not begin with a number.
double text_value(std::string_view text);

}  // namespace bx::platform
