// Splitting sheet names into title words: each word keeps the separators that follow it.

#include <gtest/gtest.h>

#include "platform/text/cp1252.h"
#include "shell/title/str2array.h"

namespace bx::test {
namespace {

using namespace platform::literals;

// Runs a table of texts through STR2ARRAY and compares the words in order. Leading and trailing
// spaces vanish, but a leading hyphen survives as a word of its own, so "  -Nord  " yields "-" and
// "Nord".
TEST(Str2Array, WordsKeepTheirSeparatorRuns) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  for (const Case& c : std::vector<Case>{
           {"Frankfurt am Main", {"Frankfurt ", "am ", "Main"}},
           {std::string("Bad Homburg v.d. Höhe"_cp), {"Bad ", "Homburg ", "v.d. ", std::string("Höhe"_cp)}},
           {"Halle/Saale-Nord", {"Halle/", "Saale-", "Nord"}},
           {"Ost - West", {"Ost - ", "West"}},
           {"  -Nord  ", {"-", "Nord"}},
           {"Einzeln", {"Einzeln"}},
       }) {
    const auto words = shell::STR2ARRAY(c.text);
    // Stops the test on a missing result, because the next line dereferences it.
    ASSERT_TRUE(words.has_value()) << c.text;
    EXPECT_EQ(*words, c.words) << c.text;
  }
  // Text without any word gives no value, not an empty array.
  EXPECT_FALSE(shell::STR2ARRAY("").has_value());
  EXPECT_FALSE(shell::STR2ARRAY("   ").has_value());
}

}  // namespace
}  // namespace bx::test
