#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "charts/fractal/paint_fractal.h"
#include "charts/fractal/zoom_aid.h"
#include "fractal_fixture.h"

using namespace bx::charts;
using bx::test::at;
using bx::test::count_of;
using bx::test::FractalCanvas;
using bx::test::fractal_params;
using bx::test::kBlack;

namespace {

constexpr int kLimit = 64;

// Feeds one row of counts (direction positive, left to right) to the detail search.
void feed_row(ZoomAid& z, int row, const std::vector<int>& counts) {
  for (std::size_t c = 0; c < counts.size(); ++c) z.observe({static_cast<int>(c), row, true}, {counts[c], 1.0f}, kLimit);
}

}  // namespace

TEST(FractalZoom, EqualCountsPutTheSpotInTheFirstSegment) {
  // 200 x 100, factor 5: segments of 40; the first pixel adds 1 and nothing else changes.
  ZoomAid z(0, 5, 0, 200, 100);
  for (int row = 0; row < 100; ++row) feed_row(z, row, std::vector<int>(200, 7));
  const auto p = z.proposal({1.0f, -1.0f, 1.0f, -1.0f});
  ASSERT_TRUE(p);
  // Spot at column 40 - 20 = 20 of row 0; the box is 40 x 20 pixels.
  EXPECT_FLOAT_EQ((p->left + p->right) / 2.0f, -1.0f + 2.0f * 20.0f / 199.0f);
  EXPECT_FLOAT_EQ(p->right - p->left, 0.4f);
  EXPECT_FLOAT_EQ(p->upper, -0.8f);
  EXPECT_FLOAT_EQ(p->lower, -1.2f);
  // Its frame runs from (0, -10) to (40, 10) and is clipped at the image's lower edge.
  const ZoomFrame f = z.frame();
  EXPECT_EQ(f.ax, 0);
  EXPECT_EQ(f.ay, 0);
  EXPECT_EQ(f.bx, 40);
  EXPECT_EQ(f.by, 10);
}

TEST(FractalZoom, DetailMeasuresWeighTheSegments) {
  // Segments of 10: the first changes its count at every pixel by 1, the second three times by 58.
  std::vector<int> row = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 60, 2, 60, 60, 60, 60, 60, 60, 60, 60};
  const struct {
    int measure;
    int frame_left;  // spot column - 5
  } cases[] = {{0, 0}, {1, 9}, {2, 9}};
  for (const auto& c : cases) {
    ZoomAid z(c.measure, 2, 0, 20, 4);
    feed_row(z, 0, row);
    EXPECT_EQ(z.frame().ax, c.frame_left) << "measure " << c.measure;
  }
  // Captured pixels add nothing and do not count as a change.
  ZoomAid z(0, 2, 0, 20, 4);
  feed_row(z, 0, {1, 65, 1, 65, 1, 65, 1, 65, 1, 65, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(z.frame().ax, 9);
}

TEST(FractalZoom, SpiralDirectionPlacesTheSpot) {
  // Moving left along row 0 (the spiral's negative direction), the most detailed segment ends at
  // the boundary column 0: the spot lies half a segment to its right, at 5 (not at 19 - 5).
  ZoomAid z(0, 2, 3, 20, 4);
  for (int c = 19; c >= 0; --c) z.observe({c, 0, false}, {c >= 9 ? 1 : 1 + (c + 1) % 2, 1.0f}, kLimit);
  EXPECT_EQ(z.frame().ax, 0);
}

TEST(FractalZoom, NoSpotGivesACentredProposal) {
  // The random order records no spot: half the image wide and high, around the centre.
  ZoomAid z(0, 5, 4, 200, 100);
  feed_row(z, 0, std::vector<int>{1, 2, 3, 4, 5, 6});
  const auto p = z.proposal({1.0f, -1.0f, 1.0f, -1.0f});
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->right - p->left, 1.0f);
  EXPECT_FLOAT_EQ(p->upper - p->lower, 1.0f);
  EXPECT_NEAR((p->left + p->right) / 2.0f, -1.0f + 2.0f * 100.0f / 199.0f, 1e-6);
  EXPECT_NEAR((p->lower + p->upper) / 2.0f, -1.0f + 2.0f * 50.0f / 99.0f, 1e-6);
}

