#include "platform/text/utf8_check.h"

#include <gtest/gtest.h>

#include <string>

namespace bx::platform {
namespace {

TEST(Utf8Check, TellsUtf8BeyondAsciiFromOtherText) {
  struct Case {
    std::string bytes;
    bool utf8_beyond_ascii;
  };
  const Case cases[] = {
      {"Koeln 5025", false},                // ASCII alone is no reason to read as UTF-8
      {"K\xC3\xB6ln", true},                // "Köln" in UTF-8
      {"\xE2\x82\xAC 12", true},            // the euro sign, three bytes
      {"\xF0\x9F\x98\x80", true},           // four bytes
      {"K\xF6ln", false},                   // "Köln" in Windows-1252
      {"\xC0\x80", false},                  // overlong NUL
      {"\xE0\x80\xAF", false},              // overlong "/"
      {"\xED\xA0\x80", false},              // surrogate
      {"\xF4\x90\x80\x80", false},          // above U+10FFFF
      {"ab\xC3", false},                    // ends inside a sequence
      {"\xC3\xB6\x80", false},              // stray continuation byte
      {"\xC3\xB6 und \xFC", false},         // UTF-8 at first, then Windows-1252
  };
  for (const auto& c : cases) EXPECT_EQ(is_utf8_beyond_ascii(c.bytes), c.utf8_beyond_ascii) << c.bytes;
}

TEST(Utf8Check, SequencesMaySpanPieces) {
  Utf8Check check;
  check.feed("K\xC3");
  EXPECT_FALSE(check.valid());  // inside a sequence
  check.feed("\xB6ln \xE2\x82");
  check.feed("\xAC");
  EXPECT_TRUE(check.valid());
  EXPECT_TRUE(check.has_non_ascii());
  check.feed("\xFC");
  EXPECT_FALSE(check.valid());
  check.feed("abc");
  EXPECT_FALSE(check.valid());  // once broken, always broken
}

}  // namespace
}  // namespace bx::platform
