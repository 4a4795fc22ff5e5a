/*
 * Checks that a multi-line edit control takes and returns text as UTF-16 bytes, low byte first,
 * without altering characters or line ends. Qt keeps lines as blocks with no record of how each
 * one ended, so the tests compare the returned bytes as well as the number of blocks. Further
 * tests cover typing, style bits, the caption and the state after DESTROY.
 */
#include "library/controls/multilineeditw.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>

#include "platform/text/cp1252.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

using namespace platform::literals;

// Takes numbers because a string literal would be cut at its first zero byte when turned into a
// std::string.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out.push_back(static_cast<char>(v));
  return out;
}

class MultiLineEditWTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so this one must stay above owner_.
  QApplication& app_ = test::qt_app();  // before any widget
  QWidget owner_;
};

TEST_F(MultiLineEditWTest, TextPassesAsUtf16LowByteFirst) {
  MULTILINEEDITW edit(&owner_, 101, {10, 20}, {200, 80});
  EXPECT_EQ(edit.TEXTVALUE(), "");
  const std::string ab = bytes({0x41, 0x00, 0x62, 0x00});
  EXPECT_EQ(edit.VALUE(ab), ab);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("Ab"));
  EXPECT_EQ(edit.TEXTVALUE(), ab);
  EXPECT_EQ(edit.CURRENTTEXT(), ab);
  EXPECT_TRUE(edit.ISUNICODE());
  EXPECT_EQ(edit.CONTROLID(), 101);
  EXPECT_EQ(edit.geometry(), QRect(10, 20, 200, 80));
}

TEST_F(MultiLineEditWTest, TextOutsideWindows1252SurvivesUnchanged) {
  // Includes a no-break space, which Qt's plain text export turns into an ordinary space, and a
  // character that takes two UTF-16 units.
  const QString cases[] = {
      QStringLiteral(u"Ωμέγα – Привет"),
      QStringLiteral(u"東京 and 😀 (a surrogate pair)"),
      QStringLiteral(u"no\u00A0break\tand tab"),
      QStringLiteral(u"first line\r\nsecond line\r\n"),
      QStringLiteral(u"€ ŠŽ œ"),
  };
  MULTILINEEDITW edit(&owner_, 1, {0, 0}, {100, 50});
  for (const QString& text : cases) {
    SCOPED_TRACE(text.toStdString());
    const std::string in = utf16le_bytes(text);
    edit.TEXTVALUE(in);
    EXPECT_EQ(edit.TEXTVALUE(), in);
  }
}

TEST_F(MultiLineEditWTest, LinesTypedOrSetShowAsSeparateLines) {
  MULTILINEEDITW edit(&owner_, 1, {0, 0}, {100, 50});
  edit.VALUE(utf16le_bytes(QStringLiteral("a\r\nb")));
  EXPECT_EQ(edit.document()->blockCount(), 2);
  edit.moveCursor(QTextCursor::End);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(&edit, &enter);
  // The key code is unknown; the character arrives only through the event's text.
  QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(u"Ω"));
  QApplication::sendEvent(&edit, &omega);
  EXPECT_EQ(edit.VALUE(), utf16le_bytes(QStringLiteral(u"a\r\nb\r\nΩ")));
}

TEST_F(MultiLineEditWTest, ATextComesBackWithTheLineEndsItWasSetWith) {
  struct Case {
    const char16_t* text;
    int lines;  // as the control shows them
  };
  // CR LF counts as one line end, but LF followed by CR as two. U+2029 and the two frame marks
  // also start a new line, while U+2028 does not.
  const Case cases[] = {
      {u"unix\nlines\n", 3},
      {u"old\rmac\rlines", 3},
      {u"mixed\r\nends\nand\rmore", 4},
      {u"LF then CR\n\rare two", 3},
      {u"\n\n", 3},
      {u"\r", 2},
      {u"paragraph\u2029separator", 2},
      {u"line\u2028separator stays in its line", 1},
      {u"frame\uFDD0marks\uFDD1too", 3},
  };
  // One control serves all cases, so the line ends noted for one text must not leak into the next.
  MULTILINEEDITW edit(&owner_, 1, {0, 0}, {100, 50});
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    edit.VALUE(utf16le_bytes(text));
    EXPECT_EQ(edit.document()->blockCount(), c.lines);
    EXPECT_EQ(edit.VALUE(), utf16le_bytes(text));
  }
}

