#include "shell/registry/child_window.h"

#include <QWidget>

#include "library/menu/menuextra.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"

namespace bx::shell {

ChildWindow::~ChildWindow() {
  leave_registry();
  if (oAktivesSubfenster == this) oAktivesSubfenster = nullptr;
  if (oKoordMaske == this) oKoordMaske = nullptr;
}

void ChildWindow::join_registry(const std::string& kind, std::optional<library::Symbol> menu_item) {
  if (oShell == nullptr || registered_) return;
  oShell->registry().REGISTERCHILD(*this, kind, 1);
  registered_ = true;
  menu_item_ = std::move(menu_item);
  if (menu_item_ && oShell->menu() != nullptr) oShell->menu()->CHECKITEM(*menu_item_);
}

void ChildWindow::leave_registry() {
  if (!registered_) return;
  registered_ = false;
  if (oShell == nullptr) return;
  if (menu_item_ && oShell->menu() != nullptr) oShell->menu()->UNCHECKITEM(*menu_item_);
  oShell->registry().REMOVECHILD(*this);
}

void ChildWindow::activated() { oAktivesSubfenster = this; }

bool ChildWindow::request_close() {
  if (!widget().close()) return false;
  leave_registry();
  return true;
}

}  // namespace bx::shell
