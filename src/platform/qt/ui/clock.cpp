/*
 * Serves time, event handling and timers from one shared Qt object. Running timers are held in a
 * map under their ids, and their callbacks run when Qt processes events.
 */
#include "platform/qt/ui/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>

namespace bx::platform {

namespace {

class QtClock final : public Clock {
 public:
  QtClock() { started_.start(); }

  std::int64_t now_ms() override { return started_.elapsed(); }

  // Sleeps at most 10 ms however long the allowed wait; the second pass handles what arrived
  // meanwhile.
  void process_events(int max_wait_ms) override {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (max_wait_ms > 0) {
      // Sleep in short steps so that timers and input are handled promptly.
      QThread::msleep(static_cast<unsigned long>(std::min(max_wait_ms, 10)));
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
  }

  TimerId start_timer(int interval_ms, std::function<void()> on_tick) override {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(interval_ms);
    QObject::connect(timer.get(), &QTimer::timeout, std::move(on_tick));
    timer->start();
    // Counting up before use keeps 0 free to mean no timer.
    const TimerId id = ++last_id_;
    timers_.emplace(id, std::move(timer));
    return id;
  }

  // Erasing the entry destroys its QTimer, which stops it.
  bool kill_timer(TimerId id) override { return timers_.erase(id) > 0; }

 private:
  QElapsedTimer started_;
  std::map<TimerId, std::unique_ptr<QTimer>> timers_;
  TimerId last_id_ = 0;
};

}  // namespace

// Events are handled once even for 0 ms; 25 ms gives sleeps of roughly 10, 10 and 5.
void process_events_for(Clock& clock, int ms) {
  const std::int64_t until = clock.now_ms() + ms;
  clock.process_events();
  while (clock.now_ms() < until) clock.process_events(static_cast<int>(until - clock.now_ms()));
}

Clock& Clock::real() {
  static QtClock clock;
  return clock;
}

}  // namespace bx::platform
