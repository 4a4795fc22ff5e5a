/*
 * Checks how GRAPHICS draws and erases areas: rectangles, polygons, ellipses, flood fills, and the
 * saving and putting back of a piece of the canvas. A test draws on a fake window or image device
 * and then compares the recorded device calls, the resulting pixels, or both. The recorder is
 * attached only after the colours are set, so its list starts with the drawing under test. A
 * window canvas also keeps a refresh image, and several tests look at it along with the screen
 * because both have to show the same result.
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
using bx::test::kBlack;
using bx::test::kWhite;

namespace {

// Fill, hatch and line differ from each other and from white, so a pixel's colour tells what
// painted it. set_colours repeats these numbers; change both together.
constexpr auto kFill = rgb(0, 0, 200), kHatch = rgb(0, 150, 0), kLine = rgb(200, 0, 0);

void set_colours(GRAPHICS& g) {
  g.SETFILLCOLOR(Color(0, 0, 200)).SETFILLHATCHCOLOR(Color(0, 150, 0)).SETLINECOLOR(Color(200, 0, 0));
}

// Builds the text the recorder writes for a brush: brush(2, kHatch, 2) gives
// "SelectBrush(2,38400,2)", since rgb(0, 150, 0) is 150 * 256.
std::string brush(int kind, bx::platform::ColorRef c, int style) {
  return "SelectBrush(" + std::to_string(kind) + "," + std::to_string(c) + "," + std::to_string(style) + ")";
}

}  // namespace

// Adding 128 to a code makes the background transparent: 130 selects the brush of 2, and 192 that
// of 64. The exception is 160, that is 32 + 128, which leaves rectangle and ellipse without a
// brush but gives the polygon a solid one. An nFill other than 1 means no brush.
TEST(FillRule, FillCodeAndNFillChooseBrushAndBackground) {
  enum Figure { Rect, Poly, Ellipse };
  const std::string none = brush(0, 0, 0), solid = brush(1, kFill, 0), pattern = brush(3, 0, 0);
  // The background colour is set only together with the opaque mode, SetBkMode(2); in the
  // transparent cases SetBkMode(1) stands alone.
  const std::string opaque = "SetBkColor(" + std::to_string(kFill) + ")";
  const struct {
    Figure figure;
    int code, nFill;
    std::vector<std::string> expected;  // brush, then background calls
  } cases[] = {
      {Rect, 32, 1, {solid, opaque, "SetBkMode(2)"}},
      {Rect, 32, 0, {none, "SetBkMode(1)"}},
      {Rect, 32, 2, {none, "SetBkMode(1)"}},
      {Rect, 64, 1, {pattern, opaque, "SetBkMode(2)"}},
      {Rect, 2, 1, {brush(2, kHatch, 2), opaque, "SetBkMode(2)"}},
      {Rect, 130, 1, {brush(2, kHatch, 2), "SetBkMode(1)"}},
      {Rect, 160, 1, {none, "SetBkMode(1)"}},
      {Rect, 192, 1, {pattern, "SetBkMode(1)"}},
      {Rect, 9, 1, {none, opaque, "SetBkMode(2)"}},  // no such hatch style: no brush
      {Poly, 160, 1, {solid, "SetBkMode(1)"}},       // the polygon reads 160 as transparent solid
      {Poly, 5, 1, {brush(2, kHatch, 5), opaque, "SetBkMode(2)"}},
      {Poly, 32, 0, {none, "SetBkMode(1)"}},
      {Ellipse, 160, 1, {none, "SetBkMode(1)"}},
      {Ellipse, 133, 1, {brush(2, kHatch, 5), "SetBkMode(1)"}},
      {Ellipse, 5, 1, {brush(2, kHatch, 5), opaque, "SetBkMode(2)"}},
  };
  for (const auto& c : cases) {
    // A new device and a new GRAPHICS for every case, so no brush or mode carries over from the
    // one before.
    FakeImageDevice memory(2, {60, 60});
    GRAPHICS g(memory);
    set_colours(g);
    g.SETFILLHATCH(c.code);
    DcRecorder rec;
    memory.record(rec);
    if (c.figure == Rect) g.PAINTRECTANGLE(5, 5, 20, 20, c.nFill);
    else if (c.figure == Poly) g.PAINTPOLYGON({{5.0, 5.0}, {30.0, 5.0}, {30.0, 30.0}}, c.nFill);
    else g.PAINTELLIPSE(30, 30, 10, 10, c.nFill);
    // The first half of the calls sets up; the rest puts every setting back.
    const auto setup = calls_of(rec, {"SelectBrush", "SetBkColor", "SetBkMode"});
    // Has to stop the test on failure, because the slice below would otherwise reach past the end
    // of setup.
    ASSERT_GE(setup.size(), c.expected.size()) << c.figure << " " << c.code;
    EXPECT_EQ(std::vector<std::string>(setup.begin(), setup.begin() + static_cast<long>(c.expected.size())),
              c.expected)
        << "figure " << c.figure << ", code " << c.code << ", nFill " << c.nFill;
    EXPECT_EQ(calls_of(rec, {"SelectPen"}).front(), "SelectPen(0,1," + std::to_string(kLine) + ")")
        << "a plain outline pen without cap flags";
  }
}

TEST(FillRule, OpaqueHatchShowsTheFillColourBetweenLinesTransparentKeepsTheBackground) {
  for (const int code : {2, 130}) {
    FakeImageDevice memory(2, {60, 60});
    GRAPHICS g(memory);
    set_colours(g);
    g.SETFILLHATCH(code).PAINTRECTANGLE(10, 10, 40, 40, 1);
    const QImage& img = memory.image();
    int hatch = 0, fill = 0, white = 0;
    // The rectangle covers 10 to 50 in both directions. Counting from 12 to 47 stays clear of the
    // outline and gives 36 * 36 = 1296 pixels, enough for over 1000 of the ground and over 100 of
    // the hatch.
    for (int y = 12; y < 48; ++y)
      for (int x = 12; x < 48; ++x) {
        const auto p = at(img, x, y);
        hatch += p == kHatch;
        fill += p == kFill;
        white += p == kWhite;
      }
    EXPECT_GT(hatch, 100) << code;
    if (code == 2) {
      EXPECT_GT(fill, 1000);
      EXPECT_EQ(white, 0);
    } else {
      EXPECT_EQ(fill, 0);
      EXPECT_GT(white, 1000);
    }
  }
}

TEST(Rectangles, CoverBothCornersWithOutlineAndFill) {
  FakeImageDevice memory(2, {60, 60});
  GRAPHICS g(memory);
  set_colours(g);
  DcRecorder rec;
  memory.record(rec);
  // Position and size: x runs from 10 to 30 and y from 10 to 20, both ends included. The recorded
  // call names the edges that are no longer drawn, 31 on the right and 9 below the lowest row, as
  // the pixel checks confirm.
  g.PAINTRECTANGLE(10, 10, 20, 10, 1);
  EXPECT_EQ(calls_of(rec, {"Rectangle"}), std::vector<std::string>{"Rectangle(10,9,31,20)"});
  const QImage& img = memory.image();
  for (const auto& [x, y] : {std::pair{10, 10}, {30, 10}, {10, 20}, {30, 20}, {20, 10}, {20, 20}})
    EXPECT_EQ(at(img, x, y), kLine) << x << "," << y;
  EXPECT_EQ(at(img, 20, 15), kFill);
  // One pixel beyond each of the four sides must still be white.
  for (const auto& [x, y] : {std::pair{9, 15}, {31, 15}, {20, 9}, {20, 21}}) EXPECT_EQ(at(img, x, y), kWhite) << x << "," << y;
}

TEST(Rectangles, OnePixelRectangleIsAPixelInTheLineColour) {
  FakeImageDevice memory(2, {30, 30});
  GRAPHICS g(memory);
  set_colours(g);
  DcRecorder rec;
  memory.record(rec);
  // Width and height 0 leave a single point. The list asks for brush and rectangle calls too, so
  // it also shows that neither was made.
  g.PAINTRECTANGLE(5, 6, 0, 0, 1);
  EXPECT_EQ(calls_of(rec, {"SetPixelV", "SelectBrush", "Rectangle"}),
            std::vector<std::string>{"SetPixelV(5,6," + std::to_string(kLine) + ")"});
}

TEST(Rectangles, PlacementsByCornersAndAnchors) {
  // The aligned form takes two corners, the other one a point and a size. Anchor 4 with the point
  // (40,40) and the size 20 by 10 gives x 20 to 40 and y 30 to 40, recorded as 20,29,41,40. Anchor
  // 10 puts the centre there instead: x 30 to 50, y 35 to 45.
  const struct {
    const char* what;
    bool aligned;
    double a, b, c, d;
    int origin;
    std::string expected;
  } cases[] = {
      {"corners in any order", true, 30, 40, 10, 20, 0, "Rectangle(10,19,31,40)"},
      {"corners in order", true, 10, 20, 30, 40, 0, "Rectangle(10,19,31,40)"},
      {"aligned box centred on the lower-left point", true, 10, 20, 30, 40, 10, "Rectangle(0,9,21,30)"},
      {"anchor upper right", false, 40, 40, 20, 10, 4, "Rectangle(20,29,41,40)"},
      {"anchor centre", false, 40, 40, 20, 10, 10, "Rectangle(30,34,51,45)"},
      {"unknown anchor counts as lower left", false, 40, 40, 20, 10, 9, "Rectangle(40,39,61,50)"},
  };
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {80, 80});
    GRAPHICS g(memory);
    DcRecorder rec;
    memory.record(rec);
    if (c.aligned) g.PAINTRECTANGLEALIGNED(c.a, c.b, c.c, c.d, 1, c.origin);
    else g.PAINTRECTANGLE(c.a, c.b, c.c, c.d, 1, c.origin);
    EXPECT_EQ(calls_of(rec, {"Rectangle"}), std::vector<std::string>{c.expected}) << c.what;
  }
}

TEST(Rectangles, AlignedCornersAreConvertedAsGiven) {
  // 0.118 + (7/6 - 0.118) is a hair below 7/6: scaled by 3 it would round to 3 instead of 4.
  FakeImageDevice memory(2, {40, 40});
  GRAPHICS g(memory);
  // With the factor 3 the right corner is 7/6 * 3 = 3.5 and rounds to 4, so the recorded right
  // edge is 5. A corner rebuilt from left plus width would round to 3 and give 4.
  g._FFACTORX = 3.0;
  g._FFACTORY = 3.0;
  DcRecorder rec;
  memory.record(rec);
  g.PAINTRECTANGLEALIGNED(7.0 / 6.0, 1, 0.118, 0, 1);
  EXPECT_EQ(calls_of(rec, {"Rectangle"}), std::vector<std::string>{"Rectangle(0,-1,5,3)"});
}

TEST(Rectangles, XorTwiceRestoresWhileTheFrameIgnoresXor) {
  FakeWindow w({60, 50});
  GRAPHICS g(w);
  g.SETLINECOLOR(4).PAINTLINE(0, 10, 59, 30);
  // Copies made after a line has been drawn, so the comparison below also covers pixels that are
  // not white.
  const QImage screen = w.screen(), refresh = *g._PREFRESHBMP;
  // Mode 7 is XOR: the same colour applied twice cancels itself out. The check between the two
  // calls makes sure that the first one changed something.
  g.SETRASTERMODE(7).SETFILLCOLOR(7);
  g.PAINTRECTANGLE(5, 5, 30, 20, 1);
  EXPECT_NE(w.screen(), screen);
  g.PAINTRECTANGLE(5, 5, 30, 20, 1);
  EXPECT_EQ(w.screen(), screen);
  EXPECT_EQ(*g._PREFRESHBMP, refresh);

  DcRecorder rec;
  w.record(rec);
  // The raster mode is still XOR here. The frame must not select it and has to appear in the plain
  // line colour 4, along the outermost pixels of the 60 by 50 canvas.
  g.PAINTFRAMECANVAS();
  EXPECT_TRUE(calls_of(rec, {"SetROP2"}).empty());
  EXPECT_EQ(calls_of(rec, {"Rectangle"}), std::vector<std::string>{"Rectangle(0,-1,60,49)"});
  for (const int y : {0, 25, 49}) EXPECT_EQ(at(w.screen(), 0, y), GRAPHICS::CHANGENUM2RGB(4)) << y;
}

// Three points are recorded as four, with the first repeated at the end. A list that is already
// closed stays as it is, and so does a single point, which is its own first and last.
TEST(Polygons, ClosedOnceWhenTheLastPointDiffers) {
  const struct {
    PointList points;
    std::string expected;
  } cases[] = {
      {{{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}}, "Polygon(0,0,10,0,10,10,0,0)"},
      {{{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 0.0}}, "Polygon(0,0,10,0,10,10,0,0)"},
      {{{2.0, 3.0}}, "Polygon(2,3)"},
  };
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {30, 30});
    GRAPHICS g(memory);
    DcRecorder rec;
    memory.record(rec);
    g.PAINTPOLYGON(c.points, 1);
    EXPECT_EQ(calls_of(rec, {"Polygon"}), std::vector<std::string>{c.expected});
  }
  FakeImageDevice memory(2, {30, 30});
  GRAPHICS g(memory);
  DcRecorder rec;
  memory.record(rec);
  g.PAINTPOLYGON({}, 1);
  EXPECT_TRUE(rec.calls.empty()) << "an empty point list draws nothing";
}

TEST(FloodFill, FillsTheSeedAreaOnWindowsAndMemoryAndNothingOnPrinters) {
  FakeImageDevice printer(1, {40, 40});
  GRAPHICS p(printer);
  DcRecorder rec;
  printer.record(rec);
  p.PAINTFLOODFILL(5, 5);
  EXPECT_TRUE(rec.calls.empty());

  FakeWindow w({50, 40});
  GRAPHICS g(w);
  set_colours(g);
  // nFill 0 draws the outline alone and leaves the inside white for the flood fill. The outline
  // covers x 10 to 30 and y 10 to 25, so (29,24) is the inner corner farthest from the origin and
  // (31,15) lies just outside.
  g.PAINTRECTANGLE(10, 10, 20, 15, 0);  // closed outline
  g.PAINTFLOODFILL(15, 15);
  for (const QImage* img : {&w.screen(), static_cast<const QImage*>(g._PREFRESHBMP.get())}) {
    EXPECT_EQ(at(*img, 15, 15), kFill);
    EXPECT_EQ(at(*img, 29, 24), kFill);
    EXPECT_EQ(at(*img, 10, 15), kLine) << "the outline bounds the fill";
    EXPECT_EQ(at(*img, 5, 5), kWhite);
    EXPECT_EQ(at(*img, 31, 15), kWhite);
  }

  FakeImageDevice memory(2, {40, 40});
  GRAPHICS m(memory);
  set_colours(m);
  // Nothing bounds the fill on the empty image, so all 1600 pixels take the fill colour.
  m.SETFILLHATCH(160).PAINTFLOODFILL(3, 3);  // no "no fill" case here: transparent solid
  EXPECT_EQ(bx::test::count_of(memory.image(), kFill), 40 * 40);
}

TEST(ErasingAndSaving, EraseAreaCentredAndSavedAreaPutBackTwice) {
  FakeWindow w({80, 60});
  GRAPHICS g(w);
  g.SETBACKGROUNDCOLOR(Color(10, 20, 30));
  DcRecorder rec;
  w.record(rec);
  // Here 10 is the anchor for the centre: 20 by 10 around (40,30) starts at (30,25). The colour in
  // the call is 10 + 20 * 256 + 30 * 65536 = 1971210.
  g.PAINTERASEAREA(40, 30, 20, 10, 10);
  EXPECT_EQ(calls_of(rec, {"FillRect"}, "screen"), std::vector<std::string>{"FillRect(30,25,49,34,1,1971210)"});
  EXPECT_EQ(at(w.screen(), 40, 30), rgb(10, 20, 30));
  EXPECT_EQ(at(w.screen(), 29, 30), kWhite);

  // Without clearing, the FillRect from above would still be in the list that has to be empty.
  rec.clear();
  g.PAINTSAVEDAREA(0, 0, 10, 10);
  EXPECT_TRUE(rec.calls.empty()) << "nothing saved yet";

  // A line leaves out its end point, so it covers x 2 to 7 and the pixel at 8 stays white, which
  // is checked in both copies.
  g.SETLINECOLOR(12).PAINTLINE(2, 3, 8, 3);
  g.SETSAVEAREA(0, 0, 10, 10);
  ASSERT_TRUE(g._PSAVEMEMDC);
  // Painted at two places to show that the saved area is not used up. The line from y 3 then
  // appears at y 43 and at y 8.
  g.PAINTSAVEDAREA(50, 40, 10, 10);
  g.PAINTSAVEDAREA(20, 5, 10, 10);
  for (const int dx : {50, 20}) {
    const int dy = dx == 50 ? 40 : 5;
    for (int x = 2; x < 8; ++x) EXPECT_EQ(at(w.screen(), dx + x, dy + 3), GRAPHICS::CHANGENUM2RGB(12)) << dx << " " << x;
    EXPECT_EQ(at(w.screen(), dx + 8, dy + 3), kWhite);
  }

  FakeImageDevice memory(2, {30, 30});
  GRAPHICS m(memory);
  m.SETSAVEAREA(0, 0, 10, 10);
  EXPECT_FALSE(m._PSAVEMEMDC) << "only a canvas with a refresh image saves";
}

TEST(ErasingAndSaving, EraseCanvasFillsTheWholeDrawingArea) {
  FakeWindow w({40, 30});
  GRAPHICS g(w);
  // XOR is switched on beforehand: the erasing must still give the plain background colour, on all
  // 1200 pixels of both images.
  g.SETBACKGROUNDCOLOR(Color(1, 2, 3)).SETRASTERMODE(7).PAINTERASECANVAS();
  for (const QImage* img : {&w.screen(), static_cast<const QImage*>(g._PREFRESHBMP.get())}) {
    EXPECT_EQ(bx::test::count_of(*img, rgb(1, 2, 3)), 40 * 30);
  }
}
