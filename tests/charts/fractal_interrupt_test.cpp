#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "charts/fractal/object_fractal.h"
#include "charts/fractal/paint_fractal.h"
#include "charts/fractal/running_fractals.h"
#include "fractal_fixture.h"
#include "support/fake_clock.h"
#include "support/qt_app.h"

using namespace bx::charts;
using bx::test::at;
using bx::test::count_of;
using bx::test::fractal_params;
using bx::test::kBlack;
using bx::test::kWhite;

namespace {

constexpr int kW = 30, kH = 20;

bool all_slots_free() {
  for (const RunningFractal& s : aRunningFractals)
    if (s.handle != nullptr) return false;
  return true;
}

// A window with its canvas; every pixel of the "black" drawing is black, of the "white" one white.
struct Window {
  bx::test::FakeWindow device{QSize(kW, kH)};
  std::unique_ptr<bx::graphics::GRAPHICS> g = std::make_unique<bx::graphics::GRAPHICS>(device);
  FractalParams black = fractal_params({{11, 1}, {14, 1}});
  FractalParams white = fractal_params({{11, 2}, {14, 2}});
  void paint(FractalParams& a) { PAINTFRACTAL(*g, 0, 0, kW, kH, 0, &a, true); }
};

// Handling events takes 1 ms; at the given pixel's event handling the action runs once.
void at_pixel(bx::test::FakeClock& clock, int pixel, std::function<void()> action) {
  clock.event_step_ms = 1;
  auto id = std::make_shared<int>(0);
  *id = clock.start_timer(pixel, [&clock, id, action = std::move(action)] {
    clock.kill_timer(*id);
    action();
  });
}

}  // namespace

TEST(FractalInterrupt, NewerDrawingOnTheSameWindowStopsTheOlder) {
  bx::test::FakeClock clock;
  Window w;
  at_pixel(clock, 5, [&w] { w.paint(w.white); });
  // The older drawing also proposes a zoom: stopped, it proposes from what it has seen.
  w.black[17] = 1.0;
  w.paint(w.black);
  // Four black pixels were painted, then the newer drawing painted everything white, then the
  // older one painted the fifth pixel, at which it had been interrupted, and stopped.
  EXPECT_EQ(count_of(w.device.screen(), kBlack), 1);
  EXPECT_EQ(at(w.device.screen(), 4, 0), kBlack);
  EXPECT_EQ(count_of(*w.g->_PREFRESHBMP, kBlack), 1);
  EXPECT_EQ(clock.processed, 5 + kW * kH);
  EXPECT_TRUE(all_slots_free());
  // No segment boundary was reached: the proposal is centred, half as wide as the plane.
  EXPECT_NEAR(w.g->_R4RIGHT - w.g->_R4LEFT, 1.0, 1e-6);
}

TEST(FractalInterrupt, ClosingTheWindowEndsTheDrawing) {
  bx::test::FakeClock clock;
  Window w;
  at_pixel(clock, 5, [&w] { w.g.reset(); });  // the window's canvas is destroyed meanwhile
  w.paint(w.black);
  EXPECT_EQ(count_of(w.device.screen(), kBlack), 4);
  EXPECT_EQ(clock.processed, 5);
  EXPECT_TRUE(all_slots_free());
}

TEST(FractalInterrupt, DrawingsOnOtherWindowsAreNotStopped) {
  bx::test::FakeClock clock;
  Window w, other;
  at_pixel(clock, 5, [&other] { other.paint(other.white); });
  w.paint(w.black);
  EXPECT_EQ(count_of(w.device.screen(), kBlack), kW * kH);
  EXPECT_EQ(count_of(other.device.screen(), kWhite), kW * kH);
  EXPECT_TRUE(all_slots_free());
}

TEST(FractalInterrupt, WithEverySlotTakenTheDrawingRunsUnregistered) {
  bx::test::FakeClock clock;
  Window w;
  const auto saved = aRunningFractals;
  for (RunningFractal& s : aRunningFractals) s = {&w.device, nullptr};
  at_pixel(clock, 5, [&w] { w.paint(w.white); });
  w.paint(w.black);
  // It still handles events, and the newer drawing could not stop it: it painted on to the end.
  EXPECT_EQ(clock.processed, kW * kH + kW * kH);
  EXPECT_EQ(count_of(w.device.screen(), kWhite), 4);
  EXPECT_EQ(count_of(w.device.screen(), kBlack), kW * kH - 4);
  for (const RunningFractal& s : aRunningFractals) EXPECT_EQ(s.handle, &w.device);
  aRunningFractals = saved;
}

TEST(FractalInterrupt, QuitRequestStopsTheDrawingAndTheEventLoopEnds) {
  QApplication& app = bx::test::qt_app();
  // A large window: its drawing handles events many thousand times, far longer than 20 ms.
  bx::test::FakeWindow window(QSize(300, 200));
  bx::graphics::GRAPHICS g(window);
  FractalParams black = fractal_params({{11, 1}, {14, 1}});
  bool finished = false;
  QTimer::singleShot(0, &app, [&] {
    PAINTFRACTAL(g, 0, 0, 300, 200, 0, &black, true);
    finished = true;
  });
  QTimer::singleShot(20, &app, [] { QCoreApplication::quit(); });
  const int rc = app.exec();
  // The event loop ended normally, once the drawing had returned from its handler.
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(finished);
  const int painted = count_of(window.screen(), kBlack);
  EXPECT_GE(painted, 1);
  EXPECT_LT(painted, 300 * 200);
  EXPECT_TRUE(all_slots_free());
}

TEST(FractalInterrupt, EventPassReportsAQuitRequestAmongTheHandledEvents) {
  QApplication& app = bx::test::qt_app();
  bool other_handled = false;
  QMetaObject::invokeMethod(&app, [&other_handled] { other_handled = true; }, Qt::QueuedConnection);
  EXPECT_FALSE(APPLICATIONEXECCLOSEONQUIT());
  EXPECT_TRUE(other_handled);
  // A request to quit among the pending events (as QCoreApplication::quit posts it while the event
  // loop runs) is reported, and only by the pass that handled it.
  QCoreApplication::postEvent(&app, new QEvent(QEvent::Quit));
  EXPECT_TRUE(APPLICATIONEXECCLOSEONQUIT());
  EXPECT_FALSE(APPLICATIONEXECCLOSEONQUIT());
}
