#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "charts/fractal/fractal_params.h"

using namespace bx::charts;

namespace {

double num(const FractalValue& v) { return std::get<double>(v); }
bool empty(const FractalValue& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace

TEST(FractalParams, EmptyArrayGetsEveryDefaultWrittenBack) {
  FractalParams a;
  const FractalSettings s = check_fractal_params(a);
  ASSERT_EQ(a.size(), 22u);
  // Real defaults are written back as their single-precision values.
  EXPECT_EQ(num(a[0]), static_cast<double>(1.1f));
  EXPECT_EQ(num(a[1]), static_cast<double>(-1.1f));
  EXPECT_EQ(num(a[2]), 0.5);
  EXPECT_EQ(num(a[3]), -1.5);
  EXPECT_EQ(num(a[4]), 64.0);
  EXPECT_EQ(num(a[5]), 65.0);  // limit + 1
  EXPECT_EQ(num(a[6]), 4.0);
  EXPECT_EQ(num(a[7]), 2.0);
  EXPECT_TRUE(empty(a[8]));
  EXPECT_TRUE(empty(a[9]));
  EXPECT_FALSE(s.julia);
  EXPECT_EQ(s.upper, 1.1f);
  EXPECT_EQ(s.lower, -1.1f);
  EXPECT_EQ(s.limit, 64);
  EXPECT_EQ(s.skip_divisor, 65);
  EXPECT_EQ(s.bound, 4.0f);
  EXPECT_EQ(s.factor, 2.0f);
  EXPECT_EQ(s.escape_measure, 0);
  EXPECT_EQ(s.order, 0);
}

TEST(FractalParams, ShortArrayGrowsAndReceivesTheColourAndZoomDefaults) {
  FractalParams a(10, 1.0);
  a[4] = 100.0;
  check_fractal_params(a);
  ASSERT_EQ(a.size(), 22u);
  const double expected[] = {3, 0, 1, 5, 0, 1, 0, 0, 0, 5, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(num(a[static_cast<std::size_t>(10 + i)]), expected[i]) << "element " << 11 + i;
  // Elements beyond the 22nd are left alone.
  FractalParams longer(25, std::string("x"));
  check_fractal_params(longer);
  EXPECT_EQ(longer.size(), 25u);
  EXPECT_EQ(std::get<std::string>(longer[24]), "x");
}

TEST(FractalParams, ValidElementsStayAsGivenInvalidOnesAreReplaced) {
  FractalParams a(22);
  a[0] = -1.0;         // upper below lower: used as given, the drawing exchanges them
  a[1] = 1.0;
  a[4] = 100.7;        // integer kind: 100 is used, the element stays
  a[6] = std::string("4");  // a text is never valid
  a[7] = 6.5;          // out of range
  a[16] = 3.0;
  a[19] = 1.0;         // below 2
  a[21] = 14.0;
  const FractalSettings s = check_fractal_params(a);
  EXPECT_EQ(num(a[0]), -1.0);
  EXPECT_EQ(num(a[1]), 1.0);
  EXPECT_EQ(s.upper, -1.0f);
  EXPECT_EQ(s.lower, 1.0f);
  EXPECT_EQ(s.limit, 100);
  EXPECT_EQ(num(a[4]), 100.7);
  EXPECT_EQ(s.bound, 4.0f);
  EXPECT_EQ(num(a[6]), 4.0);
  EXPECT_EQ(s.factor, 2.0f);
  EXPECT_EQ(num(a[7]), 2.0);
  EXPECT_EQ(s.order, 3);
  EXPECT_EQ(s.zoom_factor, 5);
  EXPECT_EQ(num(a[19]), 5.0);
  EXPECT_EQ(s.escape_measure, 14);
}

TEST(FractalParams, SkipDivisorDependsOnTheTestedLimit) {
  FractalParams a(22);
  a[4] = 300.0;  // out of range: 64
  a[5] = 100.0;  // above the limit 64: invalid
  FractalSettings s = check_fractal_params(a);
  EXPECT_EQ(s.limit, 64);
  EXPECT_EQ(num(a[4]), 64.0);
  EXPECT_EQ(s.skip_divisor, 65);
  EXPECT_EQ(num(a[5]), 65.0);
  // The value written back is one above the largest valid one, so it stays invalid.
  s = check_fractal_params(a);
  EXPECT_EQ(s.skip_divisor, 65);
  EXPECT_EQ(num(a[5]), 65.0);
  a[5] = 1.0;
  s = check_fractal_params(a);
  EXPECT_EQ(s.skip_divisor, 2);
  EXPECT_EQ(num(a[5]), 1.0);
}

TEST(FractalParams, JuliaConstantParts) {
  const FractalValue none{};
  const struct {
    FractalValue e9, e10;
    bool julia;
    float re, im;
    FractalValue after9, after10;
  } cases[] = {
      {0.3, none, true, 0.3f, 0.0f, 0.3, none},                          // imaginary part stays empty
      {5.0, 0.2, true, 0.0f, 0.2f, 0.0, 0.2},                            // real part out of range: 0
      {std::string("a"), none, false, 0.0f, 0.0f, none, none},           // both emptied: Mandelbrot
      {0.3, 5.0, true, 0.3f, 0.0f, 0.3, 0.0},                            // a number out of range: 0
      {none, 5.0, false, 0.0f, 0.0f, none, none},                        // emptied with an empty real part
      {std::string("a"), -0.4, true, 0.0f, -0.4f, none, -0.4},
  };
  for (const auto& c : cases) {
    FractalParams a(22);
    a[8] = c.e9;
    a[9] = c.e10;
    const FractalSettings s = check_fractal_params(a);
    EXPECT_EQ(s.julia, c.julia);
    EXPECT_EQ(s.julia_re, c.re);
    EXPECT_EQ(s.julia_im, c.im);
    EXPECT_EQ(a[8], c.after9);
    EXPECT_EQ(a[9], c.after10);
  }
}

TEST(FractalParams, ColourOptionFlags) {
  const struct {
    int code;
    bool darken, reverse, pure;
  } cases[] = {{0, false, false, true}, {1, true, false, true},   {2, false, true, true},  {3, true, true, true},
               {4, false, false, false}, {5, true, false, false}, {6, false, true, false}, {7, true, true, false}};
  for (const auto& c : cases) {
    const ColourOptions o = colour_options(c.code);
    EXPECT_EQ(o.darken, c.darken) << c.code;
    EXPECT_EQ(o.reverse, c.reverse) << c.code;
    EXPECT_EQ(o.pure, c.pure) << c.code;
  }
}
