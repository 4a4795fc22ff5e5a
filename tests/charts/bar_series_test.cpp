/*
 * Compares the rectangles recorded for bars, pillars and grouped bars with expected strings, and
 * probes a few pixels for colour. drawn_chart comes first in a test, because it completes the
 * chart array from which the painters take their axis ranges; its own calls are not recorded. Rows
 * are then painted around the same centre (200, 200). GDI leaves out a rectangle's right and lower
 * edge, so a bar from (205, 200) to (235, 250) is recorded as Rectangle(205,199,236,250).
 */
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "charts/chart/bar_series.h"

using namespace bx::charts;
using bx::graphics::Color;
using bx::graphics::GRAPHICS;
using bx::test::at;
using bx::test::ChartCanvas;
using bx::test::drawn_chart;

namespace {

DataRow row(double x, double y) { return {x, y, std::nullopt}; }
// The third cell can hold a number or a colour; PAINTCHARTBAR takes it as the width only if it is
// a number not below 0.
DataRow row(double x, double y, bx::graphics::PointValue third) { return {x, y, third}; }
DataRow group(double x, std::vector<double> ys) { return {x, std::move(ys), std::nullopt}; }

}  // namespace

// Four rows on an axis 200 long give a pitch of 50, whatever the distance between the rows. The
// default width is 0.6 * 50 = 30, so the bar at 20 runs from 220 - 15 to 220 + 15.
TEST(BarSeries, BarsStandOnAxisXWithTheirWidths) {
  const struct {
    const char* what;
    DataRow third_row;
    std::string rectangle;
  } cases[] = {
      {"default width 0.6 of the row pitch", row(20, 50), "Rectangle(205,199,236,250)"},
      {"own width", row(20, 50, 10.0), "Rectangle(215,199,226,250)"},
      {"negative width takes the default", row(20, 50, -1.0), "Rectangle(205,199,236,250)"},
      {"a colour is no width", row(20, 50, Color(1, 2, 3)), "Rectangle(205,199,236,250)"},
      {"width 0", row(20, 50, 0.0), "Rectangle(220,199,221,250)"},
      {"negative value hangs below the axis", row(20, -30), "Rectangle(205,169,236,200)"},
      {"value beyond the axis end", row(20, 150), "Rectangle(205,199,236,350)"},
  };
  for (const auto& k : cases) {
    ChartCanvas c;
    const ChartArray a = drawn_chart(c);
    PAINTCHARTBAR(c.g, 200, 200, a, {row(-60, 10), row(-20, 30), k.third_row, row(60, 40)}, 12.0);
    const auto rects = c.calls({"Rectangle"});
    ASSERT_EQ(rects.size(), 4u) << k.what;
    // Bars are recorded in row order, so index 2 is the varied row. Value 150 reaches y = 350
    // although the axis ends at 300: bars are not clipped to the axis.
    EXPECT_EQ(rects[2], k.rectangle) << k.what;
    EXPECT_EQ(rects[0], "Rectangle(125,199,156,210)") << k.what;
  }
}

TEST(BarSeries, ReversedAxisYHangsTheBarsDown) {
  ChartCanvas c;
  ChartArray given;
  // Only the offsets are swapped; the values still complete to -100 to 100. Value 50 then lies at
  // offset -50, and the bar runs from 200 down to 150.
  given.y.start_offset = 100;
  given.y.end_offset = -100;
  const ChartArray a = drawn_chart(c, given);
  PAINTCHARTBAR(c.g, 200, 200, a, {row(-60, 10), row(-20, 30), row(20, 50), row(60, 40)});
  EXPECT_EQ(c.calls({"Rectangle"})[2], "Rectangle(205,149,236,200)");
}

TEST(BarSeries, BarColoursAndOutlineFromTheLabelColour) {
  ChartCanvas c;
  ChartArray given;
  given.x.label_colour.emplace(12.0);  // red outline
  given.x.axis_colour.emplace(9.0);    // not used by the bars
  const ChartArray a = drawn_chart(c, given);
  // Unlike both colours of the bars, so that the checks below show the canvas colours coming back
  // after the call.
  c.g.SETFILLCOLOR(Color(1, 2, 3));
  c.g.SETLINECOLOR(Color(4, 5, 6));
  PAINTCHARTBAR(c.g, 200, 200, a, {row(-60, 10), row(-20, 30), row(20, 50), row(60, 40)}, 14.0);
  EXPECT_EQ(at(c.image(), 220, 225), bx::test::kYellow);
  EXPECT_EQ(at(c.image(), 205, 225), bx::test::kRed);
  EXPECT_EQ(c.g._NFILLCOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(1, 2, 3)));
  EXPECT_EQ(c.g._NLINECOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(4, 5, 6)));

  // Without a colour the bars take the canvas's fill colour.
  ChartCanvas d;
  const ChartArray b = drawn_chart(d);
  d.g.SETFILLCOLOR(10.0);
  PAINTCHARTBAR(d.g, 200, 200, b, {row(-60, 10), row(-20, 30), row(20, 50), row(60, 40)});
  EXPECT_EQ(at(d.image(), 220, 225), bx::test::kGreen);
}

