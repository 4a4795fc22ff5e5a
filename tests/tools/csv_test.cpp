#include "csv.h"

#include <gtest/gtest.h>

namespace bx::tools {
namespace {

TEST(CsvParse, QuotingLineEndsAndLineNumbers) {
  // Starts with a UTF-8 byte order mark, which must not become part of the first column name, and
  // mixes CRLF with a bare LF.
  const std::string text =
      "\xEF\xBB\xBF"
      "A,B,C\r\n"
      "plain,\"with, comma\",\"say \"\"hi\"\"\"\r\n"
      "\"two\r\nlines\",,\"L \"\n"
      "last,row,\"\"";  // no line end after the last record
  const CsvFile csv = parse_csv(text, "t.csv");
  EXPECT_EQ(csv.header, (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_EQ(csv.records.size(), 3u);
  EXPECT_EQ(csv.records[0].fields, (std::vector<std::string>{"plain", "with, comma", "say \"hi\""}));
  EXPECT_EQ(csv.records[1].fields, (std::vector<std::string>{"two\r\nlines", "", "L "}));
  EXPECT_EQ(csv.records[2].fields, (std::vector<std::string>{"last", "row", ""}));
  EXPECT_EQ(csv.records[0].line, 2u);
  EXPECT_EQ(csv.records[1].line, 3u);
  EXPECT_EQ(csv.records[2].line, 5u);  // the quoted line break counts
  EXPECT_EQ(csv.column("C"), 2u);
}

TEST(CsvParse, MalformedRecordsNameFileAndLine) {
  struct Case {
    const char* text;
    std::size_t line;
    const char* reason;
  };
  const Case cases[] = {
      {"", 1, "header row missing"},
      {"A,B\r\n1,\"x\r\n", 2, "quoted field not closed"},
      {"A,B\r\n1,x\"y\r\n", 2, "quote inside an unquoted field"},
      {"A,B\r\n1,\"x\"y\r\n", 2, "text after the closing quote"},
      {"A,B\r\n1,2\r\n3\r\n", 3, "1 fields where the header has 2"},
      {"A,B\r\n1,2,3\r\n", 2, "3 fields where the header has 2"},
      {"A,B\r\n1,\"a\r\nb\"\r\n3\r\n", 4, "1 fields"},
      {"A,B\r\n1,2\r\n\r\n3,4\r\n", 3, "1 fields"},
      {"A,B\r\n1,2\r3,4\r\n", 2, "carriage return without line feed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_csv(c.text, "t.csv");
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
      EXPECT_EQ(e.file(), "t.csv");
      EXPECT_EQ(e.line(), c.line);
      const std::string what = e.what();
      EXPECT_TRUE(what.starts_with("t.csv, line " + std::to_string(c.line) + ": ")) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
  }
}

TEST(CsvParse, MissingHeaderColumnIsReportedAtLineOne) {
  const CsvFile csv = parse_csv("A,B\r\n1,2\r\n", "t.csv");
  try {
    csv.column("KFZ");
    ADD_FAILURE() << "found";
  } catch (const SourceError& e) {
    EXPECT_STREQ(e.what(), "t.csv, line 1: column KFZ missing in the header");
  }
}

}  // namespace
}  // namespace bx::tools
