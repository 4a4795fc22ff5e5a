#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/device_figures.h"
#include "support/fake_devices.h"

using namespace bx::graphics;
using bx::platform::DcRecorder;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;
using bx::test::pixel;

namespace {

constexpr bx::platform::ColorRef kWhite = 0xFFFFFFu, kBlack = 0u, kRed = 0x0000FFu, kBlue = 0xFF0000u;

// A square of device pixels 8 .. 40 on a 48 x 48 device.
const std::vector<QPoint> kSquare = {{8, 8}, {40, 8}, {40, 40}, {8, 40}};

}  // namespace

TEST(DeviceFigures, AWindowShowsThePolygonOnScreenAndInTheRefreshImage) {
  FakeWindow w({48, 48});
  GRAPHICS g(w);
  g.SETFILLCOLOR(12).SETLINECOLOR(9);
  g.draw_new<OBJECTPOLYGONDEV>(kSquare, std::uint16_t{1});
  EXPECT_EQ(pixel(w.screen(), 20, 20), kRed);
  EXPECT_EQ(*g._PREFRESHBMP, w.screen());

  FakeImageDevice memory(2, {48, 48});
  GRAPHICS m(memory);
  DcRecorder rec;
  memory.record(rec);
  m.draw_new<OBJECTPOLYGONDEV>(kSquare, std::uint16_t{1});
  EXPECT_EQ(rec.named("Polygon").size(), 1u);
}

TEST(DeviceFigures, FillCodesAndTheFillFlag) {
  // Hatch style 3 (/) puts its colour where (x + row) % 8 == 7 in surface pixels.
  const auto on_hatch = [](int x, int row) { return (x + row) % 8 == 7; };
  const struct {
    int code;
    int fill;
    bool hatched;
    bx::platform::ColorRef ink, gap;
  } cases[] = {
      {32, 1, false, kRed, kRed},   // solid
      {160, 1, false, kRed, kRed},  // solid, transparent background changes nothing for solids
      {131, 1, true, kBlue, kWhite},  // hatch lines only
      {3, 1, true, kBlue, kRed},      // hatch over the fill colour
      {3, 0, false, kWhite, kWhite},  // outline only
      {32, 2, false, kWhite, kWhite},
  };
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {48, 48});
    GRAPHICS g(memory);
    g.SETFILLCOLOR(12).SETFILLHATCHCOLOR(9).SETFILLHATCH(c.code);
    g.draw_new<OBJECTPOLYGONDEV>(kSquare, static_cast<std::uint16_t>(c.fill));
    const QImage& img = memory.image();
    for (int x = 12; x < 36; ++x) {
      const int r = 20;
      const bool ink = !c.hatched || on_hatch(x, r);
      EXPECT_EQ(pixel(img, x, r), ink ? c.ink : c.gap) << "code " << c.code << " fill " << c.fill << " x " << x;
    }
    EXPECT_EQ(pixel(img, 8, 20), kBlack) << "outline, code " << c.code;
  }
}

TEST(DeviceFigures, PatternBrushHasItsFirstRowAtTheBottomOfEachTile) {
  FakeImageDevice memory(2, {48, 48});
  GRAPHICS g(memory);
  std::vector<std::vector<ColourArg>> rows(8, std::vector<ColourArg>(8, ColourArg{12.0}));
  rows[7] = std::vector<ColourArg>(8, ColourArg{9.0});  // lowest row blue
  g.SETFILLPATTERN(rows).SETFILLHATCH(64).SETLINECOLOR(12);
  g.draw_new<OBJECTPOLYGONDEV>(kSquare, std::uint16_t{1});
  const QImage& img = memory.image();
  for (int r = 12; r < 36; ++r) EXPECT_EQ(pixel(img, 20, r), r % 8 == 7 ? kBlue : kRed) << r;
}

TEST(DeviceFigures, PolylinesTakeTheCapFlagsAndPolygonOutlinesDoNot) {
  FakeImageDevice memory(2, {48, 48});
  GRAPHICS g(memory);
  g.SETLINEWIDTH(5).SETLINEPATTERN(0);
  DcRecorder rec;
  memory.record(rec);
  g.draw_new<OBJECTLINEDEV>(kSquare);
  g.draw_new<OBJECTPOLYGONDEV>(kSquare, std::uint16_t{0});
  const auto pens = rec.named("SelectPen");
  ASSERT_EQ(pens.size(), 4u);  // each selects its pen and puts the old one back
  EXPECT_EQ(pens[0].str(), "SelectPen(70144,5,0)");
  EXPECT_EQ(pens[2].str(), "SelectPen(0,5,0)");
  // Flat ends: nothing beyond the first and last point of the open polyline.
  const QImage& img = memory.image();
  EXPECT_EQ(pixel(img, 20, 47 - 8), kBlack);
  EXPECT_EQ(pixel(img, 5, 47 - 8), kWhite);
}

TEST(DeviceFigures, GroupsDrawEveryPartAndIgnoreCountsBeyondTheBuffer) {
  FakeImageDevice memory(2, {48, 48});
  GRAPHICS g(memory);
  DcRecorder rec;
  memory.record(rec);
  const std::vector<QPoint> pts = {{1, 1}, {10, 1}, {10, 10}, {20, 20}, {30, 20}, {30, 30}};
  const std::vector<int> counts = {3, 3};
  g.draw_new<OBJECTLINEGROUPDEV>(pts, counts);
  g.draw_new<OBJECTPOLYGONGROUPDEV>(pts, counts, std::uint16_t{1});
  EXPECT_EQ(rec.named("PolyPolyline").size(), 1u);
  EXPECT_EQ(rec.named("PolyPolygon").size(), 1u);
  EXPECT_EQ(pixel(memory.image(), 25, 47 - 20), kBlack);

  // A count that runs past the buffer ends the drawing there; the parts before it are drawn.
  FakeImageDevice fresh(2, {48, 48});
  GRAPHICS f(fresh);
  const std::vector<int> too_many = {3, 9};
  f.draw_new<OBJECTLINEGROUPDEV>(pts, too_many);
  EXPECT_EQ(pixel(fresh.image(), 5, 47 - 1), kBlack);
  EXPECT_EQ(pixel(fresh.image(), 25, 47 - 20), kWhite);
}
