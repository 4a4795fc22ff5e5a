// The commands of the main window's menu "Fenster".

#include <QPointer>
#include <QWidget>

#include "library/functions/window_func.h"
#include "library/menu/menuextra.h"
#include "shell/globals.h"
#include "shell/main/profile.h"
#include "shell/main/winshell.h"
#include "shell/registry/child_window.h"

namespace bx::shell {

namespace {

// raise changes only the stacking order; activateWindow asks for the keyboard focus as well.
void to_front(QWidget& w) {
  w.raise();
  w.activateWindow();
}

}  // namespace

bool WINSHELL::close_all_children() {
  bool all_closed = true;
  registry_.for_each_reverse([&all_closed](ChildWindow& w) {
    // A refusal only turns the result false; the callback returns true either way, so the other
    // windows are still asked.
    if (!w.request_close()) all_closed = false;
    return true;
  });
  return all_closed;
}

WINSHELL& WINSHELL::FENALLESCHLIESSEN() {
  close_all_children();
  return *this;
}

WINSHELL& WINSHELL::FENAKTIVESSCHLIESSEN() {
  if (oAktivesSubfenster == nullptr) return *this;
  // The close waits until the menu event that asked for it has been handled.
  QMetaObject::invokeMethod(
      this, [window = QPointer<QWidget>(&oAktivesSubfenster->widget())] {
        // The QPointer turns null if the window is deleted before the queued call runs.
        if (window) window->close();
      },
      Qt::QueuedConnection);
  return *this;
}

WINSHELL& WINSHELL::FENFENSTERANORDNEN() {
  int x = 10;
  int y = 10;
  // Visible windows step down by 20 pixels: two of them stand at 10,10 and 30,30, and the main
  // window follows at 50,50. A hidden window returns early and uses up no step.
  registry_.for_each([&x, &y](ChildWindow& child) {
    QWidget& w = child.widget();
    if (!w.isVisible()) return;
    library::FENAUFFENPOSITIONIEREN(w, x, y, std::nullopt, std::nullopt, true);
    to_front(w);
    x += 20;
    y += 20;
  });
  library::FENAUFFENPOSITIONIEREN(*this, x, y, standard_size().width(), standard_size().height(), true);
  // The main window comes last and so ends up in front of its children.
  to_front(*this);
  return *this;
}

WINSHELL& WINSHELL::FENQUADRATISCH() {
  registry_.for_each([](ChildWindow& w) {
    if (!w.widget().isMinimized()) w.FENQUADRAT();
  });
  return *this;
}

// While automatic squaring is on, the item MENUE1_7_5 is disabled and MENUE1_7_6 ticked. Switching
// it on squares the open windows at once; switching it off leaves their sizes alone.
WINSHELL& WINSHELL::FENAUTOQUADRAT() {
  if (PROFIL.lQuadrat) {
    PROFIL.lQuadrat = false;
    menu()->ENABLEITEM({"MENUE1_7_5"});
    tick_menu_item({"MENUE1_7_6"}, false);
  } else {
    PROFIL.lQuadrat = true;
    menu()->DISABLEITEM({"MENUE1_7_5"});
    tick_menu_item({"MENUE1_7_6"}, true);
    if (!registry_.empty()) FENQUADRATISCH();
  }
  return *this;
}

}  // namespace bx::shell
