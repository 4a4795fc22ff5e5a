// The editors' text of a file: Windows-1252 and UTF-8 files shown and saved again byte for byte,
// each line keeping its own line end, edited and new lines taking the file's usual one.

#include <gtest/gtest.h>

#include <string>

#include "batch/editors/editor_document.h"
#include "platform/text/cp1252.h"

namespace bx::batch {
namespace {

using namespace platform::literals;

std::string all_bytes() {
  std::string s;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') s += static_cast<char>(b);
  return s;
}

TEST(EditorDocumentTest, UnchangedTextsGiveTheFileBackByteForByte) {
  const struct {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
  } cases[] = {
      {"windows-1252 with CR LF", std::string("5025\r\n*Kommentar Größe\r\n//Müller//3544123 5654321\r\n"_cp), TextEncoding::Cp1252},
      {"every byte but the line ends", all_bytes() + "\r\n" + all_bytes(), TextEncoding::Cp1252},
      {"utf-8 with LF", "5025\n#Göttingen\n//Straße//L5124\n", TextEncoding::Utf8},
      {"utf-8 with CR LF, no end at the last line", "#Zürich\r\n#Łódź", TextEncoding::Utf8},
      {"mixed ends and a carriage return inside a line", "a\r\nb\nc\rd\r\n\n", TextEncoding::Cp1252},
      {"empty", "", TextEncoding::Cp1252},
      {"only line ends", "\r\n\r\n", TextEncoding::Cp1252},
      {"cut utf-8 sequence is no utf-8", "Gr\xC3", TextEncoding::Cp1252},
      // The symbol the editor shows for a carriage return, and one, both kept as they were.
      {"utf-8 with the symbol of a carriage return", std::string(kShownCr) + "a\rb\n\xC3\xBC\r" + std::string(kShownCr),
       TextEncoding::Utf8},
  };
  for (const auto& c : cases) {
    const EditorDocument doc = EditorDocument::from_bytes(c.bytes);
    EXPECT_EQ(doc.encoding(), c.encoding) << c.name;
    EXPECT_EQ(doc.to_bytes(doc.text()), c.bytes) << c.name;
  }
}

TEST(EditorDocumentTest, ShowsUnicodeWithLineFeedsAndCarriageReturnsAsSymbols) {
  EXPECT_EQ(EditorDocument::from_bytes("Köln\r\nUlm"_cp).text(), "Köln\nUlm");
  EXPECT_EQ(EditorDocument::from_bytes("Köln\nUlm").text(), "Köln\nUlm");
  EXPECT_EQ(EditorDocument::from_bytes("a\rb\r\n").text(), "a" + std::string(kShownCr) + "b\n");
}

TEST(EditorDocumentTest, EditedAndNewLinesTakeTheUsualEndOthersKeepTheirs) {
  // A Windows-1252 file with one LF line among CR LF lines: the LF line stays as it is when
  // lines elsewhere change, and new lines get CR LF.
  const EditorDocument doc = EditorDocument::from_bytes("eins\r\nzwei\nvier\r\nfuenf\r\n");
  EXPECT_EQ(doc.line_end(), "\r\n");
  EXPECT_EQ(doc.to_bytes("null\neins\nzwei\ndrei\nvier\nfünf\n"), "null\r\neins\r\nzwei\ndrei\r\nvier\r\nf\xFCnf\r\n");
  EXPECT_EQ(doc.to_bytes("eins\nzwei"), "eins\r\nzwei") << "the last line has no end";

  // A file with LF ends only keeps LF for new lines; so does a UTF-8 file.
  EXPECT_EQ(EditorDocument::from_bytes("a\nb\n").to_bytes("a\nneu\nb\n"), "a\nneu\nb\n");
  EXPECT_EQ(EditorDocument::from_bytes("Köln\n").to_bytes("Köln\nUlm\n"), "Köln\nUlm\n");
  // A new text is Windows-1252 with CR LF.
  EXPECT_EQ(EditorDocument().to_bytes("Köln\nUlm"), "K\xF6ln\r\nUlm");
}

// The byte order mark of a UTF-8 file is not shown as part of the first line, and the file keeps
// it when it is saved back, whatever the user changed.
TEST(EditorDocumentTest, AByteOrderMarkIsKeptApartFromTheFirstLine) {
  const EditorDocument doc = EditorDocument::from_bytes("\xEF\xBB\xBF* Kopf\r\n5025\r\n");
  EXPECT_EQ(doc.encoding(), TextEncoding::Utf8);
  EXPECT_EQ(doc.text(), "* Kopf\n5025\n");
  EXPECT_EQ(doc.to_bytes("* Neu\n5025\n"), "\xEF\xBB\xBF* Neu\r\n5025\r\n");
  EXPECT_EQ(doc.to_bytes("Köln"), "\xEF\xBB\xBFKöln");
}

TEST(EditorDocumentTest, EncodesInTheFilesEncoding) {
  const EditorDocument cp = EditorDocument::from_bytes("x\r\n");
  EXPECT_EQ(cp.to_bytes("Łódź €\n"), "?\xF3" "d? \x80\r\n") << "what Windows-1252 cannot hold becomes ?";
  const EditorDocument utf8 = EditorDocument::from_bytes("Köln\n");
  EXPECT_EQ(utf8.to_bytes("Łódź\n"), "Łódź\n");
  EXPECT_EQ(cp.to_bytes("a" + std::string(kShownCr) + "b"), "a\rb") << "the symbol goes back as a carriage return";
  // Saved bytes taken back keep the text's encoding even when only ASCII is left.
  EXPECT_EQ(EditorDocument::from_bytes("plain\n", TextEncoding::Utf8).to_bytes("Ä\n"), "Ä\n");
}

}  // namespace
}  // namespace bx::batch
