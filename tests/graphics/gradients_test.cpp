/*
 * Checks linear and spot gradients by reading back the pixels they leave on small canvases.
 * Expected greys are worked out from the ramp formula, or one figure is compared with another that
 * must show the same colours, such as a mirrored spot type or an area laid over a full canvas
 * gradient. Black to white is the usual colour pair, because one channel then tells how far along
 * the ramp a pixel lies. Plain fills at low intensity, the black-and-white mode, clipping and the
 * window's refresh image are covered as well.
 */
#include <gtest/gtest.h>

#include "graphics/canvas/graphics.h"
#include "drawing_probe.h"

using namespace bx::graphics;
using bx::platform::ColorRef;
using bx::platform::DcRecorder;
using bx::platform::rgb;
using bx::test::at;
using bx::test::count_of;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;
using bx::test::kBlack;
using bx::test::kWhite;

namespace {

// A memory canvas of w x h with the two gradient colours set.
struct Canvas {
  // The setters run on g in the body, so both colours are in place before a test paints; the
  // intensity is left to each paint call.
  Canvas(int w, int h, Color background, Color gradient) : device(2, {w, h}), g(device) {
    g.SETBACKGROUNDCOLOR(background).SETGRADIENTCOLOR(gradient);
  }
  const QImage& img() const { return device.image(); }
  // Must stay declared above g: members are initialised in declaration order, and g is constructed
  // from device.
  FakeImageDevice device;
  GRAPHICS g;
};

// Reads the low byte, which is the red channel; it stands for the whole colour only where all
// three channels are equal.
int grey(ColorRef c) { return static_cast<int>(c & 0xFF); }

}  // namespace

TEST(Gradients, LowIntensitiesFillPlainlyWithTheBackground) {
  for (const double intensity : {0.0, -3.0, 0.09}) {
    Canvas c(40, 30, Color(10, 20, 30), Color(255, 255, 255));
    c.g.PAINTGRADIENTCANVAS(intensity, 1);
    EXPECT_EQ(count_of(c.img(), rgb(10, 20, 30)), 40 * 30) << intensity;
    Canvas s(40, 30, Color(10, 20, 30), Color(255, 255, 255));
    // The spot figure gets 0.05 in place of 0.09, so its plain fill is pinned only up to 0.05.
    s.g.PAINTSPOTCANVAS(intensity == 0.09 ? 0.05 : intensity, 5);
    EXPECT_EQ(count_of(s.img(), rgb(10, 20, 30)), 40 * 30) << intensity;
    Canvas a(40, 30, Color(10, 20, 30), Color(255, 255, 255));
    a.g.PAINTGRADIENTAREA(5, 5, 10, 10, intensity, 0, 1);
    // The plain fill of a 10 x 10 area leaves out one row and one column, hence 81 pixels. The
    // gradient colour is white like the untouched canvas, so only background pixels are counted.
    EXPECT_EQ(count_of(a.img(), rgb(10, 20, 30)), 9 * 9) << "an erased rectangle, intensity " << intensity;
  }
}

TEST(Gradients, RowsAtIntensityTenStepFromBlackToWhite) {
  Canvas c(20, 100, Color(0, 0, 0), Color(255, 255, 255));
  c.g.PAINTGRADIENTCANVAS(10.0, 1);
  for (int i = 1; i <= 100; ++i) {
    // Band i fills row i - 1 and lies i hundredths along the ramp. Band 1 is 2.55, rounded to 3,
    // and band 100 is exactly 255, so the ramp ends on the gradient colour but starts one step
    // past the background.
    const int v = whole(255 * (1.0 - (100.0 - i) / 100.0));
    EXPECT_EQ(at(c.img(), 7, i - 1), rgb(v, v, v)) << "band " << i;
  }
  EXPECT_EQ(at(c.img(), 0, 99), kWhite);
  EXPECT_EQ(at(c.img(), 0, 0), rgb(3, 3, 3));
}

