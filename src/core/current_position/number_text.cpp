#include "core/current_position/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bx::core {

std::string zahl_text(double v, int w, int d) {
  if (w <= 0 || d < 0 || d > 9) return std::string(static_cast<std::size_t>(std::max(w, 0)), '*');
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const double rounded = std::round(std::fabs(v) * kPowers[d]);
  const std::size_t width = static_cast<std::size_t>(w);
  if (!(rounded < 1e18)) return std::string(width, '*');  // also NaN
  const bool negative = v < 0 && rounded > 0;
  // Digits from the right: the fraction, the point, the whole part (at least "0").
  char buffer[32];
  std::size_t pos = sizeof buffer;
  auto n = static_cast<unsigned long long>(rounded);
  for (int i = 0; i < d; ++i, n /= 10) buffer[--pos] = static_cast<char>('0' + n % 10);
  if (d > 0) buffer[--pos] = '.';
  do {
    buffer[--pos] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  const std::size_t digits = sizeof buffer - pos;
  if (digits + (negative ? 1 : 0) > width) return std::string(width, '*');
  std::string text(width, '0');
  if (negative) text[0] = '-';
  std::copy(buffer + pos, buffer + sizeof buffer, text.end() - static_cast<std::ptrdiff_t>(digits));
  return text;
}

}  // namespace bx::core
