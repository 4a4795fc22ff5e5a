/*
 * Works in two passes, so that all valid own keys and reserved first characters are known before
 * free keys are handed out.
 */
#include "platform/qt/ui/hot_keys.h"

#include <set>

namespace bx::platform {

void settle_hot_keys(std::vector<HotKeyCaption>& captions) {
  std::set<char32_t> used;      // keys taken
  std::set<char32_t> reserved;  // first characters of the captions without a key of their own
  for (HotKeyCaption& caption : captions) {
    if (caption.key) {
      const std::size_t at = *caption.key;
      if (at < caption.keys.size() && caption.keys[at] != 0 && used.insert(caption.keys[at]).second) continue;
      caption.key.reset();
    }
    if (!caption.keys.empty()) reserved.insert(caption.keys.front());
  }
  for (HotKeyCaption& caption : captions) {
    if (caption.key) continue;
    for (std::size_t at = 0; at < caption.keys.size(); ++at) {
      const char32_t c = caption.keys[at];
      // With "ab", "abc" and "b" all without keys, the second finds a used and b reserved, and so
      // takes c at 2.
      if (c == 0 || (at > 0 && reserved.contains(c)) || used.contains(c)) continue;
      used.insert(c);
      caption.key = at;
      break;
    }
  }
}

}  // namespace bx::platform
