#pragma once
// What a child window needs of the main window that coordinates it: the registry of open windows,
// the tick of its menu item and the refresh of the other windows. The main window implements it;
// tests fake it. A window reaches its host only through this interface.

#include <string>

#include "library/menu/menu_item.h"

namespace bx::shell {

class ChildWindow;

class ChildHost {
 public:
  virtual ~ChildHost() = default;

  // Enters the window in the registry of open windows under its kind name; reopen flag 1 lists
  // the kind among the windows to reopen at the next start.
  virtual ChildHost& REGISTERCHILD(ChildWindow& window, const std::string& kind, int reopen) = 0;
  // Takes the window out of the registry; the last registered window then becomes the active one.
  virtual ChildHost& REMOVECHILD(ChildWindow& window) = 0;
  // Ticks (true) or unticks a menu item of the main window's menu.
  virtual void tick_menu_item(const library::Symbol& item, bool checked) = 0;
  // Sends AKTUALISIEREN to the coordinate mask and to every registered window but `except`.
  virtual ChildHost& ALLEAKTUALISIEREN(const ChildWindow* except) = 0;

 protected:
  ChildHost() = default;
  ChildHost(const ChildHost&) = default;
  ChildHost& operator=(const ChildHost&) = default;
};

}  // namespace bx::shell
