/*
 * Tests how a canvas keeps a second image of what it draws on a window, and how clip regions are
 * worked out and applied. A GRAPHICS built on a fake window draws to the screen and to the refresh
 * image together, so the tests compare the two pixel by pixel, or read the calls that a DcRecorder
 * logs. Logical y counts upwards from the bottom row while image rows count downwards, so in an
 * image of height h without a tool bar, y lies in row h - 1 - y. Image devices have no refresh
 * image and serve as the counter-case.
 */
#include <gtest/gtest.h>

#include "graphics/canvas/graphics.h"
#include "support/fake_devices.h"

using namespace bx::graphics;
using bx::platform::DcRecorder;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;
using bx::test::pixel;

namespace {

// Red sits in the lowest byte and blue in the highest, the reverse of Qt's 0xRRGGBB, so these
// values are compared with pixel() and not with QImage::pixel().
constexpr bx::platform::ColorRef kWhite = 0xFFFFFFu, kBlack = 0u, kRed = 0x0000FFu, kGreen = 0x00FF00u;

// True for an image without pixels as well, so check the size before relying on it.
bool all_pixels(const QImage& img, bx::platform::ColorRef c) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (pixel(img, x, y) != c) return false;
  return true;
}

// The point (299, 199) is the top right pixel of a 300 by 200 area. The line width ends at 1
// again, so a second call on the same canvas draws with the same settings as the first.
void draw_something(GRAPHICS& g) {
  g.SETLINECOLOR(12).PAINTLINE(0, 0, 250, 150);
  g.SETLINECOLOR(2).SETLINEWIDTH(3).PAINTLINEGROUP({{10.0, 190.0}, {290.0, 190.0}, {290.0, 5.0}});
  g.SETLINEWIDTH(1).PAINTPOINTGROUP({{5.0, 5.0, 9.0}, {6.0, 5.0}, {299.0, 199.0}});
}

}  // namespace

TEST(RefreshImage, MatchesTheAreaAndItsLogicalRows) {
  const struct {
    int toolbar;
    QSize image;
    int row_of_y0;
  } cases[] = {{0, {300, 200}, 199}, {30, {300, 230}, 229}};
  for (const auto& c : cases) {
    // The window's height includes the tool bar, but the drawing area does not: with 30 rows of
    // bar the image is 230 high, the area stays 200, and y 0 lies in row 229.
    FakeWindow w({300, 200 + c.toolbar}, c.toolbar);
    GRAPHICS g(w);
    ASSERT_TRUE(g._PREFRESHBMP);
    EXPECT_EQ(g._PREFRESHBMP->size(), c.image);
    EXPECT_EQ(g._NREFRESHWIDTH, 300);
    EXPECT_EQ(g._NREFRESHHEIGHT, 200);
    g.SETLINECOLOR(12).PAINTPOINT(0, 0);
    EXPECT_EQ(pixel(*g._PREFRESHBMP, 0, c.row_of_y0), kRed) << c.toolbar;
    EXPECT_EQ(pixel(w.screen(), 0, c.row_of_y0), kRed) << c.toolbar;
  }
}

