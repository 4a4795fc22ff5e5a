// Drawing the smoothing spline: one vertex per pixel column, the series cut, far and undefined
// values.

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/canvas/graphics.h"
#include "support/fake_devices.h"

namespace bx::graphics {
namespace {

using platform::DcCall;

PointList points(std::initializer_list<std::initializer_list<double>> entries) {
  PointList out;
  for (const auto& e : entries) out.emplace_back(e.begin(), e.end());
  return out;
}

// Draws on a 100 by 60 image device and records the device calls, so the tests can check exact
// vertices as well as pixels.
class SplineDrawing : public ::testing::Test {
 protected:
  // Recording starts in the body, after g_ has been built, so calls made during its construction
  // stay out of rec_.
  SplineDrawing() : device_(2, {100, 60}), g_(device_) { device_.record(rec_); }
  // "MoveToEx(x,y)" and "LineTo(x,y)" in drawing order.
  std::vector<std::string> path() const {
    std::vector<std::string> out;
    for (const DcCall& c : rec_.calls)
      if (c.op == "MoveToEx" || c.op == "LineTo") out.push_back(c.str());
    return out;
  }
  std::size_t count(std::string_view op) const { return rec_.named(op).size(); }

  // The order matters: g_ is built on device_, and device_ records into rec_, so rec_ must be
  // constructed first and destroyed last.
  platform::DcRecorder rec_;
  test::FakeImageDevice device_;
  GRAPHICS g_;
};

TEST_F(SplineDrawing, FewerThanTwoPointsDrawNothing) {
  g_.PAINTSPLINE({});
  g_.PAINTSPLINE(points({{10, 10}}));
  g_.PAINTSPLINE(points({{10, 10}, {5, 20}}));  // the second x does not increase
  EXPECT_TRUE(path().empty());
}

TEST_F(SplineDrawing, TwoPointsGiveTheLineEvaluatedPerColumn) {
  g_.PAINTSPLINE(points({{10, 0}, {15, 10}}));
  // The line rises 10 over 5 columns, so each column adds 2 to y.
  EXPECT_EQ(path(), (std::vector<std::string>{"MoveToEx(10,0)", "LineTo(11,2)", "LineTo(12,4)", "LineTo(13,6)",
                                              "LineTo(14,8)", "LineTo(15,10)"}));
  rec_.clear();
  g_.PAINTSPLINE(points({{30, 5}, {31, 9}}));  // one column apart: one segment
  EXPECT_EQ(path(), (std::vector<std::string>{"MoveToEx(30,5)", "LineTo(31,9)"}));
}

TEST_F(SplineDrawing, InterpolatingSplinePassesThroughEveryPointInDeviceUnits) {
  // Device x is 2 * x + 3 and device y is y + 4, so the point (10, 40) lands on (23, 44).
  g_.SETWORLDSYSTEM(2.0, 1.0);
  g_.SETWORLDORIGIN(3, 4);
  const PointList pts = points({{2, 10}, {10, 40}, {20, 15}, {30, 30}, {45, 5}});
  g_.PAINTSPLINE(pts);
  const auto p = path();
  // One MoveToEx plus 86 LineTo calls. This must be an ASSERT, because the lookups below index p
  // by column and rely on there being no gaps.
  ASSERT_EQ(p.size(), 1u + (93 - 7));  // one vertex per column from device x 7 to 93
  EXPECT_EQ(p.front(), "MoveToEx(7,14)");
  EXPECT_EQ(p.back(), "LineTo(93,9)");
  const auto at = [&](int column) { return p[static_cast<std::size_t>(column - 7)]; };
  EXPECT_EQ(at(23), "LineTo(23,44)");
  EXPECT_EQ(at(43), "LineTo(43,19)");
  EXPECT_EQ(at(63), "LineTo(63,34)");
}

TEST_F(SplineDrawing, SeriesStartingAtOrLeftOfDeviceZeroDraws) {
  g_.PAINTSPLINE(points({{-5, 0}, {0, 5}, {5, 0}}));
  const auto p = path();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.front(), "MoveToEx(-5,0)");
  EXPECT_EQ(p.back(), "LineTo(5,0)");
  // The middle point at column 0 needs its own vertex; zero is an ordinary column, not an end
  // mark.
  EXPECT_NE(std::find(p.begin(), p.end(), "LineTo(0,5)"), p.end());
}

TEST_F(SplineDrawing, FarSeriesAreWalkedOnlyNearTheDevice) {
  g_.PAINTSPLINE(points({{-1e12, 0}, {1e12, 50}}));
  // The series spans 2e12 columns, but the device is 100 wide, so the walk may add only a few
  // columns beyond its edges.
  EXPECT_LE(count("LineTo"), 110u);
  EXPECT_GE(count("LineTo"), 100u);
  // Undefined values along the curve leave their vertices out instead of reaching a pixel.
  rec_.clear();
  // The y differences of 2e308 exceed the range of a double, so the spline's arithmetic overflows
  // to infinity.
  g_.PAINTSPLINE(points({{0, 1e308}, {50, -1e308}, {60, 1e308}}), 0.0);
  for (const DcCall& c : rec_.calls)
    for (const auto a : c.args) EXPECT_LT(std::llabs(a), std::int64_t{1} << 31) << c.str();
}

TEST_F(SplineDrawing, CurveAppearsInTheLineColour) {
  g_.SETLINECOLOR(Color(255, 0, 0));
  // All three points share y = 30, so the curve is level whatever the smoothing does and its
  // pixels can be predicted.
  g_.PAINTSPLINE(points({{10, 30}, {50, 30}, {90, 30}}), -1.0);
  // Image rows count down from the top while device y grows upward, so y = 30 is row 59 - 30 = 29.
  // The pixel value keeps red in its low byte.
  EXPECT_EQ(test::pixel(device_.image(), 50, 59 - 30), 0x0000FFu);
  EXPECT_EQ(test::pixel(device_.image(), 50, 59 - 31), 0xFFFFFFu);
}

}  // namespace
}  // namespace bx::graphics
