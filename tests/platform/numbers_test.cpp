#include "platform/sys/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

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

}  // namespace
}  // namespace bx::platform
