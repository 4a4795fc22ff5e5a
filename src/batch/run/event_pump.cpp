/*
 * Handles Qt's pending events, then restarts the interval from their end.
 */
#include "batch/run/event_pump.h"

#include <QCoreApplication>

namespace bx::batch {

void EventPump::run() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  last_ = std::chrono::steady_clock::now();
}

}  // namespace bx::batch
