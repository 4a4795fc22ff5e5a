#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "library/functions/window_func.h"
#include "support/fake_screen.h"
#include "support/qt_app.h"

using namespace bx::library;

namespace {

TEST(Placement, ClampsSizeAndOrigin) {
  struct Case {
    const char* name;
    int x, y, width, height;
    bool top_down;
    int area_width, area_height;
    Placement expected;
  };
  const Case cases[] = {
      {"inside stays", 10, 20, 300, 200, false, 1920, 1000, {10, 20, 300, 200}},
      {"narrow widened to 100", 10, 20, 50, 30, false, 1920, 1000, {10, 20, 100, 100}},
      {"too wide cut to the area", 200, 20, 5000, 200, false, 1920, 1000, {0, 20, 1920, 200}},
      {"negative x", -30, 20, 300, 200, false, 1920, 1000, {0, 20, 300, 200}},
      {"beyond the right edge", 1900, 20, 400, 200, false, 1920, 1000, {1520, 20, 400, 200}},
      {"beyond the upper edge", 10, 950, 300, 200, false, 1920, 1000, {10, 800, 300, 200}},
      {"below the lower edge", 10, -5, 300, 200, false, 1920, 1000, {10, 0, 300, 200}},
      {"counted from the top", 10, 10, 300, 300, true, 1920, 1000, {10, 690, 300, 300}},
      // The flip uses the requested height, before it is widened to 100.
      {"counted from the top, low window", 10, 10, 300, 40, true, 1920, 1000, {10, 900, 300, 100}},
      {"area smaller than 100", 5, 5, 300, 300, false, 80, 60, {0, 0, 80, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clamp_placement(c.x, c.y, c.width, c.height, c.top_down, c.area_width, c.area_height), c.expected);
  }
}

TEST(Placement, MonitorSizesFollowTheNumberOfMonitors) {
  bx::test::FakeScreen screen;
  screen.primary = {1920, 1080};
  screen.whole = {3840, 1200};
  EXPECT_EQ(GETMONITORWIDTH(), 1920);
  EXPECT_EQ(GETMONITORHEIGHT(), 1080);
  screen.monitors = 2;
  EXPECT_EQ(GETMONITORWIDTH(), 3840);
  EXPECT_EQ(GETMONITORHEIGHT(), 1200);
  EXPECT_EQ(GETFIRSTMONITORWIDTH(), 1920);
  EXPECT_EQ(GETFIRSTMONITORHEIGHT(), 1080);
}

TEST(Placement, ChildWindowStaysInsideItsOwnersClientArea) {
  bx::test::qt_app();
  bx::test::FakeScreen screen;
  QWidget owner;
  owner.resize(800, 600);
  QWidget child(&owner);
  child.resize(200, 150);

  FENAUFFENPOSITIONIEREN(child, 700, 10);  // the current size is kept, x pushed back in
  EXPECT_EQ(child.size(), QSize(200, 150));
  EXPECT_EQ(child.pos(), QPoint(600, 600 - 150 - 10));  // y counted from the lower edge
  EXPECT_EQ(window_placement(child), (Placement{600, 10, 200, 150}));

  FENAUFFENPOSITIONIEREN(child, 0, 0, 2000, 50);
  EXPECT_EQ(child.size(), QSize(800, 100));
  EXPECT_EQ(child.pos(), QPoint(0, 500));
}

TEST(Placement, FreeWindowStaysInsideTheWholeVirtualScreen) {
  bx::test::qt_app();
  bx::test::FakeScreen screen;
  screen.monitors = 2;
  screen.primary = {1920, 1080};
  screen.whole = {3840, 1080};
  QWidget window;
  FENAUFFENPOSITIONIEREN(window, 3000, 100, 400, 300);
  EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(3000, 1080 - 300 - 100));
  // The second monitor is detached: the stored place comes back on the remaining one.
  screen.monitors = 1;
  FENAUFFENPOSITIONIEREN(window, 3000, 100, 400, 300);
  EXPECT_EQ(window_placement(window), (Placement{1520, 100, 400, 300}));
}

// The window system tells a free window's frame only once the window is shown. A placement made
// before, counting the frame, holds once the window is shown: at first with the frame of a shown
// window of the program, then with the window's own.
TEST(Placement, WindowPlacedBeforeItIsShownHasTheOuterSizeAndPlaceAskedFor) {
  bx::test::qt_app();
  bx::test::FakeScreen screen;
  screen.primary = {1280, 1024};
  QWidget first;
  FENAUFFENPOSITIONIEREN(first, 100, 50, 300, 200);
  first.show();
  QCoreApplication::processEvents();
  const QSize frame = first.frameGeometry().size() - first.size();
  if (frame.isEmpty()) GTEST_SKIP() << "this platform gives windows no frame";
  EXPECT_EQ(window_placement(first), (Placement{100, 50, 300, 200}));
  EXPECT_EQ(first.size(), QSize(300, 200) - frame) << "the frame is part of the size asked for";

  QWidget second;
  FENAUFFENPOSITIONIEREN(second, 500, 60, 350, 350);
  EXPECT_EQ(second.size(), QSize(350, 350) - frame) << "the frame of the shown window, before showing";
  second.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(window_placement(second), (Placement{500, 60, 350, 350}));

  // Closed, placed by its stored numbers and shown again: the same four numbers.
  const Placement stored = window_placement(second);
  second.hide();
  QWidget third;
  FENAUFFENPOSITIONIEREN(third, stored.x, stored.y, stored.width, stored.height);
  third.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(window_placement(third), stored);

  // A size alone: the place is the window system's.
  QWidget fourth;
  set_outer_size(fourth, {400, 600});
  fourth.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(fourth.frameGeometry().size(), QSize(400, 600));
}

// A window whose client area is square is higher than wide by its frame's height less the frame's
// width; a window without a frame by the caption height of the screen metrics.
TEST(Placement, SquareOffsetIsTheFramesHeightLessItsWidth) {
  bx::test::qt_app();
  bx::test::FakeScreen screen;
  screen.caption = 20;
  QWidget window;
  window.show();
  QCoreApplication::processEvents();
  QWidget child(&window);
  EXPECT_EQ(square_offset(child), 20);
  const QSize frame = window.frameGeometry().size() - window.size();
  if (frame.isEmpty()) GTEST_SKIP() << "this platform gives windows no frame";
  EXPECT_EQ(square_offset(window), frame.height() - frame.width());
}

TEST(Placement, CentringOnScreenAndOnOwner) {
  bx::test::qt_app();
  bx::test::FakeScreen screen;
  screen.primary = {1000, 800};
  screen.caption = 20;
  QWidget dialog;
  dialog.resize(300, 201);
  EXPECT_TRUE(FENZENTRIEREN(dialog));
  EXPECT_EQ(dialog.pos(), QPoint(350, 300));

  FENAUFFENZENTRIEREN(dialog);  // no owner: the primary screen less the caption
  EXPECT_EQ(window_placement(dialog).x, 350);
  EXPECT_EQ(window_placement(dialog).y, (800 - 20) / 2 - 100);

  QWidget owner;
  owner.resize(600, 420);
  owner.move(100, 50);
  QWidget child(&owner);
  child.resize(200, 100);
  FENAUFFENZENTRIEREN(child);
  // Centre x = 300, centre y = (420 - 20) / 2 = 200 from the lower edge.
  EXPECT_EQ(child.pos(), QPoint(200, 420 - (200 - 50) - 100));

  // A window inside a panel of the owner is centred on that panel.
  QWidget panel(&owner);
  panel.setGeometry(0, 0, 300, 220);
  QWidget inner(&panel);
  inner.resize(100, 60);
  FENAUFFENZENTRIEREN(inner);
  EXPECT_EQ(inner.pos(), QPoint(100, 220 - (100 - 30) - 60));
}

// A dialog centred on an owner at the edge of the screen, or on a screen smaller than itself, stands
// inside the screen's available area as far as its size lets it: moved as little as it must.
TEST(Placement, ACentredDialogStaysOnTheScreen) {
  bx::test::qt_app();
  bx::test::FakeScreen screen;
  screen.primary = {1000, 800};
  screen.available = QRect(0, 30, 1000, 770);  // a panel along the upper edge
  screen.caption = 20;
  QWidget owner;
  owner.resize(400, 300);
  owner.move(850, 600);  // partly beyond the right and the lower edge
  QWidget dialog(&owner, Qt::Dialog);
  dialog.resize(300, 200);
  FENAUFFENZENTRIEREN(dialog);
  EXPECT_EQ(dialog.pos(), QPoint(1000 - 300, 800 - 200));

  QWidget wide(nullptr, Qt::Dialog);
  wide.resize(1200, 100);
  EXPECT_TRUE(FENZENTRIEREN(wide));
  EXPECT_EQ(wide.pos(), QPoint(0, 800 / 2 - 50)) << "wider than the screen: its left edge at the screen's";
  wide.resize(200, 790);
  EXPECT_TRUE(FENZENTRIEREN(wide));
  EXPECT_EQ(wide.pos(), QPoint(400, 30)) << "as high as the area: below the panel";
}

// A show state shows the window in that state; any other value shows it as it stands.
TEST(ShowState, ShowsTheWindowInTheStateAsked) {
  bx::test::qt_app();
  struct Case {
    int state;
    Qt::WindowStates expected;
  };
  for (const Case& c : {Case{SHOWMINIMIZED, Qt::WindowMinimized}, Case{SHOWMAXIMIZED, Qt::WindowMaximized},
                        Case{SHOWNORMAL, Qt::WindowNoState}, Case{0, Qt::WindowMaximized}}) {
    QWidget w;
    if (c.state == 0) w.setWindowState(Qt::WindowMaximized);  // shown as it stands
    show_window(w, c.state);
    EXPECT_TRUE(w.isVisible()) << c.state;
    EXPECT_EQ(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.expected) << c.state;
  }
  QWidget minimised;
  minimised.setWindowState(Qt::WindowMinimized);
  show_window(minimised, SHOWNORMAL);  // a normal show restores a minimised window
  EXPECT_FALSE(minimised.isMinimized());
}

}  // namespace