TEST(Gradients, IntensityDecidesHowFarTheColourGoes) {
  // The factor r stretches the ramp over r times the number of bands. At 6.0 the 100 bands are
  // part of a 260-step ramp, so the last one is 255 * 100 / 260 = 98. At 20.0 the ramp is 10 steps
  // long and the remaining bands stay at the gradient colour.
  const struct {
    double intensity;
    int last_band_grey;      // colour at the far edge
    int first_full_band;     // first band at the gradient colour; 0 when it is never reached
  } cases[] = {
      {6.0, 98, 0},      // r = 2.6: 1 / 2.6 of the way
      {20.0, 255, 10},   // r = 0.1: reached at band 10 of 100
      {25.0, 255, 10},   // limited to 20
      {10.0, 255, 100},
  };
  for (const auto& c : cases) {
    Canvas cv(10, 100, Color(0, 0, 0), Color(255, 255, 255));
    cv.g.PAINTGRADIENTCANVAS(c.intensity, 1);
    EXPECT_EQ(grey(at(cv.img(), 3, 99)), c.last_band_grey) << c.intensity;
    int first_full = 0;
    // Stops at the first white band; first_full stays 0 when the ramp never gets there, which is
    // what the 6.0 case expects.
    for (int i = 1; i <= 100 && first_full == 0; ++i)
      if (at(cv.img(), 3, i - 1) == kWhite) first_full = i;
    EXPECT_EQ(first_full, c.first_full_band) << c.intensity;
  }
}

TEST(Gradients, ChannelsRiseAndFallTowardTheirOwnTargets) {
  Canvas c(10, 50, Color(0, 250, 100), Color(200, 50, 100));
  c.g.PAINTGRADIENTCANVAS(10.0, 1);
  // Starts at the background colour so that the first row is also held to the right direction of
  // change. After the loop it holds the top row, which must have reached the target in all
  // channels.
  ColorRef previous = rgb(0, 250, 100);
  for (int y = 0; y < 50; ++y) {
    const ColorRef p = at(c.img(), 2, y);
    EXPECT_GE(bx::platform::red_of(p), bx::platform::red_of(previous));
    EXPECT_LE(bx::platform::green_of(p), bx::platform::green_of(previous));
    EXPECT_EQ(bx::platform::blue_of(p), 100);
    previous = p;
  }
  EXPECT_EQ(previous, rgb(200, 50, 100));

  // With equal colours no channel has any distance to cover, and all 10 x 10 pixels must still be
  // painted.
  Canvas same(10, 10, Color(7, 8, 9), Color(7, 8, 9));
  same.g.PAINTGRADIENTCANVAS(10.0, 2);
  EXPECT_EQ(count_of(same.img(), rgb(7, 8, 9)), 100);
}

TEST(Gradients, DirectionsStartOnTheirSide) {
  // The band nearest the background colour is darkest (black toward white).
  const struct {
    int direction;
    int x, y;  // pixel of the first band
    int fx, fy;  // pixel of the last band
  } cases[] = {{0, 5, 29, 5, 0}, {1, 5, 0, 5, 29}, {2, 39, 5, 0, 5}, {3, 0, 5, 39, 5}};
  for (const auto& c : cases) {
    Canvas cv(40, 30, Color(0, 0, 0), Color(255, 255, 255));
    cv.g.PAINTGRADIENTCANVAS(10.0, c.direction);
    // The first band is already one step along the ramp, 255 / 30 = 8.5 by rows or 255 / 40 = 6.4
    // by columns, so the limit of 15 admits it but not the second band by rows.
    EXPECT_LT(grey(at(cv.img(), c.x, c.y)), 15) << c.direction;
    EXPECT_EQ(at(cv.img(), c.fx, c.fy), kWhite) << c.direction;
  }
  Canvas other(300, 100, Color(0, 0, 0), Color(255, 0, 0));
  other.g.PAINTGRADIENTCANVAS(10.0, 5);
  EXPECT_EQ(at(other.img(), 199, 50), kWhite) << "only as many columns as rows, from the right";
  EXPECT_EQ(at(other.img(), 200, 50), rgb(255, 0, 0));
  EXPECT_LT(bx::platform::red_of(at(other.img(), 299, 50)), 5);
}

