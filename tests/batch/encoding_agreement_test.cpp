// One encoding rule for the three readers of a user's text file: the editors, the batch and the
// text-file printout see the same lines, a UTF-8 mark in front of Windows-1252 text included,
// and the editors save an unchanged file byte for byte, its mark included.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "batch/control_file/line_reader.h"
#include "batch/editors/editor_document.h"
#include "batch/print/prndatei.h"
#include "platform/text/cp1252.h"
#include "support/paths.h"

namespace bx::batch {
namespace {

using platform::cp1252_to_utf8;
using platform::kUtf8ByteOrderMark;
using platform::utf8_to_cp1252;

std::vector<std::string> batch_lines(const test::TempDir& dir, const std::string& bytes) {
  const auto file = dir.path() / "steuer.dat";
  std::ofstream(file, std::ios::binary) << bytes;
  ControlFileReader reader;
  std::string error;
  EXPECT_TRUE(reader.open(file, error)) << error;
  std::vector<std::string> lines;
  for (LineRead r = reader.next(); r.status == ReadStatus::line; r = reader.next()) lines.push_back(r.text);
  return lines;
}

// The editor's display lines, in Windows-1252 as the batch gives them.
std::vector<std::string> editor_lines(const EditorDocument& doc) {
  std::vector<std::string> lines;
  const std::string& text = doc.text();
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
    lines.push_back(utf8_to_cp1252(text.substr(start, lf - start)));
    start = lf + 1;
  }
  if (start < text.size()) lines.push_back(utf8_to_cp1252(text.substr(start)));
  return lines;
}

TEST(EncodingAgreement, EditorBatchAndPrintoutReadTheSameLines) {
  const std::string mark(kUtf8ByteOrderMark);
  const std::string cp1252 = utf8_to_cp1252("* Punkte für Müller\r\n#Göttingen\r\n5025\r\n");
  const std::vector<std::string> lines = {utf8_to_cp1252("* Punkte für Müller"), utf8_to_cp1252("#Göttingen"),
                                          "5025"};
  const struct {
    const char* name;
    std::string bytes;
    ControlFileEncoding encoding;
    std::vector<std::string> lines;
  } cases[] = {
      {"mark, then Windows-1252", mark + cp1252, ControlFileEncoding::windows1252, lines},
      {"mark, then UTF-8", mark + cp1252_to_utf8(cp1252), ControlFileEncoding::utf8, lines},
      {"Windows-1252 without mark", cp1252, ControlFileEncoding::windows1252, lines},
      {"UTF-8 without mark", cp1252_to_utf8(cp1252), ControlFileEncoding::utf8, lines},
      {"mark, then ASCII with LF", mark + "* Kopf\n5025\n", ControlFileEncoding::utf8, {"* Kopf", "5025"}},
      {"mark alone", mark, ControlFileEncoding::utf8, {}},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EditorDocument doc = EditorDocument::from_bytes(c.bytes);
    EXPECT_EQ(doc.encoding(), c.encoding);
    const std::vector<std::string> batch = batch_lines(dir, c.bytes);
    EXPECT_EQ(batch, c.lines);
    EXPECT_EQ(editor_lines(doc), batch);
    EXPECT_EQ(print_lines(c.bytes), batch);
    EXPECT_EQ(doc.to_bytes(doc.text()), c.bytes) << "an unchanged text is saved byte for byte";
  }
}

// An edited file keeps its mark in front and its unchanged lines' bytes; a new line is written
// in the file's encoding.
TEST(EncodingAgreement, AnEditedWindows1252FileKeepsItsMarkAndItsOtherLines) {
  const std::string mark(kUtf8ByteOrderMark);
  const std::string bytes = mark + utf8_to_cp1252("#Müller\r\n5025\r\n");
  const EditorDocument doc = EditorDocument::from_bytes(bytes);
  ASSERT_EQ(doc.text(), "#Müller\n5025\n");
  EXPECT_EQ(doc.to_bytes("#Müller\n5025\n#Straße\n"), bytes + utf8_to_cp1252("#Straße\r\n"));
  EXPECT_EQ(doc.to_bytes("#Müller\n"), mark + utf8_to_cp1252("#Müller\r\n"));
}

}  // namespace
}  // namespace bx::batch
