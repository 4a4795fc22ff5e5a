/*
 * Drives split and tab windows through their public calls and hand-made mouse events, then
 * compares pane geometry and call counts. The panes are real window classes wrapped in a counting
 * layer that passes calls on, so layout behaves as usual while repaints and size-move ends are
 * recorded. Counters are reset after set-up, since showing and laying out may already raise them.
 * A border drag is simulated in two parts: drag_frame() leaves the size-move open, and
 * exit_size_move() closes it and brings the layout up to date.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitterHandle>
#include <memory>

#include "graphics/globals.h"
#include "library/windows/app_windows.h"
#include "library/windows/form_windows.h"
#include "library/windows/split_window.h"
#include "library/windows/tab_window.h"
#include "support/frame_drag.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

// Canvas windows that count their repaint calls and size-move ends.
template <class Base>
class Pane : public Base {
 public:
  int repaints = 0;
  int paintnews = 0;
  int ends = 0;
  void REPAINT() override {
    ++repaints;
    Base::REPAINT();
  }
  void PAINTNEW() override {
    ++paintnews;
    Base::PAINTNEW();
  }
  void size_move_end() override {
    ++ends;
    Base::size_move_end();
  }
  void reset() { repaints = paintnews = ends = 0; }
};
using CanvasPane = Pane<GCHILDAPPWINDOW>;
using DataPane = Pane<GDATAWINDOW>;

// Sends a release alone, with no press or move before it, so a repaint that follows comes from the
// release itself and not from a changed pane size.
void release_mouse_on(QWidget& w) {
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), w.mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &release);
}

class SplitWindowTest : public ::testing::Test {
 protected:
  SplitWindowTest() { test::qt_app(); }
  // A 400 x 300 split window of the layout with a canvas pane and a data-window pane.
  void fill(SplitWindow& w, QSize layout, int canvas_pane, int data_pane) {
    w.resize(400, 300);
    // The layout's width is the number of columns and its height the number of rows; panes are
    // numbered from 1.
    w.LAYOUT(layout);
    canvas = new CanvasPane;
    data = new DataPane;
    w.SETPANECLIENT(canvas, canvas_pane);
    w.SETPANECLIENT(data, data_pane);
  }
  // These point at the panes of the latest fill(). The window takes them over, so after DESTROY()
  // they dangle.
  CanvasPane* canvas = nullptr;
  DataPane* data = nullptr;
};

TEST_F(SplitWindowTest, DefaultsAndPaneCount) {
  GSPLITWINDOW plain;
  EXPECT_TRUE(plain.horizontal_drag());
  EXPECT_TRUE(plain.vertical_drag());
  EXPECT_EQ(plain.alignment(), 2);
  GSPLITWINDOW fixed(nullptr, false, true, 5);
  EXPECT_FALSE(fixed.horizontal_drag());
  EXPECT_EQ(fixed.alignment(), 5);

  GSPLITWINDOW w;
  fill(w, {2, 2}, 1, 4);
  EXPECT_EQ(w.pane_count(), 0) << "counted by SHOW";
  // In a 2 x 2 layout with panes 1 and 4 filled, pane 2 exists but is empty and 5 is out of range;
  // both give null.
  EXPECT_EQ(w.GETPANECLIENT(2), nullptr);
  EXPECT_EQ(w.GETPANECLIENT(5), nullptr);
  w.SHOW();
  EXPECT_EQ(w.pane_count(), 4);
  EXPECT_TRUE(data->isVisible()) << "a data-window pane is shown by SHOW";
  EXPECT_EQ(w.GETPANECLIENT(4), data);
  EXPECT_LT(canvas->geometry().width(), 400);
  EXPECT_GT(canvas->geometry().width(), 0);
}

TEST_F(SplitWindowTest, BorderDragLaysOutOnceAtItsEndKeepingProportionsAndRepaintsCanvasPanes) {
  GSPLITWINDOW w;
  fill(w, {2, 1}, 1, 2);
  w.SHOW();
  w.split_view().row(0).setSizes({100, 300});
  const int left = canvas->width(), right = data->width();
  // The bar takes some of the 400 pixels, so the widths are read back, not assumed. This check
  // makes sure the split is uneven enough for the ratio test to mean something.
  ASSERT_GT(right, 2 * left);
  canvas->reset();
  data->reset();

  test::drag_frame(w, {800, 500});
  EXPECT_TRUE(w.resize_active());
  EXPECT_EQ(canvas->width(), left) << "no re-layout during the drag";
  EXPECT_EQ(data->width(), right);
  EXPECT_EQ(canvas->repaints + data->repaints, 0);

  w.exit_size_move();
  EXPECT_FALSE(w.resize_active());
  EXPECT_EQ(canvas->height(), 500);
  EXPECT_EQ(data->height(), 500);
  EXPECT_GT(canvas->width(), left);
  // Panes have whole-pixel widths, so the ratio of about 3 can only be kept approximately.
  EXPECT_NEAR(static_cast<double>(data->width()) / canvas->width(), static_cast<double>(right) / left, 0.05);
  // The layout at the end resizes the panes: each repaints at its new size at once.
  EXPECT_GE(canvas->repaints, 1);
  EXPECT_FALSE(canvas->resize_active());
  EXPECT_FALSE(data->resize_active());
  const int repaints = canvas->repaints + data->repaints;

  // A move alone: no re-layout, no repaint.
  w.exit_size_move();
  EXPECT_EQ(canvas->repaints + data->repaints, repaints);
}

TEST_F(SplitWindowTest, ReleasingASplitBarRepaintsEveryCanvasPaneOfAGSplitWindowOnly) {
  GSPLITWINDOW w;
  fill(w, {2, 1}, 1, 2);
  w.SHOW();
  canvas->reset();
  data->reset();
  // QSplitter keeps handle 0 hidden at the edge; handle 1 is the bar between the first and second
  // pane.
  release_mouse_on(*w.split_view().row(0).handle(1));
  EXPECT_EQ(canvas->repaints, 1);
  EXPECT_EQ(data->repaints, 1);

  SplitWindow plain(nullptr, true, true, 2);
  fill(plain, {1, 2}, 2, 1);
  plain.SHOW();
  canvas->reset();
  data->reset();
  release_mouse_on(*plain.split_view().rows().handle(1));
  EXPECT_EQ(canvas->repaints + data->repaints, 0);
}

TEST_F(SplitWindowTest, ShowStateAndDestroy) {
  GSPLITWINDOW w;
  fill(w, {2, 1}, 1, 2);
  w.SHOW(SHOWMAXIMIZED);
  EXPECT_TRUE(w.isMaximized());
  EXPECT_EQ(w.pane_count(), 2);
  w.SHOW();
  EXPECT_FALSE(w.isMaximized()) << "a normal show restores the window";
  // QPointer turns null on deletion. No event loop runs between DESTROY() and the checks, so a
  // deferred deletion would fail them.
  const QPointer<QWidget> canvas_pane(canvas), data_pane(data);
  // A window left hidden in the view when its pane went away goes with the rest.
  w.LAYOUT({1, 1});
  // Shrinking the layout to one pane hides the data window but does not delete it.
  ASSERT_NE(data_pane, nullptr);
  EXPECT_FALSE(data_pane->isVisible());

  w.DESTROY();
  EXPECT_EQ(canvas_pane, nullptr);
  EXPECT_EQ(data_pane, nullptr);
  EXPECT_EQ(w.LAYOUT(), QSize(0, 0));
  EXPECT_EQ(w.GETPANECLIENT(1), nullptr);
  // The pane loops find no pane any more.
  test::drag_frame(w, {500, 400});
  w.exit_size_move();
  w.split_bar_released();
  EXPECT_FALSE(w.resize_active());
}

class TabWindowTest : public ::testing::Test {
 protected:
  TabWindowTest() {
    test::qt_app();
    // The version is a global, so the destructor puts it back to 0 for later tests.
    graphics::nUIVersion = 26;
    w = std::make_unique<GTABWINDOW>();
    w->resize(400, 300);
    canvas = new CanvasPane;
    data = new DataPane;
    w->_OTABCONTROL()->APPENDTAB(canvas, "Canvas");
    w->_OTABCONTROL()->APPENDTAB(data, "Data");
    w->SHOW();
    canvas->reset();
    data->reset();
  }
  ~TabWindowTest() override { graphics::nUIVersion = 0; }
  // The fitted page starts one pixel further left than the display area and is one pixel shorter:
  // 392 x 271 at (4, 25) would give 392 x 270 at (3, 25).
  QRect fitted() const {
    const QRect a = w->_OTABCONTROL()->display_area();
    return {a.left() - 1, a.top(), a.width(), a.height() - 1};
  }
  std::unique_ptr<GTABWINDOW> w;
  CanvasPane* canvas;
  DataPane* data;
};

TEST_F(TabWindowTest, TabControlFillsTheWindowAndSelectingADataPageFitsIt) {
  EXPECT_EQ(w->_OTABCONTROL()->geometry(), w->rect());
  EXPECT_EQ(w->_OTABCONTROL()->SELECTEDTABPAGE(), canvas);
  EXPECT_EQ(canvas->geometry(), w->_OTABCONTROL()->display_area());
  EXPECT_TRUE(canvas->isVisible());

  w->_OTABCONTROL()->tab_bar().setCurrentIndex(1);  // as a click on the tab
  EXPECT_EQ(w->_OTABCONTROL()->SELECTEDTABPAGE(), data);
  EXPECT_TRUE(data->isVisible());
  EXPECT_FALSE(canvas->isVisible());
  EXPECT_EQ(data->geometry(), fitted());
  EXPECT_EQ(data->ends, 1) << "the page is told the end of a size-move";
}

TEST_F(TabWindowTest, CanvasPagesRepaintOnTabAndSizeOnlyOnOldRuntimes) {
  // The two versions sit on either side of the boundary: 26 repaints once per action, 27 not at
  // all.
  struct Case {
    std::uint16_t version;
    int paintnews;
    int repaints;
  } cases[] = {{26, 1, 1}, {27, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    graphics::nUIVersion = c.version;
    // Leave the canvas page first: setCurrentIndex() on the tab that is already current signals no
    // change, so nothing would repaint.
    w->_OTABCONTROL()->tab_bar().setCurrentIndex(1);
    canvas->reset();
    w->_OTABCONTROL()->tab_bar().setCurrentIndex(0);
    EXPECT_EQ(canvas->paintnews, c.paintnews);
    canvas->reset();
    w->RESIZE();
    EXPECT_EQ(canvas->repaints, c.repaints);
  }
}

TEST_F(TabWindowTest, BorderDragLaysOutOnlyAtItsEnd) {
  w->_OTABCONTROL()->tab_bar().setCurrentIndex(1);
  data->reset();
  const QRect before = data->geometry();
  test::drag_frame(*w, {500, 400});
  ASSERT_TRUE(w->resize_active());
  EXPECT_EQ(w->_OTABCONTROL()->size(), QSize(400, 300));
  EXPECT_EQ(data->geometry(), before);
  w->exit_size_move();
  EXPECT_EQ(w->_OTABCONTROL()->geometry(), w->rect());
  EXPECT_EQ(data->geometry(), fitted());
  EXPECT_EQ(data->ends, 1);
}

TEST_F(TabWindowTest, ActivationAndRestoreRepaintCanvasPages) {
  // UPDATE() just counts here and does not call the base, so the page repaints checked later come
  // from other paths.
  struct Probe : GTABWINDOW {
    int updates = 0;
    void UPDATE() override { ++updates; }
  } probe;
  probe.resize(300, 200);
  auto* page = new CanvasPane;
  probe._OTABCONTROL()->APPENDTAB(page, "Page");
  probe.show();
  probe.nc_activate(false);
  EXPECT_EQ(probe.updates, 0);
  probe.nc_activate(true);
  EXPECT_EQ(probe.updates, 1);
  probe.SHOW();
  EXPECT_EQ(probe.updates, 2);
  page->reset();
  probe.restored_or_maximised();
  EXPECT_EQ(page->repaints, 1);
  probe.EXPOSE();
  EXPECT_EQ(page->repaints, 2);
  // sizing() opens the border drag, and from then on EXPOSE() skips the repaint.
  probe.sizing();
  probe.EXPOSE();
  EXPECT_EQ(page->repaints, 2) << "no expose during a border drag";

  probe.SHOW(SHOWMINIMIZED);
  EXPECT_TRUE(probe.isMinimized());
  probe.SHOW(SHOWMAXIMIZED);
  EXPECT_TRUE(probe.isMaximized());

  // With no tab appended there is no selected page, so these calls must return without using one.
  GTABWINDOW empty;
  empty.restored_or_maximised();  // no page: nothing to do
  empty.GDATAWINTAB();
  empty.DESTROY();
  EXPECT_EQ(empty._OTABCONTROL(), nullptr);
}

}  // namespace
}  // namespace bx::library
