#include <gtest/gtest.h>

#include "library/controls/progress_bar.h"
#include "library/globals.h"
#include "support/fake_clock.h"
#include "support/qt_app.h"

using namespace bx::library;

namespace {

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    bx::test::qt_app();
    reset_library_globals();
  }
  void TearDown() override { reset_library_globals(); }
  bx::test::FakeClock clock_;
};

TEST_F(Progress, SetmaxDefaultsAndTheSharedTimer) {
  ProgressBar bar;
  bar.SETMAX();
  EXPECT_EQ(fProgressMax, 100);
  ASSERT_NE(nProgressTimerId, 0);
  EXPECT_EQ(clock_.interval_of(nProgressTimerId), 25);
  // A second SETMAX changes the maximum, not the running timer.
  ProgressBar other;
  other.SETMAX(50, 100);
  EXPECT_EQ(fProgressMax, 50);
  EXPECT_EQ(clock_.running_timers(), 1);
  EXPECT_EQ(clock_.interval_of(nProgressTimerId), 25);
}

TEST_F(Progress, TimeokOncePerTick) {
  ProgressBar bar;
  bar.SETMAX(10, 40);
  EXPECT_TRUE(bar.TIMEOK());  // the flag is set at program start
  EXPECT_FALSE(bar.TIMEOK());
  clock_.advance(39);
  EXPECT_FALSE(bar.TIMEOK());
  clock_.advance(1);
  EXPECT_TRUE(bar.TIMEOK());
  EXPECT_FALSE(bar.TIMEOK());
  clock_.advance(200);  // five ticks still give one TRUE
  EXPECT_TRUE(bar.TIMEOK());
  EXPECT_FALSE(bar.TIMEOK());
}

TEST_F(Progress, UpdateShowsPercentOfTheMaximum) {
  ProgressBar bar;
  bar.SETMAX(200);
  bar.START();
  EXPECT_EQ(bar.value(), 0);
  const struct {
    double max, value;
    int percent;
  } cases[] = {
      {200, 50, 25}, {200, 199, 99} /*cut, not rounded*/, {200, 500, 100}, {200, -5, 0},
      {3, 1, 33},    {0, 5, 0} /*no division by zero*/,   {-10, 5, 0},
  };
  for (const auto& c : cases) {
    fProgressMax = c.max;
    bar.UPDATE(c.value);
    EXPECT_EQ(bar.value(), c.percent) << c.max << " " << c.value;
  }
}

TEST_F(Progress, FinishAndDestroyStopTheTimer) {
  {
    ProgressBar bar;
    bar.SETMAX(10);
    bar.START();
    bar.FINISH();
    EXPECT_EQ(bar.value(), 100);
    EXPECT_EQ(nProgressTimerId, 0);
    EXPECT_EQ(clock_.running_timers(), 0);
    EXPECT_FALSE(bar.TIMEOK());
    clock_.advance(1000);
    EXPECT_FALSE(bar.TIMEOK());
    bar.SETMAX(10);
  }
  // The bar that went away took the timer with it; the next SETMAX starts a new one.
  EXPECT_EQ(nProgressTimerId, 0);
  EXPECT_EQ(clock_.running_timers(), 0);
  ProgressBar next;
  next.SETMAX(10, 60);
  EXPECT_EQ(clock_.interval_of(nProgressTimerId), 60);
  // DESTROY of another bar stops the timer that this one started.
  ProgressBar other;
  EXPECT_EQ(&other.DESTROY(), &other);
  EXPECT_EQ(nProgressTimerId, 0);
  EXPECT_EQ(clock_.running_timers(), 0);
  next.SETMAX(10);
  EXPECT_EQ(clock_.running_timers(), 1);
}

}  // namespace