TEST(RefreshImage, HoldsWhatTheScreenShowsAfterDrawingAndAfterAResize) {
  FakeWindow w({300, 200});
  GRAPHICS g(w);
  draw_something(g);
  // Rules out that the comparison below passes merely because both images are blank.
  EXPECT_FALSE(all_pixels(w.screen(), kWhite));
  EXPECT_EQ(*g._PREFRESHBMP, w.screen());

  // A repaint at the same size keeps the image and its content.
  const QImage* kept = g._PREFRESHBMP.get();
  // The old pointer is only compared afterwards, never read through.
  g.INTERNSETDEVPAR();
  EXPECT_EQ(g._PREFRESHBMP.get(), kept);
  EXPECT_EQ(*g._PREFRESHBMP, w.screen());

  // A new size makes a new image, cleared to the background colour.
  g.SETBACKGROUNDCOLOR(11);
  // One more column is enough to count as a new size. The background colour has to be set before
  // INTERNSETDEVPAR, which clears the new image with it.
  w.resize({301, 200});
  g.INTERNSETDEVPAR();
  EXPECT_EQ(g._PREFRESHBMP->size(), QSize(301, 200));
  EXPECT_TRUE(all_pixels(*g._PREFRESHBMP, GRAPHICS::CHANGENUM2RGB(11)));
  EXPECT_EQ(g._NREFRESHWIDTH, 301);

  // The window paints its background and draws again: screen and refresh image agree.
  w.screen_dc().fill_rect(0, -1, 301, 199, bx::platform::Brush::solid(GRAPHICS::CHANGENUM2RGB(11)));
  draw_something(g);
  EXPECT_EQ(*g._PREFRESHBMP, w.screen());
}

TEST(RefreshImage, ExposedBoxesAreRestoredFromIt) {
  FakeWindow w({120, 80});
  GRAPHICS g(w);
  g.SETLINECOLOR(12);
  for (int y = 0; y < 80; y += 4) g.PAINTLINE(0, y, 120, y + 10);
  // Held by value, so that covering the screen does not change the expected pixels.
  const QImage painted = w.screen();
  // Another window covered the screen.
  w.screen_dc().fill_rect(0, -1, 120, 79, bx::platform::Brush::solid(kGreen));

  g.INTERNREFRESH({10, 20, 30, 15});  // left 10, bottom 20: columns 10..39, logical rows 20..34
  const QImage& s = w.screen();
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 120; ++x) {
      const bool inside = x >= 10 && x < 40 && y >= 20 && y < 35;
      const int r = 79 - y;
      EXPECT_EQ(pixel(s, x, r), inside ? pixel(painted, x, r) : kGreen) << x << "," << y;
    }
  }
}

TEST(RefreshImage, EmptyBoxesCopyNothingAndScrollOffsetsMoveTheSource) {
  FakeWindow w({120, 80});
  GRAPHICS g(w);
  DcRecorder rec;
  w.record(rec);
  // No width, no height and a negative width: each alone is enough to stop the copy.
  g.INTERNREFRESH({10, 20, 0, 15}).INTERNREFRESH({10, 20, 10, 0}).INTERNREFRESH({10, 20, -5, 5});
  EXPECT_TRUE(rec.named("BitBlt").empty());

  // The offsets move only where the copy reads from, not where it lands: x 10 is read from 10 + 40
  // = 50. The logged row is the box's y less one, so y 1 gives 0, and with a vertical offset of 20
  // it is read from 20.
  g._NSCROLLOFFSX = 40;
  g.INTERNREFRESH({10, 1, 5, 5});
  g._NSCROLLOFFSX = 50;
  g._NSCROLLOFFSY = 20;
  g.INTERNREFRESH({0, 1, 5, 5});
  const auto blts = rec.named("BitBlt");
  ASSERT_EQ(blts.size(), 2u);
  EXPECT_EQ(blts[0].str(), "BitBlt(10,0,5,5,50,0)");
  EXPECT_EQ(blts[1].str(), "BitBlt(0,0,5,5,50,20)");
}

TEST(RefreshImage, OnlyWindowCanvasesHaveOne) {
  for (int type : {1, 2, 3}) {
    FakeImageDevice device(type, {100, 100});
    GRAPHICS g(device);
    EXPECT_FALSE(g._PREFRESHBMP) << type;
    EXPECT_FALSE(g._PREFRESHMEMDC) << type;
    DcRecorder rec;
    device.record(rec);
    // The box is not empty, so here it is the lack of a refresh image that leaves nothing to copy.
    g.INTERNREFRESH({0, 1, 10, 10});
    EXPECT_TRUE(rec.named("BitBlt").empty()) << type;
  }
}

