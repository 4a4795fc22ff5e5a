#pragma once
// Windows-1252 text: every text of the program is a std::string of CP1252 bytes. This header is
// the one place that converts between CP1252 and UTF-8 and that upper- or lower-cases CP1252.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bx::platform {

namespace cp1252_detail {

// Unicode code point of each byte 0x80..0x9F. The five bytes that Windows-1252 leaves undefined
// map to the C1 control of the same value, as Windows does, so every byte round-trips.
inline constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t to_unicode(unsigned char b) {
  return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char32_t{b};
}

// CP1252 byte of a code point, or '?' when Windows-1252 cannot hold it.
constexpr unsigned char from_unicode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Malformed input yields U+FFFD.
constexpr char32_t decode_utf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t c = 0;
  if ((b0 & 0xE0) == 0xC0) { extra = 1; c = b0 & 0x1Fu; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; c = b0 & 0x0Fu; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; c = b0 & 0x07u; }
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return 0xFFFD;
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (b & 0x3Fu);
    ++i;
  }
  return c;
}

constexpr std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) { decode_utf8(s, i); ++n; }
  return n;
}

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <Utf8Literal S>
struct Cp1252Literal {
  static constexpr std::size_t size = utf8_length(S.view());
  static constexpr auto bytes = [] {
    std::array<char, size + 1> out{};
    const std::string_view in = S.view();
    std::size_t i = 0, o = 0;
    while (i < in.size()) out[o++] = static_cast<char>(from_unicode(decode_utf8(in, i)));
    return out;
  }();
};

}  // namespace cp1252_detail

// Appends the UTF-8 bytes of one Unicode code point.
void append_utf8(std::string& out, char32_t c);
// Converts CP1252 bytes to UTF-8.
std::string cp1252_to_utf8(std::string_view cp1252);
// Converts UTF-8 to CP1252; a character that CP1252 cannot hold becomes '?'.
std::string utf8_to_cp1252(std::string_view utf8);

// Upper and lower case of one CP1252 byte ("ß" and "µ" stay as they are).
unsigned char cp1252_upper(unsigned char c);
unsigned char cp1252_lower(unsigned char c);
std::string cp1252_upper(std::string_view text);
std::string cp1252_lower(std::string_view text);
bool cp1252_is_alpha(unsigned char c);
bool cp1252_is_digit(unsigned char c);

// Case-insensitive equality of two CP1252 texts.
bool cp1252_iequal(std::string_view a, std::string_view b);

namespace literals {
// "Müller"_cp is the CP1252 text of a UTF-8 source literal, converted at compile time.
template <cp1252_detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  using L = cp1252_detail::Cp1252Literal<S>;
  return {L::bytes.data(), L::size};
}
}  // namespace literals

}  // namespace bx::platform
