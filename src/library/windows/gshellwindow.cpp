#include "library/windows/gshellwindow.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QTimerEvent>
#include <QToolBar>

#include "library/controls/self_painting.h"

namespace bx::library {

ShellClient::ShellClient(QWidget* parent) : QMdiArea(parent) {
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

GSHELLWINDOW* ShellClient::frame() const { return dynamic_cast<GSHELLWINDOW*>(parentWidget()); }

bool ShellClient::viewportEvent(QEvent* e) {
  GSHELLWINDOW* f = frame();
  if (f != nullptr && e->type() == QEvent::Timer && f->on_timer(static_cast<QTimerEvent*>(e)->timerId()))
    return true;
  const bool handled = QMdiArea::viewportEvent(e);
  if (f != nullptr && e->type() == QEvent::Resize) f->client_resized();
  return handled;
}

void ShellClient::paintEvent(QPaintEvent* e) {
  // The background is never erased by the area itself: the frame's canvas paints it.
  if (GSHELLWINDOW* f = frame()) f->paint_client(e->rect());
}

ShellClient& GSHELLWINDOW::new_client(GSHELLWINDOW& frame) {
  auto* client = new ShellClient(&frame);
  frame.setCentralWidget(client);
  return *client;
}

GSHELLWINDOW::GSHELLWINDOW(QWidget* oOwner)
    : QMainWindow(oOwner, Qt::Window),
      CanvasWindowBase(*new_client(*this).viewport()),
      client_(static_cast<ShellClient*>(centralWidget())) {
  _OGRAPHICS->SETBACKGROUNDCOLOR(7.0);
}

std::vector<GSHELLWINDOW::Document> GSHELLWINDOW::canvas_documents() const {
  std::vector<Document> docs;
  for (QMdiSubWindow* sub : client_->subWindowList()) {
    if (auto* w = dynamic_cast<CanvasWindowBase*>(sub->widget())) docs.push_back({w, sub->isMaximized()});
  }
  return docs;
}

GSHELLWINDOW& GSHELLWINDOW::INTERNREFRESH() {
  if (!_OGRAPHICS) return *this;
  const QSize area = device().CANVASAREA();
  // What changed while the frame was hidden or minimised is not in the refresh image yet.
  if (_OGRAPHICS->_PREFRESHMEMDC && !repaint_due() && area.width() == _NLASTWIDTH && area.height() == _NLASTHEIGHT) {
    _OGRAPHICS->INTERNREFRESH({0, 0, area.width(), area.height()});
    return *this;
  }
  PAINTNEW();
  _NLASTWIDTH = area.width();
  _NLASTHEIGHT = area.height();
  return *this;
}

void GSHELLWINDOW::EXPOSE(const graphics::BoundingBox* oExposeEvent) {
  if (painting_client_) INTERNREFRESH();
  else CanvasWindowBase::EXPOSE(oExposeEvent);
}

void GSHELLWINDOW::paint_client(const QRect& rect) {
  // While the frame is being resized the document area paints nothing; the repaint at the end
  // of the drag paints it.
  if (_LRESIZEAKTIV) return;
  painting_client_ = true;
  // The frame's other child windows are no children of the document area, so Qt does not paint
  // them with it: a full repaint in the area's paint refreshes them as one outside a paint does.
  if (on_paint(rect)) refresh_children();
  painting_client_ = false;
}

void GSHELLWINDOW::client_resized() {
  on_resize();
  if (!_LRESIZEAKTIV) return;
  // A maximised canvas document window is resized with the frame.
  for (const Document& d : canvas_documents())
    if (d.zoomed) d.window->size_move_begin();
}

void GSHELLWINDOW::size_move_end() {
  CanvasWindowBase::size_move_end();
  for (const Document& d : canvas_documents())
    if (d.zoomed) d.window->size_move_end();
}

void GSHELLWINDOW::on_change(const QEvent& e) {
  if (e.type() != QEvent::WindowStateChange || isMinimized()) return;
  // Restored or maximised: the frame and every canvas document window repaint once.
  REPAINT();
  for (const Document& d : canvas_documents()) {
    d.window->size_move_begin();
    d.window->size_move_end();
  }
}

void GSHELLWINDOW::refresh_children() {
  if (isMinimized() || !isVisible()) return;
  for (QObject* o : children()) {
    auto* child = qobject_cast<QWidget*>(o);
    // The document area in its own paint shows the picture just painted.
    if (child == nullptr || !child->isVisible() || (painting_client_ && child == client_)) continue;
    if (auto* own = dynamic_cast<SelfPaintingControl*>(child)) own->PAINTNEW();
    else child->update();
  }
  if (auto* bar = findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly); bar != nullptr && bar->isVisible())
    bar->update();
}

void GSHELLWINDOW::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  on_change(*e);
}

void GSHELLWINDOW::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  on_move();
}

}  // namespace bx::library
