#include "platform/text/blanks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace bx::platform {
namespace {

// The in-place forms for texts that are no longer needed must trim exactly as the copying forms.
TEST(Blanks, TrimmingInPlaceGivesTheSameAsCopying) {
  struct Case {
    std::string_view text, all, right;
  };
  const Case cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"Erfurt", "Erfurt", "Erfurt"},
      {"  Bad Tennstedt   ", "Bad Tennstedt", "  Bad Tennstedt"},
      {"Gotha                                  ", "Gotha", "Gotha"},  // longer than a short text
      {"   Weimar", "Weimar", "   Weimar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(all_trim(c.text), c.all);
    EXPECT_EQ(r_trim(c.text), c.right);
    EXPECT_EQ(all_trim(std::string(c.text)), c.all);
    EXPECT_EQ(r_trim(std::string(c.text)), c.right);
  }
}

}  // namespace
}  // namespace bx::platform
