// Bezier chains: points cut to whole segments, smooth joints, filling by the fill rule.

#include <gtest/gtest.h>

#include "graphics/canvas/graphics.h"
#include "graphics/curves/bezier_object.h"
#include "support/fake_devices.h"

namespace bx::graphics {
namespace {

using platform::DcCall;

// The rows may differ in length, since each is copied into its own number list; a row keeps as
// many numbers as it was written with.
PointList points(std::initializer_list<std::initializer_list<double>> entries) {
  PointList out;
  for (const auto& e : entries) out.emplace_back(e.begin(), e.end());
  return out;
}

std::vector<QPoint> qpoints(std::initializer_list<std::pair<int, int>> pts) {
  std::vector<QPoint> out;
  for (const auto& [x, y] : pts) out.emplace_back(x, y);
  return out;
}

class Bezier : public ::testing::Test {
 protected:
  // Recording begins in the constructor body, after device_ and g_ are built, so calls made while
  // the canvas was set up are not in rec_. The recorder is declared first and therefore outlives
  // the device that writes to it.
  Bezier() : device_(2, {100, 100}), g_(device_) { device_.record(rec_); }
  // Takes y counted from the bottom, as the canvas does, and turns it into an image row: y = 20
  // reads row 79 of the 100.
  RgbValue at(int x, int y) const { return test::pixel(device_.image(), x, 99 - y); }

  platform::DcRecorder rec_;
  test::FakeImageDevice device_;
  GRAPHICS g_;
};

TEST_F(Bezier, PointsAreCutToWholeSegments) {
  const PointList seven = points({{0, 0}, {10, 10}, {20, 10}, {30, 0}, {40, 40}, {50, 0}, {60, 0}});
  for (std::size_t n = 0; n <= 7; ++n) {
    SCOPED_TRACE(n);
    const PointList some(seven.begin(), seven.begin() + static_cast<std::ptrdiff_t>(n));
    // A chain is a start point plus three points per segment, so the usable counts are 4 and 7.
    // With 5 or 6 points the surplus is cut and 4 remain.
    const std::size_t expected = n < 4 ? 0 : n < 7 ? 4 : 7;
    EXPECT_EQ(bezier_device_points(g_, some, false).size(), expected);
    rec_.clear();
    g_.PAINTBEZIER(some);
    ASSERT_EQ(rec_.named("PolyBezier").size(), expected == 0 ? 0u : 1u);
    if (expected > 0) {
      // Each point is recorded as an x and a y, so 4 points give 8 arguments and 7 give 14.
      EXPECT_EQ(rec_.named("PolyBezier")[0].args.size(), 2 * expected);
    }
  }
}

TEST_F(Bezier, SmoothJointsMirrorTheControlPoints) {
  const PointList open = points({{0, 0}, {10, 10}, {20, 10}, {30, 0}, {40, 40}, {50, 0}, {60, 0}});
  // The control point behind the joint (30, 0) is replaced by the mirror of the one before it,
  // (20, 10): 2 x 30 - 20 = 40 and 2 x 0 - 10 = -10. The given (40, 40) is not used.
  EXPECT_EQ(bezier_device_points(g_, open, true),
            qpoints({{0, 0}, {10, 10}, {20, 10}, {30, 0}, {40, -10}, {50, 0}, {60, 0}}));
  EXPECT_EQ(bezier_device_points(g_, open, false), qpoints({{0, 0}, {10, 10}, {20, 10}, {30, 0}, {40, 40}, {50, 0}, {60, 0}}));
  // Closed chain: the second point mirrors the last but one through the first.
  const PointList closed = points({{10, 10}, {20, 40}, {60, 40}, {50, 10}, {40, 0}, {30, 5}, {10, 10}});
  // The joint (50, 10) turns (60, 40) into (40, -20). The chain ends where it starts, so (30, 5)
  // is also mirrored through (10, 10), which gives (-10, 15).
  EXPECT_EQ(bezier_device_points(g_, closed, true),
            qpoints({{10, 10}, {-10, 15}, {60, 40}, {50, 10}, {40, -20}, {30, 5}, {10, 10}}));
  // World mapping before the mirroring; points that cannot be placed draw nothing.
  g_.SETWORLDSYSTEM(2.0, 1.0);
  EXPECT_EQ(bezier_device_points(g_, points({{0, 0}, {1, 1}, {2, 1}, {3, 0}}), false),
            qpoints({{0, 0}, {2, 1}, {4, 1}, {6, 0}}));
  // One coordinate that fits no pixel number empties the whole result; the three good points are
  // not returned as a shorter chain.
  EXPECT_TRUE(bezier_device_points(g_, points({{0, 0}, {1e300, 1}, {2, 1}, {3, 0}}), false).empty());
  g_.SETWORLDSYSTEM(1.0, 1.0);
  // A mirrored point beyond the pixel range: 2 x (-2e9) - 2.1e9.
  const PointList far = points({{0, 0}, {1, 0}, {2.1e9, 0}, {-2e9, 0}, {5, 0}, {6, 0}, {7, 0}});
  EXPECT_EQ(bezier_device_points(g_, far, false).size(), 7u);
  EXPECT_TRUE(bezier_device_points(g_, far, true).empty());
}

TEST_F(Bezier, FillFlagAndFillCodeChooseClosedFillOrOpenOutline) {
  // At its middle the curve reaches x = 50 and y = (20 + 3 x 80 + 3 x 80 + 20) / 8 = 65, the point
  // probed below. The ends lie at y = 20, so a closing line crosses (50, 20).
  const PointList blob = points({{20, 20}, {20, 80}, {80, 80}, {80, 20}});
  g_.SETFILLCOLOR(Color(0, 0, 255));
  g_.SETLINECOLOR(Color(255, 0, 0));
  struct Case {
    const char* name;
    std::int32_t code;
    std::uint16_t fill;
    bool filled;
  };
  const Case cases[] = {
      {"solid", 32, 1, true},
      {"code 160 draws the outline only", 160, 1, false},
      {"fill flag 2 draws the curve only", 32, 2, false},
      {"no fill flag", 32, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GRAPHICS fresh_canvas(device_);
    fresh_canvas.SETFILLCOLOR(Color(0, 0, 255));
    fresh_canvas.SETLINECOLOR(Color(255, 0, 0));
    fresh_canvas._NFILLPATTERN = c.code;
    rec_.clear();
    fresh_canvas.PAINTBEZIER(blob, false, c.fill);
    // The path call tells the two ways apart; the curve itself goes through one PolyBezier call in
    // both.
    EXPECT_EQ(rec_.named("StrokeAndFillPath").size(), c.filled ? 1u : 0u);
    EXPECT_EQ(rec_.named("PolyBezier").size(), 1u);
    EXPECT_EQ(at(50, 50), c.filled ? 0xFF0000u : 0xFFFFFFu);  // inside the closed figure
    EXPECT_EQ(at(50, 65), 0x0000FFu);                         // on the curve's top
    EXPECT_EQ(at(50, 20), c.filled ? 0x0000FFu : 0xFFFFFFu);  // closing line of a filled figure
    // Clean the image for the next case.
    fresh_canvas.SETFILLCOLOR(Color(255, 255, 255));
    fresh_canvas.SETLINECOLOR(Color(255, 255, 255));
    fresh_canvas._NFILLPATTERN = 32;
    // A filled white figure covers the inside, the curve and the closing line at once, so the next
    // case finds white wherever it draws nothing.
    fresh_canvas.PAINTBEZIER(blob, false, 1);
  }
}

}  // namespace
}  // namespace bx::graphics
