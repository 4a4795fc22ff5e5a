#include "platform/sys/numbers.h"

#include <charconv>
#include <cstdint>

namespace bx::platform {

namespace {

// Digits with at most one point and at most 15 digits: the whole digits as an integer (below
// 2^53, exact as a double) divided by a power of ten (exact up to 10^22). A division of two exact
// values is rounded once, so the result is the correctly rounded value that from_chars gives.
bool short_decimal(std::string_view number, double& value) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::uint64_t digits = 0;
  int count = 0;
  int decimals = -1;  // digits after the point; -1 before the point
  for (const char c : number) {
    if (c == '.') {
      decimals = 0;
      continue;
    }
    if (++count > 15) return false;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (decimals >= 0) ++decimals;
  }
  value = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
  return true;
}

}  // namespace

double text_value(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0.0;
  const std::size_t start = i;
  if (text[i] == '-' || text[i] == '+') ++i;
  bool point = false;
  bool digit = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') digit = true;
    else if (text[i] == '.' && !point) point = true;
    else break;
  }
  if (!digit) return 0.0;
  std::string_view number = text.substr(start, i - start);
  const bool negative = number.front() == '-';
  if (number.front() == '-' || number.front() == '+') number.remove_prefix(1);
  double value = 0.0;
  if (!short_decimal(number, value)) std::from_chars(number.data(), number.data() + number.size(), value);
  return negative ? -value : value;
}

}  // namespace bx::platform
