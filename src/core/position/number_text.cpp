/*
 * Writes a number as text of exactly w characters, padded with zeros after the sign, or as w stars
 * when it does not fit.
 */
#include "core/position/number_text.h"

#include <cmath>

namespace bx::core {

std::string zahl_text(double v, int w, int d) {
  if (w <= 0 || d < 0) return {};
  const std::string stars(static_cast<std::size_t>(w), '*');
  const double scale = std::pow(10.0, d);
  const double rounded = std::round(std::fabs(v) * scale);
  // The bound keeps the cast to unsigned long long in range; NaN and infinity end here too.
  if (!std::isfinite(rounded) || rounded >= 1e18) return stars;
  // -0.04 with d = 1 rounds to 0 and so gets no minus sign.
  const bool negative = v < 0 && rounded > 0;
  // Digits of the rounded magnitude, at least d + 1 of them so that a fraction has its "0.".
  std::string digits = std::to_string(static_cast<unsigned long long>(rounded));
  if (digits.size() < static_cast<std::size_t>(d) + 1)
    digits.insert(0, static_cast<std::size_t>(d) + 1 - digits.size(), '0');
  if (d > 0) digits.insert(digits.size() - static_cast<std::size_t>(d), ".");
  const std::size_t width = static_cast<std::size_t>(w) - (negative ? 1 : 0);
  if (digits.size() > width) return stars;
  return (negative ? "-" : "") + std::string(width - digits.size(), '0') + digits;
}

}  // namespace bx::core
