#include "core/current_position/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/sys/numbers.h"

namespace bx::core {

namespace {

// The number of decimal digits of n, at least 1.
int digit_count(std::uint64_t n) {
  int count = 1;
  for (std::uint64_t limit = 10; count < 20 && n >= limit; limit *= 10) ++count;
  return count;
}

// Writes the digits of n backwards from `end`, the decimal point after the d lowest ones; stops
// when n has no more digits (the text is filled with zeros already). Numbers below 2^32 take the
// shorter 32-bit divisions.
template <class Unsigned>
void write_digits(Unsigned n, int d, char* end) {
  for (int i = 0; i < d; ++i, n /= 10) *--end = static_cast<char>('0' + n % 10);
  if (d > 0) --end;
  for (; n > 0; n /= 10) *--end = static_cast<char>('0' + n % 10);
}

}  // namespace

std::string zahl_text(double v, int w, int d) {
  if (w <= 0 || d < 0 || d > 9) return std::string(static_cast<std::size_t>(std::max(w, 0)), '*');
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const double rounded = platform::round_half_away(std::fabs(v) * kPowers[d]);
  const std::size_t width = static_cast<std::size_t>(w);
  if (!(rounded < 1e18)) return std::string(width, '*');  // also NaN
  const bool negative = v < 0 && rounded > 0;
  const auto n = static_cast<std::uint64_t>(rounded);
  // The fraction, the point and the whole part, which is at least "0".
  const int digits = std::max(digit_count(n), d + 1) + (d > 0 ? 1 : 0);
  if (static_cast<std::size_t>(digits + (negative ? 1 : 0)) > width) return std::string(width, '*');
  std::string text(width, '0');
  char* const end = text.data() + width;
  if (d > 0) end[-1 - d] = '.';
  if (n <= UINT32_MAX)
    write_digits(static_cast<std::uint32_t>(n), d, end);
  else
    write_digits(n, d, end);
  if (negative) text[0] = '-';
  return text;
}

}  // namespace bx::core
