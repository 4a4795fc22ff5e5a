/*
 * Pins down the text helpers with tables of input and expected output. FASTANSISELECT filters and
 * converts characters by class flags, the tokenizers split text at separators, and FASTMAKELINES
 * wraps words. FASTTOKENSEPARRAY3 ends a token at each single separator, whereas the
 * FASTTOKENWHITE functions treat a run of them as one gap. Accented text is written through _cp,
 * because the helpers work on Windows-1252 bytes.
 */
#include <gtest/gtest.h>

#include "library/text/fast_string.h"
#include "platform/text/cp1252.h"

using namespace bx::library;
using namespace bx::platform::literals;

namespace {

TEST(FastAnsiSelect, ClassesOptionsAndTransliteration) {
  const std::uint32_t letters = kAnsiCapital | kAnsiSmall | kAnsiAccentCapital | kAnsiAccentSmall;
  struct Case {
    const char* name;
    // A view carries its own length, which one case needs: its text holds a zero character that
    // would end a C string.
    std::string_view text;
    std::uint32_t flags;
    std::string_view expected;
  };
  // A character is matched against the classes as it stands and converted afterwards. With
  // capitals and kAnsiUpper, aB therefore gives B: the small a is dropped before it could become
  // A. A decoding flag acts earlier still, so OEM byte 0x81 already counts as ü in that match.
  // With a filler flag each dropped character leaves its own mark, so a12b keeps two blanks in the
  // middle. × (0xD7) and ÷ (0xF7) lie 0x20 apart like the accented letter pairs, and the case
  // options swap them too.
  const Case cases[] = {
      {"menu hot-key classes", "Größe 12_b"_cp, 1104, "röße12b"_cp},
      {"umlaut to two capitals", "Müller"_cp, letters | kAnsiTransliterate | kAnsiUpper, "MUELLER"},
      {"sharp s to SS", "Straße"_cp, letters | kAnsiTransliterate | kAnsiUpper, "STRASSE"},
      {"sharp s stays small without upper case", "Straße"_cp, letters | kAnsiTransliterate, "Strasse"},
      {"capital umlaut keeps a small second letter", "Ärger"_cp, letters | kAnsiTransliterate, "Aerger"},
      {"question mark for dropped", "a-b", kAnsiSmall | kAnsiQuestionForDropped, "a?b"},
      {"blank for each dropped", "a1b", kAnsiSmall | kAnsiBlankForDropped, "a b"},
      {"blank wins over question mark", "a12b", kAnsiSmall | kAnsiBlankForDropped | kAnsiQuestionForDropped, "a  b"},
      {"empty text", "", letters | kAnsiUpper, ""},
      {"flags 0 keep the text", "a-B\x01"_cp, 0, "a-B\x01"_cp},
      {"upper case needs class 6 or 10", "aB", kAnsiCapital | kAnsiUpper, "B"},
      {"both case options swap", "aB", kAnsiCapital | kAnsiSmall | kAnsiUpper | kAnsiLower, "Ab"},
      {"times becomes divide", "×"_cp, kAnsiAccentCapital | kAnsiAccentSmall | kAnsiLower, "÷"_cp},
      {"divide becomes times", "÷"_cp, kAnsiAccentCapital | kAnsiAccentSmall | kAnsiUpper, "×"_cp},
      {"ÿ needs class 10", "ÿ"_cp, kAnsiAccentCapital | kAnsiSpecial, ""},
      {"ÿ transliterated stays small", "ÿ"_cp, kAnsiAccentSmall | kAnsiTransliterate | kAnsiUpper, "y"},
      {"underscore by class 3", "_", kAnsiPunctuation, "_"},
      {"underscore by class 12", "a_", kAnsiUnderscore, "_"},
      {"underscore with class 11", "_", kAnsiUnderscore | kAnsiSpecial | kAnsiTransliterate, "_"},
      {"Š by class 7 stays without class 11", "Š"_cp,
       kAnsiHigh1 | kAnsiAccentCapital | kAnsiAccentSmall | kAnsiTransliterate, "Š"_cp},
      {"Š with class 11", "Š"_cp,
       kAnsiHigh1 | kAnsiSpecial | kAnsiAccentCapital | kAnsiAccentSmall | kAnsiTransliterate, "S"},
      {"class 11 letters", "ŠŒŽšœžŸ¢"_cp, kAnsiSpecial | kAnsiTransliterate, "SCZsozyc"},
      {"transliteration needs its classes", "Ä"_cp, kAnsiHigh1 | kAnsiTransliterate, ""},
      {"thorn with upper case", "Þþ"_cp, kAnsiAccentCapital | kAnsiAccentSmall | kAnsiTransliterate | kAnsiUpper,
       "THTH"},
      {"zero and control characters", std::string_view("a\0\x01 ", 4), kAnsiZero | kAnsiControl,
       std::string_view("\0\x01", 2)},
      {"UTF-8 first", "Müller", letters | kAnsiFromUtf8, "Müller"_cp},
      {"OEM first (850: 0x81 is ü)", "M\x81ller", letters | kAnsiFromOem, "Müller"_cp},
      {"OEM wins over UTF-8", "M\x81ller", letters | kAnsiFromOem | kAnsiFromUtf8, "Müller"_cp},
  };
  for (const auto& c : cases) EXPECT_EQ(FASTANSISELECT(c.text, c.flags), c.expected) << c.name;
}

TEST(Tokenizers, SingleSeparators) {
  using V = std::vector<std::string>;
  EXPECT_EQ(FASTTOKENSEPARRAY3("WEITERETK25 KOORDMASKE", " ", 30), (V{"WEITERETK25", "KOORDMASKE"}));
  // Two blanks in a row yield an empty token between them, and a blank at the start yields one
  // before it; a blank at the very end adds none.
  EXPECT_EQ(FASTTOKENSEPARRAY3("a  b", " ", 30), (V{"a", "", "b"}));
  EXPECT_EQ(FASTTOKENSEPARRAY3(" a", " ", 30), (V{"", "a"}));
  EXPECT_EQ(FASTTOKENSEPARRAY3("a ", " ", 30), (V{"a"}));
  EXPECT_EQ(FASTTOKENSEPARRAY3("a;b,c", ";,", 30), (V{"a", "b", "c"}));
  EXPECT_EQ(FASTTOKENSEPARRAY3("a b c d", " ", 2), (V{"a", "b"}));
  EXPECT_TRUE(FASTTOKENSEPARRAY3("a b", " ", 0).empty());
}

// A token that fills the 2048-character buffer while the text goes on ends every split: the
// single-token search gives "", the arrays keep the tokens before it. At the very end of the
// text a full token is still taken.
TEST(Tokenizers, TokenBufferLimit) {
  using V = std::vector<std::string>;
  const struct {
    std::size_t length;
    std::string_view after;
    bool taken;
  } cases[] = {
      {kMaxToken - 1, "", true},   {kMaxToken - 1, " ", true},  {kMaxToken - 1, " b", true},
      {kMaxToken, "", true},       {kMaxToken, " ", false},     {kMaxToken, " b", false},
      {kMaxToken + 1, "", false},  {kMaxToken + 1, " b", false},
  };
  for (const auto& c : cases) {
    const std::string token(c.length, 'x');
    const std::string text = "a " + token + std::string(c.after);
    const std::string name = std::to_string(c.length) + " characters, then \"" + std::string(c.after) + '"';
    V expected{"a"};
    if (c.taken) expected.push_back(token);
    // What follows a refused token is lost as well: 2048 characters and then b leave just the
    // leading a.
    if (c.taken && c.after == " b") expected.emplace_back("b");
    EXPECT_EQ(FASTTOKENSEPARRAY3(text, " ", 30), expected) << name;
    EXPECT_EQ(FASTTOKENWHITEARRAY(text, " ", 10), expected) << name;
    EXPECT_EQ(FASTTOKENWHITECOUNT3(text, " ", 2), c.taken ? token : "") << name;
    EXPECT_EQ(FASTTOKENWHITECOUNT3(text, " ", 1), "a") << name;
  }
}

TEST(Tokenizers, RunsOfDelimiters) {
  // Leading, doubled and mixed delimiters count as one gap, so the two commas and the blank after
  // eins lead straight to zwei. Tokens are numbered from 1; 0 or a number past the end gives an
  // empty text.
  const std::string_view text = "  eins,, zwei ;drei";
  EXPECT_EQ(FASTTOKENWHITECOUNT3(text, " ,;", 1), "eins");
  EXPECT_EQ(FASTTOKENWHITECOUNT3(text, " ,;", 2), "zwei");
  EXPECT_EQ(FASTTOKENWHITECOUNT3(text, " ,;", 3), "drei");
  EXPECT_EQ(FASTTOKENWHITECOUNT3(text, " ,;", 4), "");
  EXPECT_EQ(FASTTOKENWHITECOUNT3(text, " ,;", 0), "");
  // Only the wanted token is collected: a long token before or after it does not matter.
  const std::string before = std::string(3000, 'x') + " zwei drei";
  // 3000 characters exceed the 2048 limit, but that matters just when token 1 itself is wanted;
  // tokens 2 and 3 are reached by skipping over it.
  EXPECT_EQ(FASTTOKENWHITECOUNT3(before, " ", 2), "zwei");
  EXPECT_EQ(FASTTOKENWHITECOUNT3(before, " ", 3), "drei");
  EXPECT_EQ(FASTTOKENWHITECOUNT3(before, " ", 1), "");
  EXPECT_EQ(FASTTOKENWHITECOUNT3(before, " ", 4), "");

  using V = std::vector<std::string>;
  EXPECT_EQ(FASTTOKENWHITEARRAY(text, " ,;", 10), (V{"eins", "zwei", "drei"}));
  EXPECT_EQ(FASTTOKENWHITEARRAY(text, " ,;", 2), (V{"eins", "zwei"}));
  EXPECT_TRUE(FASTTOKENWHITEARRAY(text, " ,;", 0).empty());
  // Every token is collected, so any long one ends the split.
  EXPECT_EQ(FASTTOKENWHITEARRAY(std::string(3000, 'x') + " zwei", " ", 10), V{});
}

TEST(Tokenizers, WhiteArrayAsNumbersOrTexts) {
  using T = std::vector<FastToken>;
  // Numbers use a decimal comma. Reading stops at the first character that cannot belong to the
  // number: 7,5,1 gives 7.5, and x gives 0 but still takes its place in the result.
  EXPECT_EQ(FASTTOKENWHITEARRAY("1,5 2 3,25 -0,5 x 7,5,1", " ", 10, true), (T{1.5, 2.0, 3.25, -0.5, 0.0, 7.5}));
  EXPECT_EQ(FASTTOKENWHITEARRAY("1,5  zwei", " ", 10, false), (T{std::string("1,5"), std::string("zwei")}));
  EXPECT_EQ(FASTTOKENWHITEARRAY("1 2 3", " ", 2, true), (T{1.0, 2.0}));
  EXPECT_TRUE(FASTTOKENWHITEARRAY("1 2 3", " ", 0, true).empty());
}

TEST(FastMakeLines, WrapsWordsWithIndent) {
  // The text aaa bbb has 7 characters and stays together at width 8 but not at width 7. Blanks and
  // line breaks between words shrink to one blank, a word longer than the width is kept whole, and
  // the indent goes before the wrapped lines but not the first one.
  const struct {
    std::string_view text;
    int width;
    std::string_view indent;
    std::string_view expected;
  } cases[] = {
      {"aaa bbb ccc", 8, "", "aaa bbb\r\nccc"},
      {"aaa bbb ccc", 8, "  ", "aaa bbb\r\n  ccc"},
      {"aaa bbb ccc", 7, "", "aaa\r\nbbb\r\nccc"},
      {"  aaa\r\n  bbb   ", 20, "", "aaa bbb"},
      {"langeswort kurz", 5, "-", "langeswort\r\n-kurz"},
      {"", 10, "  ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FASTMAKELINES(c.text, c.width, c.indent), c.expected) << c.text;
}

}  // namespace
