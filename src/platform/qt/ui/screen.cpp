#include "platform/qt/ui/screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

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
};

}  // namespace

Screen& Screen::real() {
  static QtScreen screen;
  return screen;
}

}  // namespace bx::platform
