#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "charts/fractal/escape_iteration.h"

using namespace bx::charts;

namespace {

// The iteration of one point as the drawing describes it, step by step, without batching.
Escape reference(const IterationRule& r, float re, float im) {
  float zr = re, zi = im;
  const float cr = r.julia ? r.julia_re : re, ci = r.julia ? r.julia_im : im;
  float X = zr * zr, Y = zi * zi, m = X + Y;
  int k = 1;
  while (k <= r.limit && m <= r.bound) {
    const float a = zr;
    zr = X - Y + cr;
    zi = r.factor * a * zi + ci;
    X = zr * zr;
    Y = zi * zi;
    if (r.measure >= 13) X = std::max(X, 0.000001f);
    const float lx = std::fabs(std::log10(X));
    const float table[] = {X + Y,
                           X,
                           Y,
                           std::sqrt(X) + Y,
                           X + std::sqrt(Y),
                           std::sqrt(X) + std::sqrt(Y),
                           std::sqrt(X + Y),
                           X * X + Y,
                           X + Y * Y,
                           X * X + Y * Y,
                           (X + Y) * (X + Y),
                           std::sqrt(X) + Y * Y,
                           X * X + std::sqrt(Y),
                           lx + Y,
                           std::sqrt(lx) + Y};
    m = table[r.measure];
    ++k;
  }
  return {k, m};
}

Escape one(const IterationRule& r, float re, float im) {
  Escape e;
  iterate_points(r, std::span(&re, 1), std::span(&im, 1), std::span(&e, 1));
  return e;
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(FractalIteration, CountsAndMeasuresOfKnownPoints) {
  IterationRule mandelbrot;  // limit 64, bound 4, factor 2, measure X + Y
  IterationRule julia_i = mandelbrot;
  julia_i.julia = true;
  julia_i.julia_im = 1.0f;
  const struct {
    const IterationRule& rule;
    float re, im;
    int k;
    float m;
  } cases[] = {
      {mandelbrot, 0.0f, 0.0f, 65, 0.0f},      // the origin stays: captured with measure 0
      {mandelbrot, 2.5f, 0.0f, 1, 6.25f},      // beyond the bound from the start
      {mandelbrot, 1.0f, 0.0f, 3, 25.0f},      // 1, 2, 5
      {mandelbrot, -2.0f, 0.0f, 65, 4.0f},     // -2, 2, 2, ...: exactly on the bound, captured
      {mandelbrot, -1.5f, -1.1f, 2, 5.0516f},  // the lower-left corner of the default plane
      {julia_i, 0.0f, 0.0f, 65, 2.0f},         // 0, i, -1 + i, -i, -1 + i, ...: a cycle
      {julia_i, 0.0f, 2.5f, 1, 6.25f},
  };
  for (const auto& c : cases) {
    const Escape e = one(c.rule, c.re, c.im);
    EXPECT_EQ(e.count, c.k) << c.re << "," << c.im;
    EXPECT_NEAR(e.measure, c.m, 1e-4) << c.re << "," << c.im;
  }
}

TEST(FractalIteration, LimitBoundAndFactorChangeTheCount) {
  IterationRule r;
  r.limit = 2;
  EXPECT_EQ(one(r, 0.0f, 0.0f).count, 3);  // captured at L + 1
  r = {};
  r.bound = 30.0f;  // 1, 2, 5 stay within 30; 26 escapes
  EXPECT_EQ(one(r, 1.0f, 0.0f).count, 4);
  r = {};
  r.factor = 0.0f;  // im(z) stays the constant's: 0.5i + 0.5 -> 0.5 + 0.5i -> 0.5 + 0.5i ...
  EXPECT_EQ(one(r, 0.5f, 0.5f).count, 65);
  r.factor = 2.0f;
  EXPECT_EQ(one(r, 0.5f, 0.5f).count, 5);
}

TEST(FractalIteration, BatchesGiveTheResultsOfSinglePointsForEveryMeasure) {
  // A grid over the plane, long enough for full and partial batches, under every escape measure,
  // for both kinds and an unusual bound and factor.
  std::vector<float> re, im;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 31; ++x) {
      re.push_back(-2.2f + 3.0f * static_cast<float>(x) / 30.0f);
      im.push_back(-1.3f + 2.6f * static_cast<float>(y) / 22.0f);
    }
  re.resize(re.size() - 3);
  im.resize(im.size() - 3);
  for (int measure = 0; measure <= 14; ++measure) {
    for (int variant = 0; variant < 3; ++variant) {
      IterationRule r;
      r.measure = measure;
      r.limit = 50;
      if (variant == 1) {
        r.julia = true;
        r.julia_re = -0.8f;
        r.julia_im = 0.156f;
      } else if (variant == 2) {
        r.bound = 0.5f;
        r.factor = -3.0f;
      }
      std::vector<Escape> out(re.size());
      iterate_points(r, re, im, out);
      for (std::size_t i = 0; i < re.size(); ++i) {
        const Escape want = reference(r, re[i], im[i]);
        ASSERT_EQ(out[i].count, want.count) << "measure " << measure << " variant " << variant << " point " << i;
        ASSERT_TRUE(same_bits(out[i].measure, want.measure) || (std::isnan(out[i].measure) && std::isnan(want.measure)))
            << "measure " << measure << " variant " << variant << " point " << i;
      }
    }
  }
}
