#pragma once
// Recognises UTF-8 text among single-byte text: fed piece by piece, it tells whether all bytes
// so far form well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) and
// whether any byte lies outside ASCII.

#include <string_view>

namespace bx::platform {

class Utf8Check {
 public:
  void feed(std::string_view bytes);
  // Well-formed UTF-8 that does not end inside a sequence.
  bool valid() const { return !broken_ && pending_ == 0; }
  bool has_non_ascii() const { return non_ascii_; }

 private:
  bool broken_ = false;
  bool non_ascii_ = false;
  int pending_ = 0;  // continuation bytes still expected
  unsigned char low_ = 0x80, high_ = 0xBF;  // range of the next continuation byte
};

// True when the whole text is well-formed UTF-8 holding at least one non-ASCII byte.
bool is_utf8_beyond_ascii(std::string_view bytes);

// The byte order mark that may open a UTF-8 file; it is no part of the file's text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace bx::platform
