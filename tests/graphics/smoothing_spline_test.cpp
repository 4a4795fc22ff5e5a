// The smoothing spline's computation: interpolation, straight segments, the smoothing target,
// the least-squares limit and the series cut.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/curves/smoothing_spline.h"

namespace bx::graphics {
namespace {

// A point list from plain numbers.
PointList points(std::initializer_list<std::initializer_list<double>> entries) {
  // Each inner list becomes one entry of its own length, so a test can mix bare x,y pairs with
  // points that carry a third value.
  PointList out;
  for (const auto& e : entries) out.emplace_back(e.begin(), e.end());
  return out;
}

// Factor 1 and origin 0 on both axes keep the series in the same numbers as the point list, so
// tests can compare with plain coordinates.
SplineSeries series_of(const PointList& pts) { return spline_series(pts, 1.0, 0.0, 1.0, 0.0); }

// Natural cubic interpolating spline by the textbook tridiagonal system on the second
// derivatives, to compare with.
double natural_spline(const std::vector<double>& x, const std::vector<double>& y, double at) {
  // Needs at least two points, since n - 1 and n - 2 are unsigned and would wrap. With exactly
  // two, no loop over inner points runs and the result is the straight line.
  const std::size_t n = x.size();
  // m holds the second derivatives. Its first and last entries are never written and stay 0, which
  // is the natural end condition.
  std::vector<double> h(n - 1), m(n, 0.0), diag(n, 0.0), rhs(n, 0.0);
  for (std::size_t i = 0; i + 1 < n; ++i) h[i] = x[i + 1] - x[i];
  for (std::size_t i = 1; i + 1 < n; ++i) {
    diag[i] = 2 * (h[i - 1] + h[i]);
    rhs[i] = 6 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
  }
  // Starts at 2 because row 1 has no lower neighbour to eliminate: m[0] is 0, and diag[0] is 0
  // too, so dividing by it would fail.
  for (std::size_t i = 2; i + 1 < n; ++i) {  // elimination
    const double f = h[i - 1] / diag[i - 1];
    diag[i] -= f * h[i - 1];
    rhs[i] -= f * rhs[i - 1];
  }
  // Back substitution from the last inner point. That row drops its m[i + 1] term, which is the
  // zero end value; stopping at 1 also keeps the unsigned index from wrapping.
  for (std::size_t i = n - 2; i >= 1; --i) m[i] = (rhs[i] - (i + 2 < n ? h[i] * m[i + 1] : 0.0)) / diag[i];
  // Finds the interval left of or containing the position. k stops at n - 2, so k + 1 remains a
  // valid index even for a position beyond the last point.
  std::size_t k = 0;
  while (k + 2 < n && at > x[k + 1]) ++k;
  const double t = at - x[k];
  const double slope = (y[k + 1] - y[k]) / h[k] - h[k] * (2 * m[k] + m[k + 1]) / 6;
  return y[k] + slope * t + m[k] / 2 * t * t + (m[k + 1] - m[k]) / (6 * h[k]) * t * t * t;
}

const PointList kWavy = points({{10, 40}, {25, 90}, {40, 60}, {60, 120}, {75, 20}, {90, 70}});

// Sum of squared residuals, each divided by its point's dy first. This is the quantity that the
// smoothing target limits, so a small dy makes a miss count for more.
double weighted_deviation(const SmoothingSpline& s, const SplineSeries& series) {
  double sum = 0.0;
  for (std::size_t i = 0; i < series.x.size(); ++i) {
    const double r = (series.y[i] - s.value(series.x[i])) / series.dy[i];
    sum += r * r;
  }
  return sum;
}

TEST(SmoothingSpline, ZeroSmoothingIsTheNaturalInterpolatingSpline) {
  const auto series = series_of(kWavy);
  const SmoothingSpline s(series, 0.0);
  ASSERT_EQ(s.size(), 6u);
  for (std::size_t i = 0; i < series.x.size(); ++i) EXPECT_DOUBLE_EQ(s.value(series.x[i]), series.y[i]);
  EXPECT_EQ(s.c(1), 0.0);
  // The coefficients count from 1, so c(5) and d(5) belong to the last interval, x[4] to x[5].
  // Adding d times the interval's width to c carries the curvature to the final point.
  EXPECT_NEAR(s.c(5) + s.d(5) * (series.x[5] - series.x[4]), 0.0, 1e-9);  // no curvature at the end
  // The step of 2.5 is exact in binary, so the loop hits every point, many places between them and
  // the end at 90.
  for (double x = 10; x <= 90; x += 2.5) EXPECT_NEAR(s.value(x), natural_spline(series.x, series.y, x), 1e-9) << x;
}

TEST(SmoothingSpline, NegativeSmoothingGivesStraightSegmentsAndTwoPointsALine) {
  const auto series = series_of(kWavy);
  const SmoothingSpline s(series, -5.0);
  for (std::size_t i = 0; i + 1 < series.x.size(); ++i) {
    const double mid = (series.x[i] + series.x[i + 1]) / 2;
    EXPECT_DOUBLE_EQ(s.value(mid), (series.y[i] + series.y[i + 1]) / 2);
  }
  // Two points leave no inner curvature to solve for: the slope is 30 / 10 = 3, so x = 4 gives 12.
  const SmoothingSpline two(series_of(points({{0, 0}, {10, 30}})), 0.0);
  EXPECT_DOUBLE_EQ(two.value(4), 12.0);
}

TEST(SmoothingSpline, SmoothingMeetsItsTargetWithinOnePercent) {
  auto pts = kWavy;
  // The third number is the point's dy. Points without one get 30, so the weight ratio is (30 / 5)
  // squared = 36.
  pts[2].push_back(5.0);  // this point weighs 36 times as much
  const auto series = series_of(pts);
  for (const double target : {0.5, 2.0, 4.0}) {
    SCOPED_TRACE(target);
    const SmoothingSpline s(series, target);
    // A target that can be reached is reported back unchanged, unlike the lowered one in the
    // least-squares test below.
    EXPECT_EQ(s.smoothing(), target);
    EXPECT_NEAR(weighted_deviation(s, series), target, 0.01 * target);
  }
  // The heavy point is held much closer than under equal weights.
  const SmoothingSpline weighted(series, 2.0);
  const SmoothingSpline equal(series_of(kWavy), 2.0);
  EXPECT_LT(std::abs(weighted.value(40) - 60), std::abs(equal.value(40) - 60) / 4);
}

TEST(SmoothingSpline, MinusOneStandsForTenThousand) {
  const auto series = series_of(kWavy);
  // -1 is an exception among the negative values: -5 gives straight segments, while -1 must match
  // 10000 exactly, not just closely.
  const SmoothingSpline a(series, -1.0);
  const SmoothingSpline b(series, 10000.0);
  for (double x = 10; x <= 90; x += 5) EXPECT_EQ(a.value(x), b.value(x));
}

TEST(SmoothingSpline, UnreachableTargetGivesTheLeastSquaresLine) {
  const auto series = series_of(kWavy);
  // Weighted least-squares line (all sigmas equal).
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(series.x.size());
  for (std::size_t i = 0; i < series.x.size(); ++i) {
    sx += series.x[i];
    sy += series.y[i];
    sxx += series.x[i] * series.x[i];
    sxy += series.x[i] * series.y[i];
  }
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double icpt = (sy - slope * sx) / n;
  // Even the line y = 0 deviates by only 33000 / 900, about 36.7, and the best line by no more, so
  // 1e9 is out of reach and smoothing() reports a lower value.
  const SmoothingSpline s(series, 1e9);
  EXPECT_LT(s.smoothing(), 1e9);
  for (double x = 10; x <= 90; x += 5) EXPECT_NEAR(s.value(x), icpt + slope * x, 0.05) << x;
}

TEST(SmoothingSpline, PointsOnALineStayFiniteAndOnTheLine) {
  // The straight line's deviation is 0, so the lowered target is negative.
  const auto series = series_of(points({{0, 5}, {10, 25}, {20, 45}, {30, 65}}));
  for (const double target : {0.0, 50.0, -1.0}) {
    SCOPED_TRACE(target);
    const SmoothingSpline s(series, target);
    for (double x = 0; x <= 30; x += 1) {
      ASSERT_TRUE(std::isfinite(s.value(x)));
      EXPECT_NEAR(s.value(x), 5 + 2 * x, 1e-9);
    }
  }
}

TEST(SplineSeries, CutsBeforeTheFirstUnusablePoint) {
  const double nan = std::nan("");
  struct Case {
    const char* name;
    PointList pts;
    std::size_t kept;
  };
  // An unusable coordinate ends the series for good: after 10, 20, 15 the later 30 is not picked
  // up, although it exceeds 20. An entry lacking two numbers is only passed over, so 1.0 and 3.0
  // both remain.
  const Case cases[] = {
      {"x falls", points({{10, 0}, {20, 0}, {15, 0}, {30, 0}}), 2},
      {"x repeats", points({{10, 0}, {10, 5}}), 1},
      {"starts left of device 0", points({{-20, 0}, {0, 1}, {5, 2}}), 3},
      {"x not a number", points({{1, 0}, {nan, 0}, {3, 0}}), 1},
      {"y not a number", points({{1, 0}, {2, nan}}), 1},
      {"entries without two numbers are skipped", {{1.0, 0.0}, {2.0}, {2.5, Color(1, 2, 3)}, {3.0, 0.0}}, 2},
      {"empty", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(series_of(c.pts).x.size(), c.kept);
  }
  // x becomes 1 * 2 + 10 = 12 and y becomes 2 * 3 - 1 = 5. A dy of 0, a negative one or a missing
  // one turns into 30, and the given 5 is not scaled by the y factor.
  const auto s = spline_series(points({{1, 2, 0}, {2, 3}, {3, 4, 5}, {4, 5, -1}}), 2.0, 10.0, 3.0, -1.0);
  EXPECT_EQ(s.x, (std::vector<double>{12, 14, 16, 18}));
  EXPECT_EQ(s.y, (std::vector<double>{5, 8, 11, 14}));
  EXPECT_EQ(s.dy, (std::vector<double>{30, 30, 5, 30}));
}

}  // namespace
}  // namespace bx::graphics