// The mode overrides both the black background and the requested 18.0. The white start must be
// used for this painting only, which is why the stored background colour is compared before and
// after.
TEST(Gradients, BlackAndWhiteModePaintsFromWhiteAtIntensityFive) {
  Canvas c(10, 30, Color(0, 0, 0), Color(0, 0, 0));
  c.g.SETBLACKANDWHITE(true);
  const RgbValue before = c.g._NBACKGRCOLOR;
  c.g.PAINTGRADIENTCANVAS(18.0, 1);
  EXPECT_EQ(c.g._NBACKGRCOLOR, before);
  // r = 3: band i is 255 - whole(255 * i / 90).
  EXPECT_EQ(grey(at(c.img(), 1, 0)), 255 + whole(-255 * (1.0 - (90.0 - 1) / 90.0)));
  // The last of 30 bands is a third of the way along 90 steps: 255 - 85 = 170, so black is not
  // reached.
  EXPECT_EQ(grey(at(c.img(), 1, 29)), 255 + whole(-255 * (1.0 - (90.0 - 30) / 90.0)));
}

TEST(GradientAreas, ShowTheSectionOfTheAreaWideGradient) {
  for (const int direction : {2, 3}) {
    Canvas whole_area(60, 20, Color(0, 0, 0), Color(255, 255, 255));
    whole_area.g.PAINTGRADIENTCANVAS(10.0, direction);
    Canvas parts(60, 20, Color(0, 0, 0), Color(255, 255, 255));
    // The second area begins at column 30, where the first ends. A ramp that restarted in each
    // rectangle would differ from the canvas gradient at that seam.
    parts.g.PAINTGRADIENTAREA(0, 0, 30, 19, 10.0, 0, direction).PAINTGRADIENTAREA(30, 0, 30, 19, 10.0, 0, direction);
    // The rectangle's rows start one above its lower edge.
    for (int y = 1; y < 20; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(at(parts.img(), x, y), at(whole_area.img(), x, y)) << direction << ": " << x << "," << y;
  }
  // Rows: the area's band i lies one row above the canvas gradient's band i.
  Canvas rows(20, 40, Color(0, 0, 0), Color(255, 255, 255));
  rows.g.PAINTGRADIENTCANVAS(10.0, 1);
  Canvas area(20, 40, Color(0, 0, 0), Color(255, 255, 255));
  area.g.PAINTGRADIENTAREA(5, 10, 10, 20, 10.0, 0, 1);
  // Both ends count: the rectangle from 10 with height 20 covers the 21 rows 10 to 30. Row 10
  // shows band 10, which the canvas gradient has in row 9.
  for (int y = 10; y <= 30; ++y) EXPECT_EQ(at(area.img(), 7, y), at(rows.img(), 7, y - 1)) << y;
  EXPECT_EQ(at(area.img(), 7, 9), kWhite) << "rows below the rectangle are left";
  EXPECT_EQ(at(area.img(), 7, 31), kWhite) << "rows above the rectangle are left";
  EXPECT_EQ(at(area.img(), 4, 20), kWhite) << "columns beside the rectangle are left";
  EXPECT_EQ(at(area.img(), 15, 20), kWhite);
}

TEST(SpotGradients, LinearTypesAreTheCanvasGradient) {
  for (const int type : {0, 1, 2, 3}) {
    // One intensity whose ramp is not finished at the far edge and one above the limit of 20, so
    // both branches must agree.
    for (const double intensity : {6.0, 25.0}) {
      Canvas spot(30, 20, Color(0, 0, 80), Color(250, 250, 0));
      spot.g.PAINTSPOTCANVAS(intensity, type);
      Canvas linear(30, 20, Color(0, 0, 80), Color(250, 250, 0));
      linear.g.PAINTGRADIENTCANVAS(intensity, type);
      EXPECT_EQ(spot.img(), linear.img()) << type << " " << intensity;
    }
  }
}

TEST(SpotGradients, CornersAndQuarterEllipses) {
  constexpr int W = 40, H = 30;
  const auto spot = [&](int type) {
    // Held by pointer, so each device and the g built on it keep their address while the four
    // images are compared.
    auto c = std::make_unique<Canvas>(W, H, Color(255, 255, 255), Color(0, 0, 0));
    c->g.PAINTSPOTCANVAS(10.0, type);
    return c;
  };
  const auto s7 = spot(7);
  const auto s4 = spot(4);
  const auto s6 = spot(6);
  const auto s5 = spot(5);
  // Type 7: the lowest row carries the far half of the ramp, ending exactly in the gradient colour.
  EXPECT_EQ(at(s7->img(), W - 1, 0), kBlack);
  EXPECT_GT(grey(at(s7->img(), 0, H - 1)), 240) << "near the background colour at the upper left";
  // Up the left column the grey may only rise, since type 7 starts at the upper left and darkens
  // toward the lower right.
  for (int y = 1; y < H; ++y) EXPECT_GE(grey(at(s7->img(), 0, y)), grey(at(s7->img(), 0, y - 1))) << y;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      ASSERT_EQ(at(s4->img(), x, y), at(s7->img(), W - 1 - x, y)) << "type 4 mirrors type 7 at " << x << "," << y;
      ASSERT_EQ(at(s5->img(), x, y), at(s6->img(), W - 1 - x, y)) << "type 5 mirrors type 6 at " << x << "," << y;
      // Row y pairs with row H - y: 1 with 29, 15 with itself. Row 0 would need row 30, which is
      // outside the image.
      if (y >= 1) {
        ASSERT_EQ(at(s6->img(), x, y), at(s7->img(), x, H - y)) << "type 6 turns type 7 over at " << x << "," << y;
      }
    }
  // One step on a ramp of 2 * W = 80: -255 / 80 = -3.19 rounds to -3, giving grey 252.
  const int first = 255 + whole(-255.0 / (2 * W));
  EXPECT_EQ(at(s6->img(), 0, 0), rgb(first, first, first)) << "first ramp pixel in the lower-left corner";

  Canvas same(20, 10, Color(5, 6, 7), Color(5, 6, 7));
  same.g.PAINTSPOTCANVAS(10.0, 4);
  EXPECT_EQ(count_of(same.img(), rgb(5, 6, 7)), 200);
}

