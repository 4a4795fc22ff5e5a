/*
 * Checks how the colour window lays out its tiles, how a click selects a colour and what is drawn
 * again afterwards. PAINT computes the boxes returned by _ACOLORBOXES() and current_tile(), and
 * MOUSEBUTTONUP looks clicks up in them, so a window must have painted before it can be clicked.
 * The colour table and the current number are shared by all windows, which is why the fixture
 * resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "graphics/canvas/graphics.h"
#include "graphics/colour/colour_table.h"
#include "graphics/globals.h"
#include "library/windows/gcolorwindow.h"
#include "support/fake_devices.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

using Box = GCOLORWINDOW::ColorBox;

// Records each reported change and returns the number unaltered.
class Chooser : public GCOLORWINDOW {
 public:
  using GCOLORWINDOW::GCOLORWINDOW;
  std::vector<std::uint16_t> changes;
  std::uint16_t COLORCHANGED(std::uint16_t n) override {
    changes.push_back(n);
    return n;
  }
};

class ColorWindowTest : public ::testing::Test {
 protected:
  ColorWindowTest() {
    test::qt_app();
    graphics::SETCOLORARRAY();
    GCOLORWINDOW::nCurrentColorNumber = 0;
  }
  ~ColorWindowTest() override {
    graphics::SETCOLORARRAY();
    GCOLORWINDOW::nCurrentColorNumber = 0;
  }
  // Starts again from the standard table and then cuts it or fills it up with one fixed colour, so
  // that only the count varies.
  static void resize_table(std::size_t n) {
    graphics::SETCOLORARRAY();
    graphics::aColorArray.resize(n, graphics::ColourEntry{10, 20, 30});
  }
  // The screen pixel of canvas point (x, y) of a window of height h.
  static QRgb at(const GCOLORWINDOW& w, int x, int y) { return w.screen_image().pixel(x, w.height() - 1 - y); }
  static QRgb colour(double n) { return platform::to_qcolor(graphics::GRAPHICS::CHANGENUM2RGB(n)).rgb(); }
};

TEST_F(ColorWindowTest, GridLayoutForTablesOfSeveralSizes) {
  // Drawing area 500 x 400: w0 = 25, remW = 0; h0 = 400 / R, the last row down to the lower edge.
  struct Case {
    // With 411 colours there are 21 rows, so h0 = 400 / 21 = 19. The last row starts at y 399 - 20
    // * 19 = 19 and its eleventh tile at x 10 * 25 = 250. Boxes are one pixel larger than the step
    // because neighbours share an outline. The current tile takes the rest of the row, 275 to 499.
    // With 400 or 420 colours the last row is full and its width is 0.
    std::size_t colours;
    Box first;
    Box last;
    Box current;  // width and height less 1, as kept
  } cases[] = {
      {411, {0, 399, 26, 20}, {250, 19, 26, 20}, {275, 19, 224, 19}},
      {401, {0, 399, 26, 20}, {0, 19, 26, 20}, {25, 19, 474, 19}},
      {400, {0, 399, 26, 21}, {475, 19, 25, 20}, {499, 0, 0, 19}},
      {420, {0, 399, 26, 20}, {475, 19, 25, 20}, {499, 0, 0, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colours);
    resize_table(c.colours);
    // Painting on an image device gives an exact 500 by 400 area without showing a window.
    test::FakeImageDevice printer(1, {500, 400});
    graphics::GRAPHICS g(printer);
    Chooser w;
    w.PAINT(&g);
    ASSERT_EQ(w._ACOLORBOXES().size(), c.colours);
    EXPECT_EQ(w._ACOLORBOXES().front(), c.first);
    EXPECT_EQ(w._ACOLORBOXES().back(), c.last);
    EXPECT_EQ(w._ACOLORBOXES()[19].x, 475) << "20 columns";
    EXPECT_EQ(w._ACOLORBOXES()[20].x, 0);
    EXPECT_EQ(w._ACOLORBOXES()[20].y, 399 - (c.colours == 400 ? 20 : 19));
    EXPECT_EQ(w.current_tile(), c.current);
    // The tile of colour 13 is filled with colour 13 on the printer canvas.
    const Box& b = w._ACOLORBOXES()[12];
    EXPECT_EQ(test::pixel(printer.image(), b.x + 2, 399 - (b.y - 2)), graphics::GRAPHICS::CHANGENUM2RGB(13));
  }
}

TEST_F(ColorWindowTest, ClickChoosesTheColourAndRepaintsOnlyTheCurrentTile) {
  GCOLORWINDOW::nCurrentColorNumber = 3;
  auto w = std::make_unique<Chooser>();
  EXPECT_EQ(w->size(), QSize(512, 383));
  EXPECT_EQ(w->windowTitle(), "Color Window - Current color number is 3");
  w->show();
  // Ends the size change of showing the window, so that the grab below paints and fills the tile
  // boxes.
  w->size_move_end();
  w->grab();
  ASSERT_EQ(w->_ACOLORBOXES().size(), 411u);
  const Box tile5 = w->_ACOLORBOXES()[4];
  const Box current = w->current_tile();
  EXPECT_EQ(at(*w, tile5.x + 2, tile5.y - 2), colour(5));
  EXPECT_EQ(at(*w, current.x + 2, current.y - 2), colour(3));

  // Spoil a grid pixel: only the "Current Color" tile is drawn again after the click.
  const QPoint spoiled(w->_ACOLORBOXES()[0].x + 2, w->height() - 1 - (w->_ACOLORBOXES()[0].y - 2));
  w->device().screen_dc().set_pixel(spoiled.x(), w->_ACOLORBOXES()[0].y - 2, platform::rgb(255, 0, 255));
  const QPoint click(tile5.x + 3, w->height() - 1 - (tile5.y - 3));
  // Sent as a Qt event to cover the path from window rows, counted from the top, to canvas rows,
  // counted from the bottom.
  QMouseEvent release(QEvent::MouseButtonRelease, click, w->mapToGlobal(click), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w.get(), &release);
  EXPECT_EQ(GCOLORWINDOW::nCurrentColorNumber, 5);
  EXPECT_EQ(w->windowTitle(), "Color Window - Current color number is 5");
  EXPECT_EQ(w->changes, std::vector<std::uint16_t>{5});
  EXPECT_EQ(at(*w, current.x + 2, current.y - 2), colour(5));
  // The spoiled pixel is still there, so the click did not redraw the grid.
  EXPECT_EQ(w->screen_image().pixel(spoiled), qRgb(255, 0, 255));

  // The same tile again, the current tile, another button, outside: nothing.
  w->MOUSEBUTTONUP(Qt::LeftButton, tile5.x + 3, tile5.y - 3);
  w->MOUSEBUTTONUP(Qt::LeftButton, current.x + 5, current.y - 5);
  w->MOUSEBUTTONUP(Qt::RightButton, w->_ACOLORBOXES()[6].x + 3, w->_ACOLORBOXES()[6].y - 3);
  w->MOUSEBUTTONUP(Qt::LeftButton, -4, 10);
  EXPECT_EQ(w->changes.size(), 1u);

  // A shared outline belongs to the lower number.
  const Box tile6 = w->_ACOLORBOXES()[5];
  ASSERT_EQ(tile6.x, tile5.x + tile5.width - 1);
  // The column tile6.x belongs to both boxes. The click resolves to 5, which is already current,
  // so the number stays; one pixel further right lies in tile 6 alone.
  w->MOUSEBUTTONUP(Qt::LeftButton, tile6.x, tile6.y - 3);
  EXPECT_EQ(GCOLORWINDOW::nCurrentColorNumber, 5);
  w->MOUSEBUTTONUP(Qt::LeftButton, tile6.x + 1, tile6.y - 3);
  EXPECT_EQ(GCOLORWINDOW::nCurrentColorNumber, 6);

  // A new window starts with the number chosen last.
  Chooser next;
  EXPECT_EQ(next.windowTitle(), "Color Window - Current color number is 6");
  EXPECT_EQ(&w->DESTROY(), &*w);
  EXPECT_TRUE(w->_ACOLORBOXES().empty());
}

TEST_F(ColorWindowTest, NumberZeroShowsTheCanvasDefaultColour) {
  Chooser w;
  w.resize(300, 200);
  w.show();
  w.size_move_end();
  w.grab();
  const Box current = w.current_tile();
  // Without any width the current tile would have no inside pixel to read.
  ASSERT_GT(current.width, 0);
  EXPECT_EQ(at(w, current.x + 2, current.y - 2), colour(16));
  EXPECT_EQ(w.windowTitle(), "Color Window - Current color number is 0");
}

}  // namespace
}  // namespace bx::library
