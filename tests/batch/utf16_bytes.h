#pragma once
// UTF-16 bytes for control-file tests, written here by hand so that the reader is checked
// against an encoder of its own.

#include <string>
#include <string_view>

#include "platform/text/cp1252.h"

namespace bx::test {

enum class Utf16Bytes { little_endian, big_endian };

// The bytes of 16-bit units in the given byte order.
inline std::string utf16_units(std::u16string_view units, Utf16Bytes order) {
  std::string bytes;
  for (const char16_t u : units) {
    const char low = static_cast<char>(u & 0xFF);
    const char high = static_cast<char>(u >> 8);
    bytes += order == Utf16Bytes::little_endian ? low : high;
    bytes += order == Utf16Bytes::little_endian ? high : low;
  }
  return bytes;
}

// A Windows-1252 text in UTF-16, with a byte order mark in front when asked for.
inline std::string utf16_of(std::string_view cp1252, Utf16Bytes order, bool mark) {
  std::u16string units;
  if (mark) units += u'\uFEFF';
  for (const char c : cp1252) units += static_cast<char16_t>(platform::cp1252_detail::to_unicode(static_cast<unsigned char>(c)));
  return utf16_units(units, order);
}

}  // namespace bx::test