TEST(ClipRegion, RecordedRectanglesFromPixelsWorldUnitsAndAnchors) {
  FakeWindow w({300, 200});
  GRAPHICS g(w);
  // The last argument, 10, centres the box on the point: 100 - 100 / 2 = 50 and 80 - 50 / 2 = 55.
  g.SETCLIPREGION(100, 80, 100, 50, 0, 10);
  EXPECT_EQ((std::array{g._NCLIPX, g._NCLIPY, g._NCLIPWIDTH, g._NCLIPHEIGHT}), (std::array{50, 55, 100, 50}));

  g.SETWORLDSYSTEM(10, 10).SETWORLDORIGIN(5, 5);
  // With 1 as the fifth argument the values are world units: x is 2 * 10 + 5 = 25 and the width 4
  // * 10 = 40. The origin shifts the position but not the size.
  g.SETCLIPREGION(2, 3, 4, 5, 1, 0);
  EXPECT_EQ((std::array{g._NCLIPX, g._NCLIPY, g._NCLIPWIDTH, g._NCLIPHEIGHT}), (std::array{25, 35, 40, 50}));

  g.SETCLIPREGION();
  EXPECT_EQ((std::array{g._NCLIPX, g._NCLIPY, g._NCLIPWIDTH, g._NCLIPHEIGHT}), (std::array{0, 0, 300, 200}));
  // One pixel wider and higher, on the screen and on the refresh image alike.
  EXPECT_EQ(w.screen_dc().clip(), QRect(QPoint(0, -1), QPoint(300, 199)));
  EXPECT_EQ(g._PREFRESHMEMDC->clip(), QRect(QPoint(0, -1), QPoint(300, 199)));
}

TEST(ClipRegion, LimitsDrawingOnScreenAndRefreshImage) {
  FakeWindow w({100, 100});
  GRAPHICS g(w);
  // Leaves columns 20 to 50 and logical rows 20 to 50 open, both ends included. The lines below
  // run across the whole window, so only the clip can end them.
  g.SETCLIPREGION(20, 20, 30, 30);
  g.PAINTLINE(0, 40, 100, 40);
  for (const QImage* img : std::array<const QImage*, 2>{&w.screen(), g._PREFRESHBMP.get()}) {
    EXPECT_EQ(pixel(*img, 19, 59), kWhite);
    EXPECT_EQ(pixel(*img, 20, 59), kBlack);
    EXPECT_EQ(pixel(*img, 50, 59), kBlack) << "the region reaches one pixel further";
    EXPECT_EQ(pixel(*img, 51, 59), kWhite);
  }
  g.PAINTLINE(35, 0, 35, 100);
  EXPECT_EQ(pixel(w.screen(), 35, 79), kBlack);  // logical y 20
  EXPECT_EQ(pixel(w.screen(), 35, 80), kWhite);
  EXPECT_EQ(pixel(w.screen(), 35, 49), kBlack) << "logical y 50: the region's extra row";
  EXPECT_EQ(pixel(w.screen(), 35, 48), kWhite);
}

TEST(ClipRegion, ToolBarHeightIsAddedToTheLowerEdgeOnly) {
  FakeWindow w({300, 230}, 30);
  GRAPHICS g(w);
  g.SETCLIPREGION(10, 10, 50, 20);
  // upper = 200 - 10 - 20 = 170, lower = 200 + 30 - 10 = 220
  EXPECT_EQ(w.screen_dc().clip(), QRect(QPoint(10, 169), QPoint(60, 219)));
}

