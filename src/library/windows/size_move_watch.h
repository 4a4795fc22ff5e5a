#pragma once
// The frame drag of a window that carries no canvas of its own (split and tab windows). Qt has no
// size-move loop: a resize of the visible window begins the drag, which ends when no further
// resize or move has come for the settle time of the canvas windows; a move alone ends as a drag
// without sizing.

#include <QTimer>
#include <functional>

class QWidget;

namespace bx::library {

class SizeMoveWatch {
 public:
  // sizing: the drag has begun (or goes on) with a size change; exit: the drag has ended.
  SizeMoveWatch(QWidget& window, std::function<void()> sizing, std::function<void()> exit);
  void resized();
  void moved();
  bool settling() const { return timer_.isActive(); }

 private:
  QWidget& window_;
  std::function<void()> sizing_;
  QTimer timer_;
};

}  // namespace bx::library
