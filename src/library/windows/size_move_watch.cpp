#include "library/windows/size_move_watch.h"

#include <QWidget>

#include "library/windows/canvas_window.h"

namespace bx::library {

SizeMoveWatch::SizeMoveWatch(QWidget& window, std::function<void()> sizing, std::function<void()> exit)
    : window_(window), sizing_(std::move(sizing)) {
  timer_.setSingleShot(true);
  timer_.setInterval(CanvasWindowBase::kSizeMoveSettleMs);
  QObject::connect(&timer_, &QTimer::timeout, &window_, std::move(exit));
}

void SizeMoveWatch::resized() {
  if (!window_.isVisible()) return;
  sizing_();
  timer_.start();
}

void SizeMoveWatch::moved() {
  if (window_.isVisible() && !timer_.isActive()) timer_.start();
}

}  // namespace bx::library
