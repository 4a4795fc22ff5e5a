/*
 * Checks how a window shows a canvas that may be larger than its client area. A thumb position
 * from 0 to 100 becomes a pixel offset in _OGRAPHICS, and the screen is then copied from the
 * refresh image at that offset. The tests build a window, expose it so that PAINT fills the
 * refresh image, then scroll, resize or repaint and compare screen, offsets and bars. The paint
 * counter and the recorded device calls tell a copy from a fresh drawing. Canvas y counts upwards
 * from the lower edge while image rows count downwards, which is why a vertical thumb at 100 means
 * offset 0.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <memory>
#include <set>

#include "graphics/canvas/graphics.h"
#include "library/windows/gscrollwindow.h"
#include "platform/qt/gdi/dc.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

// A scrolling window whose PAINT covers the canvas with 20 x 20 cells of varying colours, so that
// every shift of the view shows.
class Checker : public GSCROLLWINDOW {
 public:
  using GSCROLLWINDOW::GSCROLLWINDOW;
  // Counts the runs of PAINT, so a test can prove that a view was restored from the refresh image
  // and not drawn again.
  int paints = 0;
  void PAINT() override {
    ++paints;
    graphics::GRAPHICS& g = *_OGRAPHICS;
    for (int cx = 0; cx * 20 < _NCANVASWIDTH; ++cx)
      for (int cy = 0; cy * 20 < _NCANVASHEIGHT; ++cy) {
        // Stays within 1 to 200. Neighbours differ by 7 across and 3 upwards: cell (0, 0) gets 1,
        // (1, 0) gets 8 and (0, 1) gets 4.
        const double colour = (cx * 7 + cy * 3) % 200 + 1;
        g.SETFILLCOLOR(colour);
        g.SETLINECOLOR(colour);
        g.PAINTRECTANGLE(cx * 20, cy * 20, 20, 20, 1);
      }
  }
};

// Asks the current style for the bar thickness, so the expected sizes hold under any style. The
// application object must exist before the probe widget is built.
int bar_extent() {
  test::qt_app();
  QScrollBar probe(Qt::Vertical);
  return probe.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &probe);
}

class ScrollWindowTest : public ::testing::Test {
 protected:
  ScrollWindowTest() { test::qt_app(); }

  // A shown window with the given canvas; the frame is sized so that the client area is
  // client when both bars are shown.
  static std::unique_ptr<Checker> window(QSize canvas, QSize window_size) {
    auto w = std::make_unique<Checker>(nullptr, canvas.width(), canvas.height());
    w->resize(window_size);
    w->show();
    // The tests make this call after a resize and before they read the bars or the client size.
    w->size_move_end();
    return w;
  }
  static QSize with_bars(QSize client) { return client + QSize(bar_extent(), bar_extent()); }
  static void expose(Checker& w) {
    // Grabbing renders the widget at once, without waiting for the event loop. The returned
    // picture is dropped because the tests read screen_image() instead.
    w.client_area().grab();
    w.size_move_end();
  }

  // Every client pixel shows the refresh image at the canvas's scroll offsets.
  static void expect_view_at_offsets(Checker& w) {
    // The client area must lie within the canvas at these offsets, or the refresh lookup leaves
    // the image; the test with a small canvas therefore compares single pixels itself. A mismatch
    // ends only this helper, not the calling test.
    const QImage& screen = w.screen_image();
    const QImage& refresh = *w._OGRAPHICS->_PREFRESHBMP;
    const QSize client = w.client_size();
    const int ox = w._OGRAPHICS->_NSCROLLOFFSX, oy = w._OGRAPHICS->_NSCROLLOFFSY;
    for (int row = 0; row < client.height(); ++row) {
      const int y = client.height() - 1 - row;  // canvas y of this screen row
      // For a client height of 300 and a canvas height of 600, screen row 0 is y 299: at offset 0
      // it shows refresh row 300, at offset 300 it shows row 0.
      const int refresh_row = refresh.height() - 1 - (y + oy);
      for (int x = 0; x < client.width(); ++x)
        ASSERT_EQ(screen.pixel(x, row), refresh.pixel(x + ox, refresh_row))
            << "client pixel " << x << "," << row << " at offsets " << ox << "," << oy;
    }
  }
};

TEST_F(ScrollWindowTest, BarsOnlyInTheDirectionsWhereTheCanvasIsLarger) {
  const int e = bar_extent();
  struct Case {
    QSize canvas;
    bool horizontal;
    bool vertical;
  } cases[] = {
      {{800, 600}, true, true},
      {{300, 600}, false, true},
      {{800, 200}, true, false},
      {{400, 300}, false, false},  // exactly the client area without bars
      {{380, 300 - e / 2}, false, false},
      // The vertical bar takes room from the width, which then needs the horizontal bar too.
      {{400 - e / 2, 310}, true, true},
  };
  // With e = 16 the last case is 392 wide: it fits into 400, but not into the 384 left beside the
  // vertical bar. The case before it is 292 high and gets no bar, although only 284 would remain
  // if room for one were taken off in advance.
  for (const Case& c : cases) {
    auto w = window(c.canvas, {400, 300});
    SCOPED_TRACE(testing::Message() << c.canvas.width() << "x" << c.canvas.height());
    EXPECT_EQ(w->_OHORZSCROLLBAR() != nullptr, c.horizontal);
    EXPECT_EQ(w->_OVERTSCROLLBAR() != nullptr, c.vertical);
    const QSize client = w->client_size();
    EXPECT_EQ(client, QSize(400 - (c.vertical ? e : 0), 300 - (c.horizontal ? e : 0)));
    if (c.horizontal) {
      EXPECT_EQ(w->_OHORZSCROLLBAR()->value(), 0);
    }
    if (c.vertical) {
      EXPECT_EQ(w->_OVERTSCROLLBAR()->value(), 100) << "the view starts at the lower edge";
    }
    EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 0);
    EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 0);
  }
}

TEST_F(ScrollWindowTest, ScrollingShiftsTheViewByTheOffsetAndDrawsNothing) {
  auto w = window({800, 600}, with_bars({400, 300}));
  ASSERT_EQ(w->client_size(), QSize(400, 300));
  expose(*w);
  ASSERT_EQ(w->paints, 1);
  expect_view_at_offsets(*w);

  platform::DcRecorder rec;
  // Attached after the first expose, so that only the calls made by scrolling are recorded.
  w->device().screen_dc().attach_recorder(&rec, "screen");
  struct Step {
    QScrollBar* bar;
    int thumb;
    int offset_x;
    int offset_y;
  } steps[] = {
      {w->_OHORZSCROLLBAR(), 50, 200, 0},
      {w->_OVERTSCROLLBAR(), 0, 200, 300},  // thumb at the top: the canvas's upper edge
      {w->_OHORZSCROLLBAR(), 100, 400, 300},
      {w->_OVERTSCROLLBAR(), 37, 400, 189},
      {w->_OVERTSCROLLBAR(), 100, 400, 0},
  };
  // The hidden part is 400 wide and 300 high. Across, the offset is thumb percent of 400, so 50
  // gives 200; vertically it is (100 - thumb) percent of 300, so 37 gives 63 percent, or 189.
  for (const Step& s : steps) {
    rec.clear();
    // No expose follows, so the change of value alone has to update both the offsets and the
    // screen.
    s.bar->setValue(s.thumb);
    SCOPED_TRACE(testing::Message() << "thumb " << s.thumb);
    EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, s.offset_x);
    EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, s.offset_y);
    expect_view_at_offsets(*w);
    std::set<std::string> ops;
    for (const platform::DcCall& c : rec.calls) ops.insert(c.op);
    EXPECT_EQ(ops, std::set<std::string>{"BitBlt"}) << "only copies from the refresh image";
  }
  EXPECT_EQ(w->paints, 1);

  // A later expose restores at the offsets without painting.
  w->device().screen_dc().attach_recorder(nullptr, {});
  // Overwrites the whole client area, so the comparison below holds only if the expose copies the
  // refresh image back.
  w->device().screen_dc().fill_rect(0, 300, 400, 0, platform::Brush::solid(platform::rgb(255, 0, 255)));
  expose(*w);
  EXPECT_EQ(w->paints, 1);
  expect_view_at_offsets(*w);
}

TEST_F(ScrollWindowTest, IgnoredScrollNotices) {
  auto w = window({800, 600}, with_bars({400, 300}));
  expose(*w);
  w->_OHORZSCROLLBAR()->setValue(50);
  ASSERT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 200);
  platform::DcRecorder rec;
  w->device().screen_dc().attach_recorder(&rec, "screen");
  // Position 80 would move the offset to 320, so an offset still at 200 shows that this notice and
  // the next were dropped.
  w->HORIZONTALSCROLL({true, 0, 80});   // end of a scroll: no position
  w->HORIZONTALSCROLL({false, 1, 80});  // not the window's own bar
  w->HORIZONTALSCROLL({true, 1, 50});   // the position acted on last
  w->VERTICALSCROLL({true, 1, 100});    // the same for the vertical bar (100 - 100 = 0)
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 200);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 0);
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(ScrollWindowTest, ResizeRemovesBarsAndPullsBackOffsetsBeyondTheCanvas) {
  const int e = bar_extent();
  auto w = window({800, 600}, with_bars({400, 300}));
  expose(*w);
  w->_OHORZSCROLLBAR()->setValue(100);
  w->_OVERTSCROLLBAR()->setValue(0);
  ASSERT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 400);
  ASSERT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 300);

  // Grown, the canvas still larger: the offsets point beyond it until the next expose.
  w->resize(with_bars({600, 500}));
  w->size_move_end();
  ASSERT_NE(w->_OHORZSCROLLBAR(), nullptr);
  ASSERT_NE(w->_OVERTSCROLLBAR(), nullptr);
  expose(*w);
  // The client area is now 600 x 500, which leaves at most 800 - 600 = 200 and 600 - 500 = 100 to
  // scroll. The old offsets 400 and 300 are cut to these limits, and the thumbs stay at their
  // ends.
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 200);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 100);
  EXPECT_EQ(w->_OHORZSCROLLBAR()->value(), 100);
  EXPECT_EQ(w->_OVERTSCROLLBAR()->value(), 0);
  expect_view_at_offsets(*w);
  EXPECT_EQ(w->paints, 1) << "a larger client area is restored, not painted";

  // Wide enough for the canvas: the horizontal bar goes and its offset with it.
  w->resize(800 + e, 300 + e);
  w->size_move_end();
  EXPECT_EQ(w->_OHORZSCROLLBAR(), nullptr);
  EXPECT_NE(w->_OVERTSCROLLBAR(), nullptr);
  // Read before any expose: unlike the offsets after the first resize, this one is reset together
  // with its bar.
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 0);
  EXPECT_EQ(w->client_size(), QSize(800, 300 + e));
}

TEST_F(ScrollWindowTest, PaintnewKeepsTheViewUnlessTheCanvasSizeChanges) {
  auto w = window({800, 600}, with_bars({400, 300}));
  expose(*w);
  w->_OHORZSCROLLBAR()->setValue(25);
  w->_OVERTSCROLLBAR()->setValue(50);
  ASSERT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 100);
  ASSERT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 150);

  // None of these changes the canvas size: no values, the present size, and values that are not
  // positive.
  for (auto [width, height] : {std::pair<std::optional<int>, std::optional<int>>{}, {800, 600}, {0, -5}}) {
    w->PAINTNEW(width, height);
    EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 100);
    EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 150);
    expect_view_at_offsets(*w);  // the painted view is put back at the offsets
  }
  // One run from the expose and one from each of the three PAINTNEW calls.
  EXPECT_EQ(w->paints, 4);

  // Only the width is given, so the height stays 600. The new size brings a refresh image of that
  // width and puts the view back at the lower left, with the thumbs at 0 and 100.
  w->PAINTNEW(1000, std::nullopt);
  EXPECT_EQ(w->_NCANVASWIDTH, 1000);
  EXPECT_EQ(w->_OGRAPHICS->_NWIDTH, 1000);
  EXPECT_EQ(w->_OGRAPHICS->_PREFRESHBMP->width(), 1000);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 0);
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSY, 0);
  EXPECT_EQ(w->_OHORZSCROLLBAR()->value(), 0);
  EXPECT_EQ(w->_OVERTSCROLLBAR()->value(), 100);
  expect_view_at_offsets(*w);
  w->_OHORZSCROLLBAR()->setValue(100);
  // 1000 - 400 = 600; the old width would have stopped at 400.
  EXPECT_EQ(w->_OGRAPHICS->_NSCROLLOFFSX, 600) << "the new canvas width scrolls";
}

TEST_F(ScrollWindowTest, CanvasSmallerThanTheClientAreaSitsAtTheLowerLeftOnTheBackground) {
  auto w = window({200, 100}, {400, 300});
  expose(*w);
  ASSERT_EQ(w->_OHORZSCROLLBAR(), nullptr);
  ASSERT_EQ(w->_OVERTSCROLLBAR(), nullptr);
  const QImage& s = w->screen_image();
  const QImage& refresh = *w->_OGRAPHICS->_PREFRESHBMP;
  const QRgb background = platform::to_qcolor(w->_OGRAPHICS->_NBACKGRCOLOR).rgb();
  // The canvas covers screen columns 0 to 199 and rows 200 to 299, so its lowest refresh row, 99,
  // lands on screen row 299.
  EXPECT_EQ(s.pixel(10, 299), refresh.pixel(10, 99)) << "canvas pixel (10, 0)";
  EXPECT_EQ(s.pixel(199, 200), refresh.pixel(199, 0)) << "canvas pixel (199, 99)";
  // The first column to the right of the canvas, the far corner, the first row above the canvas,
  // and a point beyond it in both directions.
  for (QPoint beyond : {QPoint(200, 299), QPoint(399, 0), QPoint(10, 199), QPoint(250, 150)})
    EXPECT_EQ(s.pixel(beyond), background) << beyond.x() << "," << beyond.y();
}

TEST_F(ScrollWindowTest, TinyClientAreaIsNotPainted) {
  // Both bars are needed, which leaves a client area only 10 pixels wide.
  auto w = window({800, 600}, {10 + bar_extent(), 200});
  w->PAINTNEW();
  EXPECT_EQ(w->paints, 0);
  w->DESTROY();
  EXPECT_EQ(w->_OHORZSCROLLBAR(), nullptr);
  EXPECT_EQ(w->_OVERTSCROLLBAR(), nullptr);
  w->PAINTNEW();
  // The notice comes from the window's own bar with a new position, so none of the reasons in
  // IgnoredScrollNotices applies here.
  w->HORIZONTALSCROLL({true, 1, 40});  // a destroyed canvas scrolls nothing
  EXPECT_EQ(w->paints, 0);
}

}  // namespace
}  // namespace bx::library
