/*
 * Draws data rows as lines, splines and scatter points over a chart and checks where they land, in
 * which colour and with which markers. drawn_chart first draws the chart and returns its array,
 * which the series functions need to map values to positions. The chart's point is (200, 200)
 * throughout, and with default axes a value is simply added to it, so (50, 20) lands at (250,
 * 220). Colours changed for a series must be back on the canvas afterwards.
 */
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "charts/chart/line_series.h"

using namespace bx::charts;
using bx::graphics::Color;
using bx::graphics::GRAPHICS;
using bx::test::at;
using bx::test::ChartCanvas;
using bx::test::drawn_chart;

namespace {

DataRow pt(double x, double y) { return {x, y, std::nullopt}; }

// Both ends of the y range are included. Searching a range spares the spline test from knowing the
// exact height of the curve.
bool red_in_column(const ChartCanvas& c, int x, int y_from, int y_to) {
  for (int y = y_from; y <= y_to; ++y)
    if (at(c.image(), x, y) == bx::test::kRed) return true;
  return false;
}

}  // namespace

TEST(LineSeries, PolylineThroughTheMappedPointsInRowOrder) {
  const struct {
    const char* what;
    ChartArray given;
    std::string polyline;
  } cases[] = {
      {"default axes", {}, "MoveToEx(100,100) LineTo(250,220) LineTo(220,150)"},
      {"reversed x", [] {
         ChartArray a;
         a.x.start_offset = 100;
         a.x.end_offset = -100;
         return a;
       }(),
       "MoveToEx(300,100) LineTo(150,220) LineTo(180,150)"},
      {"values 0 to 10 over offsets 0 to 100", [] {
         ChartArray a;
         a.x.start_offset = 0;
         a.x.end_offset = 100;
         a.x.start_value = 0;
         a.x.end_value = 10;
         return a;
       }(),
       "MoveToEx(-800,100) LineTo(700,220) LineTo(400,150)"},
  };
  // Only the x axis varies, so the y positions stay the same. Reversed offsets mirror x: -100
  // lands at 200 + 100 = 300. Ten values over 100 units scale x by 10: 50 lands at 200 + 500 =
  // 700, and -100 at -800. Points beyond the axis are neither clipped nor left out.
  for (const auto& k : cases) {
    ChartCanvas c;
    const ChartArray a = drawn_chart(c, k.given);
    PAINTCHARTLINE(c.g, 200, 200, a, {pt(-100, -100), pt(50, 20), pt(20, -50)});
    std::string path;
    for (const auto& call : c.calls({"MoveToEx", "LineTo"})) path += (path.empty() ? "" : " ") + call;
    EXPECT_EQ(path, k.polyline) << k.what;
  }
}

TEST(LineSeries, ColourAndMarkers) {
  ChartCanvas c;
  ChartArray given;
  given.background_on = 1;
  given.background_colour.emplace(14.0);
  const ChartArray a = drawn_chart(c, given);
  c.g.SETLINECOLOR(Color(4, 5, 6));
  c.g.SETFILLCOLOR(Color(7, 8, 9));
  c.g.SETMARKERSURFACE(6);  // a filled circle
  // The points land at (150, 200) and (250, 200), so (200, 200) shows the line alone and (150,
  // 200) the inside of the first marker.
  PAINTCHARTLINE(c.g, 200, 200, a, {pt(-50, 0), pt(50, 0)}, 1.0, ColourArg(12.0));
  EXPECT_EQ(at(c.image(), 200, 200), bx::test::kRed);
  EXPECT_EQ(c.calls({"Ellipse"}).size(), 2u);  // a marker at each point,
  EXPECT_EQ(at(c.image(), 150, 200), bx::test::kYellow);  // filled with the chart's background
  EXPECT_EQ(c.g._NLINECOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(4, 5, 6)));
  EXPECT_EQ(c.g._NFILLCOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(7, 8, 9)));

  // Only the number 1 asks for markers, not a logical true; the line takes the canvas's line
  // colour without one.
  for (const NumberArg marker : {NumberArg{}, NumberArg{2.0}, NumberArg{true}}) {
    ChartCanvas d;
    const ChartArray b = drawn_chart(d);
    d.g.SETLINECOLOR(10.0);
    // Drops what was recorded so far, so that the counts below cover the series only.
    d.rec.clear();
    PAINTCHARTLINE(d.g, 200, 200, b, {pt(-50, 0), pt(50, 0)}, marker);
    EXPECT_TRUE(d.calls({"Ellipse"}).empty());
    EXPECT_EQ(d.calls({"LineTo"}).size(), 1u);
    EXPECT_EQ(at(d.image(), 220, 200), bx::test::kGreen);
  }
}

