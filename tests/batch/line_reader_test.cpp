#include "batch/control_file/line_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/cp1252.h"
#include "support/paths.h"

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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    ControlFileReader reader = open(c.bytes);
    ReadStatus last = ReadStatus::line;
    EXPECT_EQ(read_all(reader, last), c.lines);
    EXPECT_EQ(last, c.last);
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
  EXPECT_TRUE(reader.utf8());
  EXPECT_EQ(reader.next().text, utf8_to_cp1252("#Köln"));
  EXPECT_EQ(reader.next().text, utf8_to_cp1252("//Straße// Weißenfels"));

  // The same in Windows-1252 stays as it is.
  reader = open("#K\xF6ln\r\n");
  EXPECT_FALSE(reader.utf8());
  EXPECT_EQ(reader.next().text, "#K\xF6ln");

  // One byte that is not UTF-8 anywhere in the file makes the whole file Windows-1252.
  reader = open("#K\xC3\xB6ln\r\n#M\xFCnchen\r\n");
  EXPECT_FALSE(reader.utf8());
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
  // Lines of every length up to 150, CR LF and LF mixed, far beyond one read-ahead block; once in
  // Windows-1252 and once in UTF-8 with two-byte characters cut anywhere by the block edges.
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8);
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
      const std::size_t length = 1 + static_cast<std::size_t>(i * 37) % 150;
      std::string line(length, static_cast<char>('a' + i % 26));
      std::string written = line;
      if (utf8 && i % 3 == 0) {
        line.back() = '\xFC';
        written.back() = '\xC3';
        written += '\xBC';  // "ü"
      }
      expected.push_back(line);
      bytes += written + (i % 2 ? "\n" : "\r\n");
    }
    ControlFileReader reader = open(bytes);
    EXPECT_EQ(reader.utf8(), utf8);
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
