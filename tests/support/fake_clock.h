#pragma once
// A clock that stands still until a test advances it; timers fire as the time passes them.

#include <QCoreApplication>
#include <functional>
#include <map>

#include "platform/qt/ui/clock.h"
#include "platform/qt/ui/service.h"

namespace bx::test {

class FakeClock final : public platform::Clock {
 public:
  FakeClock() : scope_(*this) {}

  std::int64_t now_ms() override { return now_; }
  // Handling events takes `event_step_ms` of time, during which due timers fire; with
  // delivers_posted_events the events posted to the application are delivered first, as the real
  // clock does.
  void process_events(int) override {
    ++processed;
    if (delivers_posted_events) QCoreApplication::sendPostedEvents();
    advance(event_step_ms);
  }
  TimerId start_timer(int interval_ms, std::function<void()> on_tick) override {
    const TimerId id = ++last_id_;
    timers_[id] = Timer{interval_ms, now_ + interval_ms, std::move(on_tick)};
    return id;
  }
  bool kill_timer(TimerId id) override { return timers_.erase(id) > 0; }

  // Moves the time on by ms, firing every timer tick that falls due on the way, in time order.
  void advance(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    for (;;) {
      auto next = timers_.end();
      for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
      if (next == timers_.end()) break;
      now_ = next->second.due;
      next->second.due += next->second.interval;
      auto tick = next->second.on_tick;  // the callback may kill its own timer
      tick();
    }
    now_ = end;
  }
  int running_timers() const { return static_cast<int>(timers_.size()); }
  int interval_of(TimerId id) const { return timers_.count(id) != 0 ? timers_.at(id).interval : 0; }

  std::int64_t event_step_ms = 100;
  bool delivers_posted_events = false;
  int processed = 0;

 private:
  struct Timer {
    int interval;
    std::int64_t due;
    std::function<void()> on_tick;
  };
  std::int64_t now_ = 0;
  TimerId last_id_ = 0;
  std::map<TimerId, Timer> timers_;
  platform::ScopedService<platform::Clock> scope_;
};

}  // namespace bx::test
