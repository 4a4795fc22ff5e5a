/*
 * Reads fixed-width fields and words out of INI texts, where a field beyond the end of a short
 * text counts as 0. Placements and colours both go through ini_number, so its limits hold for
 * them. ini_version uses from_chars instead, because it needs decimals.
 */
#include "shell/main/profile_values.h"

#include <charconv>
#include <cmath>

#include "library/text/fast_string.h"
#include "shell/registry/window_kinds.h"

namespace bx::shell {

int ini_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  // Stops at nine significant digits, so that the value fits an int: "1234567890" gives 123456789.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
    value = value * 10 + (text[i] - '0');
  return static_cast<int>(negative ? -value : value);
}

std::optional<PlacementValues> placement_values(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // "0010000200" gives x 100 and y 200, with width and height 0.
  auto part = [&](std::size_t i) { return ini_number(i * 5 < text.size() ? text.substr(i * 5, 5) : ""); };
  return PlacementValues{part(0), part(1), part(2), part(3)};
}

std::optional<std::array<Rgb, 5>> colour_values(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // substr throws for a start beyond the end, hence the test. "300" gives 300 & 0xFF = 44.
  auto component = [&](std::size_t at) { return at < text.size() ? ini_number(text.substr(at, 3)) & 0xFF : 0; };
  std::array<Rgb, 5> colours;
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = Rgb{component(9 * i), component(9 * i + 3), component(9 * i + 6)};
  return colours;
}

double ini_version(const std::string& text) {
  const std::string tail = text.size() > 5 ? text.substr(text.size() - 5) : text;
  // from_chars skips no blanks, so they are passed over first: "BLATTIX 9.07" leaves " 9.07" and
  // gives 9.07.
  std::size_t at = tail.find_first_not_of(' ');
  if (at == std::string::npos) return 0.0;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(tail.data() + at, tail.data() + tail.size(), value);
  (void)end;
  // "inf" and "nan" are numbers to from_chars, but no version.
  return ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

std::vector<std::string> window_list(std::string_view text) {
  std::vector<std::string> kinds;
  for (std::string& token : library::FASTTOKENSEPARRAY3(text, " ", 30))
    if (is_window_kind(token)) kinds.push_back(std::move(token));
  return kinds;
}

}  // namespace bx::shell
