/*
 * Covers the conversion between Font, the LOGFONT record and QFont, and the column widths that
 * ListViewColumn works out. A Font is built with a positive pixel height that the record carries
 * negated; from_qfont and font_from_logfont translate in the two directions. For columns, a fake
 * control with fixed character widths makes the pixel results exact, and the last test repeats the
 * calculation with a real tree and its font.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QTreeWidget>
#include <cstring>
#include <string>
#include <vector>

#include "library/fonts/font.h"
#include "library/listview/list_view_column.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

TEST(LogFont, RecordCarriesEverySettingAndCutsTheFaceName) {
  Font f("Arial", 13, 700);
  f.set_width(5);
  // Escapement and orientation get different values, as do the two precisions further down, so a
  // pair filled the wrong way round would fail. Underline is never set and has to stay 0.
  f.set_escapement(900);
  f.set_orientation(450);
  f.set_italic(true);
  f.set_strikeout(true);
  f.set_charset(2);
  f.set_precision(3, 4);
  f.set_quality(kNonAntialiasedQuality);
  f.set_pitch_and_family(kFamilySwiss | kFixedPitch);
  const LOGFONT lf = f.GETLOGFONTSTRUCT();
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWidth, 5);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfOrientation, 450);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfCharSet, 2);
  EXPECT_EQ(lf.lfOutPrecision, 3);
  EXPECT_EQ(lf.lfClipPrecision, 4);
  EXPECT_EQ(lf.lfQuality, kNonAntialiasedQuality);
  EXPECT_EQ(lf.lfPitchAndFamily, kFamilySwiss | kFixedPitch);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_EQ(f.HEIGHT2(), -13);
  EXPECT_EQ(f.WIDTH2(), 5);

  const std::string long_face(40, 'x');
  f.set_face(long_face);
  const LOGFONT cut = f.GETLOGFONTSTRUCT();
  EXPECT_EQ(std::string(cut.lfFaceName), long_face.substr(0, 31));
  // The field has 32 characters, so index 31 is the last one and must hold the closing zero after
  // 31 letters.
  EXPECT_EQ(cut.lfFaceName[31], '\0');

  f.set_face("");
  EXPECT_EQ(f.GETLOGFONTSTRUCT().lfFaceName[0], '\0');
}

TEST(LogFont, EachCallGivesAnIndependentRecord) {
  const Font f("Arial", 11);
  // The record is a copy: changing it must reach neither the Font nor the next record.
  LOGFONT first = f.GETLOGFONTSTRUCT();
  first.lfQuality = kNonAntialiasedQuality;
  first.lfFaceName[0] = 'Z';
  const LOGFONT second = f.GETLOGFONTSTRUCT();
  EXPECT_EQ(second.lfQuality, kDefaultQuality);
  EXPECT_STREQ(second.lfFaceName, "Arial");
  EXPECT_STREQ(first.lfFaceName, "Zrial");
}

TEST(LogFont, QFontRoundTripKeepsSizeStyleAndTakesTheQuality) {
  test::qt_app();
  QFont q("Arial");
  q.setPixelSize(15);
  q.setBold(true);
  q.setItalic(true);
  q.setUnderline(true);
  LOGFONT lf = Font::from_qfont(q).GETLOGFONTSTRUCT();
  EXPECT_EQ(lf.lfHeight, -15);
  EXPECT_EQ(lf.lfWeight, 700);
  // QFont expresses this setting through its style strategy, so the quality has to come back as
  // the NoAntialias bit.
  lf.lfQuality = kNonAntialiasedQuality;
  const QFont back = font_from_logfont(lf);
  EXPECT_EQ(back.family(), QStringLiteral("Arial"));
  EXPECT_EQ(back.pixelSize(), 15);
  EXPECT_TRUE(back.bold());
  EXPECT_TRUE(back.italic());
  EXPECT_TRUE(back.underline());
  EXPECT_TRUE(back.styleStrategy() & QFont::NoAntialias);

  QFont points("Arial", 12);  // 12 pt at 96 dpi = 16 px
  EXPECT_EQ(Font::from_qfont(points).HEIGHT2(), -16);
}

// Widths: upper-case letters and "_" 10 pixels, digits 6, every other character 5.
class FakeListView final : public ListViewControl {
 public:
  int string_width(std::string_view text) const override {
    int w = 0;
    for (char c : text) w += (c >= 'A' && c <= 'Z') || c == '_' ? 10 : (c >= '0' && c <= '9') ? 6 : 5;
    return w;
  }
  void set_column_width(int column, int pixels) override { sent.push_back({column, pixels}); }
  struct Sent {
    int column;
    int pixels;
  };
  std::vector<Sent> sent;
};

TEST(ListViewColumn, WidthFromCharactersFieldTypeAndCaption) {
  // Text sample: upper 270 + 5 x lower 135 + digits 60 = 1005 pixels for 172 characters.
  struct Case {
    char type;
    int length;
    const char* caption;
    long chars;
    int pixels;
  } cases[] = {
      {'C', 60, "Name", 50, 50 * 1005 / 172 + 20},    // clamped to 50, weighted text sample
      {'M', 200, "x", 50, 50 * 1005 / 172 + 20},      // memo measured as text
      {'N', 2, "x", 4, 4 * 60 / 10 + 20},             // at least 4, digit width
      {'D', 8, "Datum der Erfassung", 8, 105 + 15},   // caption wider than 48: caption + 15
      {'L', 10, "1234567890", 10, 60 + 20},           // caption as wide as the estimate
  };
  // C and M use the average of the text sample, the other types the average digit. For C the
  // product comes first: 50 * 1005 = 50250, / 172 = 292, + 20 = 312; dividing first would lose the
  // fraction and leave 250 before the margin. For D, 8 digits need 48 pixels but the caption needs
  // 105, so the column gets 105 + 15 = 120.
  for (const Case& c : cases) {
    FakeListView view;
    ListViewColumn column({c.type, c.length}, c.caption);
    EXPECT_EQ(column.CALCULATENEWWIDTH(3, &view), c.chars) << c.type << c.length;
    // The column itself keeps the width in characters, while the control receives pixels.
    EXPECT_EQ(column.width(), c.chars);
    ASSERT_EQ(view.sent.size(), 1u);
    EXPECT_EQ(view.sent[0].column, 2) << "the list view counts columns from 0";
    EXPECT_EQ(view.sent[0].pixels, c.pixels) << c.type << c.length;
  }
}

TEST(ListViewColumn, WithoutListViewOnlyZeroesTheWidth) {
  ListViewColumn column({'C', 20}, "Name");
  EXPECT_EQ(column.CALCULATENEWWIDTH(1, nullptr), 0);
  EXPECT_EQ(column.width(), 0);
}

TEST(ListViewColumn, SetsTheTreeViewColumnFromItsFontMetrics) {
  test::qt_app();
  QTreeWidget tree;
  tree.setColumnCount(2);
  TreeViewListControl control(tree);
  ListViewColumn column({'N', 6}, "");
  column.CALCULATENEWWIDTH(2, &control);
  // The digit widths of a real font are not known beforehand, so the expected value comes from the
  // tree's own metrics. With an empty caption the digit estimate decides.
  const int digits = QFontMetrics(tree.font()).horizontalAdvance(QStringLiteral("1234567890"));
  EXPECT_EQ(tree.columnWidth(1), 6 * digits / 10 + 20);
}

}  // namespace
}  // namespace bx::library
