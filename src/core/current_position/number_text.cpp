#include "core/current_position/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/sys/numbers.h"

namespace bx::core {

namespace {

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes exactly `count` lowest digits of n backwards, ending before `end`; returns the digits
// left over. Numbers below 2^32 take the shorter 32-bit divisions.
template <class Unsigned>
Unsigned put_digits(Unsigned n, int count, char*& end) {
  for (; count >= 2; count -= 2) {
    const Unsigned rest = n / 100;
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * static_cast<std::size_t>(n - rest * 100)], 2);
    n = rest;
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return n;
}

// Writes all digits of n backwards (none for 0), ending before `end`.
template <class Unsigned>
void put_all_digits(Unsigned n, char*& end) {
  while (n >= 10) n = put_digits(n, 2, end);
  if (n > 0) *--end = static_cast<char>('0' + n);
}

// The digits of n with the decimal point before the d lowest ones (and at least one digit before
// it), written backwards ending before `end`; returns their number.
template <class Unsigned>
std::size_t put_number(Unsigned n, int d, char* end) {
  char* const last = end;
  n = put_digits(n, d, end);
  if (d > 0) *--end = '.';
  if (n == 0)
    *--end = '0';
  else
    put_all_digits(n, end);
  return static_cast<std::size_t>(last - end);
}

}  // namespace

std::string zahl_text(double v, int w, int d) {
  std::string text;
  zahl_text(v, w, d, text);
  return text;
}

void zahl_text(double v, int w, int d, std::string& text) {
  if (w <= 0 || d < 0 || d > 9) {
    text.assign(static_cast<std::size_t>(std::max(w, 0)), '*');
    return;
  }
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const double rounded = platform::round_half_away(std::fabs(v) * kPowers[d]);
  const std::size_t width = static_cast<std::size_t>(w);
  if (!(rounded < 1e18)) {  // also NaN
    text.assign(width, '*');
    return;
  }
  const bool negative = v < 0 && rounded > 0;
  const auto n = static_cast<std::uint64_t>(rounded);
  // At most 18 digits and the point, right-aligned in zeros; a text of up to 32 characters is
  // made in one piece from the buffer.
  char buffer[32];
  std::memset(buffer, '0', sizeof buffer);
  char* const end = buffer + sizeof buffer;
  const std::size_t digits =
      n <= UINT32_MAX ? put_number(static_cast<std::uint32_t>(n), d, end) : put_number(n, d, end);
  if (digits + (negative ? 1 : 0) > width) {
    text.assign(width, '*');
    return;
  }
  if (width <= sizeof buffer) {
    char* const first = end - width;
    if (negative) *first = '-';
    text.assign(first, width);
    return;
  }
  text.assign(width, '0');
  if (negative) text[0] = '-';
  std::memcpy(text.data() + (width - digits), end - digits, digits);
}

bool out_of_range_text(std::string_view text) {
  return !text.empty() && (text.front() == '-' || text.front() == '*');
}

}  // namespace bx::core
