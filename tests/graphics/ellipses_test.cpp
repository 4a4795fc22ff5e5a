/*
 * Checks ellipses, sectors, arcs, segments and rounded rectangles at two levels: recorded platform
 * calls pin the exact boxes and radial points, and pixel reads pin which side is filled or
 * outlined. A canvas is built on a fake image device or window, the recorder is attached before
 * the figure is painted, and calls_of picks out the calls of interest. Pixel reads go through at,
 * which counts y upward like the figures' own coordinates.
 */
#include <gtest/gtest.h>

#include "graphics/canvas/graphics.h"
#include "drawing_probe.h"

using namespace bx::graphics;
using bx::platform::DcRecorder;
using bx::platform::rgb;
using bx::test::at;
using bx::test::calls_of;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;
using bx::test::kWhite;

namespace {
constexpr auto kFill = rgb(0, 0, 200), kLine = rgb(200, 0, 0);
}

// With anchor 10 the point is the centre. Anchor 0 makes it the lower-left corner and 4 the
// upper-right: (30,30) with radii 10 and 5 starts at 30 - 20 = 10 and 30 - 10 = 20. Radii are
// rounded before they are doubled, which keeps the size even.
TEST(Ellipses, BoundingBoxByAnchorAndEvenSize) {
  const struct {
    double x, y, rx, ry;
    int origin;
    std::string expected;
  } cases[] = {
      {0, 0, 10, 5, 10, "Ellipse(-10,-5,10,5)"},
      {0, 0, 10, 5, 0, "Ellipse(0,0,20,10)"},
      {30, 30, 2.6, 2.6, 10, "Ellipse(27,27,33,33)"},  // radius 3 pixels, width 6
      {30, 30, 10, 5, 4, "Ellipse(10,20,30,30)"},
  };
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {60, 60});
    GRAPHICS g(memory);
    DcRecorder rec;
    memory.record(rec);
    g.PAINTELLIPSE(c.x, c.y, c.rx, c.ry, 0, c.origin);
    EXPECT_EQ(calls_of(rec, {"Ellipse"}), std::vector<std::string>{c.expected});
  }
}

// Angles run clockwise from straight up. The radial points lie 1000 from the centre, and the end
// angle is passed first because the platform draws counter-clockwise: 90 gives (1000,0), then 0
// gives (0,1000).
TEST(Ellipses, SectorRadialPointsAndQuarters) {
  FakeImageDevice memory(2, {300, 300});
  GRAPHICS g(memory);
  DcRecorder rec;
  memory.record(rec);
  g.PAINTELLIPSESECTOR(0, 0, 100, 100, 0, 90, 1);
  EXPECT_EQ(calls_of(rec, {"Pie"}), std::vector<std::string>{"Pie(-100,-100,100,100,1000,0,0,1000)"});

  // Swapping the angles selects the complement: 90 to 0 runs clockwise through the other three
  // quarters.
  const struct {
    double a1, a2;
    bool upper_right, others;
  } cases[] = {{0, 90, true, false}, {90, 0, false, true}};
  for (const auto& c : cases) {
    FakeImageDevice m(2, {100, 100});
    GRAPHICS s(m);
    s.SETFILLCOLOR(Color(0, 0, 200)).SETLINECOLOR(Color(200, 0, 0));
    s.PAINTELLIPSESECTOR(50, 50, 40, 40, c.a1, c.a2, 1);
    const QImage& img = m.image();
    EXPECT_EQ(at(img, 65, 65) == kFill, c.upper_right) << c.a1;
    EXPECT_EQ(at(img, 35, 65) == kFill, c.others) << c.a1;
    EXPECT_EQ(at(img, 35, 35) == kFill, c.others) << c.a1;
    EXPECT_EQ(at(img, 65, 35) == kFill, c.others) << c.a1;
    EXPECT_EQ(at(img, 95, 95), kWhite);
  }
}