TEST(ClipRegion, PrintersMeasureFromTheCanvasAreaAndOtherDevicesClipOnce) {
  FakeImageDevice printer(1, {400, 300});
  GRAPHICS on_paper(printer, 10, 20, 200, 100);
  DcRecorder rec;
  printer.record(rec);
  // The printer's rows are measured from the device's full height of 300, the memory canvas's
  // below from its own height of 100. Right and lower edges are exclusive in the log, hence 0 + 50
  // + 1 = 51.
  on_paper.SETCLIPREGION(0, 0, 50, 40);
  // upper = 300 - 0 - 40 = 260, lower = 300 - 0 = 300
  ASSERT_EQ(rec.named("SelectClipRgn").size(), 1u);
  EXPECT_EQ(rec.named("SelectClipRgn")[0].str(), "SelectClipRgn(0,259,51,300)");

  FakeImageDevice memory(2, {400, 300});
  GRAPHICS in_memory(memory, 10, 20, 200, 100);
  rec.clear();
  memory.record(rec);
  in_memory.SETCLIPREGION(0, 0, 50, 40);
  // upper = 100 - 0 - 40 = 60, lower = 100 - 0 = 100
  ASSERT_EQ(rec.named("SelectClipRgn").size(), 1u);
  EXPECT_EQ(rec.named("SelectClipRgn")[0].str(), "SelectClipRgn(0,59,51,100)");
}

TEST(ClipRegion, AClipLeftOfAndBelowTheOriginIsRestoredAsItWas) {
  FakeWindow w({100, 100});
  GRAPHICS g(w);
  g.SETCLIPREGION(-20, -10, 60, 50);
  const auto region = w.screen_dc().clip();
  // Copied before the next SETCLIPREGION overwrites the fields. They hold pixels from the
  // lower-left corner, with negative values kept, so passing them back with 0 as the fifth
  // argument needs no conversion.
  const std::array saved{g._NCLIPX, g._NCLIPY, g._NCLIPWIDTH, g._NCLIPHEIGHT};
  EXPECT_EQ(saved, (std::array{-20, -10, 60, 50}));
  g.SETCLIPREGION(5, 5, 10, 10);
  g.SETCLIPREGION(saved[0], saved[1], saved[2], saved[3], 0);
  EXPECT_EQ(w.screen_dc().clip(), region);
  EXPECT_EQ(g._PREFRESHMEMDC->clip(), region);
}

TEST(ClipRegion, AClipThatCannotBePlacedChangesNothing) {
  FakeWindow w({100, 100});
  GRAPHICS g(w);
  g.SETCLIPREGION(5, 5, 10, 10);
  const auto region = w.screen_dc().clip();
  g.SETCLIPREGION(std::nan(""), 0, 10, 10);
  // Neither a position that is not a number nor a world system with 0 in x may touch the region or
  // the recorded fields.
  g.SETWORLDSYSTEM(0, 1).SETCLIPREGION(1, 1, 2, 2, 1);
  EXPECT_EQ(w.screen_dc().clip(), region);
  EXPECT_EQ(g._NCLIPX, 5);
}

TEST(DeviceValues, ReadTheResolutionOfTheDeviceContext) {
  FakeWindow w({100, 100});
  GRAPHICS g(w);
  EXPECT_EQ(g._NPIXPROINCHX, 96u);
  EXPECT_EQ(g._NPIXPROINCHY, 96u);
  // Zeroed first, so that the values checked below must come from INTERNGETDEVVALUES and not from
  // the constructor.
  g._NPIXPROINCHX = g._NPIXPROINCHY = 0;
  g.INTERNGETDEVVALUES();
  EXPECT_EQ(g._NPIXPROINCHX, 96u);
  EXPECT_EQ(g._NPIXPROINCHY, 96u);
}

TEST(RefreshImage, AOnePixelAreaStillMapsLogicalZeroToItsRow) {
  // A window without any size still gets a refresh image of one pixel, whose only row is y 0.
  FakeWindow w({0, 0});
  GRAPHICS g(w);
  ASSERT_EQ(g._PREFRESHBMP->size(), QSize(1, 1));
  g.SETLINECOLOR(12).PAINTPOINT(0, 0);
  EXPECT_EQ(pixel(*g._PREFRESHBMP, 0, 0), kRed);
}
