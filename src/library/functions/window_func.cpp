#include "library/functions/window_func.h"

#include <QWidget>
#include <algorithm>

#include "platform/qt/ui/screen.h"
#include "platform/qt/ui/service.h"
#include "platform/window/coords.h"

namespace bx::library {

namespace {

using platform::flip_y;
using platform::Screen;
using platform::ui;

// A window inside another widget is placed in its owner's client area; a free window on the
// monitor area. Returns the area's size.
QSize placement_area(const QWidget& w) {
  if (!w.isWindow() && w.parentWidget() != nullptr) return w.parentWidget()->contentsRect().size();
  return {GETMONITORWIDTH(), GETMONITORHEIGHT()};
}

// Outer size of a window: a free window with its frame and caption, a child widget as it is.
QSize outer_size(const QWidget& w) { return w.isWindow() ? w.frameGeometry().size() : w.size(); }

void set_outer_size(QWidget& w, int width, int height) {
  const QSize frame = w.isWindow() ? w.frameGeometry().size() - w.size() : QSize(0, 0);
  w.resize(std::max(width - frame.width(), 0), std::max(height - frame.height(), 0));
}

// Moves the window so that its lower-left corner stands at (x, y) of its area, y upward.
void set_origin(QWidget& w, int x, int y) {
  const QSize area = placement_area(w);
  const QPoint offset = (!w.isWindow() && w.parentWidget() != nullptr) ? w.parentWidget()->contentsRect().topLeft()
                                                                        : QPoint(0, 0);
  w.move(offset + QPoint(x, flip_y(y, outer_size(w).height(), area.height())));
}

}  // namespace

Placement clamp_placement(int nX, int nY, int nWidth, int nHeight, bool lTopDown, int area_width,
                          int area_height) {
  if (lTopDown) nY = flip_y(nY, nHeight, area_height);
  Placement p;
  p.width = std::min(std::max(nWidth, 100), area_width);
  p.height = std::min(std::max(nHeight, 100), area_height);
  p.x = std::min(std::max(nX, 0), area_width - p.width);
  p.y = std::min(std::max(nY, 0), area_height - p.height);
  return p;
}

void FENAUFFENPOSITIONIEREN(QWidget& oWindow, int nX, int nY, std::optional<int> nWidth, std::optional<int> nHeight,
                            bool lTopDown) {
  const QSize current = outer_size(oWindow);
  const QSize area = placement_area(oWindow);
  const Placement p = clamp_placement(nX, nY, nWidth.value_or(current.width()), nHeight.value_or(current.height()),
                                      lTopDown, area.width(), area.height());
  set_outer_size(oWindow, p.width, p.height);
  set_origin(oWindow, p.x, p.y);
}

Placement window_placement(const QWidget& oWindow) {
  const QSize size = outer_size(oWindow);
  const QSize area = placement_area(oWindow);
  QPoint top_left = oWindow.isWindow() ? oWindow.frameGeometry().topLeft() : oWindow.pos();
  if (!oWindow.isWindow() && oWindow.parentWidget() != nullptr)
    top_left -= oWindow.parentWidget()->contentsRect().topLeft();
  return {top_left.x(), flip_y(top_left.y(), size.height(), area.height()), size.width(), size.height()};
}

int GETFIRSTMONITORWIDTH() { return ui<Screen>().primary_size().width(); }
int GETFIRSTMONITORHEIGHT() { return ui<Screen>().primary_size().height(); }

bool FENZENTRIEREN(QWidget& oWindow) {
  const QSize size = outer_size(oWindow);
  oWindow.move(GETFIRSTMONITORWIDTH() / 2 - size.width() / 2, GETFIRSTMONITORHEIGHT() / 2 - size.height() / 2);
  return true;
}

void FENAUFFENZENTRIEREN(QWidget& oWindow) {
  const QSize size = outer_size(oWindow);
  const int caption = ui<Screen>().caption_height();
  // The owner: the parent of a window inside another one, the parent's window for a dialog.
  QWidget* parent = oWindow.parentWidget();
  QWidget* owner = parent == nullptr ? nullptr : oWindow.isWindow() ? parent->window() : parent;
  if (owner == nullptr) {
    const int cx = GETFIRSTMONITORWIDTH() / 2;
    const int cy = (GETFIRSTMONITORHEIGHT() - caption) / 2;
    const int y_up = cy - size.height() / 2;
    oWindow.move(cx - size.width() / 2, flip_y(y_up, size.height(), GETFIRSTMONITORHEIGHT()));
    return;
  }
  // Centred on the owner's outer size less a caption, counted from the owner's lower edge.
  const QSize owner_size = outer_size(*owner);
  const int cx = owner_size.width() / 2;
  const int cy = (owner_size.height() - caption) / 2;
  const int y_up = cy - size.height() / 2;
  const QPoint local(cx - size.width() / 2, flip_y(y_up, size.height(), owner->height()));
  oWindow.move(oWindow.isWindow() ? owner->mapToGlobal(local) : local);
}

}  // namespace bx::library