TEST(BarSeries, GroupedBarsByOverlap) {
  // The pitch is 50 again. With overlap 0.5 the bars are 15 wide, step by 7.5 and span 15 + 2 *
  // 7.5 = 30, from 205 to 235. With 0 they step by their full width.
  const struct {
    const char* what;
    // A logical false must not be read as the number 0, which would give the touching layout.
    NumberArg overlap;
    std::vector<std::string> bars;  // the three bars of the row at x = 20
  } cases[] = {
      {"half overlap, 15 wide", 0.5,
       {"Rectangle(205,199,221,210)", "Rectangle(212,199,229,220)", "Rectangle(220,199,236,230)"}},
      {"touching, 11.54 wide", 0.0,
       {"Rectangle(203,199,215,210)", "Rectangle(214,199,227,220)", "Rectangle(226,199,238,230)"}},
      {"absent: one over the other", std::nullopt,
       {"Rectangle(209,199,232,210)", "Rectangle(209,199,232,220)", "Rectangle(209,199,232,230)"}},
      {"outside the range counts as absent", 2.0,
       {"Rectangle(209,199,232,210)", "Rectangle(209,199,232,220)", "Rectangle(209,199,232,230)"}},
      {"a logical value counts as absent", false,
       {"Rectangle(209,199,232,210)", "Rectangle(209,199,232,220)", "Rectangle(209,199,232,230)"}},
  };
  for (const auto& k : cases) {
    ChartCanvas c;
    const ChartArray a = drawn_chart(c);
    const DataRows rows{group(-60, {1, 2, 3}), group(-20, {1, 2, 3}), group(20, {10, 20, 30}), group(60, {1, 2, 3})};
    PAINTCHARTMULTIBAR(c.g, 200, 200, a, rows, k.overlap);
    const auto rects = c.calls({"Rectangle"});
    ASSERT_EQ(rects.size(), 12u) << k.what;
    // Rows are drawn one after another with three bars each, so calls 6 to 8 belong to the third
    // row.
    EXPECT_EQ(std::vector<std::string>(rects.begin() + 6, rects.begin() + 9), k.bars) << k.what;
  }
}

TEST(BarSeries, PillarsStackTheirSegments) {
  ChartCanvas c;
  const ChartArray a = drawn_chart(c);
  // A single row has the whole 200 as its pitch, so the pillar is 120 wide. Each segment starts
  // where the one before it ended: 200 to 210, 210 to 230, 230 to 260.
  PAINTCHARTPILLAR(c.g, 200, 200, a, {group(0, {10, 20, 30})});
  EXPECT_EQ(c.calls({"Rectangle"}), (std::vector<std::string>{"Rectangle(140,199,261,210)", "Rectangle(140,209,261,230)",
                                                               "Rectangle(140,229,261,260)"}));

  // Value 0 away from the axis origin: every segment carries offset(0) as well.
  ChartCanvas d;
  ChartArray given;
  given.y.start_offset = 0;
  given.y.end_offset = 100;
  given.y.start_value = 50;
  given.y.end_value = 150;
  const ChartArray b = drawn_chart(d, given);
  // An offset is the value - 50 here, so offset(0) is -50 and a segment of 60 becomes 10 long.
  PAINTCHARTPILLAR(d.g, 200, 200, b, {group(0, {60, 60})});
  EXPECT_EQ(d.calls({"Rectangle"}),
            (std::vector<std::string>{"Rectangle(140,199,261,210)", "Rectangle(140,209,261,220)"}));
}

