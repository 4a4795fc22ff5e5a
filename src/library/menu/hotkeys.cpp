#include "library/menu/hotkeys.h"

#include <limits>
#include <map>
#include <string>

#include "library/text/fast_string.h"
#include "platform/qt/ui/hot_keys.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::library {

namespace {

unsigned char lowered(char c) { return platform::cp1252_lower(static_cast<unsigned char>(c)); }

// Digits, the letters a to z and the characters 223 to 255 (ß, à to ÿ) may be hot keys.
bool passes_letter_test(unsigned char c) {
  return !FASTANSISELECT(std::string(1, static_cast<char>(c)), kAnsiDigit | kAnsiSmall | kAnsiAccentSmall).empty();
}

// The menu bar's level among the popups, which are keyed by the index of the bar entry opening them.
constexpr std::size_t kMenuBar = std::numeric_limits<std::size_t>::max();

}  // namespace

void settle_hot_keys(const std::vector<MenuItemDef>& items, MenuLanguage& texts, unsigned mode) {
  if (texts.size() < items.size()) texts.resize(items.size());
  // The entries of each level in their order: the menu bar, and each popup (entries before the
  // first bar entry count to the popup of entry 0).
  std::map<std::size_t, std::vector<std::size_t>> levels;
  std::size_t popup = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].is_separator()) continue;
    const bool is_bar = items[i].is_menu_bar_entry();
    levels[is_bar ? kMenuBar : popup].push_back(i);
    if (is_bar) popup = i;
  }

  for (const auto& [level, entries] : levels) {
    std::vector<platform::HotKeyCaption> captions;
    for (const std::size_t i : entries) {
      std::string& caption = texts[i].caption;
      platform::HotKeyCaption c;
      // Where the mode keeps hot keys, a caption's own is the character behind its first "&"
      // (a second "&" is none).
      if (mode == kHotKeysKeep && !platform::is_white_space(caption))
        if (const auto amp = caption.find('&'); amp != std::string::npos && caption.compare(amp, 2, "&&") != 0)
          c.key = amp;
      std::erase(caption, '&');
      for (const char ch : caption) c.keys.push_back(passes_letter_test(lowered(ch)) ? lowered(ch) : 0);
      captions.push_back(std::move(c));
    }
    if (mode >= kHotKeysKeep) platform::settle_hot_keys(captions);
    for (std::size_t k = 0; k < entries.size(); ++k)
      if (mode >= kHotKeysKeep && captions[k].key) texts[entries[k]].caption.insert(*captions[k].key, 1, '&');
  }
}

}  // namespace bx::library
