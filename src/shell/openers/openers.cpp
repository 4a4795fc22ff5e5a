// The main window's window openers and the place filter.

#include <QWidget>
#include <vector>

#include "core/register/globals.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/registry/child_window.h"
#include "shell/registry/window_kinds.h"

namespace bx::shell {

// Makes a window kind available from the menu. An unknown kind or an empty factory is refused
// before anything changes; a second call for the same kind replaces its factory. The command holds
// its own copy of the kind, because the view passed in may not outlive this call.
bool WINSHELL::install_window(std::string_view kind, WindowFactory make) {
  const WindowKindInfo* info = window_kind(kind);
  if (info == nullptr || !make) return false;
  factories_[std::string(kind)] = std::move(make);
  set_command(std::string(info->opener), [this, k = std::string(kind)] { open_window(k); });
  return true;
}

// A kind that is already registered is reused, so its factory does not run again; to_front matters
// only in that case.
WINSHELL& WINSHELL::open_window(std::string_view kind, bool to_front) {
  if (ChildWindow* open = WINGET(kind)) {
    QWidget& w = open->widget();
    if (w.isMinimized()) w.showNormal();
    if (to_front) {
      w.raise();
      w.activateWindow();
    }
    return *this;
  }
  const auto it = factories_.find(kind);
  if (it == factories_.end()) return *this;
  std::unique_ptr<ChildWindow> window = it->second();
  // A factory may yield no window; nothing is recorded then.
  if (!window) return *this;
  // From here on the window belongs to Qt: closing it deletes it.
  QWidget& w = window.release()->widget();
  w.setAttribute(Qt::WA_DeleteOnClose);
  // Drops the entries of windows Qt has deleted since, so the list does not grow with each opening
  // and closing.
  std::erase_if(opened_, [](const QPointer<QWidget>& p) { return p.isNull(); });
  opened_.emplace_back(&w);
  w.showNormal();
  return *this;
}

WINSHELL& WINSHELL::ORTSFILTER(int nFilterTyp) {
  if (nFilterTyp == nOrtsFilter) return *this;
  // Every value but 1 becomes 2.
  nOrtsFilter = nFilterTyp == 1 ? 1 : 2;
  if (core::oDbLokal) core::oDbLokal->FILTERTYP(nOrtsFilter);
  SETFILTERFLAGS();
  if (ChildWindow* places = WINGET("ORTSCHAFTEN")) places->FILTERNEU();
  if (oKoordMaske != nullptr) oKoordMaske->SETFILTERBUTTONS();
  return *this;
}

WINSHELL& WINSHELL::SETFILTERFLAGS() {
  if (nOrtsFilter == 1) {
    tick_menu_item({"MENUE1_1_12"}, false);
    tick_menu_item({"MENUE1_1_11"}, true);
  } else {
    tick_menu_item({"MENUE1_1_12"}, true);
    tick_menu_item({"MENUE1_1_11"}, false);
  }
  return *this;
}

}  // namespace bx::shell
