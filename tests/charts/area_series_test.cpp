/*
 * Checks the painting of stacked areas by the drawing calls it records and by the pixels it
 * leaves. A test draws an empty chart first to obtain a completed chart array, then paints the
 * rows with the origin at 200,200 and compares the polygons. Each level is one polygon from the
 * running sum down to the base line, and the largest sum is painted first, so the lower levels
 * cover it. The painter works on the caller's rows and colour list and may extend both.
 */
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "charts/chart/area_series.h"
#include "graphics/globals.h"

using namespace bx::charts;
using bx::graphics::Color;
using bx::graphics::GRAPHICS;
using bx::test::at;
using bx::test::ChartCanvas;
using bx::test::drawn_chart;

namespace {

// Leaves the row's optional third part empty; the vector holds one value per level.
DataRow stack(double x, std::vector<double> values) { return {x, std::move(values), std::nullopt}; }

// The pen width selected for each polygon.
std::vector<std::int64_t> polygon_pen_widths(const bx::platform::DcRecorder& rec) {
  std::vector<std::int64_t> widths;
  // Looks up the pen in force at each Polygon call; its second argument is the width.
  for (const auto& pen : bx::test::selected_at(rec, "SelectPen", "Polygon")) widths.push_back(pen.args[1]);
  return widths;
}

}  // namespace

// The sums are 50 and 40, the first values 20 and 40, so the second polygon lies within the first.
// At x = 250 their upper edges are at 245 and 230: 225 is in the lower band, 240 between the two
// and 250 above both.
TEST(AreaSeries, LevelsStackFromTheTopBand) {
  ChartCanvas c;
  const ChartArray a = drawn_chart(c);
  DataRows rows{stack(0, {20, 30}), stack(100, {40})};
  ColourList colours{ColourArg(12.0), ColourArg(10.0)};
  PAINTCHARTINTEGRAL(c.g, 200, 200, a, rows, colours);
  // The shorter row is filled up with 0 in the caller's own rows.
  EXPECT_EQ(std::get<std::vector<double>>(rows[1].y), (std::vector<double>{40, 0}));
  EXPECT_EQ(c.calls({"Polygon"}), (std::vector<std::string>{"Polygon(200,250,300,240,300,200,200,200,200,250)",
                                                             "Polygon(200,220,300,240,300,200,200,200,200,220)"}));
  EXPECT_EQ(at(c.image(), 250, 225), bx::test::kGreen);  // the first values' band
  EXPECT_EQ(at(c.image(), 250, 240), bx::test::kRed);    // the second values' band above it
  EXPECT_EQ(at(c.image(), 250, 250), bx::test::kWhite);
}

// A polygon runs along the points in axis order, down to the base line, back to the first x and up
// again. With descending rows on a normal axis the points are sorted first and give the same
// polygon as ascending ones.
TEST(AreaSeries, PointsSortedByXOnlyWhenOutOfOrder) {
  const struct {
    const char* what;
    double start_offset, end_offset;
    DataRows rows;
    std::string polygon;
  } cases[] = {
      {"descending rows on a normal axis", -100, 100, {stack(50, {10}), stack(0, {20})},
       "Polygon(200,220,250,210,250,200,200,200,200,220)"},
      {"ascending rows stay", -100, 100, {stack(0, {20}), stack(50, {10})},
       "Polygon(200,220,250,210,250,200,200,200,200,220)"},
      {"reversed axis: ascending rows run right to left", 100, -100, {stack(0, {20}), stack(50, {10})},
       "Polygon(200,220,150,210,150,200,200,200,200,220)"},
      {"a single row has no area", -100, 100, {stack(30, {10})}, "Polygon(230,210,230,200,230,200,230,210)"},
  };
  for (const auto& k : cases) {
    // A new canvas for each case, since the recorded calls would otherwise add up.
    ChartCanvas c;
    ChartArray given;
    given.x.start_offset = k.start_offset;
    given.x.end_offset = k.end_offset;
    const ChartArray a = drawn_chart(c, given);
    // A copy, because the painter takes the rows by a reference it may change.
    DataRows rows = k.rows;
    ColourList colours{ColourArg(12.0)};
    PAINTCHARTINTEGRAL(c.g, 200, 200, a, rows, colours);
    EXPECT_EQ(c.calls({"Polygon"}), std::vector<std::string>{k.polygon}) << k.what;
  }
}

// Here the value 0 lies at 200 + 20 = 220 and the value 10 at 230, yet the area reaches down to
// 200: its base is the origin's y, not the position of the value 0.
TEST(AreaSeries, BaseLineThroughTheOriginWhateverTheAxisY) {
  ChartCanvas c;
  ChartArray given;
  given.y.start_offset = 20;
  given.y.end_offset = 220;
  given.y.start_value = 0;
  given.y.end_value = 200;
  const ChartArray a = drawn_chart(c, given);
  DataRows rows{stack(0, {10}), stack(50, {10})};
  ColourList colours{ColourArg(12.0)};
  PAINTCHARTINTEGRAL(c.g, 200, 200, a, rows, colours);
  EXPECT_EQ(c.calls({"Polygon"}), std::vector<std::string>{"Polygon(200,230,250,230,250,200,200,200,200,230)"});
}

