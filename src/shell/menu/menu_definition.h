#pragma once
// The main window's menu bar, tool bar and accelerator keys as one definition for the menu
// builder: ten menus, their command items and separators, seven keys and 29 tool-bar pictures.

#include <vector>

#include "library/menu/menu_item.h"

namespace bx::shell {

struct MenuDefinition {
  std::vector<library::MenuItemDef> aMenuItems;
  std::vector<library::MenuLanguage> aMenuTexts;  // one language
};

// Builds the definition afresh; every entry starts unticked and enabled. The main window's
// SETMENUITEMS keeps it.
MenuDefinition main_menu_definition();

}  // namespace bx::shell
