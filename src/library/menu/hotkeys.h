#pragma once
// Hot keys of menu captions: every menu level (the menu bar, each popup) gets unique hot keys.

#include <vector>

#include "library/menu/menu_item.h"

namespace bx::library {

// Hot-key modes.
inline constexpr unsigned kHotKeysNone = 0;  // no hot keys
inline constexpr unsigned kHotKeysKeep = 1;  // keep valid hot keys, add missing ones
inline constexpr unsigned kHotKeysNew = 2;   // (and above) remove all, assign new ones

// Settles the hot keys of the captions in `texts` (parallel to `items`) in place. Run again with
// the same mode it leaves the captions as they are.
void settle_hot_keys(const std::vector<MenuItemDef>& items, MenuLanguage& texts, unsigned mode);

}  // namespace bx::library
