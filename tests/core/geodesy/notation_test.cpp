#include "core/geodesy/notation.h"

#include <gtest/gtest.h>

namespace bx::core {
namespace {

TEST(GradRound, RoundsToTenthsAndCarriesSecondsThenMinutes) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {
      {95959.96, 100000.0},   // seconds and minutes carry
      {94559.97, 94600.0},    // seconds carry, minutes stay
      {95959.94, 95959.9},    // no carry
      {105959.96, 110000.0},
      {103075.0, 103115.0},   // 75 seconds: 10°31'15"
      {106500.0, 106500.0},   // 65 minutes without a seconds carry stay
      {106570.0, 110610.0},   // both carry: 11°06'10"
      {515430.54, 515430.5},
      {515430.56, 515430.6},
      {0.0, 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GRADROUND(c.in), c.out) << c.in;
}

TEST(PackedDecimal, ConvertsBothWays) {
  EXPECT_DOUBLE_EQ(GRADTODEZI(93000), 9.5);
  EXPECT_DOUBLE_EQ(GRADTODEZI(54000), 5 + 40.0 / 60);
  EXPECT_DOUBLE_EQ(GRADTODEZI(515430.5), 51 + 54.0 / 60 + 30.5 / 3600);
  EXPECT_DOUBLE_EQ(GRADTODEZI(-93000), -9.5);
  EXPECT_NEAR(DEZITOGRAD(9.5), 93000, 1e-9);
  EXPECT_NEAR(DEZITOGRAD(51 + 54.0 / 60 + 30.5 / 3600), 515430.5, 1e-6);
  // Not rounded: 9.99999 degrees are 9°59'59.964".
  EXPECT_NEAR(DEZITOGRAD(9.99999), 95959.964, 1e-6);
  EXPECT_DOUBLE_EQ(GRADROUND(DEZITOGRAD(9.99999)), 100000.0);
}

TEST(Graad, AddsSignedPackedDifferencesInWholeSeconds) {
  struct Case {
    double v, delta, sum;
  };
  const Case cases[] = {
      {95500, 1000, 100500},    // 9°55' + 10' crosses the degree
      {100500, -1000, 95500},
      {560000, -600, 555400},   // 56°00' - 6'
      {505400, 600, 510000},
      {95959, 1, 100000},       // one second carries twice
      {100000, -1, 95959},
      {54000, 12000, 70000},    // + 1°20'
      {95000, -4800, 90200},    // - 48'
  };
  for (const auto& c : cases) {
    double v = c.v;
    EXPECT_DOUBLE_EQ(GRAAD(v, c.delta), c.sum) << c.v << " + " << c.delta;
    EXPECT_DOUBLE_EQ(v, c.sum) << "stored into the first argument";
  }
}

}  // namespace
}  // namespace bx::core