TEST(AreaSeries, MissingColoursAreDrawnFromTheColourTable) {
  ChartCanvas c;
  const ChartArray a = drawn_chart(c);
  DataRows rows{stack(0, {1, 2, 3}), stack(50, {1, 2, 3})};
  ColourList absent;
  PAINTCHARTINTEGRAL(c.g, 200, 200, a, rows, absent);
  // The list grows to one entry per level, each a whole number that is valid as an index of the
  // colour table; 0 is not used.
  ASSERT_EQ(absent.size(), 3u);
  for (const auto& e : absent) {
    ASSERT_TRUE(e && std::holds_alternative<double>(*e));
    const double n = std::get<double>(*e);
    EXPECT_GE(n, 1.0);
    EXPECT_LE(n, static_cast<double>(bx::graphics::aColorArray.size() - 1));
    EXPECT_EQ(n, std::floor(n));
  }
  // An entry already given is kept, and only the two missing ones are added.
  ColourList partial{ColourArg(5.0)};
  PAINTCHARTINTEGRAL(c.g, 200, 200, a, rows, partial);
  ASSERT_EQ(partial.size(), 3u);
  EXPECT_EQ(partial[0], ColourArg(5.0));
  EXPECT_TRUE(partial[1] && partial[2]);

  // Without a colour array every level is painted all the same, each in a colour of the table.
  c.rec.calls.clear();
  PAINTCHARTINTEGRAL(c.g, 200, 200, a, rows);
  EXPECT_EQ(c.calls({"Polygon"}).size(), 3u);
}

// With the outline on, the first polygon uses the caller's width of 3 and the later ones a width
// of 1. Markers give 3 levels times 2 points = 6 ellipses.
TEST(AreaSeries, OutlineNarrowsTheFollowingLevelsAndStateComesBack) {
  ChartCanvas c;
  const ChartArray a = drawn_chart(c);
  c.g.SETLINEWIDTH(3);
  c.g.SETLINEPATTERN(2);
  c.g.SETLINECOLOR(Color(4, 5, 6));
  c.g.SETFILLCOLOR(Color(7, 8, 9));
  DataRows rows{stack(0, {10, 10, 10}), stack(50, {10, 10, 10})};
  ColourList colours{ColourArg(12.0), ColourArg(10.0), ColourArg(9.0)};
  PAINTCHARTINTEGRAL(c.g, 200, 200, a, rows, colours, 1.0, 1.0);
  EXPECT_EQ(polygon_pen_widths(c.rec), (std::vector<std::int64_t>{3, 1, 1}));
  EXPECT_EQ(c.calls({"Ellipse"}).size(), 6u);  // markers on every level's points
  // The caller's pen and fill settings are back after painting, although the levels changed them.
  // The colours are stored in converted form, so the expected ones are converted too.
  EXPECT_EQ(c.g._NLINEWIDTH, 3);
  EXPECT_EQ(c.g._NLINEPATTERN, 2);
  EXPECT_EQ(c.g._NLINECOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(4, 5, 6)));
  EXPECT_EQ(c.g._NFILLCOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(7, 8, 9)));

  // Only the number 1 traces the outline, not 2 or a logical true.
  for (const NumberArg outline : {NumberArg{2.0}, NumberArg{true}}) {
    ChartCanvas d;
    const ChartArray b = drawn_chart(d);
    d.g.SETLINEWIDTH(3);
    // The marker argument is just as strict: a logical true draws no ellipses.
    PAINTCHARTINTEGRAL(d.g, 200, 200, b, rows, colours, outline, true);
    EXPECT_EQ(polygon_pen_widths(d.rec), (std::vector<std::int64_t>{3, 3, 3}));
    EXPECT_TRUE(d.calls({"Ellipse"}).empty());
  }
}

TEST(AreaSeries, NoLevelsPaintNothing) {
  ChartCanvas c;
  const ChartArray a = drawn_chart(c);
  for (DataRows rows : {DataRows{}, DataRows{stack(0, {}), stack(1, {})}}) {
    ColourList colours{ColourArg(3.0)};
    PAINTCHARTINTEGRAL(c.g, 200, 200, a, rows, colours, 1.0, 1.0);
    // Without levels the colour list is neither extended nor cut.
    EXPECT_EQ(colours.size(), 1u);
  }
  // Equal start and end values leave no scale to place points on, so even rows with values paint
  // nothing.
  ChartArray flat;
  flat.y.start_value = 1;
  flat.y.end_value = 1;
  const ChartArray b = drawn_chart(c, flat);
  DataRows rows{stack(0, {1}), stack(1, {2})};
  ColourList colours{ColourArg(3.0)};
  PAINTCHARTINTEGRAL(c.g, 200, 200, b, rows, colours);
  EXPECT_TRUE(c.rec.calls.empty());
}
