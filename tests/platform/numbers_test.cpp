#include "platform/sys/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace bx::platform {
namespace {

// The number at the start of a text, with the edges that the register fields, the coordinate
// inputs and the token lists rely on.
TEST(TextValue, ReadsTheLeadingNumberAndGivesZeroWhereThereIsNone) {
  struct Case {
    std::string_view text;
    double value;
  };
  const Case cases[] = {
      {"5025", 5025.0},
      {"  094205.5", 94205.5},        // leading blanks, leading zeros
      {"-3.25 km", -3.25},            // stops at the first character that is no part of it
      {"+7", 7.0},
      {"1.2.3", 1.2},                 // one decimal point only
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5.0},
      {"16051000xyz", 16051000.0},
      {"", 0.0},
      {"    ", 0.0},
      {"-", 0.0},
      {"+", 0.0},
      {".", 0.0},
      {"- 5", 0.0},                   // no blank between sign and digits
      {"\t5", 0.0},                   // only blanks are skipped
      {"abc", 0.0},
      {"1,5", 1.0},                   // a comma is no decimal point here
      {"1e3", 1.0},                   // no exponent
      {std::string_view("0000000000000000000000000000000000000042"), 42.0},
  };
  for (const Case& c : cases) EXPECT_EQ(text_value(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::signbit(text_value("-0")));
  EXPECT_EQ(text_value(std::string(400, '9')), 0.0);  // out of range: no number
}

// Bit for bit, so that a zero's sign counts too.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Values where a remainder or a rounding can go wrong: halves and near-halves, whole multiples of
// the divisors and their neighbours, negative values and zeros, the edge of the exact split, and
// random values across many magnitudes.
std::vector<double> awkward_values() {
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                                59.95, 95959.95, 95959.96, -95959.95, 100.0, -100.0, 10000.0, -10000.0, 3600.0,
                                -3600.0, 60.0, 1e15, -1e15, 1e15 - 0.5, 4503599627370495.5, 4503599627370496.0,
                                9007199254740993.0, 1e300, -1e300, std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const double base : {100.0, 10000.0, 3600.0, 60.0, 1'000'000.0})
    for (int k = -3; k <= 3; ++k)
      for (const double at : {k * base, k * base + 0.5, k * base - 0.5}) {
        values.push_back(at);
        values.push_back(std::nextafter(at, 1e300));
        values.push_back(std::nextafter(at, -1e300));
      }
  std::mt19937_64 random(7);
  for (int i = 0; i < 200'000; ++i) {
    const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-3, 16)(random));
    double v = std::uniform_real_distribution<double>(-magnitude, magnitude)(random);
    if (i % 4 == 0) v = std::round(v * 10) / 10 + 0.05;  // near a half tenth, as packed seconds are
    if (i % 4 == 1) v = std::round(v * 2) / 2;            // halves and whole values
    values.push_back(v);
  }
  return values;
}

TEST(WholeRemainderAndRounding, AgreeWithTheLibraryBitForBit) {
  for (const double v : awkward_values()) {
    for (const std::int64_t m : {std::int64_t{60}, std::int64_t{100}, std::int64_t{3600}, std::int64_t{10000},
                                 std::int64_t{1'000'000}})
      ASSERT_TRUE(same_bits(fmod_whole(v, m), std::fmod(v, static_cast<double>(m)))) << v << " mod " << m;
    ASSERT_TRUE(same_bits(round_half_away(v), std::round(v))) << v;
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(fmod_whole(nan, 100)));
  EXPECT_TRUE(std::isnan(round_half_away(nan)));
}

// The number of a plain decimal text as the library reads it: correctly rounded.
double library_value(std::string_view number) {
  double v = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), v);
  return v;
}

TEST(TextValue, ShortDecimalsReadAsTheLibraryReadsThem) {
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < 200'000; ++i) {
    // 1 to 18 digits with the point anywhere (or none): the short ones take the quick way, the
    // longer ones the library's; both must read alike.
    const int count = 1 + i % 18;
    std::string text;
    for (int d = 0; d < count; ++d) text += static_cast<char>('0' + digit(random));
    const int point = static_cast<int>(random() % static_cast<std::uint64_t>(count + 2)) - 1;
    if (point >= 0) text.insert(static_cast<std::size_t>(point), ".");
    ASSERT_TRUE(same_bits(text_value(text), library_value(text))) << text;
    ASSERT_TRUE(same_bits(text_value("-" + text), -library_value(text))) << text;
  }
  // Hard cases for a quick reading: 15 and 16 digits, halfway between two doubles.
  for (const char* text : {"999999999999999", "9007199254740993", "0.000000000000001", "123456789012345.",
                           ".123456789012345", "0.1", "0.3", "2.675", "1.0000000000000002"})
    EXPECT_TRUE(same_bits(text_value(text), library_value(text))) << text;
}

}  // namespace
}  // namespace bx::platform