TEST(LineSeries, SplineTakesRightToLeftDataReversed) {
  ChartCanvas c;
  const ChartArray a = drawn_chart(c);
  c.g.SETLINECOLOR(12.0);
  // The points land at (280, 200), (200, 240) and (120, 200), with x falling from row to row. The
  // probed columns 125 and 275 lie just inside the two ends, so a curve that stopped early would
  // miss at least one of them.
  PAINTCHARTSPLINE(c.g, 200, 200, a, {pt(80, 0), pt(0, 40), pt(-80, 0)});
  // The curve through the three points, drawn in full (given left to right it would stop after
  // its first point): red near the middle point and in columns near both ends.
  EXPECT_EQ(at(c.image(), 200, 240), bx::test::kRed);
  for (int x : {125, 160, 240, 275}) EXPECT_TRUE(red_in_column(c, x, 195, 245)) << x;
  EXPECT_EQ(c.g._NLINECOLOR, GRAPHICS::CHANGENUM2RGB(12.0));
}

TEST(LineSeries, ScatterPointsTakeTheRowColours) {
  ChartCanvas c;
  const ChartArray a = drawn_chart(c);
  c.g.SETMARKERSURFACE(1);
  c.g.SETLINECOLOR(9.0);
  // A row without a colour keeps the one in force: the first point takes the canvas's blue, the
  // third stays red after the second. The order of the rows therefore matters for their colours.
  const DataRows rows{pt(-10, -10), {0, 0.0, ColourArg(12.0)}, pt(10, 10), {20, 20.0, ColourArg(Color(0, 255, 0))}};
  PAINTCHARTSCATTER(c.g, 200, 200, a, rows);
  EXPECT_EQ(c.calls({"SetPixelV"}),
            (std::vector<std::string>{"SetPixelV(190,190," + std::to_string(bx::test::kBlue) + ")",
                                      "SetPixelV(200,200," + std::to_string(bx::test::kRed) + ")",
                                      "SetPixelV(210,210," + std::to_string(bx::test::kRed) + ")",
                                      "SetPixelV(220,220," + std::to_string(bx::test::kGreen) + ")"}));
  EXPECT_EQ(c.g._NLINECOLOR, GRAPHICS::CHANGENUM2RGB(9.0));

  // Any other marker code draws marker symbols.
  ChartCanvas d;
  const ChartArray b = drawn_chart(d);
  PAINTCHARTSCATTER(d.g, 200, 200, b, rows);
  EXPECT_TRUE(d.calls({"SetPixelV"}).empty());
  EXPECT_FALSE(d.rec.calls.empty());
}

TEST(LineSeries, NothingToDrawIsNoFault) {
  ChartCanvas c;
  // Equal start and end values leave an axis range of zero, by which no value can be scaled. The
  // series must then draw nothing at all, just as it does for an empty list of rows.
  ChartArray flat;
  flat.x.start_value = 3;
  flat.x.end_value = 3;
  const ChartArray a = drawn_chart(c, flat);
  const ChartArray normal = drawn_chart(c);
  PAINTCHARTLINE(c.g, 200, 200, normal, {}, 1.0);
  PAINTCHARTSPLINE(c.g, 200, 200, normal, {}, 0.0, 1.0);
  PAINTCHARTSCATTER(c.g, 200, 200, normal, {});
  PAINTCHARTLINE(c.g, 200, 200, a, {pt(1, 2), pt(3, 4)}, 1.0);
  PAINTCHARTSCATTER(c.g, 200, 200, a, {pt(1, 2)});
  // This also relies on drawn_chart leaving the recorder empty, since both charts were drawn on
  // this canvas.
  EXPECT_TRUE(c.rec.calls.empty());
}
