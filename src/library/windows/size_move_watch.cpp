#include "library/windows/size_move_watch.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "library/windows/canvas_window.h"

namespace bx::library {

namespace {

// Watches the resizes that the window system makes to a window: while the window hands such a
// resize on to its widgets, user_resize() is true, unless the resize is the first one after a
// change of the window's state (a maximise or restore brings one). Belongs to the window.
class SystemResizes final : public QObject {
 public:
  SystemResizes(QWidget& top, QWindow& window) : QObject(&window) {
    window.installEventFilter(this);
    top.installEventFilter(this);
  }
  bool user_resize() const { return delivering_ && !follows_state_change_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) state_changed_ = true;
    if (event->type() != QEvent::Resize || watched->isWidgetType() || !event->spontaneous() || delivering_)
      return false;
    const QScopedValueRollback<bool> during(delivering_, true);
    const QScopedValueRollback<bool> after(follows_state_change_, std::exchange(state_changed_, false));
    watched->event(event);
    return true;
  }

 private:
  bool delivering_ = false;
  bool follows_state_change_ = false;
  bool state_changed_ = false;
};

}  // namespace

bool frame_drag_resize(QWidget& widget) {
  QWidget* top = widget.window();
  QWindow* handle = top->windowHandle();
  if (handle == nullptr) return false;
  const auto* watch = handle->findChild<SystemResizes*>(QString(), Qt::FindDirectChildrenOnly);
  if (watch == nullptr) {
    new SystemResizes(*top, *handle);  // owned by the window
    return false;
  }
  return watch->user_resize() && !(top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

SizeMoveWatch::SizeMoveWatch(QWidget& window, std::function<void()> sizing, std::function<void()> exit)
    : window_(window), sizing_(std::move(sizing)), exit_(std::move(exit)) {
  timer_.setSingleShot(true);
  timer_.setInterval(CanvasWindowBase::kSizeMoveSettleMs);
  QObject::connect(&timer_, &QTimer::timeout, &window_, [this] { exit_(); });
}

void SizeMoveWatch::resized() {
  const bool drag = frame_drag_resize(window_);
  if (!window_.isVisible()) return;
  if (!drag) {
    timer_.stop();
    exit_();
    return;
  }
  sizing_();
  timer_.start();
}

void SizeMoveWatch::moved() {
  if (window_.isVisible() && !timer_.isActive()) timer_.start();
}

}  // namespace bx::library
