#pragma once
// The program's one rule for hot keys (the letters that Alt selects), for the captions of one menu
// level as for the controls of one dialog window: each caption gets a key of its own, its first
// letter where that is free.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bx::platform {

// One caption as the rule sees it.
struct HotKeyCaption {
  // Its characters lower-cased, each 0 where it may not be a hot key.
  std::u32string keys;
  // In: where the caption's own hot key stands, kept where that character may be a key and no
  // caption before has taken it. Out: where its hot key stands; nothing for none.
  std::optional<std::size_t> key;
};

// Settles the hot keys of one menu level or window, in the captions' order. Each caption first
// keeps its own key where valid (first come, first served). Then each caption without a key takes
// its first character where that is free, else its first character that is free and is the first
// character of no caption without a key of its own (kept for that caption); a caption that has no
// such character goes without.
void settle_hot_keys(std::vector<HotKeyCaption>& captions);

}  // namespace bx::platform
