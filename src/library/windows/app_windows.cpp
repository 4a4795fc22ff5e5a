/*
 * Joins a frame window to its canvas: the client widget passes paint, resize and timer events on,
 * while the frame itself passes on moves and state changes.
 */
#include "library/windows/app_windows.h"

#include <QPaintEvent>
#include <QTimerEvent>

namespace bx::library {

namespace {

QWidget& new_client(QMainWindow& frame) {
  auto* client = new CanvasClient(&frame);
  frame.setCentralWidget(client);
  return *client;
}

}  // namespace

CanvasClient::CanvasClient(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CanvasClient::paintEvent(QPaintEvent* e) {
  if (window_ != nullptr) window_->on_paint(e->rect());
}

void CanvasClient::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (window_ != nullptr) window_->on_resize();
}

void CanvasClient::timerEvent(QTimerEvent* e) {
  if (window_ == nullptr || !window_->on_timer(e->timerId())) QWidget::timerEvent(e);
}

// The frame base comes first in the base list, so new_client gets a built main window, and the
// client still exists when the canvas base stops its timer on it.
GTOPAPPWINDOW::GTOPAPPWINDOW(QWidget* owner)
    : QMainWindow(owner, Qt::Window), CanvasWindowBase(new_client(*this)) {
  static_cast<CanvasClient&>(host()).attach(*this);
}

void GTOPAPPWINDOW::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  on_move();
}

void GTOPAPPWINDOW::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  on_change(*e);
}

}  // namespace bx::library
