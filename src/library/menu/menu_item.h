#pragma once
// The item definitions and texts from which the menu builder makes a menu bar, accelerators and
// a tool bar. Entries are addressed by their name symbols (MENUE1_4_2).

#include <optional>
#include <string>
#include <vector>

namespace bx::library {

// A name symbol. Symbols compare by their exact name and never equal a plain text.
struct Symbol {
  std::string name;
  friend bool operator==(const Symbol&, const Symbol&) = default;
};

// Accelerator modifier bits; the builder always adds kAccelVirtKey.
inline constexpr int kAccelVirtKey = 1;
inline constexpr int kAccelShift = 4;
inline constexpr int kAccelCtrl = 8;
inline constexpr int kAccelAlt = 16;

struct MenuItemDef {
  std::optional<Symbol> symItem;       // the entry's name; nothing makes the entry a separator
  Symbol symEvent{"DUMMY"};            // the owner's command run when the entry is chosen
  std::optional<int> nPosition;        // set: a menu-bar entry at this position, opening a popup
  bool lChecked = false;               // kept current by CHECKITEM / UNCHECKITEM
  bool lDisabled = false;              // kept current by DISABLEITEM / ENABLEITEM
  std::optional<int> nKey;             // virtual-key code of the accelerator
  std::optional<int> nKeyFlags;        // kAccelShift | kAccelCtrl | kAccelAlt
  std::optional<std::string> cShortcut;  // shortcut text shown behind the caption ("Ctrl+B")
  std::optional<int> nImage;           // >= 0 stock picture, < 0 picture -n of the tool-bar bitmap

  bool is_separator() const { return !symItem.has_value(); }
  bool is_menu_bar_entry() const { return !is_separator() && nPosition.has_value(); }

  static MenuItemDef separator() { return MenuItemDef{}; }
};

// Caption (may hold "&" before its hot-key character) and status-bar description of one entry.
struct MenuText {
  std::string caption;
  std::string description;
};

// One language: a text per entry, parallel to the definitions.
using MenuLanguage = std::vector<MenuText>;

}  // namespace bx::library