TEST(BarSeries, ColourListIsGrownAndFilledForTheCaller) {
  ChartCanvas c;
  const ChartArray a = drawn_chart(c);
  c.g.SETFILLCOLOR(Color(9, 9, 9));
  // One colour for up to three segments: the list grows to the length of the longest row, and the
  // new cells take the canvas's fill colour.
  ColourList colours{ColourArg(12.0)};
  PAINTCHARTPILLAR(c.g, 200, 200, a, {group(-50, {10, 20}), group(50, {10, 20, 30})}, colours);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], ColourArg(12.0));
  EXPECT_EQ(colours[1], ColourArg(Color(9, 9, 9)));
  EXPECT_EQ(colours[2], ColourArg(Color(9, 9, 9)));
  EXPECT_EQ(at(c.image(), 150, 205), bx::test::kRed);  // first segment of the first pillar

  ColourList longer{ColourArg(1.0), std::nullopt, ColourArg(3.0), std::nullopt};
  PAINTCHARTMULTIBAR(c.g, 200, 200, a, {group(0, {1, 2})}, longer);
  EXPECT_EQ(longer[1], ColourArg(Color(9, 9, 9)));
  EXPECT_FALSE(longer[3]);  // beyond the longest row: left alone
}

TEST(BarSeries, NoRowsDrawNothing) {
  ChartCanvas c;
  const ChartArray normal = drawn_chart(c);
  PAINTCHARTBAR(c.g, 200, 200, normal, {});
  PAINTCHARTPILLAR(c.g, 200, 200, normal, {});
  PAINTCHARTMULTIBAR(c.g, 200, 200, normal, {});
  // Rows with empty value lists must pass through the width calculation without drawing anything.
  PAINTCHARTMULTIBAR(c.g, 200, 200, normal, {group(0, {}), group(10, {})});
  EXPECT_TRUE(c.calls({"Rectangle"}).empty());
}

// On an axis whose start and end values are equal the scale is 0: every value of that axis lies at
// the axis's low offset (200 - 100 on the default chart), and each bar stands at that position.
TEST(BarSeries, AnAxisWithoutValueRangeHasTheScaleZero) {
  ChartArray flat_x;
  flat_x.x.start_value = 0;
  flat_x.x.end_value = 0;
  ChartArray flat_y;
  flat_y.y.start_value = 5;
  flat_y.y.end_value = 5;
  using Draw = void (*)(GRAPHICS&, const ChartArray&);
  const struct {
    const char* what;
    // drawn_chart copies the array, so completing it for one case leaves flat_x and flat_y as they
    // are for the next.
    const ChartArray& chart;
    Draw draw;
    std::vector<std::string> rectangles;
  } cases[] = {
      {"bars on a flat axis X: all at x = 100, 60 wide", flat_x,
       [](GRAPHICS& g, const ChartArray& a) { PAINTCHARTBAR(g, 200, 200, a, {row(-10, 50), row(30, 20)}, 14.0); },
       {"Rectangle(70,199,131,250)", "Rectangle(70,199,131,220)"}},
      {"bars on a flat axis Y: each from the axis down to y = 100", flat_y,
       [](GRAPHICS& g, const ChartArray& a) { PAINTCHARTBAR(g, 200, 200, a, {row(-60, 5), row(20, 7)}, 14.0); },
       {"Rectangle(110,99,171,200)", "Rectangle(190,99,251,200)"}},
      {"pillar segments on a flat axis Y, each 100 long", flat_y,
       [](GRAPHICS& g, const ChartArray& a) { PAINTCHARTPILLAR(g, 200, 200, a, {group(0, {10, 20})}); },
       {"Rectangle(140,99,261,200)", "Rectangle(140,-1,261,100)"}},
      {"touching bars of a group centred on x = 100", flat_x,
       [](GRAPHICS& g, const ChartArray& a) { PAINTCHARTMULTIBAR(g, 200, 200, a, {group(0, {5, 6})}, 0.0); },
       {"Rectangle(40,199,101,205)", "Rectangle(100,199,161,206)"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ChartCanvas c;
    const ChartArray a = drawn_chart(c, k.chart);
    k.draw(c.g, a);
    EXPECT_EQ(c.calls({"Rectangle"}), k.rectangles);
  }

  // Painted, not only recorded: the bar's fill inside, the canvas beside it.
  ChartCanvas c;
  const ChartArray a = drawn_chart(c, flat_x);
  // One row makes the bar 0.6 * 200 = 120 wide around x = 100, from 40 to 160. The probe at 175
  // lies outside it, but would be inside a bar reaching 120 to either side.
  PAINTCHARTBAR(c.g, 200, 200, a, {row(-10, 50)}, 14.0);
  EXPECT_EQ(at(c.image(), 100, 225), bx::test::kYellow);
  EXPECT_NE(at(c.image(), 175, 225), bx::test::kYellow) << "one bar, 120 wide";
}