TEST(FractalZoom, ProposalOfADrawingAndItsFrame) {
  FractalCanvas c(2, {200, 100});
  // Every pixel in the background colour (white), so that the dotted black frame stands alone.
  FractalParams a = fractal_params({{11, 2}, {14, 2}, {18, 1}, {20, 5}, {21, 1}});
  PAINTFRACTAL(c.g, 0, 0, 200, 100, 0, &a);
  ASSERT_NE(c.g._R4TOP, 0.0f);
  // 40 x 20 pixels of a 200 x 100 image of the plane 2 x 2.2.
  EXPECT_NEAR(c.g._R4RIGHT - c.g._R4LEFT, 0.4, 1e-5);
  EXPECT_NEAR(c.g._R4TOP - c.g._R4BOTTOM, 0.44, 1e-5);
  // The frame: black pixels only on the outline of a 41 x 21 box around the proposal's centre.
  const auto [left, bottom, right, top] = bx::test::box_of(c.image(), kBlack);
  ASSERT_NE(left, INT_MAX);
  const bool clipped = left == 0 || bottom == 0 || right == 199 || top == 99;
  if (!clipped) {
    EXPECT_EQ(right - left, 40);
    EXPECT_EQ(top - bottom, 20);
  }
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (at(c.image(), x, y) == kBlack) {
        EXPECT_TRUE(x == left || x == right || y == bottom || y == top) << x << "," << y;
      }
  const double centre_re = (c.g._R4LEFT + c.g._R4RIGHT) / 2.0f, centre_im = (c.g._R4BOTTOM + c.g._R4TOP) / 2.0f;
  const double column = (centre_re + 1.5) / 2.0 * 199.0, row = (centre_im + 1.1) / 2.2 * 99.0;
  EXPECT_NEAR((left + right) / 2.0, column, clipped ? 20.0 : 1.0);
  EXPECT_NEAR((bottom + top) / 2.0, row, clipped ? 10.0 : 1.0);

  // Without element 21 no frame is drawn.
  FractalCanvas plain(2, {200, 100});
  FractalParams b = fractal_params({{11, 2}, {14, 2}, {18, 1}});
  PAINTFRACTAL(plain.g, 0, 0, 200, 100, 0, &b);
  EXPECT_EQ(count_of(plain.image(), kBlack), 0);
}

TEST(FractalZoom, AllCapturedImageIsCentred) {
  // Inside the main cardioid every pixel is captured: no spot.
  FractalCanvas c(2, {200, 100});
  FractalParams a = fractal_params({{1, 0.2}, {2, -0.2}, {3, 0.1}, {4, -0.3}, {18, 1}});
  PAINTFRACTAL(c.g, 0, 0, 200, 100, 0, &a);
  EXPECT_NEAR(c.g._R4RIGHT - c.g._R4LEFT, 0.2, 1e-6);  // 100 of 200 pixels
  EXPECT_NEAR(c.g._R4TOP - c.g._R4BOTTOM, 0.2, 1e-6);  // 50 of 100 pixels
  EXPECT_NEAR((c.g._R4LEFT + c.g._R4RIGHT) / 2.0f, -0.3 + 0.4 * 100.0 / 199.0, 1e-6);
  EXPECT_NEAR((c.g._R4BOTTOM + c.g._R4TOP) / 2.0f, -0.2 + 0.4 * 50.0 / 99.0, 1e-6);
}

TEST(FractalZoom, ZoomingStepByStepUntilThePlaneIsTooSmall) {
  FractalCanvas c(2, {60, 40});
  FractalParams a = fractal_params({{18, 3}, {20, 4}});
  PAINTFRACTAL(c.g, 0, 0, 60, 40, 0, &a);
  const float first[] = {c.g._R4TOP, c.g._R4BOTTOM, c.g._R4RIGHT, c.g._R4LEFT};
  ASSERT_NE(first[0], 0.0f);
  PAINTFRACTAL(c.g, 0, 0, 60, 40, 0, &a);
  // The second drawing used the first one's proposal and proposes a quarter of it.
  EXPECT_EQ(c.g._R4TOPV, first[0]);
  EXPECT_EQ(c.g._R4BOTTOMV, first[1]);
  EXPECT_EQ(c.g._R4RIGHTV, first[2]);
  EXPECT_EQ(c.g._R4LEFTV, first[3]);
  EXPECT_NEAR(c.g._R4RIGHT - c.g._R4LEFT, (first[2] - first[3]) * 15.0f / 60.0f, 1e-6);

  // A plane 0.00001 high cannot be zoomed: the proposal is refused, whatever the factor, and the
  // next drawing falls back to the elements.
  for (double factor : {2.0, 20.0}) {
    FractalCanvas thin(2, {60, 40});
    FractalParams t = fractal_params({{1, 0.10001}, {2, 0.1}, {18, 3}, {20, factor}});
    PAINTFRACTAL(thin.g, 0, 0, 60, 40, 0, &t);
    EXPECT_EQ(thin.g._R4TOP, 0.0f) << factor;
    PAINTFRACTAL(thin.g, 0, 0, 60, 40, 0, &t);
    EXPECT_EQ(thin.g._R4TOPV, 0.10001f);
    EXPECT_EQ(thin.g._R4BOTTOMV, 0.1f);
  }
}
