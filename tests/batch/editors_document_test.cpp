// The editors' text of a file: Windows-1252, UTF-8 and UTF-16 files shown and saved again byte
// for byte, each line keeping its own line end, edited and new lines taking the file's usual one
// and the file's encoding.

#include <gtest/gtest.h>

#include <string>

#include "batch/editors/editor_document.h"
#include "platform/text/cp1252.h"
#include "utf16_bytes.h"

namespace bx::batch {
namespace {

using namespace platform::literals;
using test::Utf16Bytes;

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
    ControlFileEncoding encoding;
  } cases[] = {
      {"windows-1252 with CR LF", std::string("5025\r\n*Kommentar Größe\r\n//Müller//3544123 5654321\r\n"_cp), ControlFileEncoding::windows1252},
      {"every byte but the line ends", all_bytes() + "\r\n" + all_bytes(), ControlFileEncoding::windows1252},
      {"utf-8 with LF", "5025\n#Göttingen\n//Straße//L5124\n", ControlFileEncoding::utf8},
      {"utf-8 with CR LF, no end at the last line", "#Zürich\r\n#Łódź", ControlFileEncoding::utf8},
      {"mixed ends and a carriage return inside a line", "a\r\nb\nc\rd\r\n\n", ControlFileEncoding::windows1252},
      {"empty", "", ControlFileEncoding::windows1252},
      {"only line ends", "\r\n\r\n", ControlFileEncoding::windows1252},
      {"cut utf-8 sequence is no utf-8", "Gr\xC3", ControlFileEncoding::windows1252},
      // The symbol the editor shows for a carriage return, and one, both kept as they were.
      {"utf-8 with the symbol of a carriage return", std::string(kShownCr) + "a\rb\n\xC3\xBC\r" + std::string(kShownCr),
       ControlFileEncoding::utf8},
      {"utf-16 le with a mark, a surrogate pair and a carriage return inside a line",
       test::utf16_units(u"\uFEFF#K\u00F6ln \U0001F600\r\na\rb\n\r\n", Utf16Bytes::little_endian), ControlFileEncoding::utf16_le},
      // Broken characters show as U+FFFD, and the bytes of their lines stay as they were.
      {"utf-16 be without a mark, lone surrogates and an odd last byte",
       test::utf16_units(u"5025\r\n\xDC01x\xD801\r\n\xD83D", Utf16Bytes::big_endian) + "\x35", ControlFileEncoding::utf16_be},
      {"utf-16 le, the odd last byte after a line end", test::utf16_units(u"\uFEFFab\n", Utf16Bytes::little_endian) + "x",
       ControlFileEncoding::utf16_le},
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
  EXPECT_EQ(doc.encoding(), ControlFileEncoding::utf8);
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
  EXPECT_EQ(EditorDocument::from_bytes("plain\n", ControlFileEncoding::utf8).to_bytes("Ä\n"), "Ä\n");
}

// A UTF-16 file, in either byte order, with a byte order mark or without one, shows the same
// text as the Windows-1252 file of that text, and keeps its bytes, its mark and its line ends.
TEST(EditorDocumentTest, Utf16FilesShowTheTextOfTheirWindows1252Twin) {
  for (const std::string_view text : {"* Kopf Größe €\r\n5025\r\n//Müller//3544123 5654321\r\n"_cp, "#Köln\nl4316"_cp}) {
    const EditorDocument twin = EditorDocument::from_bytes(text);
    const struct {
      const char* name;
      Utf16Bytes order;
      bool mark;
      ControlFileEncoding encoding;
    } cases[] = {
        {"le with mark", Utf16Bytes::little_endian, true, ControlFileEncoding::utf16_le},
        {"be with mark", Utf16Bytes::big_endian, true, ControlFileEncoding::utf16_be},
        {"le without mark", Utf16Bytes::little_endian, false, ControlFileEncoding::utf16_le},
        {"be without mark", Utf16Bytes::big_endian, false, ControlFileEncoding::utf16_be},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string bytes = test::utf16_of(text, c.order, c.mark);
      const EditorDocument doc = EditorDocument::from_bytes(bytes);
      EXPECT_EQ(doc.encoding(), c.encoding);
      EXPECT_EQ(doc.text(), twin.text());
      EXPECT_EQ(doc.line_end(), twin.line_end());
      EXPECT_EQ(doc.to_bytes(doc.text()), bytes);
    }
  }
}

TEST(EditorDocumentTest, Utf16ShowsEveryCharacterAsItselfAndBrokenOnesAsReplacement) {
  const auto le = [](std::u16string_view units) { return test::utf16_units(units, Utf16Bytes::little_endian); };
  EXPECT_EQ(EditorDocument::from_bytes(le(u"\uFEFF\u0141\u00F3d\u017A \U0001F600\r\n")).text(), "Łódź 😀\n");
  EXPECT_EQ(EditorDocument::from_bytes(le(u"\uFEFFa\rb")).text(), "a" + std::string(kShownCr) + "b");
  EXPECT_EQ(EditorDocument::from_bytes(le(u"\uFEFF\xDC00\xD800x\n\xD800") + "y").text(), "\uFFFD\uFFFDx\n\uFFFD\uFFFD");
}

// A changed or new line is written in UTF-16 of the file's byte order, with the file's usual line
// end; the lines left as they were keep their bytes, broken ones included, and the mark stays.
TEST(EditorDocumentTest, EditedUtf16LinesAreSavedInTheFilesByteOrder) {
  for (const Utf16Bytes order : {Utf16Bytes::little_endian, Utf16Bytes::big_endian}) {
    SCOPED_TRACE(order == Utf16Bytes::little_endian ? "little-endian" : "big-endian");
    const auto utf16 = [&](std::u16string_view units) { return test::utf16_units(units, order); };

    const EditorDocument marked = EditorDocument::from_bytes(utf16(u"\uFEFF5025\r\n\xD800x\n5026\r\n"));
    EXPECT_EQ(marked.to_bytes("5025\n\uFFFDx\nŁódź 😀 a" + std::string(kShownCr) + "b\nneu\n"),
              utf16(u"\uFEFF5025\r\n\xD800x\n\u0141\u00F3d\u017A \U0001F600 a\rb\r\nneu\r\n"));

    // Without a mark and with LF ends: none is added, and new lines end with LF.
    const EditorDocument plain = EditorDocument::from_bytes(utf16(u"5025\n5026\n"));
    EXPECT_EQ(plain.line_end(), "\n");
    EXPECT_EQ(plain.to_bytes("5025\nK\u00F6ln\n5026\n"), utf16(u"5025\nK\u00F6ln\n5026\n"));

    // Saved bytes read back in the text's encoding give the edited text, and save again as they are.
    const std::string saved = marked.to_bytes("Köln\n");
    const EditorDocument again = EditorDocument::from_bytes(saved, marked.encoding());
    EXPECT_EQ(again.text(), "Köln\n");
    EXPECT_EQ(again.to_bytes(again.text()), saved);
  }
  // A UTF-16 file without any line end takes CR LF for new lines.
  EXPECT_EQ(EditorDocument::from_bytes(test::utf16_units(u"\uFEFFa", Utf16Bytes::big_endian)).to_bytes("a\nb"),
            test::utf16_units(u"\uFEFFa\r\nb", Utf16Bytes::big_endian));
}

}  // namespace
}  // namespace bx::batch
