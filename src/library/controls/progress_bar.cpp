/*
 * Shows a loop's progress as a whole percentage, paced by a timer. The maximum, timer id and tick
 * flag are globals shared by all bars: SETMAX starts the timer, its callback sets the flag, TIMEOK
 * consumes it, and FINISH or DESTROY stops the timer.
 */
#include "library/controls/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "library/globals.h"
#include "platform/qt/ui/clock.h"
#include "platform/qt/ui/service.h"

namespace bx::library {

namespace {

void stop_shared_timer() {
  // The id is kept when the kill fails, so a later call can try again.
  if (nProgressTimerId != 0 && platform::ui<platform::Clock>().kill_timer(nProgressTimerId)) nProgressTimerId = 0;
}

}  // namespace

void TIMERPROGRESS() { lProgressTimeOk = true; }

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {}

ProgressBar::~ProgressBar() { DESTROY(); }

ProgressBar& ProgressBar::DESTROY() {
  hide();
  if (nProgressTimerId != 0) {
    platform::ui<platform::Clock>().kill_timer(nProgressTimerId);
    nProgressTimerId = 0;
  }
  return *this;
}

ProgressBar& ProgressBar::SETMAX(std::optional<double> nMax, std::optional<int> nInterval) {
  nProgressInterval = static_cast<std::uint32_t>(std::max(nInterval.value_or(25), 1));
  fProgressMax = nMax.value_or(100);
  if (nProgressTimerId == 0)
    nProgressTimerId = platform::ui<platform::Clock>().start_timer(static_cast<int>(nProgressInterval), TIMERPROGRESS);
  return *this;
}

ProgressBar& ProgressBar::START() {
  setRange(0, 100);
  setValue(0);
  return *this;
}

ProgressBar& ProgressBar::UPDATE(double nValue) {
  int percent = 0;
  const double share = fProgressMax > 0 ? nValue / fProgressMax * 100 : 0.0;
  // Clamping precedes the cast because converting an out-of-range double to int is undefined. 2 of
  // 3 gives 66; NaN leaves 0.
  if (!std::isnan(share)) percent = static_cast<int>(std::clamp(std::trunc(share), 0.0, 100.0));
  if (percent != value()) setValue(percent);
  return *this;
}

bool ProgressBar::TIMEOK() {
  if (!lProgressTimeOk) return false;
  lProgressTimeOk = false;
  return true;
}

ProgressBar& ProgressBar::FINISH() {
  stop_shared_timer();
  setValue(100);
  // Drops a tick not yet consumed, so the next loop waits for a new one.
  lProgressTimeOk = false;
  return *this;
}

}  // namespace bx::library
