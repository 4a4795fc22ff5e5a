/*
 * Ties a window's membership in its host's registry to its lifetime: joining registers it and
 * ticks a menu item, leaving undoes both, and destruction also clears the global pointers that
 * still name it.
 */
#include "shell/registry/child_window.h"

#include <QWidget>
#include <utility>

#include "shell/globals.h"

namespace bx::shell {

ChildWindow::~ChildWindow() {
  leave_registry();
  if (oAktivesSubfenster == this) oAktivesSubfenster = nullptr;
  if (oKoordMaske == this) oKoordMaske = nullptr;
}

void ChildWindow::join_registry(ChildHost& host, const std::string& kind, std::optional<library::Symbol> menu_item) {
  if (host_ != nullptr) return;
  host.REGISTERCHILD(*this, kind, 1);
  host_ = &host;
  menu_item_ = std::move(menu_item);
  if (menu_item_) host.tick_menu_item(*menu_item_, true);
}

void ChildWindow::leave_registry() {
  // Clearing host_ before the calls makes a repeated or nested leave return at once, as when
  // request_close is followed by destruction.
  ChildHost* const host = std::exchange(host_, nullptr);
  if (host == nullptr) return;
  if (menu_item_) host->tick_menu_item(*menu_item_, false);
  host->REMOVECHILD(*this);
}

void ChildWindow::activated() { oAktivesSubfenster = this; }

bool ChildWindow::request_close() {
  if (!widget().close()) return false;
  leave_registry();
  return true;
}

}  // namespace bx::shell