TEST(Ellipses, ChordArcAndKinds) {
  FakeImageDevice memory(2, {100, 100});
  GRAPHICS g(memory);
  g.SETFILLCOLOR(Color(0, 0, 200)).SETLINECOLOR(Color(200, 0, 0));
  DcRecorder rec;
  memory.record(rec);
  g.SETFILLHATCH(32).PAINTELLIPSECURVE(50, 50, 40, 40, 0, 180);
  // The arc is at index 1 only when exactly one brush selection precedes it.
  EXPECT_EQ(calls_of(rec, {"Arc", "SelectBrush"}).at(1), "Arc(10,10,90,90,50,-950,50,1050)");
  EXPECT_EQ(calls_of(rec, {"SelectBrush"}).front(), "SelectBrush(0,0,0)") << "an arc is never filled";
  EXPECT_EQ(at(memory.image(), 70, 50), kWhite);
  // The box from 10 to 90 excludes its right edge, so the outermost line pixel is column 89.
  EXPECT_EQ(at(memory.image(), 90 - 1, 50), kLine) << "the right half of the ellipse line";
  EXPECT_EQ(at(memory.image(), 10, 50), kWhite) << "no line on the left half";

  FakeImageDevice m2(2, {100, 100});
  GRAPHICS c(m2);
  c.SETFILLCOLOR(Color(0, 0, 200)).SETLINECOLOR(Color(200, 0, 0));
  c.PAINTELLIPSESEGMENT(50, 50, 40, 40, 0, 180, 1);  // the right half, cut by the vertical chord
  EXPECT_EQ(at(m2.image(), 70, 50), kFill);
  EXPECT_EQ(at(m2.image(), 30, 50), kWhite);
}

TEST(Ellipses, FilledAndOutlinePixels) {
  FakeImageDevice memory(2, {60, 60});
  GRAPHICS g(memory);
  g.SETFILLCOLOR(Color(0, 0, 200)).SETLINECOLOR(Color(200, 0, 0));
  g.PAINTELLIPSE(30, 30, 20, 10, 1);
  const QImage& img = memory.image();
  EXPECT_EQ(at(img, 30, 30), kFill);
  EXPECT_EQ(at(img, 10, 30), kLine) << "leftmost point of the outline";
  EXPECT_EQ(at(img, 9, 30), kWhite);
  EXPECT_EQ(at(img, 12, 38), kWhite) << "outside the curve near the box corner";
  g.SETFILLHATCH(160).PAINTELLIPSE(30, 30, 5, 5, 1);
  EXPECT_EQ(at(img, 30, 30), kFill) << "code 160 leaves the inside as it was";
}

TEST(RoundedRectangles, PlatformBoxAndDefaultAnchor) {
  FakeImageDevice memory(2, {200, 200});
  GRAPHICS g(memory);
  DcRecorder rec;
  memory.record(rec);
  // The platform box reaches one pixel further right and down than the figure: 80 to 120 + 1, and
  // 40 - 1 to 60.
  g.PAINTRECTANGLEROUNDED(100, 50, 40, 20, 8, 8, 0, 10);
  g.PAINTRECTANGLEROUNDED(100, 50, 40, 20, 8, 8);
  EXPECT_EQ(calls_of(rec, {"RoundRect"}),
            (std::vector<std::string>{"RoundRect(80,39,121,60,8,8)", "RoundRect(100,49,141,70,8,8)"}));
}

TEST(EllipseFigures, AWindowDrawsEachFigureOnScreenAndIntoTheRefreshImage) {
  FakeWindow w({80, 60});
  GRAPHICS g(w);
  DcRecorder rec;
  w.record(rec);
  g._PREFRESHMEMDC->attach_recorder(&rec, "refresh");
  g.SETFILLHATCH(4).PAINTELLIPSESECTOR(40, 30, 20, 20, 45, 200, 1).PAINTRECTANGLEROUNDED(5, 5, 20, 10, 4, 4, 1);
  std::vector<std::string> screen, refresh;
  for (const auto& c : rec.calls) (c.dc == "screen" ? screen : refresh).push_back(c.str());
  EXPECT_EQ(screen, refresh);
  // Two empty lists would compare equal too, so this proves that something was drawn.
  EXPECT_FALSE(screen.empty());
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(at(w.screen(), x, y), at(*g._PREFRESHBMP, x, y)) << x << "," << y;
}
