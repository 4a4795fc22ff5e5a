/*
 * Checks lines, points and their groups, along with the drawing passes beneath them: which devices
 * draw at all, and how a window repeats each figure in its refresh image. Recorded calls show the
 * order of moves, lines and pen changes, while pixel reads show where a figure lands after
 * offsets, world factors and origin. Degenerate input such as a zero factor, NaN or too short an
 * entry must draw nothing or be skipped. At the end an object paints a canvas figure from inside
 * its own drawing, to prove that a device can be entered again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"
#include "support/fake_devices.h"

using namespace bx::graphics;
using bx::platform::DcRecorder;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;
using bx::test::pixel;

namespace {

// Red is in the lowest byte, so 0x0000FF is pure red.
constexpr bx::platform::ColorRef kWhite = 0xFFFFFFu, kBlack = 0u, kRed = 0x0000FFu;

// Surface row of logical y on an image whose lowest row is logical y 0.
int row(const QImage& img, int y) { return img.height() - 1 - y; }

}  // namespace

// Types 1 to 3 get one device pass. Any other type, here 4 and -1, must reach neither the move nor
// the line.
TEST(DrawingPasses, EachDeviceTypeGetsItsPasses) {
  const struct {
    int type;
    std::size_t device_lines;
  } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 0}, {-1, 0}};
  for (const auto& c : cases) {
    FakeImageDevice device(c.type, {50, 40});
    GRAPHICS g(device);
    DcRecorder rec;
    device.record(rec);
    g.PAINTLINE(1, 1, 20, 1);
    EXPECT_EQ(rec.named("LineTo").size(), c.device_lines) << "type " << c.type;
    EXPECT_EQ(rec.named("MoveToEx").size(), c.device_lines) << "type " << c.type;
  }
}

TEST(DrawingPasses, AWindowFigureGoesToTheScreenAndThenTheRefreshImage) {
  FakeWindow w({50, 40});
  GRAPHICS g(w);
  DcRecorder rec;
  w.record(rec);
  g._PREFRESHMEMDC->attach_recorder(&rec, "refresh");
  const int updates = w.updates;
  g.PAINTLINE(1, 2, 20, 3);
  // One complete pass: pen, background mode and raster mode are set, the line is drawn, and the
  // three are put back in reverse order. A missing reset would leak this figure's settings into
  // the next one on the same context.
  const std::vector<std::string> expected_pass = {
      "SelectPen(70144,1,0)", "SetBkMode(1)", "SetROP2(13)", "MoveToEx(1,2)", "LineTo(20,3)",
      "SetROP2(13)",          "SetBkMode(2)", "SelectPen(0,1,0)"};
  std::vector<std::string> screen, refresh;
  // Splits the log by context and keeps the order within each, so both passes can be held to the
  // same list.
  for (const auto& call : rec.calls) (call.dc == "screen" ? screen : refresh).push_back(call.str());
  EXPECT_EQ(screen, expected_pass);
  EXPECT_EQ(refresh, expected_pass);
  EXPECT_EQ(rec.calls.front().dc, "screen") << "the device pass comes first";
  // Two passes count as one window update.
  EXPECT_EQ(w.updates, updates + 1);

  // Without a refresh image the window is drawn once.
  g.INTERNFREEREFRESHBMP();
  rec.clear();
  g.PAINTPOINT(3, 3);
  EXPECT_EQ(rec.named("SetPixelV").size(), 1u);
  // One call in total and one on the screen together mean that nothing went to the freed refresh
  // image.
  EXPECT_EQ(rec.named("SetPixelV", "screen").size(), 1u);
}

TEST(Lines, EndPixelIsLeftOutInEveryDirection) {
  FakeImageDevice memory(2, {40, 40});
  GRAPHICS g(memory);
  const QImage& img = memory.image();
  g.PAINTLINE(10, 10, 20, 10);
  for (int x = 10; x < 20; ++x) EXPECT_EQ(pixel(img, x, row(img, 10)), kBlack) << x;
  EXPECT_EQ(pixel(img, 20, row(img, 10)), kWhite);
  EXPECT_EQ(pixel(img, 9, row(img, 10)), kWhite);

  // The start pixel at row 30 is drawn and the end at row 20 is not. The omission follows the
  // drawing direction, not the smaller coordinate.
  g.PAINTLINE(5, 30, 5, 20);  // downward
  for (int y = 21; y <= 30; ++y) EXPECT_EQ(pixel(img, 5, row(img, y)), kBlack) << y;
  EXPECT_EQ(pixel(img, 5, row(img, 20)), kWhite);

  g.PAINTLINE(30, 0, 35, 5);  // diagonal
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pixel(img, 30 + i, row(img, i)), kBlack) << i;
  EXPECT_EQ(pixel(img, 35, row(img, 5)), kWhite);
}

TEST(Lines, WorldSystemPlacesTheLine) {
  FakeImageDevice memory(2, {40, 40});
  GRAPHICS g(memory);
  g.SETWORLDSYSTEM(2.0, 2.0).SETWORLDORIGIN(5, 5).SETLINECOLOR(12);
  // The factor applies first and the origin is added in pixels: 0 * 2 + 5 = 5 and 5 * 2 + 5 = 15.
  // The end pixel 15 then stays white as for an unscaled line.
  g.PAINTLINE(0, 0, 5, 0);  // device (5,5) to (15,5)
  const QImage& img = memory.image();
  EXPECT_EQ(pixel(img, 5, row(img, 5)), kRed);
  EXPECT_EQ(pixel(img, 14, row(img, 5)), kRed);
  EXPECT_EQ(pixel(img, 15, row(img, 5)), kWhite);
  EXPECT_EQ(pixel(img, 4, row(img, 5)), kWhite);
}

TEST(Lines, WidePensHaveFlatEnds) {
  FakeImageDevice memory(2, {60, 60});
  GRAPHICS g(memory);
  g.SETLINEWIDTH(5);
  g.PAINTLINE(10, 30, 40, 30);
  const QImage& img = memory.image();
  EXPECT_EQ(pixel(img, 12, row(img, 30)), kBlack);
  // Width 5 reaches two rows to each side of row 30, so rows 28 and 32 are still black.
  EXPECT_EQ(pixel(img, 38, row(img, 32)), kBlack);
  EXPECT_EQ(pixel(img, 12, row(img, 28)), kBlack);
  // A round or square cap would extend the line by half the pen width, about two pixels, and
  // colour this one.
  EXPECT_EQ(pixel(img, 8, row(img, 30)), kWhite) << "no cap before the start";
  EXPECT_EQ(pixel(img, 42, row(img, 30)), kWhite) << "no cap after the end";
  EXPECT_EQ(pixel(img, 25, row(img, 35)), kWhite);
}

TEST(Lines, XorDrawnTwiceLeavesScreenAndRefreshImageAsTheyWere) {
  FakeWindow w({60, 50});
  GRAPHICS g(w);
  g.SETLINECOLOR(4).PAINTLINE(0, 10, 59, 30);  // something under the XOR lines
  const QImage screen_before = w.screen();
  const QImage refresh_before = *g._PREFRESHBMP;
  // Mode 7 is the platform's XOR pen. XOR with the same colour twice restores any pixel, so the
  // second round must undo the first, including where the figures cross.
  g.SETRASTERMODE(7).SETLINECOLOR(12);
  for (int i = 0; i < 2; ++i) {
    g.PAINTLINE(5, 5, 50, 40);
    g.PAINTLINEGROUP({{1.0, 45.0}, {20.0, 45.0}, {20.0, 30.0}, {2.0, 2.0, 9.0, 40.0}});
    g.PAINTPOINT(30, 20);
    // Without this check the test would also pass if nothing were drawn in either round.
    if (i == 0) {
      EXPECT_NE(w.screen(), screen_before);
    }
  }
  EXPECT_EQ(w.screen(), screen_before);
  EXPECT_EQ(*g._PREFRESHBMP, refresh_before);
}

TEST(Lines, AZeroFactorOrAnUnplaceablePointDrawsNothing) {
  FakeImageDevice memory(2, {40, 40});
  GRAPHICS g(memory);
  DcRecorder rec;
  memory.record(rec);
  g.SETWORLDSYSTEM(0.0, 1.0);
  // A zero in one factor is enough to suppress all four figures, and not even a pen may be
  // selected.
  g.PAINTLINE(1, 1, 10, 10).PAINTPOINT(1, 1).PAINTLINEGROUP({{1.0, 1.0}, {5.0, 5.0}}).PAINTPOINTGROUP({{1.0, 1.0}});
  // Valid factors again, so that the next calls are dropped because of their coordinates alone.
  g.SETWORLDSYSTEM(1.0, 1.0);
  g.PAINTLINE(std::nan(""), 1, 10, 10).PAINTLINE(1, 1, 1e15, 10).PAINTPOINT(1, std::numeric_limits<double>::infinity());
  // The streamed text is evaluated only on failure, when at least one call exists, so front() is
  // not reached on an empty list.
  EXPECT_TRUE(rec.calls.empty()) << rec.lines().front();
}

TEST(Lines, FarCoordinatesInsideThePixelRangeStillDraw) {
  FakeImageDevice memory(2, {40, 40});
  GRAPHICS g(memory);
  // Each end fits a 32-bit integer, but their distance of 4,000,000,000 does not. The line must
  // cross the whole image without its length overflowing.
  g.PAINTLINE(-2000000000.0, 7, 2000000000.0, 7);
  const QImage& img = memory.image();
  for (int x = 0; x < 40; ++x) EXPECT_EQ(pixel(img, x, row(img, 7)), kBlack) << x;
  EXPECT_EQ(pixel(img, 5, row(img, 8)), kWhite);
}

TEST(LineGroups, VerticesSegmentsAndSkippedEntries) {
  const struct {
    const char* what;
    // Two or three numbers make a vertex, four a segment from the first pair to the second. A
    // vertex draws from the previous end if there is one and otherwise only moves; a segment
    // starts with a move of its own.
    PointList points;
    std::vector<std::string> calls;
  } cases[] = {
      {"a lone vertex only moves", {{3.0, 4.0}}, {"MoveToEx(3,4)"}},
      {"chart form: a zero segment then vertices",
       {{1.0, 1.0, 1.0, 1.0}, {5.0, 1.0}, {5.0, 6.0}},
       {"MoveToEx(1,1)", "LineTo(1,1)", "LineTo(5,1)", "LineTo(5,6)"}},
      {"three numbers are a vertex", {{1.0, 2.0, 9.0}, {4.0, 2.0}}, {"MoveToEx(1,2)", "LineTo(4,2)"}},
      {"segments stand alone, vertices continue from their end",
       {{1.0, 1.0, 3.0, 3.0}, {7.0, 1.0, 9.0, 9.0}, {12.0, 9.0}},
       {"MoveToEx(1,1)", "LineTo(3,3)", "MoveToEx(7,1)", "LineTo(9,9)", "LineTo(12,9)"}},
      {"entries with fewer than two values are skipped",
       {{}, {5.0}, {1.0, 1.0}, {ColourArg{Color(1, 2, 3)}, 4.0}, {2.0, 2.0}},
       {"MoveToEx(1,1)", "LineTo(2,2)"}},
      {"an unplaceable vertex breaks the polyline",
       {{1.0, 1.0}, {std::nan(""), 1.0}, {4.0, 4.0}, {6.0, 6.0}},
       {"MoveToEx(1,1)", "MoveToEx(4,4)", "LineTo(6,6)"}},
      {"an empty list draws nothing", {}, {}},
  };
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {40, 40});
    GRAPHICS g(memory);
    DcRecorder rec;
    memory.record(rec);
    g.PAINTLINEGROUP(c.points);
    // Only moves and lines are compared, so pen and mode changes do not matter here, even for the
    // empty list.
    std::vector<std::string> drawn;
    for (const auto& call : rec.calls)
      if (call.op == "MoveToEx" || call.op == "LineTo") drawn.push_back(call.str());
    EXPECT_EQ(drawn, c.calls) << c.what;
  }
}

TEST(LineGroups, OffsetsMoveEveryPointBeforeScaling) {
  FakeImageDevice memory(2, {40, 40});
  GRAPHICS g(memory);
  g.SETWORLDSYSTEM(2.0, 2.0);
  DcRecorder rec;
  memory.record(rec);
  const PointList points = {{0.0, 0.0}, {1.0, 2.0, 3.0, 4.0}};
  // Offsets are added in world units before the factor of 2: (0 + 1) * 2 = 2 and (0 - 0.5) * 2 =
  // -1. The segment's second pair is shifted too: (3 + 1) * 2 = 8 and (4 - 0.5) * 2 = 7.
  g.PAINTLINEGROUP(points, 1.0, -0.5);
  std::vector<std::string> drawn;
  for (const auto& call : rec.calls)
    if (call.op == "MoveToEx" || call.op == "LineTo") drawn.push_back(call.str());
  EXPECT_EQ(drawn, (std::vector<std::string>{"MoveToEx(2,-1)", "MoveToEx(4,3)", "LineTo(8,7)"}));
  EXPECT_EQ(points.size(), 2u);
}

TEST(PointGroups, ColoursRunOnFromTheLastEntryThatHadOne) {
  FakeImageDevice memory(2, {40, 40});
  GRAPHICS g(memory);
  g.SETLINECOLOR(9);
  const QImage& img = memory.image();
  g.PAINTPOINTGROUP({{1.0, 1.0, 2.0}, {2.0, 2.0}, {3.0, 3.0, 4.0}, {4.0, 4.0, ColourArg{Color(1, 2, 3)}},
                     {5.0, 5.0, 999.0}, {6.0}, {7.0, 7.0}});
  EXPECT_EQ(pixel(img, 1, row(img, 1)), GRAPHICS::CHANGENUM2RGB(2));
  EXPECT_EQ(pixel(img, 2, row(img, 2)), GRAPHICS::CHANGENUM2RGB(2));
  EXPECT_EQ(pixel(img, 3, row(img, 3)), GRAPHICS::CHANGENUM2RGB(4));
  // Color(1, 2, 3) has red in the low byte, hence 0x030201.
  EXPECT_EQ(pixel(img, 4, row(img, 4)), 0x030201u);
  EXPECT_EQ(pixel(img, 5, row(img, 5)), kBlack) << "a number outside the table is black";
  // The one-number entry before it is skipped and changes no colour, so this point still carries
  // the black of entry (5,5).
  EXPECT_EQ(pixel(img, 7, row(img, 7)), kBlack);

  // A new call starts from the line colour again; the black that ended the previous list does not
  // carry over.
  g.PAINTPOINTGROUP({{10.0, 10.0}, {11.0, 11.0}});
  EXPECT_EQ(pixel(img, 10, row(img, 10)), GRAPHICS::CHANGENUM2RGB(9)) << "no colour: the line colour";
  EXPECT_EQ(pixel(img, 11, row(img, 11)), GRAPHICS::CHANGENUM2RGB(9));
}

TEST(PointGroups, OffsetsLandOnTheWorldPoint) {
  FakeImageDevice memory(2, {40, 40});
  GRAPHICS g(memory);
  g.SETWORLDORIGIN(20, 20);
  g.PAINTPOINTGROUP({{0.0, 0.0}}, 10.0, -5.0);
  const QImage& img = memory.image();
  // World (0,0) plus the offsets is (10,-5), and the origin moves it to (30,15).
  EXPECT_EQ(pixel(img, 30, row(img, 15)), kBlack);
  g.PAINTPOINT(-3, 2);
  // The offsets belonged to the group call alone: -3 + 20 = 17 and 2 + 20 = 22.
  EXPECT_EQ(pixel(img, 17, row(img, 22)), kBlack);
}

TEST(PointColour, ReadsTheRefreshImageOfAWindowAndNothingElsewhere) {
  FakeWindow w({40, 30});
  GRAPHICS g(w);
  g.SETLINECOLOR(12).PAINTPOINT(5, 6);
  EXPECT_EQ(g.GETPOINTCOLOR(5, 6), kRed);
  // Another window covering the screen image does not change the answer.
  w.screen_dc().fill_rect(0, -1, 40, 30, bx::platform::Brush::solid(0x00FF00u));
  EXPECT_EQ(g.GETPOINTCOLOR(5, 6), kRed);
  EXPECT_EQ(g.GETPOINTCOLOR(6, 6), kWhite);
  // The all-ones value reports that no pixel could be read, here for a column outside the window
  // and below for NaN. No real colour equals it, because colours use only the low 24 bits.
  EXPECT_EQ(g.GETPOINTCOLOR(100, 6), 4294967295u);
  EXPECT_EQ(g.GETPOINTCOLOR(std::nan(""), 6), 4294967295u);

  for (int type : {1, 2, 3}) {
    FakeImageDevice device(type, {40, 30});
    GRAPHICS other(device);
    other.PAINTPOINT(5, 6);
    // The point was painted at this very place, yet image devices of all three types answer with
    // the no-pixel value.
    EXPECT_EQ(other.GETPOINTCOLOR(5, 6), 4294967295u) << type;
  }
}

namespace {

// An object that, like the gradient objects, draws a figure of its canvas before its own passes.
class NestedObject final : public OBJECTSHAPE {
 public:
  explicit NestedObject(GRAPHICS& g) : OBJECTSHAPE(g) {}
  // Selects a context, lets the canvas draw a complete line of its own, then selects again. The
  // nested figure must not close or replace the outer context, or the pass that follows would have
  // nothing valid to draw on.
  void DRAW() override {
    bx::platform::Dc* outer = SELECTDRAWDC(1);
    canvas().PAINTLINE(0, 0, 10, 0);
    handle_after_nested = SELECTDRAWDC(1);
    // Runs for the screen and for the refresh image, so the red pixel must turn up in both.
    for_each_pass([](bx::platform::Dc& dc) { dc.set_pixel(3, 3, 0x0000FFu); });
    same_handle = outer == handle_after_nested;
  }
  // Null until DRAW has run, so a non-null value also proves that the window called it.
  bx::platform::Dc* handle_after_nested = nullptr;
  bool same_handle = false;
};

}  // namespace

// The context is valid only while w.Draw runs the object, hence the null handle afterwards.
TEST(DrawingPasses, ADeviceIsEnteredAgainFromInsideAnObject) {
  FakeWindow w({20, 20});
  GRAPHICS g(w);
  NestedObject o(g);
  w.Draw(o);
  EXPECT_TRUE(o.same_handle);
  EXPECT_NE(o.handle_after_nested, nullptr);
  EXPECT_EQ(o.Handle(), nullptr) << "no context outside the device's draw";
  for (const QImage* img : std::array<const QImage*, 2>{&w.screen(), g._PREFRESHBMP.get()}) {
    // These are surface coordinates: in an image 20 rows high, logical row 0 is 19 and logical row
    // 3 is 16.
    EXPECT_EQ(pixel(*img, 5, 19), kBlack);
    EXPECT_EQ(pixel(*img, 3, 16), kRed);
  }
}
