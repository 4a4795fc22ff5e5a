#include "batch/control_file/line_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/cp1252.h"
#include "support/paths.h"
#include "utf16_bytes.h"

namespace bx::batch {
namespace {

using platform::utf8_to_cp1252;

class LineReader : public ::testing::Test {
 protected:
  // Writes a control file with exactly these bytes and opens a reader on it.
  ControlFileReader open(const std::string& bytes) {
    const auto file = dir_.path() / "steuer.bxs";
    std::ofstream(file, std::ios::binary) << bytes;
    ControlFileReader reader;
    std::string error;
    EXPECT_TRUE(reader.open(file, error)) << error;
    return reader;
  }

  // Every read up to the first that is not a line; that last one is marked by its status.
  static std::vector<std::string> read_all(ControlFileReader& reader, ReadStatus& last) {
    std::vector<std::string> lines;
    for (LineRead r = reader.next();; r = reader.next()) {
      if (r.status != ReadStatus::line) {
        last = r.status;
        return lines;
      }
      lines.push_back(r.text);
    }
  }

  test::TempDir dir_;
};

TEST_F(LineReader, CrLfAndLfEndLinesAlikeWithTheSameNumbers) {
  const std::vector<std::string> expected = {"* Kopf", "", "3500000 5800000", "5025", "l4316", "#Bonn"};
  for (const std::string& bytes : {std::string("* Kopf\r\n\r\n  3500000 5800000  \r\n5025\r\n l4316\r\n#Bonn"),
                                   std::string("* Kopf\n\n  3500000 5800000  \n5025\n l4316\n#Bonn\n"),
                                   std::string("* Kopf\r\n\n  3500000 5800000  \r\n5025\n l4316\r\n#Bonn\r\n")}) {
    SCOPED_TRACE(bytes);
    ControlFileReader reader = open(bytes);
    ReadStatus last = ReadStatus::line;
    EXPECT_EQ(read_all(reader, last), expected);
    EXPECT_EQ(last, ReadStatus::end);
    EXPECT_EQ(reader.line_number(), 7);  // six lines, then the read that found the end
    EXPECT_EQ(reader.offset(), bytes.size());
  }
}

// A byte order mark is no part of the first line, also in front of a file that is Windows-1252
// further on; it does not count towards the 150 characters either.
TEST_F(LineReader, AByteOrderMarkIsNoPartOfTheFirstLine) {
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {bom + "5025\r\n#K\xC3\xB6ln\r\n", {"5025", utf8_to_cp1252("#Köln")}},
      {bom + "* Kopf\n5025", {"* Kopf", "5025"}},
      {bom + std::string(150, 'a') + "\r\n", {std::string(150, 'a')}},
      {bom, {}},
      // Not UTF-8 further on (a lone 0xFC): Windows-1252 after the mark.
      {bom + "* Punkte f\xFCr M\xFCller\r\n5025\r\n", {"* Punkte f\xFCr M\xFCller", "5025"}},
      {bom + "M\xFCller", {"M\xFCller"}},
      {bom + std::string(150, 'a') + "\r\nM\xFC", {std::string(150, 'a'), "M\xFC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ControlFileReader reader = open(c.bytes);
    ReadStatus last = ReadStatus::line;
    EXPECT_EQ(read_all(reader, last), c.lines);
    EXPECT_EQ(last, ReadStatus::end);
    EXPECT_EQ(reader.line_number(), static_cast<int>(c.lines.size()) + 1);
  }
}

TEST_F(LineReader, LineNumberAndOffsetFollowEveryLine) {
  ControlFileReader reader = open("* a\r\n* b\r\n\r\n5025\r\n");
  EXPECT_EQ(reader.line_number(), 0);
  for (int i = 0; i < 3; ++i) reader.next();
  EXPECT_EQ(reader.offset(), 12u);
  const LineRead r = reader.next();
  EXPECT_EQ(r.text, "5025");
  EXPECT_EQ(reader.line_number(), 4);  // comments and empty lines count
}

TEST_F(LineReader, LoneCrIsNoLineEnd) {
  ControlFileReader reader = open("ab\rcd\r\nef");
  EXPECT_EQ(reader.next().text, "ab\rcd");
  EXPECT_EQ(reader.next().text, "ef");
  EXPECT_EQ(reader.next().status, ReadStatus::end);
}

TEST_F(LineReader, LinesHoldAtMost150CharactersWithoutTheirEnd) {
  const std::string l150(150, 'a');
  const std::string l151(151, 'a');
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;  // read before the last status
    ReadStatus last;
  };
  const Case cases[] = {
      {l150 + "\r\n5025\r\n", {l150, "5025"}, ReadStatus::end},
      {l150 + "\n5025\n", {l150, "5025"}, ReadStatus::end},
      {"5025\r\n" + l150, {"5025", l150}, ReadStatus::end},
      {l151 + "\r\n5025\r\n", {}, ReadStatus::too_long},
      {l151 + "\n5025\n", {}, ReadStatus::too_long},
      {"5025\r\n" + l151, {"5025"}, ReadStatus::too_long},
      {l150 + "\r\r\n", {}, ReadStatus::too_long},  // the lone CR is the 151st character
      {std::string(400, 'a'), {}, ReadStatus::too_long},
      // Blanks count before trimming.
      {"  " + std::string(149, 'a') + "\r\n", {}, ReadStatus::too_long},
  };
  // The same in UTF-16, with a byte order mark and without one: characters count, not bytes.
  for (const bool utf16 : {false, true}) {
    for (const bool mark : {false, true}) {
      if (!utf16 && mark) continue;
      for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        SCOPED_TRACE(utf16 ? (mark ? "UTF-16 LE with mark" : "UTF-16 BE without mark") : "Windows-1252");
        const test::Utf16Bytes order = mark ? test::Utf16Bytes::little_endian : test::Utf16Bytes::big_endian;
        ControlFileReader reader = open(utf16 ? test::utf16_of(c.bytes, order, mark) : c.bytes);
        ReadStatus last = ReadStatus::line;
        EXPECT_EQ(read_all(reader, last), c.lines);
        EXPECT_EQ(last, c.last);
      }
    }
  }
}

TEST_F(LineReader, LastLineWithoutEndIsReadUnlessItIsOneCharacter) {
  ControlFileReader reader = open("5025\r\nab");
  EXPECT_EQ(reader.next().text, "5025");
  EXPECT_EQ(reader.next().text, "ab");
  EXPECT_EQ(reader.next().status, ReadStatus::end);

  reader = open("5025\r\n*");
  EXPECT_EQ(reader.next().text, "5025");
  EXPECT_EQ(reader.next().status, ReadStatus::end);
}

TEST_F(LineReader, Utf8FilesAreTurnedIntoWindows1252) {
  // "Köln" and "Weißenfels" as a Linux editor writes them.
  ControlFileReader reader = open("#K\xC3\xB6ln\n//Stra\xC3\x9F" "e// Wei\xC3\x9F" "enfels\n");
  EXPECT_EQ(reader.encoding(), ControlFileEncoding::utf8);
  EXPECT_EQ(reader.next().text, utf8_to_cp1252("#Köln"));
  EXPECT_EQ(reader.next().text, utf8_to_cp1252("//Straße// Weißenfels"));

  // The same in Windows-1252 stays as it is.
  reader = open("#K\xF6ln\r\n");
  EXPECT_EQ(reader.encoding(), ControlFileEncoding::windows1252);
  EXPECT_EQ(reader.next().text, "#K\xF6ln");

  // One byte that is not UTF-8 anywhere in the file makes the whole file Windows-1252.
  reader = open("#K\xC3\xB6ln\r\n#M\xFCnchen\r\n");
  EXPECT_EQ(reader.encoding(), ControlFileEncoding::windows1252);
  EXPECT_EQ(reader.next().text, "#K\xC3\xB6ln");
  EXPECT_EQ(reader.next().text, "#M\xFCnchen");
}

TEST_F(LineReader, Utf8LinesCountCharactersNotBytes) {
  std::string u150, u151;
  for (int i = 0; i < 150; ++i) u150 += "\xC3\xBC";  // "ü", two bytes each
  u151 = u150 + "\xE2\x82\xAC";                      // and a euro sign, three bytes
  ControlFileReader reader = open(u150 + "\r\n" + u150 + "\n" + u150);
  for (int i = 0; i < 3; ++i) {
    const LineRead r = reader.next();
    ASSERT_EQ(r.status, ReadStatus::line);
    EXPECT_EQ(r.text, std::string(150, '\xFC'));
  }
  EXPECT_EQ(reader.next().status, ReadStatus::end);

  reader = open(u151 + "\r\n5025\r\n");
  EXPECT_EQ(reader.next().status, ReadStatus::too_long);
  std::string long_line;
  for (int i = 0; i < 160; ++i) long_line += "\xF0\x9F\x98\x80";  // four bytes each
  reader = open("5025\n" + long_line + "\n");
  EXPECT_EQ(reader.next().text, "5025");
  EXPECT_EQ(reader.next().status, ReadStatus::too_long);
}

// A control file saved as UTF-16, in either byte order, with a byte order mark or recognised by
// its NUL bytes, gives the lines of the same file in Windows-1252, line ends and blanks alike.
TEST_F(LineReader, Utf16FilesGiveTheLinesOfTheWindows1252File) {
  const std::string text = "* Pr\xFC" "fung \x80 //x//\r\n\r\n  3500000 5800000  \n#K\xF6ln\r\nab\rcd\n"
                           "//Stra\xDF" "e// 5025\r\nl4316";
  const std::vector<std::string> expected = {
      "* Pr\xFC" "fung \x80 //x//", "", "3500000 5800000", "#K\xF6ln", "ab\rcd", "//Stra\xDF" "e// 5025", "l4316"};
  using test::Utf16Bytes;
  const struct {
    std::string bytes;
    ControlFileEncoding encoding;
  } files[] = {
      {text, ControlFileEncoding::windows1252},
      {test::utf16_of(text, Utf16Bytes::little_endian, true), ControlFileEncoding::utf16_le},
      {test::utf16_of(text, Utf16Bytes::big_endian, true), ControlFileEncoding::utf16_be},
      {test::utf16_of(text, Utf16Bytes::little_endian, false), ControlFileEncoding::utf16_le},
      {test::utf16_of(text, Utf16Bytes::big_endian, false), ControlFileEncoding::utf16_be},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(static_cast<int>(f.encoding));
    ControlFileReader reader = open(f.bytes);
    EXPECT_EQ(reader.encoding(), f.encoding);
    ReadStatus last = ReadStatus::line;
    EXPECT_EQ(read_all(reader, last), expected);
    EXPECT_EQ(last, ReadStatus::end);
    EXPECT_EQ(reader.line_number(), 8);
    EXPECT_EQ(reader.offset(), f.bytes.size());
  }
}

// Whatever Windows-1252 cannot hold becomes "?": a character beyond it, a surrogate pair (one
// character), a surrogate without its partner, and an odd last byte, which is read also where it
// stands alone behind the last line end.
TEST_F(LineReader, Utf16CharactersBeyondWindows1252AndBrokenBytesBecomeQuestionMarks) {
  constexpr char16_t high = 0xD83D;  // with the next, U+1F600
  constexpr char16_t low = 0xDE00;
  const struct {
    std::u16string units;
    bool odd_byte;  // one byte more at the end
    std::vector<std::string> lines;
    std::size_t left = 0;  // bytes not read
  } cases[] = {
      {u"#\u0141\u00F3d\u017A\r\n5025", false, {"#?\xF3" "d?", "5025"}},
      {std::u16string{u'a', high, low, u'b', u'\r', u'\n'}, false, {"a?b"}},
      {std::u16string{u'a', high, u'b', u'\n', u'a', low, u'b'}, false, {"a?b", "a?b"}},
      {std::u16string{u'a', low, high, u'b'}, false, {"a??b"}},
      {std::u16string{high, u'\r', u'\n', u'a', u'b', high}, false, {"?", "ab?"}},
      {u"5025\r\n", true, {"5025", "?"}},
      {u"5025\r\nab", true, {"5025", "ab?"}},
      {u"", true, {"?"}},
      {u"5025\r\n*", false, {"5025"}, 2},  // a last line of one character, as in Windows-1252
  };
  for (const auto order : {test::Utf16Bytes::little_endian, test::Utf16Bytes::big_endian}) {
    for (const auto& c : cases) {
      const std::string bytes = test::utf16_units(u"\uFEFF" + c.units, order) + (c.odd_byte ? "x" : "");
      SCOPED_TRACE(bytes);
      ControlFileReader reader = open(bytes);
      ReadStatus last = ReadStatus::line;
      EXPECT_EQ(read_all(reader, last), c.lines);
      EXPECT_EQ(last, ReadStatus::end);
      EXPECT_EQ(reader.offset() + c.left, bytes.size());
    }
  }

  // 150 characters beyond Windows-1252 take 600 bytes and are read whole; one more is too long.
  std::u16string pairs;
  for (int i = 0; i < 150; ++i) pairs += {high, low};
  ControlFileReader reader = open(test::utf16_units(u"\uFEFF" + pairs + u"\r\n5025", test::Utf16Bytes::little_endian));
  EXPECT_EQ(reader.next().text, std::string(150, '?'));
  EXPECT_EQ(reader.next().text, "5025");
  reader = open(test::utf16_units(u"\uFEFF" + pairs + std::u16string{high, low} + u"\r\n", test::Utf16Bytes::little_endian));
  EXPECT_EQ(reader.next().status, ReadStatus::too_long);
}

// Without a byte order mark, UTF-16 is told by its NUL bytes: more than half of the units have one
// in their high byte and at most one in ten in their low byte. Anything else stays as it was.
TEST_F(LineReader, Utf16WithoutAMarkIsToldByItsNulBytes) {
  using test::Utf16Bytes;
  const auto le = [](std::u16string_view units) { return test::utf16_units(units, Utf16Bytes::little_endian); };
  const auto be = [](std::u16string_view units) { return test::utf16_units(units, Utf16Bytes::big_endian); };
  const struct {
    std::string bytes;
    ControlFileEncoding encoding;
  } cases[] = {
      {le(u"5025\r\n"), ControlFileEncoding::utf16_le},
      {be(u"5025\r\n"), ControlFileEncoding::utf16_be},
      {le(u"#K\u00F6ln"), ControlFileEncoding::utf16_le},
      // Six of ten units ASCII, four euro signs: still mostly ASCII.
      {le(u"#\u20AC\u20AC\u20AC\u20AC12345"), ControlFileEncoding::utf16_le},
      {be(u"#\u20AC\u20AC\u20AC\u20AC12345"), ControlFileEncoding::utf16_be},
      // Five of ten: not mostly ASCII, not told.
      {le(u"#\u20AC\u20AC\u20AC\u20AC\u20AC1234"), ControlFileEncoding::windows1252},
      // A NUL in the low byte of one unit in ten, and of two.
      {le(u"\u0100123456789"), ControlFileEncoding::utf16_le},
      {le(u"\u0100\u010012345678"), ControlFileEncoding::windows1252},
      {std::string(8, '\0'), ControlFileEncoding::windows1252},
      {std::string("50\0" "25\r\n", 7), ControlFileEncoding::windows1252},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(open(c.bytes).encoding(), c.encoding);
  }
}

TEST_F(LineReader, FilesThatCannotBeOpenedAreNamed) {
  ControlFileReader reader;
  std::string error;
  EXPECT_FALSE(reader.open(dir_.path() / "fehlt.bxs", error));
  EXPECT_NE(error.find("fehlt.bxs"), std::string::npos) << error;
  EXPECT_FALSE(reader.is_open());

  error.clear();
  EXPECT_FALSE(reader.open(dir_.path(), error));
  EXPECT_NE(error.find("keine gew\xF6hnliche Datei"), std::string::npos) << error;
  EXPECT_EQ(reader.next().status, ReadStatus::failed);
}

TEST_F(LineReader, LongFilesReadEveryLineAcrossTheReadAhead) {
  // Lines of every length up to 150, CR LF and LF mixed, far beyond one read-ahead block, in every
  // encoding; an "ü" in every third line, so that in UTF-8 and UTF-16 characters are cut anywhere
  // by the block edges.
  for (const ControlFileEncoding encoding : {ControlFileEncoding::windows1252, ControlFileEncoding::utf8,
                                             ControlFileEncoding::utf16_le, ControlFileEncoding::utf16_be}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
      const std::size_t length = 1 + static_cast<std::size_t>(i * 37) % 150;
      std::string line(length, static_cast<char>('a' + i % 26));
      if (i % 3 == 0) line.back() = '\xFC';
      expected.push_back(line);
      text += line + (i % 2 ? "\n" : "\r\n");
    }
    std::string bytes = text;
    if (encoding == ControlFileEncoding::utf8) bytes = platform::cp1252_to_utf8(text);
    if (encoding == ControlFileEncoding::utf16_le) bytes = test::utf16_of(text, test::Utf16Bytes::little_endian, false);
    if (encoding == ControlFileEncoding::utf16_be) bytes = test::utf16_of(text, test::Utf16Bytes::big_endian, true);
    ControlFileReader reader = open(bytes);
    EXPECT_EQ(reader.encoding(), encoding);
    ReadStatus last = ReadStatus::line;
    const std::vector<std::string> lines = read_all(reader, last);
    EXPECT_EQ(last, ReadStatus::end);
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(reader.offset(), bytes.size());
  }
}

TEST_F(LineReader, FileShortenedWhileReadIsAReadFailureNamingIt) {
  // Far beyond one read-ahead block, so that lines are read from the file again after it shrank:
  // cut inside the second block, emptied, or cut to a line end, it is never taken for its end.
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "*" + std::string(140, static_cast<char>('a' + i % 26)) + "\r\n";
  for (const std::uintmax_t shortened : {std::uintmax_t{100'000}, std::uintmax_t{0}, std::uintmax_t{142 * 10}}) {
    SCOPED_TRACE(shortened);
    ControlFileReader reader = open(bytes);
    ASSERT_EQ(reader.next().status, ReadStatus::line);
    std::filesystem::resize_file(dir_.path() / "steuer.bxs", shortened);
    LineRead r;
    int lines = 1;
    for (r = reader.next(); r.status == ReadStatus::line; r = reader.next()) ++lines;
    EXPECT_EQ(r.status, ReadStatus::failed);
    EXPECT_NE(r.text.find("steuer.bxs"), std::string::npos) << r.text;
    EXPECT_LT(lines, 1000);
  }
}

}  // namespace
}  // namespace bx::batch
