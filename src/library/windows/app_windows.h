#pragma once
// The canvas windows of the application: the main window's base GTOPAPPWINDOW (a frame window
// with menu, tool and status bars around a client area that carries the canvas) and the graphic
// windows' base GCHILDAPPWINDOW. Both paint only while visible and not minimised, and refresh
// every visible child control after a full repaint.

#include <QMainWindow>
#include <QWidget>

#include "library/windows/canvas_widget.h"

namespace bx::library {

// The client area of a frame window: shows the canvas and forwards its events to the window.
class CanvasClient : public QWidget {
 public:
  explicit CanvasClient(QWidget* parent);
  void attach(CanvasWindowBase& window) { window_ = &window; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  CanvasWindowBase* window_ = nullptr;  // not owned: the canvas window, a Qt child of this one
};

class GTOPAPPWINDOW : public QMainWindow, public CanvasWindowBase {
 public:
  explicit GTOPAPPWINDOW(QWidget* owner = nullptr);
  // The client area: the canvas and the controls placed on it.
  QWidget& client_area() { return host(); }

 protected:
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
  const QWidget& state_widget() const override { return *this; }
};

class GCHILDAPPWINDOW : public CanvasWidget<QWidget> {
 public:
  explicit GCHILDAPPWINDOW(QWidget* owner = nullptr) : CanvasWidget<QWidget>(owner) {}
};

}  // namespace bx::library
