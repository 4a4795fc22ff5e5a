/*
 * Checks how a GRAPHICS canvas takes its area from a window or image device, turns world values
 * into device pixels, moves anchor points to a figure's lower-left corner and stores its drawing
 * state, together with the free rounding, angle, version and monitor functions. A typical test
 * builds a fake device, puts a canvas on it, calls setters and reads the canvas's fields or the
 * converted values. Device pixels come from scaling a world value, rounding it and adding the
 * origin, so expected numbers depend on that order. Only the centred square test looks at drawn
 * pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "graphics/canvas/graphics.h"
#include "graphics/globals.h"
#include "drawing_probe.h"
#include "support/fake_devices.h"
#include "support/fake_screen.h"

using namespace bx::graphics;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;

TEST(CanvasBinding, AutomaticAreaFollowsTheWindowsClientArea) {
  FakeWindow w({300, 200});
  GRAPHICS g(w);
  EXPECT_TRUE(g._LAUTOSIZE);
  EXPECT_EQ(g.GETDEVICEWIDTH(), 300);
  EXPECT_EQ(g.GETDEVICEHEIGHT(), 200);
  EXPECT_EQ(g._OORIGIN, QPoint(0, 0));
  EXPECT_EQ(g._ODIM, QSize(300, 200));
  EXPECT_EQ(g._NTOPSPACE, 0);
  EXPECT_EQ(g.GETDEVICETYPE(), 0);
  EXPECT_EQ(g._NPIXPROINCHX, 96u);
  EXPECT_EQ(g._NPIXPROINCHY, 96u);

  // The new client size is expected after INTERNSETDEVPAR, which measures the device again for a
  // canvas with an automatic area.
  w.resize({320, 180});
  g.INTERNSETDEVPAR();
  EXPECT_EQ(g._ODIM, QSize(320, 180));
}

// The tool bar height comes off the canvas height only for an ordinary window: 200 - 28 leaves
// 172. Shell and scrolling windows keep the full 200 even though they report a tool bar of 28, and
// the width is 300 in every case.
TEST(CanvasBinding, OnlyAnOrdinaryWindowGivesUpItsOwnToolBar) {
  const struct {
    WindowDevice::Kind kind;
    int toolbar;
    int topspace;
  } cases[] = {
      {WindowDevice::Kind::Ordinary, 28, 28},
      {WindowDevice::Kind::Ordinary, 0, 0},  // no tool bar of its own
      {WindowDevice::Kind::Shell, 28, 0},
      {WindowDevice::Kind::Scrolling, 28, 0},
  };
  for (const auto& c : cases) {
    FakeWindow w({300, 200}, c.toolbar, c.kind);
    GRAPHICS g(w);
    EXPECT_EQ(g._NTOPSPACE, c.topspace) << static_cast<int>(c.kind);
    EXPECT_EQ(g.GETDEVICEHEIGHT(), 200 - c.topspace);
    EXPECT_EQ(g.GETDEVICEWIDTH(), 300);
  }
}

TEST(CanvasBinding, FixedAreasKeepTheirSizeAndPosition) {
  FakeWindow w({300, 200});
  GRAPHICS sized(w, 400, 300);
  EXPECT_FALSE(sized._LAUTOSIZE);
  // The window is now smaller than the 400 x 300 area. Measuring again must neither shrink the
  // area nor move it, because the size was given explicitly.
  w.resize({100, 100});
  sized.INTERNSETDEVPAR();
  EXPECT_EQ(sized._ODIM, QSize(400, 300));
  EXPECT_EQ(sized._OORIGIN, QPoint(0, 0));

  FakeImageDevice memory(2, {500, 400});
  GRAPHICS placed(memory, 10, 20, 400, 300);
  EXPECT_EQ(placed._OORIGIN, QPoint(10, 20));
  EXPECT_EQ(placed.world_to_device(0, 0), QPoint(10, 20));
  // An image device reports its own full size as the screen size, 500 x 400 here, not the size of
  // the area placed on it.
  EXPECT_EQ(placed._NSCREENWIDTH, 500);
  EXPECT_EQ(placed._NSCREENHEIGHT, 400);
}

// Zero and negative sizes are both raised to 1, separately for width and height, whether they come
// from the window or from the constructor arguments.
TEST(CanvasBinding, AnEmptyCanvasAreaBecomesOnePixel) {
  FakeWindow w({0, 0});
  GRAPHICS g(w);
  EXPECT_EQ(g.GETDEVICEWIDTH(), 1);
  EXPECT_EQ(g.GETDEVICEHEIGHT(), 1);
  FakeImageDevice printer(1, {300, 200});
  GRAPHICS negative(printer, 0, 0, -5, 0);
  EXPECT_EQ(negative._ODIM, QSize(1, 1));
}

TEST(WorldSystem, ScaleAndOriginMapBothWays) {
  FakeImageDevice memory(2, {300, 200});
  GRAPHICS g(memory);
  g.SETWORLDSYSTEM(2.0, 0.5).SETWORLDORIGIN(50, 40);
  // 10 * 2 + 50 = 70 and 10 * 0.5 + 40 = 45. The GETWORLDCOORD functions undo this by subtracting
  // the origin before dividing, and GETPHYSCOORDY keeps the fraction: 10.5 * 0.5 + 40 = 45.25.
  EXPECT_EQ(g.world_to_device(10, 10), QPoint(70, 45));
  EXPECT_DOUBLE_EQ(g.GETWORLDCOORDX(70), 10.0);
  EXPECT_DOUBLE_EQ(g.GETWORLDCOORDY(45), 10.0);
  EXPECT_DOUBLE_EQ(g.GETPHYSCOORDX(10), 70.0);
  EXPECT_DOUBLE_EQ(g.GETPHYSCOORDY(10.5), 45.25);
  EXPECT_EQ(g._NOFFSETX, 50);
  EXPECT_EQ(g._NOFFSETY, 40);
  // Offsets of groups are added before scaling; halves round away from zero.
  EXPECT_EQ(g.world_to_device(0, 0, 10.0, -5.0), QPoint(70, 37));
  // The scaled value is rounded before the origin is added: -0.25 * 2 = -0.5 becomes -1, and 50 -
  // 1 = 49. Rounding the sum 49.5 instead would give 50. The same order explains the 37 above:
  // -2.5 becomes -3, then 40 is added.
  EXPECT_EQ(g.world_to_device(-0.25, -1.0), QPoint(49, 39));
  EXPECT_EQ(g.world_to_device(0.25, 1.0), QPoint(51, 41));
}

TEST(WorldSystem, PointsConvertWithTheDeviceResolution) {
  FakeImageDevice memory(2, {300, 200});
  GRAPHICS g(memory);
  g.SETWORLDSYSTEM(2.0, 4.0);
  // 72 points are one inch, so 96 pixels at 96 pixels per inch. Dividing by the factors 2 and 4
  // gives 48 and 24 world units.
  EXPECT_DOUBLE_EQ(g.GETWORLDPOINTX(72), 48.0);
  EXPECT_DOUBLE_EQ(g.GETWORLDPOINTY(72), 24.0);
}

TEST(WorldSystem, NormalisedWorldOverTheArea) {
  FakeImageDevice memory(2, {500, 200});
  GRAPHICS g(memory);
  g.SETWORLDSYSNORM();
  // The factors are the area size divided by 1000, 500 / 1000 and 200 / 1000, so 1000 world units
  // span each side. The argument true moves the origin from pixel 1 to the middle of the area.
  EXPECT_DOUBLE_EQ(g._FFACTORX, 0.5);
  EXPECT_DOUBLE_EQ(g._FFACTORY, 0.2);
  EXPECT_EQ(g._NORIGINX, 1);
  EXPECT_EQ(g._NORIGINY, 1);
  g.SETWORLDSYSNORM(true);
  EXPECT_EQ(g._NORIGINX, 250);
  EXPECT_EQ(g._NORIGINY, 100);
}

TEST(WorldSystem, AZeroOrBrokenFactorPlacesNothingAndDividesByNothing) {
  FakeImageDevice memory(2, {300, 200});
  GRAPHICS g(memory);
  for (const auto& [fx, fy] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}, std::pair{std::nan(""), 1.0},
                               std::pair{1.0, std::numeric_limits<double>::infinity()}}) {
    // One bad factor spoils both axes: with (1.0, 0.0) even world_length_x has no value, although
    // the x factor itself is usable.
    g.SETWORLDSYSTEM(fx, fy);
    EXPECT_FALSE(g.world_usable());
    EXPECT_FALSE(g.world_to_device(1, 1).has_value());
    EXPECT_FALSE(g.world_length_x(1).has_value());
  }
  // The reverse conversions return plain numbers and cannot report failure, so with a zero factor
  // they answer 0 instead of dividing.
  g.SETWORLDSYSTEM(0.0, 0.0);
  EXPECT_EQ(g.GETWORLDCOORDX(10), 0.0);
  EXPECT_EQ(g.GETWORLDCOORDY(10), 0.0);
  EXPECT_EQ(g.GETWORLDPOINTX(10), 0.0);
  EXPECT_EQ(g.GETWORLDPOINTY(10), 0.0);
}

TEST(WorldSystem, ValuesThatCannotBecomePixelsArePlacedNowhere) {
  FakeImageDevice memory(2, {300, 200});
  GRAPHICS g(memory);
  EXPECT_FALSE(g.world_to_device(std::nan(""), 0).has_value());
  EXPECT_FALSE(g.world_to_device(0, std::numeric_limits<double>::infinity()).has_value());
  EXPECT_FALSE(g.world_to_device(1e12, 0).has_value());
  g.SETWORLDORIGIN(100, 0);
  // 2147483600 fits into 32 bits, but adding the origin 100 gives 2147483700, above the limit of
  // 2147483647. The negative value below moves back toward zero and stays in range.
  EXPECT_FALSE(g.world_to_device(2147483600.0, 0).has_value()) << "offset pushes it past the range";
  EXPECT_TRUE(g.world_to_device(-2147483600.0, 0).has_value());
}

// Finite values beyond the 32-bit range stop at its limits, while NaN and infinity become 0.
// Infinity is therefore not treated as a very large number.
TEST(KitFunctions, WholeRoundsHalvesAwayFromZeroAndNeverOverflows) {
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {{0.5, 1},          {-0.5, -1},         {1.49, 1},   {-1.5, -2},
               {2.5, 3},          {-2.4999, -2},      {0.0, 0},    {std::nan(""), 0},
               {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {std::numeric_limits<double>::infinity(), 0}};
  for (const auto& c : cases) EXPECT_EQ(whole(c.in), c.out) << c.in;
}

TEST(KitFunctions, IntegerPartArcTangentAndArcSine) {
  EXPECT_EQ(GINTEG(-2.7), -2.0);
  EXPECT_EQ(GINTEG(2.7), 2.0);
  EXPECT_EQ(GINTEG(-0.2), 0.0);
  constexpr double pi = std::numbers::pi;
  // The first argument is y, as in std::atan2, but the negative x axis gives -pi where
  // std::atan2(0.0, -1.0) gives +pi. Code that replaces this function with the standard one would
  // change that case.
  EXPECT_DOUBLE_EQ(GATAN2(0, -1), -pi);
  EXPECT_DOUBLE_EQ(GATAN2(1, 0), pi / 2);
  EXPECT_DOUBLE_EQ(GATAN2(-1, 0), -pi / 2);
  EXPECT_EQ(GATAN2(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(GATAN2(1, -1), 3 * pi / 4);
  EXPECT_DOUBLE_EQ(GATAN2(-1, -1), -3 * pi / 4);
  EXPECT_DOUBLE_EQ(GATAN2(1, 1), pi / 4);
  EXPECT_DOUBLE_EQ(GASIN(1.0), pi / 2);
  EXPECT_DOUBLE_EQ(GASIN(-1.0), -pi / 2);
  EXPECT_NEAR(GASIN(0.5), pi / 6, 1e-12);
  EXPECT_DOUBLE_EQ(GETGRAPHICSVERSION(), 12.05);
}

TEST(KitFunctions, RuntimeVersionCodes) {
  EXPECT_EQ(ui_version_code("Runtime 2.8 build 1234"), 28);
  EXPECT_EQ(ui_version_code("no version here"), 27);
  // When a text names two known versions, 2.0 wins here although 2.8 comes first. Texts without a
  // known version give 27.
  EXPECT_EQ(ui_version_code("2.8 and 2.0"), 20);
  EXPECT_EQ(ui_version_code("v2.5"), 25);
  EXPECT_EQ(ui_version_code(""), 27);
  // Cleared first, so that the 27 below must have been set by INITFUNCTION.
  nUIVersion = 0;
  INITFUNCTION();
  EXPECT_EQ(nUIVersion, 27);
}

TEST(Anchors, EveryCodeMovesToTheLowerLeftCorner) {
  FakeImageDevice memory(2, {300, 200});
  GRAPHICS g(memory);
  // Codes 0 to 7 run clockwise round the figure from its lower-left corner, and 10 is the centre.
  // With a size of 10 x 4, code 4 (upper right) subtracts the whole size, giving (90, 96), and
  // code 10 subtracts half, giving (95, 98). The other codes listed, 8, 9, 11 and -1, leave the
  // point alone, as 0 does.
  const struct {
    int code;
    double x, y;
  } cases[] = {{0, 100, 100}, {1, 100, 98}, {2, 100, 96}, {3, 95, 96}, {4, 90, 96}, {5, 90, 98},
               {6, 90, 100},  {7, 95, 100}, {8, 100, 100}, {9, 100, 100}, {10, 95, 98}, {11, 100, 100},
               {-1, 100, 100}};
  for (const auto& c : cases) {
    double x = 100, y = 100;
    g.GETORIGINPOINT(x, y, 10, 4, c.code);
    EXPECT_EQ(x, c.x) << c.code;
    EXPECT_EQ(y, c.y) << c.code;
  }
  int ix = 100, iy = 100;
  g.GETORIGINPOINT(ix, iy, 5, 3, 10);  // 97.5, 98.5: whole numbers, halves away from zero
  EXPECT_EQ(ix, 98);
  EXPECT_EQ(iy, 99);
}

TEST(Anchors, FractionalWorldValuesStayFractional) {
  FakeImageDevice memory(2, {300, 200});
  GRAPHICS g(memory);
  // With double arguments nothing is rounded, unlike the int call in the test above. Code 7 shifts
  // x alone by half the width: -1.3 - 0.3 = -1.6.
  const struct {
    int code;
    double x, y, w, h, want_x, want_y;
  } cases[] = {{10, 0.5, 0.5, 0.2, 0.2, 0.4, 0.4},     {4, 0.5, 0.5, 0.2, 0.2, 0.3, 0.3},
               {1, 2.25, 1.0, 0.5, 0.5, 2.25, 0.75},   {7, -1.3, 0.2, 0.6, 0.1, -1.6, 0.2},
               {0, 0.37, -0.61, 5.0, 5.0, 0.37, -0.61}, {10, 97.5, 98.5, 5.0, 3.0, 95.0, 97.0}};
  for (const auto& c : cases) {
    double x = c.x, y = c.y;
    g.GETORIGINPOINT(x, y, c.w, c.h, c.code);
    EXPECT_DOUBLE_EQ(x, c.want_x) << c.code;
    EXPECT_DOUBLE_EQ(y, c.want_y) << c.code;
  }
}

TEST(Anchors, SmallFiguresPlacedByTheirCentreAreDrawnThere) {
  // A 4 x 4 world-unit square centred on (2.5, 2.5) at 10 pixels per unit covers pixels 5 to 45;
  // rounding the corner to whole world units would have moved it half a unit away.
  FakeImageDevice memory(2, {100, 100});
  GRAPHICS g(memory);
  g.SETWORLDSYSTEM(10, 10);
  g.SETWORLDORIGIN(0, 0);
  g.SETFILLCOLOR(12.0);
  g.SETLINECOLOR(12.0);
  g.PAINTRECTANGLE(2.5, 2.5, 4.0, 4.0, 1, kAnchorCentre);
  const QImage& img = memory.image();
  // The samples lie just inside and just outside the square. A corner rounded from 0.5 to 1 would
  // cover pixels 10 to 50, missing (6, 6) and filling (47, 47). Line and fill share one colour, so
  // the outline cannot disturb the result.
  EXPECT_EQ(bx::test::at(img, 6, 6), 0x0000FFu);
  EXPECT_EQ(bx::test::at(img, 44, 44), 0x0000FFu);
  EXPECT_NE(bx::test::at(img, 2, 2), 0x0000FFu);
  EXPECT_NE(bx::test::at(img, 47, 47), 0x0000FFu);
}

TEST(Anchors, TurnedFiguresAtZeroAndNegativeAngles) {
  FakeImageDevice memory(2, {300, 200});
  GRAPHICS g(memory);
  for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 10}) {
    double x = 100, y = 100, ax = 100, ay = 100;
    g.GETORIGINPOINT(x, y, 10, 4, code);
    g.GETORIGINPOINTANGLE(ax, ay, 10, 4, code);
    EXPECT_EQ(ax, x) << code;
    EXPECT_EQ(ay, y) << code;
  }
  // -30 degrees turns the offset (10, 4) as +30 would without the area correction:
  // (10 sin 120 - 4 cos 120, 10 cos 120 + 4 sin 120) = (10.66, -1.54) -> (11, -2).
  g._FFONTANGLE = -30;
  double x = 100, y = 100;
  g.GETORIGINPOINTANGLE(x, y, 10, 4, 4);
  // The rounded offset (11, -2) is subtracted from the point: 100 - 11 = 89 and 100 + 2 = 102.
  EXPECT_EQ(x, 89);
  EXPECT_EQ(y, 102);
  // +30 on a 300 x 200 area is corrected for its proportions, so it lands elsewhere.
  g._FFONTANGLE = 30;
  double cx = 100, cy = 100;
  g.GETORIGINPOINTANGLE(cx, cy, 10, 4, 4);
  // This only rules out the uncorrected point; the corrected position itself is not fixed by the
  // test.
  EXPECT_FALSE(cx == 89 && cy == 102);
  // On a square area the correction changes nothing.
  FakeImageDevice square_device(2, {200, 200});
  GRAPHICS square(square_device);
  square._FFONTANGLE = 30;
  double sx = 100, sy = 100;
  square.GETORIGINPOINTANGLE(sx, sy, 10, 4, 4);
  EXPECT_EQ(sx, 89);
  EXPECT_EQ(sy, 102);
}

TEST(StateSetters, LineCapsCodesAndRasterMode) {
  FakeImageDevice memory(2, {30, 20});
  GRAPHICS g(memory);
  EXPECT_EQ(g._NLINECAP, 0x11200);
  const struct {
    double arg;
    int cap;
  } caps[] = {{1, 0x10000}, {2, 0x11100}, {3, 0x11200}, {0, 0x11200}, {1.4, 0x10000}};
  for (const auto& c : caps) EXPECT_EQ(g.SETLINECAP(c.arg)._NLINECAP, c.cap) << c.arg;

  // Pattern and width are rounded to whole numbers, 2.5 to 3 and 3.4 to 3, while the marker size
  // keeps its fraction.
  g.SETLINEPATTERN(2.5).SETLINEWIDTH(3.4).SETFILLHATCH(131).SETMARKERSURFACE(7).SETMARKERLINEWIDTH(2)
      .SETMARKERSIZE(8.5).SETRASTERMODE(7);
  EXPECT_EQ(g._NLINEPATTERN, 3);
  EXPECT_EQ(g._NLINEWIDTH, 3);
  EXPECT_EQ(g._NFILLPATTERN, 131);
  EXPECT_EQ(g._NMARKERSURF, 7);
  EXPECT_EQ(g._NMARKERLINEWIDTH, 2);
  EXPECT_EQ(g._FMARKERSIZE, 8.5);
  EXPECT_EQ(g._NRASTERMODE, 7);
}

TEST(CanvasBinding, WindowCanvasesRecordTheMonitorSize) {
  bx::test::FakeScreen screen;
  screen.monitors = 1;
  screen.primary = {1920, 1080};
  screen.whole = {3840, 1200};
  EXPECT_EQ(GETMONITORWIDTH(), 1920);
  EXPECT_EQ(GETMONITORHEIGHT(), 1080);
  // With more than one monitor the size of the whole desktop replaces that of the primary one. The
  // monitor count is read at each call, so the change takes effect at once.
  screen.monitors = 2;
  EXPECT_EQ(GETMONITORWIDTH(), 3840);
  EXPECT_EQ(GETMONITORHEIGHT(), 1200);
  FakeWindow w({300, 200});
  GRAPHICS g(w);
  EXPECT_EQ(g._NSCREENWIDTH, 3840);
  EXPECT_EQ(g._NSCREENHEIGHT, 1200);
}