TEST(SpotGradients, WindowRefreshImageAndClippedSpotArea) {
  FakeWindow w({50, 40});
  GRAPHICS g(w);
  g.SETBACKGROUNDCOLOR(Color(255, 255, 255)).SETGRADIENTCOLOR(Color(0, 0, 128));
  g.SETCLIPREGION();
  g.PAINTSPOTCANVAS(10.0, 7);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(at(w.screen(), x, y), at(*g._PREFRESHBMP, x, y)) << x << "," << y;

  const struct {
    double factor;
    double x, y, width, height;
  } cases[] = {{1.0, 10, 10, 20, 10}, {2.0, 5, 5, 10, 5}};  // the same pixels either way
  for (const auto& c : cases) {
    FakeWindow win({50, 40});
    GRAPHICS a(win);
    // Both colours are black, so the painted area is one solid patch and its borders can be
    // checked without knowing the ramp. The clip region is set before the world factors change.
    a.SETBACKGROUNDCOLOR(Color(0, 0, 0)).SETGRADIENTCOLOR(Color(0, 0, 0)).SETCLIPREGION(3, 4, 44, 30);
    a.SETWORLDSYSTEM(c.factor, c.factor);
    a.PAINTSPOTAREA(c.x, c.y, c.width, c.height, 10.0, 0, 7);
    // Painting a spot area must leave the caller's clip region as it was set.
    EXPECT_EQ(std::vector<int>({a._NCLIPX, a._NCLIPY, a._NCLIPWIDTH, a._NCLIPHEIGHT}), std::vector<int>({3, 4, 44, 30}));
    EXPECT_EQ(at(win.screen(), 20, 15), kBlack) << c.factor;
    // This point and the next lie inside the clip region but outside the area, so it is the area's
    // own border that keeps them white.
    EXPECT_EQ(at(win.screen(), 5, 15), kWhite) << c.factor;
    EXPECT_EQ(at(win.screen(), 20, 25), kWhite) << c.factor;
  }
}
