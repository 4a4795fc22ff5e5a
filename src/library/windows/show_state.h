#pragma once
// The state in which a window is shown by its SHOW.

#include <QWidget>

namespace bx::library {

enum class ShowState { Normal, Maximised, Minimised };

inline Qt::WindowStates window_state(ShowState kShowState) {
  switch (kShowState) {
    case ShowState::Maximised: return Qt::WindowMaximized;
    case ShowState::Minimised: return Qt::WindowMinimized;
    case ShowState::Normal: break;
  }
  return Qt::WindowNoState;
}

// Shows the window in the state: normal, maximised or minimised.
inline void show_window(QWidget& window, ShowState kShowState) {
  switch (kShowState) {
    case ShowState::Maximised: window.showMaximized(); return;
    case ShowState::Minimised: window.showMinimized(); return;
    case ShowState::Normal: window.showNormal(); return;
  }
}

}  // namespace bx::library
