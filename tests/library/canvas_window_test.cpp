/*
 * Drives canvas windows through exposes, resizes, timers and repaints, and checks when PAINT runs
 * and when the picture comes back from the refresh image. Probe overrides the window hooks to
 * count them, and the fixture's grab forces an expose at a chosen moment. Results are read from
 * screen_image(), whose rows count from the top, while the canvas counts y from the bottom: canvas
 * row y is image row height - 1 - y. A size change must be ended, by size_move_end() or by the
 * event loop, before an expose paints at the new size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStatusBar>
#include <QTimerEvent>
#include <memory>

#include "graphics/canvas/graphics.h"
#include "library/controls/self_painting.h"
#include "library/windows/app_windows.h"
#include "library/windows/canvas_window.h"
#include "library/windows/form_windows.h"
#include "platform/qt/gdi/gdi_types.h"
#include "support/frame_drag.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

using graphics::BoundingBox;

// A canvas window that counts its hooks and paints a line in colour number 4 at y = line_y (20).
template <class Base>
class Probe : public Base {
 public:
  using Base::Base;
  int paints = 0;
  int repaints = 0;
  int line_y = 20;
  std::vector<std::uint32_t> ticks;
  void PAINT() override {
    ++paints;
    // The base is a template parameter, so its members need this-> to be found.
    this->_OGRAPHICS->SETLINECOLOR(4.0);
    this->_OGRAPHICS->PAINTLINE(0, line_y, 1000, line_y);
  }
  void REPAINT() override {
    ++repaints;
    // The base version still runs, so counting the hook does not take away the window's own
    // repaint.
    Base::REPAINT();
  }
  // Records the interval handed to the hook and does not call the base.
  void TIMEREVENT(std::uint32_t ms) override { ticks.push_back(ms); }
  int last_width() const { return this->_NLASTWIDTH; }
};

// A child that draws nothing and only counts PAINTNEW, which shows whether a window's full repaint
// reached it.
class CountingControl : public QWidget, public SelfPaintingControl {
 public:
  using QWidget::QWidget;
  int requests = 0;
  void PAINTNEW() override { ++requests; }
};

class CanvasWindowTest : public ::testing::Test {
 protected:
  // A QWidget needs an existing QApplication, so the constructor makes sure of it before a test
  // body creates a window.
  CanvasWindowTest() { test::qt_app(); }
  template <class W>
  static std::unique_ptr<W> shown(QSize size) {
    auto w = std::make_unique<W>();
    w->resize(size);
    w->show();
    return w;
  }
  // grab() renders the widget before it returns, so the counters can be read straight after. A
  // null rectangle means the whole widget.
  static void expose(QWidget& w, QRect r = {}) { w.grab(r.isNull() ? w.rect() : r); }
  // The same colour the spoiling fill uses; a pixel that still has it was not drawn over.
  static constexpr QRgb kScribble = qRgb(255, 0, 255);
};

TEST_F(CanvasWindowTest, FirstExposePaintsOncePartialExposeRestoresFromTheRefreshImage) {
  auto w = shown<Probe<GCHILDAPPWINDOW>>({200, 150});
  expose(*w);
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(w->last_width(), 200);
  // The line at canvas y 20 in a window 150 high lies in image row 149 - 20 = 129.
  const QRgb line = w->screen_image().pixel(50, 149 - 20);
  EXPECT_NE(line, w->screen_image().pixel(50, 10)) << "the line was drawn";

  // Spoil the screen image only, then expose a part: the part comes back from the refresh image.
  w->device().screen_dc().fill_rect(0, 150, 200, 0, platform::Brush::solid(platform::rgb(255, 0, 255)));
  const QRect part(10, 100, 50, 40);  // holds the line's row 129
  expose(*w, part);
  EXPECT_EQ(w->paints, 1) << "no PAINT for an expose at the same size";
  const QImage& s = w->screen_image();
  EXPECT_EQ(s.pixel(30, 129), line);
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) ASSERT_NE(s.pixel(x, y), kScribble) << x << "," << y;
  // The part covers x 10 to 59 and y 100 to 139, so each of these points lies one pixel beyond one
  // edge. They must keep the scribble, which proves that the restore copies no more than the
  // exposed part.
  for (QPoint outside : {QPoint(9, 120), QPoint(60, 120), QPoint(30, 99), QPoint(30, 140)})
    EXPECT_EQ(s.pixel(outside), kScribble) << outside.x() << "," << outside.y();
}

TEST_F(CanvasWindowTest, CanvasUnderElevenPixelsIsNotPainted) {
  // Only the width is too small here; one short side is enough to stop the paint.
  auto w = shown<Probe<GCHILDAPPWINDOW>>({10, 200});
  expose(*w);
  EXPECT_EQ(w->paints, 0);
  EXPECT_EQ(w->_OGRAPHICS->_ODIM, QSize(10, 200)) << "the canvas took the size all the same";
  w->resize(11, 11);
  // Ends the size change directly instead of leaving it to the event loop. 11 by 11 is the
  // smallest size that paints.
  w->size_move_end();
  expose(*w);
  EXPECT_EQ(w->paints, 1);
}

TEST_F(CanvasWindowTest, FrameDragPaintsNothingUntilItEndsThenOnce) {
  auto w = shown<Probe<GCHILDAPPWINDOW>>({200, 150});
  expose(*w);
  ASSERT_EQ(w->paints, 1);
  const QRgb line = w->screen_image().pixel(50, 149 - 20);
  test::drag_frame(*w, {300, 200});
  ASSERT_EQ(w->size(), QSize(300, 200));
  EXPECT_TRUE(w->resize_active());
  EXPECT_TRUE(w->size_move_settling()) << "the drag ends after the settle time";
  expose(*w);
  EXPECT_EQ(w->paints, 1) << "no paint during the drag";
  EXPECT_EQ(w->screen_image().size(), QSize(300, 200));
  // The image row is still 129 although the window is now 200 high; a new paint would put the line
  // in row 199 - 20 = 179.
  EXPECT_EQ(w->screen_image().pixel(50, 149 - 20), line) << "the old picture stays at the upper left";

  // The end of the drag calls REPAINT once; the paint count is read only after the next expose.
  w->size_move_end();
  EXPECT_FALSE(w->resize_active());
  EXPECT_EQ(w->repaints, 1);
  expose(*w);
  EXPECT_EQ(w->paints, 2) << "the expose after the drag paints at the new size";
  EXPECT_EQ(w->last_width(), 300);

  // The end of a plain move: no repaint for an application window.
  w->size_move_end();
  EXPECT_EQ(w->repaints, 1);
}

TEST_F(CanvasWindowTest, TopWindowPaintsItsClientAreaAndRepaintsWhenMaximised) {
  auto w = std::make_unique<Probe<GTOPAPPWINDOW>>();
  // The status bar takes height from the client area. Without it the check of the canvas size
  // could not tell the client area from the whole window.
  w->setStatusBar(new QStatusBar);
  w->resize(200, 150);
  w->show();
  auto* control = new CountingControl(&w->client_area());
  control->show();
  expose(*w);
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(w->_OGRAPHICS->_ODIM, w->client_area().size()) << "the canvas covers the client area only";
  EXPECT_LT(w->client_area().height(), w->height());
  w->PAINTNEW();
  EXPECT_EQ(control->requests, 1);
  w->setWindowState(Qt::WindowMaximized);
  // At least one repaint is required; the exact number is left open because a state change may
  // bring more than one.
  EXPECT_GE(w->repaints, 1);
}

TEST_F(CanvasWindowTest, MaximiseRestoreAndResizesByTheProgramRepaintAtOnce) {
  auto w = std::make_unique<Probe<GTOPAPPWINDOW>>();
  w->setStatusBar(new QStatusBar);
  w->resize(200, 150);
  w->show();
  QApplication::processEvents();
  expose(*w);
  ASSERT_EQ(w->paints, 1);
  // Handles pending events first, so that a size change made by the program has settled, and then
  // checks the result of one expose. The settling flags are read before the expose.
  const auto painted_at_size = [&](const char* what) {
    QApplication::processEvents();
    EXPECT_FALSE(w->resize_active()) << what;
    EXPECT_FALSE(w->size_move_settling()) << what;
    expose(*w);
    EXPECT_EQ(w->last_width(), w->client_area().width()) << what;
    // The line of PAINT runs across the whole new width.
    const QImage& s = w->screen_image();
    // The line lies 20 rows above the lower edge of the client area, not of the window.
    const int row = w->client_area().height() - 1 - 20;
    EXPECT_EQ(s.pixel(s.width() - 2, row), s.pixel(10, row)) << what;
    // A row five pixels higher must differ, otherwise a plain background would also pass the
    // comparison of the two ends.
    EXPECT_NE(s.pixel(s.width() - 2, row), s.pixel(s.width() - 2, row - 5)) << what;
  };
  w->showMaximized();
  QApplication::processEvents();
  // If maximising did not widen the window, the later check at the right edge would prove nothing.
  ASSERT_GT(w->width(), 200);
  painted_at_size("maximised");
  const int paints = w->paints;
  w->showNormal();
  painted_at_size("restored");
  w->resize(320, 240);
  painted_at_size("resized by the program");
  // One paint for restoring and one for the resize to 320 by 240.
  EXPECT_EQ(w->paints, paints + 2);
  // The user's drag of the frame waits for its end.
  test::drag_frame(*w, {360, 260});
  EXPECT_TRUE(w->resize_active());
}

TEST_F(CanvasWindowTest, TimerTicksReachTheHookOnlyFromItsOwnTimer) {
  auto w = std::make_unique<Probe<GCHILDAPPWINDOW>>();
  EXPECT_EQ(w->timer_id(), 0);
  w->SETTIMER(500);
  const int id = w->timer_id();
  ASSERT_NE(id, 0);
  // Hand-made events with a chosen id are delivered at once, so the test need not wait for the
  // real timer. The hook gets the interval, 500, and not the id.
  QTimerEvent own(id);
  QApplication::sendEvent(w.get(), &own);
  QTimerEvent other(id + 1);
  QApplication::sendEvent(w.get(), &other);
  EXPECT_EQ(w->ticks, std::vector<std::uint32_t>{500});
  w->SETTIMER(0);
  EXPECT_EQ(w->timer_id(), 0);
  // An event that carries the old id after the timer was stopped must not reach the hook.
  QApplication::sendEvent(w.get(), &own);
  EXPECT_EQ(w->ticks.size(), 1u);
  w->SETTIMER(250);
  EXPECT_NE(w->timer_id(), 0);
  w->DESTROY();
  EXPECT_EQ(w->timer_id(), 0) << "DESTROY stops a running timer";
  EXPECT_EQ(w->_OGRAPHICS, nullptr);
  w->PAINTNEW();  // a destroyed canvas draws nothing
  EXPECT_EQ(w->paints, 0);
}

TEST_F(CanvasWindowTest, FullRepaintRefreshesVisibleChildren) {
  auto w = shown<Probe<GCHILDAPPWINDOW>>({200, 150});
  auto* visible = new CountingControl(w.get());
  auto* hidden = new CountingControl(w.get());
  visible->show();
  hidden->hide();
  // Called directly without an expose: the window paints itself once and passes the request on to
  // the visible child only.
  w->PAINTNEW();
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(visible->requests, 1);
  EXPECT_EQ(hidden->requests, 0);
}

// A change shown while the window is minimised (the paint is skipped) is painted on restoring,
// although the size stayed: the refresh image holds the old picture.
TEST_F(CanvasWindowTest, ChangeWhileMinimisedIsPaintedOnRestore) {
  auto w = shown<Probe<GCHILDAPPWINDOW>>({200, 150});
  expose(*w);
  ASSERT_EQ(w->paints, 1);
  const QRgb line = w->screen_image().pixel(50, 149 - 20);
  w->showMinimized();
  w->line_y = 60;
  w->PAINTNEW();
  EXPECT_EQ(w->paints, 1) << "no paint while minimised";
  w->showNormal();
  // The exposed part covers image rows 0 to 49, while the new line lies in row 149 - 60 = 89.
  // Finding it there proves that the whole picture was painted anew, not just the exposed part.
  expose(*w, QRect(0, 0, 200, 50));
  EXPECT_EQ(w->paints, 2);
  EXPECT_EQ(w->screen_image().pixel(50, 149 - 60), line) << "the new picture";
  expose(*w);
  EXPECT_EQ(w->paints, 2) << "later exposes restore from the refresh image again";
}

TEST_F(CanvasWindowTest, WhichWindowsPaintWhileHidden) {
  Probe<GCHILDAPPWINDOW> child;
  Probe<GTOPAPPWINDOW> top;
  Probe<GDATAWINDOW> data;
  Probe<GDIALOGWINDOW> dialog;
  // The windows get a size large enough to paint but are not shown, so visibility is what
  // separates the results below.
  for (QWidget* w : std::initializer_list<QWidget*>{&child, &top, &data, &dialog}) w->resize(100, 80);
  child.PAINTNEW();
  top.PAINTNEW();
  data.PAINTNEW();
  dialog.PAINTNEW();
  EXPECT_EQ(child.paints, 0);
  EXPECT_EQ(top.paints, 0);
  EXPECT_EQ(data.paints, 1) << "form windows do not test visibility";
  EXPECT_EQ(dialog.paints, 1);
}

TEST(ControlSharesArea, OverlapButNotSharedEdges) {
  test::qt_app();
  QWidget owner;
  owner.resize(200, 100);
  QWidget control(&owner);
  control.setGeometry(20, 30, 40, 20);  // canvas: x 20..59, y 50..69
  struct Case {
    // Left, bottom, width and height in canvas coordinates. A box with bottom 30 and height 20
    // covers y 30 to 49 and so stops just below the control, which begins at y 50.
    BoundingBox box;
    bool shares;
  } cases[] = {
      {{0, 50, 20, 20}, false},  // touches the left edge
      {{0, 50, 21, 20}, true},   // one pixel over it
      {{20, 30, 40, 20}, false}, // touches the lower edge
      {{20, 31, 40, 20}, true},
      {{60, 50, 10, 10}, false}, // right of it
      {{59, 69, 10, 10}, true},  // its upper-right pixel
      {{25, 55, 0, 5}, false},   // empty box
      {{0, 0, 200, 100}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CONTROLSHARESAREA(control, c.box), c.shares)
        << c.box.left << "," << c.box.bottom << " " << c.box.width << "x" << c.box.height;
}

}  // namespace
}  // namespace bx::library
