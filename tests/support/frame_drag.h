#pragma once
// The user dragging a window's frame: the window system resizes the window (not the program),
// and the widget learns of it from the window system's resize event.

#include <QApplication>
#include <QSize>
#include <QWidget>
#include <QWindow>

namespace bx::test {

inline void drag_frame(QWidget& window, QSize size) {
  QApplication::processEvents();  // the window system's own events of the window first
  window.windowHandle()->resize(size);
  QApplication::processEvents();
}

}  // namespace bx::test
