/*
 * Checks the conversion of byte strings between code pages and to and from UTF-16 with the low
 * byte first, along with the designators and language codes that select a code page. The
 * converters write both the text and its length through reference arguments and return success.
 */
#include <gtest/gtest.h>

#include "library/text/charset_convert.h"

using namespace bx::library;

namespace {

TEST(CharsetConvert, MultiByteToMultiByte) {
  // Start values that no conversion here yields, so the checks also show that both outputs were
  // written.
  std::string out = "unchanged";
  int len = -1;
  EXPECT_TRUE(CONVMULTIBYTE2MULTIBYTE("\xC3\xA4", CodePage{2}, out, len, CodePage{0}));
  EXPECT_EQ(out, "\xE4");
  EXPECT_EQ(len, 1);
  // Equal designators: the text itself, not converted.
  EXPECT_TRUE(CONVMULTIBYTE2MULTIBYTE("\xC3\xA4", CodePage{2}, out, len, CodePage{2}));
  EXPECT_EQ(out, "\xC3\xA4");
  // ANSI to OEM 850 and to UTF-8, and Russian text by language code.
  EXPECT_TRUE(CONVMULTIBYTE2MULTIBYTE("M\xFCller", CodePage{0}, out, len, CodePage{1}));
  EXPECT_EQ(out, "M\x81ller");
  EXPECT_TRUE(CONVMULTIBYTE2MULTIBYTE("\xE4\x80", CodePage{0}, out, len, CodePage{2}));
  EXPECT_EQ(out, "ä€");
  EXPECT_TRUE(CONVMULTIBYTE2MULTIBYTE("Мир", CodePage{2}, out, len, CodePage{std::string("ru")}));
  EXPECT_EQ(out, "\xCC\xE8\xF0");
  // A character the target cannot hold becomes "?".
  EXPECT_TRUE(CONVMULTIBYTE2MULTIBYTE("Łx", CodePage{2}, out, len, CodePage{0}));
  EXPECT_EQ(out, "?x");
}

TEST(CharsetConvert, ToAndFromUtf16) {
  std::string wide;
  int bytes = -1;
  EXPECT_TRUE(CONVMULTIBYTE2UNICODE("A\xE4\x80", CodePage{0}, wide, bytes));
  // 0x80 is the euro sign, U+20AC, in Windows-1252 and so becomes AC 20. The explicit length keeps
  // the zero bytes in the expected string.
  EXPECT_EQ(wide, std::string("A\0\xE4\0\xAC\x20", 6));
  EXPECT_EQ(bytes, 6);
  EXPECT_TRUE(CONVMULTIBYTE2UNICODE("", CodePage{0}, wide, bytes));
  EXPECT_EQ(bytes, 0);
  // Invalid UTF-8 becomes U+FFFD instead of failing; a character beyond 16 bits takes two units.
  EXPECT_TRUE(CONVMULTIBYTE2UNICODE("\xFF😀", CodePage{2}, wide, bytes));
  // U+FFFD gives FD FF; U+1F600 is the surrogate pair D83D DE00 and gives 3D D8 00 DE.
  EXPECT_EQ(wide, std::string("\xFD\xFF\x3D\xD8\x00\xDE", 6));

  std::string out;
  int len = -1;
  // Uses the wide text and byte count left by the conversion above.
  EXPECT_TRUE(CONVUNICODE2MULTIBYTE(wide, bytes, CodePage{2}, out, len));
  EXPECT_EQ(out, "\xEF\xBF\xBD😀");
  // nBytes 0: up to the first zero unit.
  EXPECT_TRUE(CONVUNICODE2MULTIBYTE(std::string("a\0b\0\0\0c\0", 8), 0, CodePage{0}, out, len));
  EXPECT_EQ(out, "ab");
  EXPECT_EQ(len, 2);
}

TEST(CharsetConvert, CodePageDesignators) {
  EXPECT_EQ(resolve_code_page(CodePage{0}), 1252);
  EXPECT_EQ(resolve_code_page(CodePage{1}), 850);
  EXPECT_EQ(resolve_code_page(CodePage{2}), 65001);
  // Numbers above the three short designators are taken as code page numbers if known.
  EXPECT_EQ(resolve_code_page(CodePage{1251}), 1251);
  EXPECT_EQ(resolve_code_page(CodePage{4711}), 1252);  // unknown: ANSI
  EXPECT_EQ(resolve_code_page(CodePage{std::string("PL")}), 1250);
}

TEST(CharsetConvert, LanguageTables) {
  const struct {
    const char* code;
    int langid;
    int codepage;
  } cases[] = {
      {"DE", 1031, 1252}, {"de", 1031, 1252}, {"ru", 1049, 1251}, {"el", 1032, 1253}, {"tr", 1055, 1254},
      {"ja", 1041, 932},  {"kt", 1041, 932},  {"hr", 1050, 1250}, {"hy", 1067, 1252}, {"xx", 1024, 1252},
      {"", 1024, 1252},   {"de-at", 1024, 1252},
  };
  // Case does not matter, but the whole code must match: "de-at" gets the fallback 1024 and 1252,
  // just as an unknown or empty code does.
  for (const auto& c : cases) {
    EXPECT_EQ(LANG2LANGID(c.code), c.langid) << c.code;
    EXPECT_EQ(LANG2CODEPAGE(c.code), c.codepage) << c.code;
  }
}

}  // namespace
