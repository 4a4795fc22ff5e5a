#include "library/menu/hotkeys.h"

#include <bitset>
#include <map>
#include <string>

#include "library/text/fast_string.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::library {

namespace {

using CharSet = std::bitset<256>;

unsigned char lowered(char c) { return platform::cp1252_lower(static_cast<unsigned char>(c)); }

// Digits, the letters a to z and the characters 223 to 255 (ß, à to ÿ) may be hot keys.
bool passes_letter_test(unsigned char c) {
  return !FASTANSISELECT(std::string(1, static_cast<char>(c)), kAnsiDigit | kAnsiSmall | kAnsiAccentSmall).empty();
}

void remove_ampersands(std::string& caption) { std::erase(caption, '&'); }

bool has_ampersand(const std::string& caption) { return caption.find('&') != std::string::npos; }

// Sets and reservations of one menu level.
struct Level {
  CharSet used;      // hot keys taken
  CharSet reserved;  // first characters of captions without hot key
};

}  // namespace

void settle_hot_keys(const std::vector<MenuItemDef>& items, MenuLanguage& texts, unsigned mode) {
  if (texts.size() < items.size()) texts.resize(items.size());
  Level bar;
  std::map<std::size_t, Level> popups;  // by the index of the menu-bar entry that opens the popup
  std::size_t popup = 0;

  // First pass: keep the valid explicit hot keys (first come, first served) and note the
  // reservations, or strip every hot key.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].is_separator()) continue;
    const bool is_bar = items[i].is_menu_bar_entry();
    Level& level = is_bar ? bar : popups[popup];
    std::string& caption = texts[i].caption;
    if (mode == kHotKeysKeep && !platform::is_white_space(caption)) {
      if (const auto amp = caption.find('&'); amp != std::string::npos) {
        const bool has_char = amp + 1 < caption.size();
        const unsigned char c = has_char ? lowered(caption[amp + 1]) : 0;
        if (!has_char || !passes_letter_test(c) || level.used[c])
          remove_ampersands(caption);
        else
          level.used[c] = true;
      }
    } else if (mode != kHotKeysKeep) {
      remove_ampersands(caption);
    }
    if (mode >= kHotKeysKeep && !caption.empty() && !has_ampersand(caption))
      level.reserved[lowered(caption[0])] = true;
    if (is_bar) popup = i;
  }

  // Second pass: give every caption without hot key the first fitting character of its own.
  popup = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].is_separator()) continue;
    const bool is_bar = items[i].is_menu_bar_entry();
    Level& level = is_bar ? bar : popups[popup];
    std::string& caption = texts[i].caption;
    if (mode >= kHotKeysKeep && !platform::is_white_space(caption) && !has_ampersand(caption)) {
      for (std::size_t pos = 0; pos < caption.size(); ++pos) {
        const unsigned char c = lowered(caption[pos]);
        if (!passes_letter_test(c) || (pos > 0 && level.reserved[c])) continue;
        if (!level.used[c]) {
          level.used[c] = true;
          caption.insert(pos, 1, '&');
          break;
        }
      }
    }
    if (is_bar) popup = i;
  }
}

}  // namespace bx::library
