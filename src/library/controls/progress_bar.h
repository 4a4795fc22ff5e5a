#pragma once
// A progress bar in percent that a long loop moves without redrawing on every step: a timer
// shared by all progress bars sets a flag at a fixed interval, the loop asks TIMEOK on each step
// and calls UPDATE only when it answers TRUE.

#include <QProgressBar>
#include <optional>

namespace bx::library {

class ProgressBar : public QProgressBar {
 public:
  explicit ProgressBar(QWidget* parent = nullptr);
  // Stops the shared timer, whichever bar started it.
  ~ProgressBar() override;
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Sets the value shown as 100 % (default 100) and starts the shared timer (default interval
  // 25 ms) unless it runs already; a running timer keeps its interval.
  ProgressBar& SETMAX(std::optional<double> nMax = std::nullopt, std::optional<int> nInterval = std::nullopt);
  // Range 0 to 100, position 0.
  ProgressBar& START();
  // Shows nValue in percent of the maximum (cut to a whole number, kept between 0 and 100; 0
  // when the maximum is not above 0); the bar is touched only when the percentage changes.
  ProgressBar& UPDATE(double nValue);
  // TRUE once per timer tick.
  bool TIMEOK();
  // Stops the shared timer and shows 100 %.
  ProgressBar& FINISH();
  // Ends the bar: it goes from the screen and the shared timer stops, whichever bar started it.
  // Also run when the bar is deleted.
  ProgressBar& DESTROY();
};

// The shared timer's tick.
void TIMERPROGRESS();

}  // namespace bx::library
