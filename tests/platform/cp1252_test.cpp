/*
 * Checks the conversions between Windows-1252 bytes, UTF-8 and QString, and the case mapping on
 * single bytes. Windows-1252 text is written as hex escapes and the other side as readable text,
 * so this source must itself stay UTF-8.
 */
#include <gtest/gtest.h>

#include <QString>

#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"

using namespace bx::platform;
using namespace bx::platform::literals;

TEST(Cp1252, EveryByteRoundTripsThroughUtf8AndQString) {
  std::string all;
  // The zero byte is left out. The counter is an int because an unsigned char never reaches 256
  // and the loop would not end.
  for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
  EXPECT_EQ(from_qstring(to_qstring(all)), all);
}

TEST(Cp1252, HighRangeMapsAsWindowsDefinesIt) {
  EXPECT_EQ(cp1252_to_utf8("\x80"), "€");
  EXPECT_EQ(cp1252_to_utf8("\x84\x93\x94"), "„“”");
  EXPECT_EQ(cp1252_to_utf8("\x8A\x9A\x9F"), "ŠšŸ");
  EXPECT_EQ(cp1252_to_utf8("\xE4\xF6\xFC\xDF"), "äöüß");
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(utf8_to_cp1252("Běła Woda"), "B??a Woda");
  EXPECT_EQ(utf8_to_cp1252("a😀b"), "a?b");
  // The expected literal is split because a hex escape takes every hex digit after it: unsplit,
  // the d would belong to the escape.
  EXPECT_EQ(from_qstring(QString::fromUtf8("Łódź")), "?\xF3" "d?");
}

TEST(Cp1252, CompileTimeLiteralEqualsRuntimeConversion) {
  constexpr std::string_view s = "Straße Müller €"_cp;
  EXPECT_EQ(s, utf8_to_cp1252("Straße Müller €"));
  EXPECT_EQ(s.size(), 15u);
  static_assert("ä"_cp.size() == 1 && "ä"_cp[0] == '\xE4');
}

TEST(Cp1252, CaseTables) {
  struct Case {
    std::string_view lower, upper;
  };
  const Case cases[] = {
      {"\xE4\xF6\xFC", "\xC4\xD6\xDC"},  // äöü / ÄÖÜ
      {"\xE0\xE9\xFE", "\xC0\xC9\xDE"},  // àéþ / ÀÉÞ
      {"\x9A\x9C\x9E", "\x8A\x8C\x8E"},  // šœž / ŠŒŽ
      {"abcxyz", "ABCXYZ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252_upper(c.lower), c.upper);
    EXPECT_EQ(cp1252_lower(c.upper), c.lower);
  }
  // ÿ has an upper case (Ÿ, 0x9F); ß, µ and the division/multiplication signs have none.
  EXPECT_EQ(cp1252_upper("\xFF"), "\x9F");
  EXPECT_EQ(cp1252_lower("\x9F"), "\xFF");
  EXPECT_EQ(cp1252_upper("\xDF\xB5\xF7"), "\xDF\xB5\xF7");
  EXPECT_EQ(cp1252_lower("\xD7"), "\xD7");
  EXPECT_TRUE(cp1252_iequal("m\xFCller", "M\xDCLLER"));
  EXPECT_FALSE(cp1252_iequal("muller", "M\xDCLLER"));
}
