#include "platform/text/utf8_check.h"

namespace bx::platform {

void Utf8Check::feed(std::string_view bytes) {
  for (const char ch : bytes) {
    if (broken_) return;
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80) non_ascii_ = true;
    if (pending_ > 0) {
      if (b < low_ || b > high_) {
        broken_ = true;
        return;
      }
      --pending_;
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (b < 0x80) continue;
    // Lead byte: the number of continuation bytes and the range of the first of them, which
    // excludes overlong forms (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
    if (b >= 0xC2 && b <= 0xDF) {
      pending_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending_ = 2;
      if (b == 0xE0) low_ = 0xA0;
      if (b == 0xED) high_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      pending_ = 3;
      if (b == 0xF0) low_ = 0x90;
      if (b == 0xF4) high_ = 0x8F;
    } else {
      broken_ = true;
    }
  }
}

bool is_utf8_beyond_ascii(std::string_view bytes) {
  Utf8Check check;
  check.feed(bytes);
  return check.valid() && check.has_non_ascii();
}

}  // namespace bx::platform
