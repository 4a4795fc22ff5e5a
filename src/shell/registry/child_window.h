#pragma once
// What every window that the main window coordinates answers: the protocol messages of the shell
// as virtual functions with no-op defaults (a window overrides those it has), and the duties of
// a registered child window (register, tick its menu item, record its activation, unregister).
// A window reaches the main window only through the ChildHost it joined.

#include <optional>
#include <string>

#include "library/menu/menu_item.h"
#include "shell/registry/child_host.h"

class QKeyEvent;
class QWidget;

namespace bx::shell {

class ChildRegistry;

class ChildWindow {
 public:
  ChildWindow() = default;
  // Leaves the registry when the window did not leave it itself, and forgets every global
  // reference to it, so that nothing can reach a destroyed window.
  virtual ~ChildWindow();
  ChildWindow(const ChildWindow&) = delete;
  ChildWindow& operator=(const ChildWindow&) = delete;

  virtual QWidget& widget() = 0;

  // The current position changed.
  virtual void AKTUALISIEREN() {}
  // Colours or background gradient changed.
  virtual void FARBENNEU() {}
  // Tool tips switched on or off.
  virtual void TOOLTIPNEU() {}
  // The graphic windows' font changed.
  virtual void FONTNEU() {}
  // Shows the window's help topic.
  virtual void HILHANDBUCHSENSITIV() {}
  // The main window was resized (the coordinate mask fits itself to it).
  virtual void GROESSENEU() {}
  // A key was released in one of the window's text controls.
  virtual void TASTE(QWidget& /*control*/, QKeyEvent& /*event*/) {}
  // The place filter changed (the places window repaints with it).
  virtual void FILTERNEU() {}
  // The place filter changed (the coordinate mask sets its two filter buttons).
  virtual void SETFILTERBUTTONS() {}
  // Squares the window; only windows that can be squared (the graphic windows) answer it.
  virtual bool FENQUADRAT() { return false; }
  // True while the window has refused a close only to finish its work first (a batch run it
  // cancelled), after which it closes itself; the main window then carries on with its close.
  virtual bool CLOSEAFTERWORK() const { return false; }

  // Asks the window to close; false when it refuses (an editor with unsaved text).
  bool request_close();

  bool registered() const { return host_ != nullptr; }

 protected:
  // Registers with the main window under its kind name (reopen flag 1) and ticks its menu item.
  // Does nothing when the window is registered already.
  void join_registry(ChildHost& host, const std::string& kind, std::optional<library::Symbol> menu_item);
  // Unticks the menu item and leaves the registry; called from the window's destruction.
  void leave_registry();
  // Called by the window on its activation: it becomes the active child window.
  void activated();
  // The main window the window joined; null before it joined and after it left.
  ChildHost* host() const { return host_; }

 private:
  // The registry was emptied (the main window cleans up): the window forgets its host.
  friend class ChildRegistry;
  void host_gone() { host_ = nullptr; }

  ChildHost* host_ = nullptr;  // not owned: the registry, which clears it when it goes first
  std::optional<library::Symbol> menu_item_;
};

}  // namespace bx::shell
