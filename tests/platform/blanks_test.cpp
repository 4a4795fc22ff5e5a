#include "platform/text/blanks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace bx::platform {
namespace {

// The in-place forms for texts that are no longer needed and the views must trim exactly as the
// copying forms; only the space is a blank.
TEST(Blanks, TrimmingInPlaceOrAsViewGivesTheSameAsCopying) {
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
      {" \tSuhl\r\n ", "\tSuhl\r\n", " \tSuhl\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(all_trim(c.text), c.all);
    EXPECT_EQ(r_trim(c.text), c.right);
    EXPECT_EQ(all_trim(std::string(c.text)), c.all);
    EXPECT_EQ(r_trim(std::string(c.text)), c.right);
    EXPECT_EQ(trim_view(c.text), c.all);
    EXPECT_EQ(r_trim_view(c.text), c.right);
  }
}

TEST(Blanks, BlankMeansSpacesOnlyWhiteSpaceAlsoTabsAndLineEnds) {
  struct Case {
    std::string_view text;
    bool blank, white;
  };
  const Case cases[] = {
      {"", true, true},           {"   ", true, true},      {" \t ", false, true},
      {"\r\n", false, true},      {" x ", false, false},    {"\t.\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(is_blank(c.text), c.blank);
    EXPECT_EQ(is_white_space(c.text), c.white);
  }
}

}  // namespace
}  // namespace bx::platform
