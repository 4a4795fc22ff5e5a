/*
 * Converts text between CP1252 and UTF-8 and handles letter case and character classes for CP1252
 * bytes. Conversion goes through Unicode code points, one character at a time, using the helpers
 * of cp1252_detail. Case functions, the letter test and the case-insensitive comparison share one
 * pair of 256-entry tables, so they agree on which bytes are letter pairs and do not depend on the
 * locale.
 */
#include "platform/text/cp1252.h"

namespace bx::platform {

namespace {

using cp1252_detail::to_unicode;

struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  constexpr CaseTables() {
    // Each byte first maps to itself, so bytes without a partner stay unchanged.
    for (int i = 0; i < 256; ++i) {
      upper[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
      lower[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    }
    auto pair = [this](int lo, int up) {
      upper[static_cast<std::size_t>(lo)] = static_cast<unsigned char>(up);
      lower[static_cast<std::size_t>(up)] = static_cast<unsigned char>(lo);
    };
    for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 0x20);
    // Here ä (0xE4) pairs with Ä (0xC4). ÿ (0xFF) is left out because 0xFF - 0x20 is 0xDF, the ß;
    // it gets its own pair below.
    for (int c = 0xE0; c <= 0xFE; ++c)
      if (c != 0xF7) pair(c, c - 0x20);  // 0xF7 is the division sign, 0xD7 the multiplication sign
    pair(0x9A, 0x8A);                   // š Š
    pair(0x9C, 0x8C);                   // œ Œ
    pair(0x9E, 0x8E);                   // ž Ž
    pair(0xFF, 0x9F);                   // ÿ Ÿ
  }
};

// Built at compile time, so it is ready for code that runs during static initialization.
constexpr CaseTables kCase{};

}  // namespace

// The lead byte holds the top bits and each following byte six more: U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string cp1252_to_utf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (char ch : cp1252) append_utf8(out, to_unicode(static_cast<unsigned char>(ch)));
  return out;
}

std::string utf8_to_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // decode_utf8 advances i by at least one byte, so the loop ends on malformed input too, which
  // comes out as '?'.
  for (std::size_t i = 0; i < utf8.size();)
    out += static_cast<char>(cp1252_detail::from_unicode(cp1252_detail::decode_utf8(utf8, i)));
  return out;
}

unsigned char cp1252_upper(unsigned char c) { return kCase.upper[c]; }
unsigned char cp1252_lower(unsigned char c) { return kCase.lower[c]; }

std::string cp1252_upper(std::string_view text) {
  std::string out(text);
  // The cast matters where char is signed: bytes from 0x80 up would otherwise give a negative
  // index.
  for (char& ch : out) ch = static_cast<char>(kCase.upper[static_cast<unsigned char>(ch)]);
  return out;
}

std::string cp1252_lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(kCase.lower[static_cast<unsigned char>(ch)]);
  return out;
}

bool cp1252_is_alpha(unsigned char c) {
  // Letters with a case partner differ between the tables; ß, ª, º and µ have none here and are
  // named singly.
  return kCase.upper[c] != kCase.lower[c] || c == 0xDF || c == 0xAA || c == 0xBA || c == 0xB5;
}

bool cp1252_is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

bool cp1252_iequal(std::string_view a, std::string_view b) {
  // Case mapping is byte for byte, so texts of different length cannot match: "ß" does not equal
  // "SS".
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (kCase.upper[static_cast<unsigned char>(a[i])] != kCase.upper[static_cast<unsigned char>(b[i])])
      return false;
  return true;
}

}  // namespace bx::platform
