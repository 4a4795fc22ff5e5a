/*
 * Answers screen queries from Qt, taking a 1024 by 768 screen where Qt reports none, and moves
 * windows into the available area; the placement asks through ui<Screen>(), so an installed fake
 * decides it too.
 */
#include "platform/qt/ui/screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "platform/qt/ui/service.h"

namespace bx::platform {

namespace {

class QtScreen final : public Screen {
 public:
  int monitor_count() override { return static_cast<int>(QGuiApplication::screens().size()); }
  QSize primary_size() override {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->size() : QSize(1024, 768);
  }
  QSize virtual_size() override {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->virtualSize() : QSize(1024, 768);
  }
  int caption_height() override {
    const QStyle* style = QApplication::style();
    return style != nullptr ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
  }
  QRect available_area(QPoint point) override {
    const QScreen* s = QGuiApplication::screenAt(point);
    if (s == nullptr) s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  }
};

}  // namespace

QPoint top_left_on_screen(QPoint top_left, QSize outer) {
  // The centre of the window picks the screen: one that straddles two monitors is fitted to the
  // one holding its centre.
  const QRect area = ui<Screen>().available_area(QRect(top_left, outer).center());
  // QRect::right() is left + width - 1, hence the + 1. On an area 1920 wide from 0, a window 800
  // wide asked at x = 1500 goes to 1120; one 2000 wide gives -80, which the outer max lifts to 0.
  return {std::max(area.left(), std::min(top_left.x(), area.right() + 1 - outer.width())),
          std::max(area.top(), std::min(top_left.y(), area.bottom() + 1 - outer.height()))};
}

void keep_inside_screen(QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QPoint inside = top_left_on_screen(frame.topLeft(), frame.size());
  // A top-level widget's position is that of its frame.
  if (inside != frame.topLeft()) window.move(inside);
}

Screen& Screen::real() {
  static QtScreen screen;
  return screen;
}

}  // namespace bx::platform
