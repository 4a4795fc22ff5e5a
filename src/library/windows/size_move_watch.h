#pragma once
// The frame drag. Qt has no size-move loop: a resize that the window system makes to a window in
// its normal state, while the user drags the frame, begins the drag, which ends when no further
// resize or move has come for the settle time of the canvas windows; a move alone ends as a drag
// without sizing. A maximise, a restore and a resize by the program are no drag: they show the
// new size at once.

#include <QTimer>
#include <functional>

class QWidget;

namespace bx::library {

// Whether the resize of `widget` being handled now is a step of the user's frame drag: the window
// system is resizing the widget's window, and the window is neither maximised nor full screen.
// The first call for a window starts watching it, so its first resize counts as no drag.
bool frame_drag_resize(QWidget& widget);

// The frame drag of a window that carries no canvas of its own (split and tab windows).
class SizeMoveWatch {
 public:
  // sizing: the drag has begun (or goes on) with a size change; exit: the drag has ended.
  SizeMoveWatch(QWidget& window, std::function<void()> sizing, std::function<void()> exit);
  // A resize that is no drag ends a drag at once.
  void resized();
  void moved();
  bool settling() const { return timer_.isActive(); }

 private:
  QWidget& window_;  // not owned: the watched window, which holds the watch and outlives it
  std::function<void()> sizing_;
  std::function<void()> exit_;
  QTimer timer_;
};

}  // namespace bx::library
