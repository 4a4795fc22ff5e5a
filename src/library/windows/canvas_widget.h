#pragma once
// A Qt widget class (QWidget, QDialog) that carries a canvas: forwards its paint, resize, move,
// state and timer events to the repaint protocol of CanvasWindowBase.

#include <QEvent>
#include <QPaintEvent>
#include <QTimerEvent>
#include <QWidget>

#include "library/windows/canvas_window.h"

namespace bx::library {

template <class QtBase>
class CanvasWidget : public QtBase, public CanvasWindowBase {
 public:
  explicit CanvasWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {})
      : QtBase(parent, flags), CanvasWindowBase(static_cast<QWidget&>(*this)) {
    // The canvas paints every pixel; Qt erases nothing before.
    this->setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override { on_paint(e->rect()); }
  void resizeEvent(QResizeEvent* e) override {
    QtBase::resizeEvent(e);
    on_resize();
  }
  void moveEvent(QMoveEvent* e) override {
    QtBase::moveEvent(e);
    on_move();
  }
  void changeEvent(QEvent* e) override {
    QtBase::changeEvent(e);
    on_change(*e);
  }
  void timerEvent(QTimerEvent* e) override {
    if (!on_timer(e->timerId())) QtBase::timerEvent(e);
  }
};

}  // namespace bx::library
