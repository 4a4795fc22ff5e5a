#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "charts/fractal/pixel_order.h"

using namespace bx::charts;

namespace {

std::vector<std::pair<int, int>> visits(int order, int w, int h, std::function<double()> random = [] { return 0.5; }) {
  PixelOrder o(order, w, h, std::move(random));
  std::vector<std::pair<int, int>> out;  // (row, column)
  for (int i = 0; i < w * h; ++i) {
    const Pixel p = o.next();
    out.emplace_back(p.row, p.column);
  }
  return out;
}

// A fixed sequence of uniform numbers, repeated.
std::function<double()> sequence(std::vector<double> values) {
  return [values = std::move(values), i = std::size_t{0}]() mutable { return values[i++ % values.size()]; };
}

}  // namespace

TEST(FractalPixelOrder, RowOrdersPaintOneRowPerPass) {
  const struct {
    int order, h;
    std::vector<int> rows;
  } cases[] = {
      {0, 4, {0, 1, 2, 3}},
      {1, 4, {3, 2, 1, 0}},
      {2, 6, {0, 4, 2, 3, 1, 5}},
      {2, 7, {0, 6, 2, 4, 3, 5, 1}},
      {2, 1, {0}},
      {2, 2, {0, 1}},
  };
  for (const auto& c : cases) {
    const auto v = visits(c.order, 3, c.h);
    std::vector<int> rows;
    for (std::size_t n = 0; n < v.size(); n += 3) {
      rows.push_back(v[n].first);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[n + static_cast<std::size_t>(i)].first, v[n].first);  // one row per pass
        EXPECT_EQ(v[n + static_cast<std::size_t>(i)].second, i);           // left to right
      }
    }
    EXPECT_EQ(rows, c.rows) << "order " << c.order << " h " << c.h;
  }
}

TEST(FractalPixelOrder, SpiralFromTheCentre) {
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {0, 2},
                                                     {0, 1}, {0, 0}, {1, 0}, {2, 0}};
  EXPECT_EQ(visits(3, 3, 3), expected);
  // On a 5 x 5 image the legs grow 1, 1, 2, 2, 3, 3, ...: after the 3 x 3 core the spiral goes up
  // into the top row and along it to the right.
  const auto big = visits(3, 5, 5);
  EXPECT_EQ(big[0], std::make_pair(2, 2));
  EXPECT_EQ(big[1], std::make_pair(3, 2));
  EXPECT_EQ(big[2], std::make_pair(3, 3));
  const std::vector<std::pair<int, int>> ring = {{4, 1}, {4, 2}, {4, 3}, {4, 4}};
  EXPECT_EQ(std::vector(big.begin() + 9, big.begin() + 13), ring);
}

TEST(FractalPixelOrder, SpiralReportsItsDirection) {
  PixelOrder o(3, 3, 3, [] { return 0.0; });
  std::vector<bool> directions;
  for (int i = 0; i < 9; ++i) directions.push_back(o.next().direction_positive);
  // The direction turns over where a leg grows: after the third and the seventh step.
  EXPECT_EQ(directions, (std::vector<bool>{true, true, false, false, false, false, true, true, true}));
}

TEST(FractalPixelOrder, EveryOrderVisitsEachPixelOnce) {
  const std::pair<int, int> sizes[] = {{4, 2}, {1, 5}, {5, 1}, {7, 3}, {2, 9}, {6, 6}, {1, 1}};
  for (int order = 0; order <= 4; ++order) {
    for (const auto& [w, h] : sizes) {
      const auto v = visits(order, w, h, sequence({0.9, 0.1, 0.5, 0.99, 0.0, 0.3}));
      const std::set<std::pair<int, int>> distinct(v.begin(), v.end());
      EXPECT_EQ(distinct.size(), static_cast<std::size_t>(w * h)) << "order " << order << " " << w << "x" << h;
      for (const auto& [row, column] : v) {
        EXPECT_TRUE(row >= 0 && row < h && column >= 0 && column < w) << "order " << order;
      }
    }
  }
}

TEST(FractalPixelOrder, RandomOrderTakesTheNextFreeSlotOfItsColumn) {
  // h = 4: the draw 0.6 gives slot 3 (row 3); again slot 4 (row 0, slot h stands for row 0); then
  // nothing above slot 3 is free, so the search runs down: slot 2, then slot 1.
  const auto v = visits(4, 1, 4, [] { return 0.6; });
  EXPECT_EQ(v, (std::vector<std::pair<int, int>>{{3, 0}, {0, 0}, {2, 0}, {1, 0}}));
  // Each pass paints one row in every column, columns left to right.
  const auto w = visits(4, 3, 2, sequence({0.0, 0.7, 0.2}));
  for (std::size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i].second, static_cast<int>(i % 3));
}
