#include "core/geodesy/notation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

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

// The packed-notation arithmetic as first written, with the library's remainder and rounding:
// the reference that the integer splitting must match bit for bit.
namespace reference {

double gradround(double v) {
  double r = std::round(v * 10) / 10;
  if (std::fmod(r, 100.0) >= 60) {
    r += 40;
    if (std::fmod(r, 10000.0) - std::fmod(r, 100.0) >= 6000) r += 4000;
  }
  return r;
}

double gradtodezi(double v) {
  return std::trunc(v / 10000) + (std::fmod(std::trunc(v / 100), 100.0) * 60 + std::fmod(v, 100.0)) / 3600;
}

double dezitograd(double d) {
  const double seconds = d * 3600;
  return std::trunc(d) * 10000 + std::trunc(std::fmod(seconds, 3600.0) / 60) * 100 + std::fmod(seconds, 60.0);
}

}  // namespace reference

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

TEST(PackedNotation, GivesExactlyWhatTheLibraryRemaindersGave) {
  std::vector<double> packed = {0.0, -0.0, 59.95, 59.94999999999999, 95959.95, 95959.96, -95959.95, 106570.0,
                                -106570.0, 100.0, -100.0, 10000.0, -10000.0, 555959.95, 1e15, 1e16};
  std::mt19937_64 random(3);
  for (int i = 0; i < 300'000; ++i) {
    // Packed values with seconds on the tenth, on the half tenth (where rounding turns) and with
    // a free fraction; every fourth one negative.
    const double degrees = std::floor(std::uniform_real_distribution<double>(0, 180)(random));
    const double minutes = std::floor(std::uniform_real_distribution<double>(0, 100)(random));
    double seconds = std::uniform_real_distribution<double>(0, 100)(random);
    if (i % 3 == 0) seconds = std::floor(seconds * 10) / 10 + 0.05;
    if (i % 3 == 1) seconds = std::floor(seconds * 10) / 10;
    double v = degrees * 10000 + minutes * 100 + seconds;
    if (i % 4 == 3) v = -v;
    packed.push_back(v);
  }
  for (const double v : packed) {
    ASSERT_TRUE(same_bits(GRADROUND(v), reference::gradround(v))) << v;
    ASSERT_TRUE(same_bits(GRADTODEZI(v), reference::gradtodezi(v))) << v;
  }
  for (int i = 0; i < 300'000; ++i) {
    double d = std::uniform_real_distribution<double>(-180, 180)(random);
    if (i % 3 == 0) d = std::round(d * 3600 * 20) / (3600 * 20);  // on half tenths of seconds
    ASSERT_TRUE(same_bits(DEZITOGRAD(d), reference::dezitograd(d))) << d;
  }
}

}  // namespace
}  // namespace bx::core