// Editing keeps the line ends of the lines it leaves; a line break typed with Return is CR LF,
// and joining two lines drops the end between them.
TEST_F(MultiLineEditWTest, EditingKeepsTheLineEndsOfTheOtherLines) {
  MULTILINEEDITW edit(&owner_, 1, {0, 0}, {100, 50});
  edit.VALUE(utf16le_bytes(QStringLiteral("one\ntwo\rthree")));
  // Block 1 is the middle line, "two", which ends in a lone CR. Typing at its end must leave that
  // CR in place.
  QTextCursor cursor(edit.document()->findBlockByNumber(1));
  cursor.movePosition(QTextCursor::EndOfBlock);
  edit.setTextCursor(cursor);
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&edit, &x);
  EXPECT_EQ(edit.VALUE(), utf16le_bytes(QStringLiteral("one\ntwox\rthree")));

  cursor = QTextCursor(edit.document()->findBlockByNumber(1));
  // Two characters into "twox": the split gives "tw" and "ox". The new break is CR LF, and the old
  // CR stays behind "ox".
  cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
  edit.setTextCursor(cursor);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(&edit, &enter);
  EXPECT_EQ(edit.VALUE(), utf16le_bytes(QStringLiteral("one\ntw\r\nox\rthree")));

  edit.moveCursor(QTextCursor::End);
  // From the start of "three", Backspace removes the CR before it; the LF and CR LF further up
  // must stay.
  edit.moveCursor(QTextCursor::StartOfBlock);
  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(&edit, &backspace);
  EXPECT_EQ(edit.VALUE(), utf16le_bytes(QStringLiteral("one\ntw\r\noxthree")));
}

TEST_F(MultiLineEditWTest, StyleGivesScrollBarsReadOnlyAndWrapping) {
  struct Case {
    // No style and a style of 0 are different cases: the first gives scroll bars as needed, the
    // second turns both off.
    std::optional<std::uint32_t> style;
    bool read_only;
    QPlainTextEdit::LineWrapMode wrap;
    Qt::ScrollBarPolicy horizontal, vertical;
  };
  const Case cases[] = {
      {std::nullopt, false, QPlainTextEdit::WidgetWidth, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded},
      {0u, false, QPlainTextEdit::WidgetWidth, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff},
      {WS_VSCROLL | ES_READONLY, true, QPlainTextEdit::WidgetWidth, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded},
      {WS_HSCROLL, false, QPlainTextEdit::NoWrap, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff},
      {ES_AUTOHSCROLL | WS_VSCROLL, false, QPlainTextEdit::NoWrap, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded},
  };
  for (const Case& c : cases) {
    // -1 marks the case without a style in the failure message.
    SCOPED_TRACE(c.style ? static_cast<int>(*c.style) : -1);
    MULTILINEEDITW edit(&owner_, 7, {1, 2}, {100, 50}, c.style);
    EXPECT_EQ(edit.CONTROLID(), 7);
    EXPECT_EQ(edit.isReadOnly(), c.read_only);
    // Either WS_HSCROLL or ES_AUTOHSCROLL turns wrapping off, but only WS_HSCROLL allows the
    // horizontal bar.
    EXPECT_EQ(edit.lineWrapMode(), c.wrap);
    EXPECT_EQ(edit.horizontalScrollBarPolicy(), c.horizontal);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), c.vertical);
    EXPECT_EQ(&edit.SHOW(), &edit);
  }
}

TEST_F(MultiLineEditWTest, CaptionIsWindows1252AndAnOddLastByteIsAUnitOfItsOwn) {
  // The caption is given as Windows-1252 bytes, unlike the UTF-16 bytes that VALUE takes.
  MULTILINEEDITW edit(&owner_, 1, {0, 0}, {100, 50}, std::nullopt, "Grüße €"_cp);
  EXPECT_EQ(edit.VALUE(), utf16le_bytes(QStringLiteral(u"Grüße €")));
  // 41 00 forms "A"; the single 42 left over is read as the unit 0x0042, "B".
  edit.VALUE(bytes({0x41, 0x00, 0x42}));
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("AB"));
}

// DESTROY takes the control's window: it leaves the screen, takes no text and shows no more; the
// text it held stays readable.
TEST_F(MultiLineEditWTest, DestroyLeavesTheHeldTextAndTakesNoOther) {
  MULTILINEEDITW edit(&owner_, 7, {0, 0}, {100, 40});
  const std::string ab = bytes({0x41, 0x00, 0x62, 0x00});
  edit.TEXTVALUE(ab);
  edit.SHOW();
  EXPECT_FALSE(edit.isHidden());
  EXPECT_EQ(&edit.DESTROY(), &edit);
  EXPECT_TRUE(edit.isHidden());
  EXPECT_FALSE(edit.ISUNICODE());
  EXPECT_EQ(edit.TEXTVALUE(), ab);
  const std::string cd = bytes({0x63, 0x00, 0x64, 0x00});
  // The call returns the text it was given even though the control does not keep it, so the return
  // value does not show that the text was stored.
  EXPECT_EQ(edit.VALUE(cd), cd);
  EXPECT_EQ(edit.VALUE(), ab) << "no window takes the new text";
  edit.SHOW();
  EXPECT_TRUE(edit.isHidden());
  // A second DESTROY must neither fail nor lose the held text.
  edit.DESTROY();
  EXPECT_EQ(edit.CURRENTTEXT(), ab);
}

}  // namespace
}  // namespace bx::library
