#pragma once
// The batch run's chance for the window system between two lines. Handling the pending events
// costs far more than a short line, and every repaint of a shown window slows the lines computed
// right after it, so the pump lets Qt run ten times a second; between those moments a call costs
// one clock reading. At a frame's rate (16 ms) the window's run went a fifth slower than the run
// without a window; at 100 ms it keeps the same pace. The status line is set just before the
// events run, so whatever is painted is current, and a cancel made meanwhile is honoured before
// the next line.

#include <chrono>

namespace bx::batch {

class EventPump {
 public:
  explicit EventPump(std::chrono::steady_clock::duration interval = std::chrono::milliseconds(100))
      : interval_(interval) {}

  // True when the events are due now (the caller then refreshes what it shows).
  bool due() const { return std::chrono::steady_clock::now() - last_ >= interval_; }
  // Lets Qt handle every pending event and restarts the interval.
  void run();

 private:
  std::chrono::steady_clock::duration interval_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace bx::batch
