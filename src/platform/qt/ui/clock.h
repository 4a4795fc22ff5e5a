#pragma once
// Time and timers: a monotonic clock, the handling of pending events, and repeating timers that
// call back on the GUI thread. Tests install a clock that they advance by hand.

#include <cstdint>
#include <functional>

namespace bx::platform {

class Clock {
 public:
  using TimerId = int;  // 0 = no timer
  virtual ~Clock() = default;
  // Milliseconds of a monotonic clock (unaffected by midnight or changes of the wall clock).
  virtual std::int64_t now_ms() = 0;
  // Handles the pending events once; with max_wait_ms > 0 it may wait that long for one.
  virtual void process_events(int max_wait_ms = 0) = 0;
  // Starts a timer that calls on_tick every interval_ms; 0 when it cannot be started.
  virtual TimerId start_timer(int interval_ms, std::function<void()> on_tick) = 0;
  // Stops a timer; false when there is no such timer.
  virtual bool kill_timer(TimerId id) = 0;
  static Clock& real();
};

// Handles the pending events, and those that come, for about `ms` milliseconds of the clock.
void process_events_for(Clock& clock, int ms);

}  // namespace bx::platform
