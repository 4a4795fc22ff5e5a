#include "library/controls/multilineeditw.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/text/cp1252.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

using namespace platform::literals;

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out.push_back(static_cast<char>(v));
  return out;
}

class MultiLineEditWTest : public ::testing::Test {
 protected:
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
  QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(u"Ω"));
  QApplication::sendEvent(&edit, &omega);
  EXPECT_EQ(edit.VALUE(), utf16le_bytes(QStringLiteral(u"a\r\nb\r\nΩ")));
}

TEST_F(MultiLineEditWTest, CaptionIsWindows1252AndAnOddLastByteIsAUnitOfItsOwn) {
  MULTILINEEDITW edit(&owner_, 1, {0, 0}, {100, 50}, "Grüße €"_cp);
  EXPECT_EQ(edit.VALUE(), utf16le_bytes(QStringLiteral(u"Grüße €")));
  edit.VALUE(bytes({0x41, 0x00, 0x42}));
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("AB"));
}

}  // namespace
}  // namespace bx::library
