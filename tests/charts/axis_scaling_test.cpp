/*
 * Checks how axis limits, tick steps and the origin are derived from data, and how data is
 * prepared for a logarithmic axis or sampled from a function. Automatic scaling writes its results
 * into the chart array and, where a minimum is negative, also moves the origin passed by pointer.
 * The two numbers after the rows are the intervals wanted on x and y; with 0 that axis is left
 * alone. The logarithm and sampling helpers return new rows, which the line painter can draw like
 * any others.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "chart_fixture.h"
#include "charts/chart/axis_scaling.h"
#include "charts/chart/empty_chart.h"
#include "charts/chart/chart_canvas.h"
#include "charts/chart/line_series.h"

using namespace bx::charts;
using bx::test::ChartCanvas;

namespace {

// Uses the index as x, so only the y values matter for scaling.
DataRows ys(std::vector<double> values) {
  DataRows rows;
  for (std::size_t i = 0; i < values.size(); ++i) rows.push_back({static_cast<double>(i), values[i], std::nullopt});
  return rows;
}

// The counterpart for axis X: y is 0 throughout.
DataRows xs(std::vector<double> values) {
  DataRows rows;
  for (double v : values) rows.push_back({v, 0.0, std::nullopt});
  return rows;
}

DataRow stacked(double x, std::vector<double> values) { return {x, std::move(values), std::nullopt}; }

}  // namespace

// The step is the range divided by the intervals and rounded up: 360 / 5 = 72 gives 80, 9 / 5 =
// 1.8 gives 2, and 31 / 5 = 6.2 gives 7. All zeros are a case of their own, with 0.1 as both end
// and step. Stacked rows count by their sums, rows side by side by their largest single value.
TEST(AxisScaling, RoundedLimitsAndTickSteps) {
  const struct {
    const char* what;
    DataRows rows;
    int mode;
    double start, end, step;
  } cases[] = {
      {"3 to 347: the minimum snaps to 0", ys({3, 120, 347}), kSingle, 0, 360, 80},
      {"all values 5", ys({5, 5}), kSingle, 2, 11, 2},
      {"all values 0", ys({0, 0, 0}), kSingle, 0, 0.1, 0.1},
      {"12 to 18 from zero", ys({12, 18, 15}), kSingleFromZero, 0, 19, 4},
      {"stacked sums 5 and 7", {stacked(0, {2, 3}), stacked(1, {1, 6})}, kStacked, 0, 7.1, 2},
      {"side by side: every value", {stacked(0, {2, 30}), stacked(1, {1, 6})}, kSideBySide, 0, 31, 7},
  };
  ChartCanvas c;
  for (const auto& k : cases) {
    // Starts with unset fields, so a value found afterwards was written by the scaling.
    ChartArray a;
    SETAUTOSCALE(c.g, a, k.rows, 0, 5, k.mode);
    EXPECT_DOUBLE_EQ(a.y.start_value.value(), k.start) << k.what;
    EXPECT_DOUBLE_EQ(a.y.end_value.value(), k.end) << k.what;
    EXPECT_DOUBLE_EQ(a.y.tick_step.value(), k.step) << k.what;
    EXPECT_FALSE(a.y.start_offset) << k.what;  // a minimum of 0 or more leaves the offsets
    EXPECT_FALSE(a.x.start_value) << k.what;   // 0 x intervals: axis X untouched
  }
}

// The range of 178 is spread over 200 units, about 1.1236 per value. The part below zero takes 48
// * 1.1236 = 53.93 and the part above 146.07, so the origin moves from 200 to 153.93.
TEST(AxisScaling, NegativeMinimumMovesTheOriginToZero) {
  ChartCanvas c;
  ChartArray a;
  a.y.start_offset = -100;
  a.y.end_offset = 100;
  double nX = 50, nY = 200;
  SETAUTOSCALE(c.g, a, ys({-47, 120, 10}), 0, 4, kSingle, &nX, &nY);
  EXPECT_DOUBLE_EQ(a.y.start_value.value(), -48);
  EXPECT_DOUBLE_EQ(a.y.end_value.value(), 130);
  EXPECT_DOUBLE_EQ(a.y.tick_step.value(), 50);
  EXPECT_NEAR(a.y.start_offset.value(), -53.932584, 1e-6);
  EXPECT_NEAR(a.y.end_offset.value(), 146.067416, 1e-6);
  EXPECT_NEAR(nY, 200 - 46.067416, 1e-6);
  // No x intervals were asked for, so x stays although its pointer was passed.
  EXPECT_EQ(nX, 50);
  // The axis's start point stays where it was, and the value 0 lies at the new origin.
  EXPECT_NEAR(nY + a.y.start_offset.value(), 100, 1e-9);
  // Fills in the fields still unset before the axis mapping is taken from the array.
  complete_chart_array(c.g, a);
  const auto m = axis_map(a.y, nY);
  ASSERT_TRUE(m);
  EXPECT_NEAR(m->position(0), nY, 1e-9);

  // With all values negative the axis ends at its largest value, -5, and not at 0. The origin
  // moves to that end, from 0 to 100, and the start offset becomes -200, so the start point is
  // still at -100.
  ChartArray b;
  b.x.start_offset = -100;
  b.x.end_offset = 100;
  double bx = 0;
  SETAUTOSCALE(c.g, b, xs({-30, -5, -12}), 5, 0, kSingle, &bx);
  EXPECT_DOUBLE_EQ(b.x.start_value.value(), -31);
  EXPECT_DOUBLE_EQ(b.x.end_value.value(), -5);
  EXPECT_DOUBLE_EQ(b.x.tick_step.value(), 6);
  EXPECT_DOUBLE_EQ(b.x.start_offset.value(), -200);
  EXPECT_DOUBLE_EQ(b.x.end_offset.value(), 0);
  EXPECT_DOUBLE_EQ(bx, 100);
}

TEST(AxisScaling, NothingToScaleChangesNothing) {
  ChartCanvas c;
  ChartArray a;
  a.y.start_value = 7;
  // Three ways to have nothing to do: no rows, no positive number of intervals, and an unknown
  // mode. The start value set beforehand must survive them all.
  SETAUTOSCALE(c.g, a, {}, 5, 5);
  SETAUTOSCALE(c.g, a, ys({1, 2}), 0, -3);
  SETAUTOSCALE(c.g, a, ys({1, 2}), 0, 5, 9);  // no such layout
  EXPECT_EQ(a.y.start_value, 7.0);
  EXPECT_FALSE(a.y.end_value);
  EXPECT_FALSE(a.x.start_value);
}

TEST(AxisScaling, LogarithmicAxisPlacesDecadesAtEqualDistances) {
  const DataRows data{{10, 10.0, std::nullopt}, {100, 100.0, std::nullopt}, {1000, 1000.0, ColourArg(12.0)}};
  // The first function is for x and the second for y; an empty one leaves its values as they are.
  const DataRows logged = SETLOGARITHMIC(data, {}, [](double v) { return std::log10(v); });
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[2].x, 1000);  // no x block: x as given
  EXPECT_EQ(std::get<double>(logged[1].y), 2.0);
  EXPECT_EQ(logged[2].third, data[2].third);
  EXPECT_EQ(std::get<double>(data[1].y), 100.0);  // the rows given stay

  ChartCanvas c;
  ChartArray a;
  a.y.start_offset = 0;
  a.y.end_offset = 300;
  a.y.start_value = 0;
  a.y.end_value = 3;
  PAINTCHARTEMPTY(c.g, 50, 50, a);
  // Drops the calls that painted the empty chart, so the segments below belong to the series
  // alone.
  c.rec.clear();
  PAINTCHARTLINE(c.g, 50, 50, a, logged);
  const auto lines = bx::test::segments(c.rec);
  ASSERT_EQ(lines.size(), 2u);
  // The logarithms 1, 2 and 3 lie on an axis of 300 units for 3 values, so each decade takes 100.
  EXPECT_EQ(lines[0].y2 - lines[0].y1, 100);
  EXPECT_EQ(lines[1].y2 - lines[1].y1, 100);

  // In stacked rows the function is applied to each value of the vector, not to the sum.
  const DataRows both = SETLOGARITHMIC({stacked(100, {10, 1000})}, [](double v) { return std::log10(v); },
                                       [](double v) { return v * 2; }, kStacked);
  EXPECT_EQ(both[0].x, 2.0);
  EXPECT_EQ(std::get<std::vector<double>>(both[0].y), (std::vector<double>{20, 2000}));
}

TEST(AxisScaling, SampledFunction) {
  // The limits are given in reverse, yet the rows come out ascending from 0 to 2. Five points make
  // four steps, so they lie 2 / 4 = 0.5 apart.
  const DataRows rows = SETMATHGRAPHARRAY([](double x) { return x * x; }, 2, 0, 5);
  ASSERT_EQ(rows.size(), 5u);
  const double want[] = {0, 0.5, 1, 1.5, 2};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(rows[i].x, want[i]);
    EXPECT_DOUBLE_EQ(std::get<double>(rows[i].y), want[i] * want[i]);
  }
  // Fewer than two points would divide by zero: no rows at all.
  for (double n : {1.0, 0.0, -4.0, 65536.0}) EXPECT_TRUE(SETMATHGRAPHARRAY([](double x) { return x; }, 0, 1, n).empty());
}
