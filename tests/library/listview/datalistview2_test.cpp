/*
 * Checks how DATALISTVIEW2 shows a database table: a captioned column for each field and a row for
 * each record. Attaching a table with SERVER builds both, and the tests then inspect the result
 * through the view's Qt tree widget interface. Pixel widths depend on the fonts in use, so they
 * are compared with measured text, a probe widget or an earlier width instead of fixed numbers.
 * The QApplication has to exist before any view is created, which the fixture's SetUp ensures.
 */
#include "library/listview/datalistview2.h"
#include "library/listview/list_view_column.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>

#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "support/paths.h"
#include "support/qt_app.h"
#include "support/register_fixture.h"

namespace bx::library {
namespace {

using namespace platform::literals;

TEST(ProperCase, CapitalisesEveryWord) {
  // An underscore starts a new word but a digit does not: LAENGE_B keeps its capital B, while
  // TK25NR becomes Tk25nr.
  const std::pair<std::string, std::string> cases[] = {
      {"BUNDESLAND", "Bundesland"},
      {"LAENGE_B", "Laenge_B"},
      {"TK25NR", "Tk25nr"},
      {"ÄRGER ÜBER", "Ärger Über"},
      {"mixed CASE words", "Mixed Case Words"},
      {"", ""},
  };
  // proper_case works on CP1252 text, where Ä is one byte, so the UTF-8 literals are converted on
  // both sides.
  for (const auto& [in, out] : cases) EXPECT_EQ(proper_case(platform::utf8_to_cp1252(in)), platform::utf8_to_cp1252(out)) << in;
}

class DataListViewTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a table that
  // could not be created.
  void SetUp() override {
    test::qt_app();
    ASSERT_TRUE(table_.create(dir_.path() / "T.DBF", {{"ORTSNAME", 'C', 20}, {"EINWOHNER", 'N', 20}}));
    // The appended record becomes the current one, and the puts that follow fill it; Erbach is
    // therefore row 0 and Kassel row 1.
    table_.append_blank();
    table_.put("ORTSNAME", "Erbach");
    table_.put_number("EINWOHNER", 13000);
    table_.append_blank();
    table_.put("ORTSNAME", "Kassel");
    table_.put_number("EINWOHNER", 200000);
  }
  int text_width(const DATALISTVIEW2& view, const char* text) const {
    return QFontMetrics(view.font()).horizontalAdvance(QString::fromLatin1(text));
  }
  test::TempDir dir_;
  // Declared after dir_, so it is destroyed before the folder that holds its T.DBF. Views are
  // locals of the test bodies and are gone before the table they point to.
  platform::Table table_;
};

TEST_F(DataListViewTest, CharacterAndNumericFieldsGetCaptionedColumnsSizedByTheirType) {
  DATALISTVIEW2 view;
  view.SERVER(&table_);
  ASSERT_EQ(view.columnCount(), 2);
  EXPECT_EQ(view.headerItem()->text(0), QStringLiteral("Ortsname"));
  EXPECT_EQ(view.headerItem()->text(1), QStringLiteral("Einwohner"));
  // Each column is sized by its own field: the character one from the letter widths, the numeric
  // one from the digit widths.
  QTreeWidget probe;
  probe.setFont(view.font());
  probe.setColumnCount(2);
  TreeViewListControl control(probe);
  // CALCULATENEWWIDTH counts columns from 1 and Qt from 0, so 1 and 2 here set the probe's columns
  // 0 and 1. The probe needs the view's font first, or the widths would not be comparable.
  ListViewColumn({'C', 20}, "Ortsname").CALCULATENEWWIDTH(1, &control);
  ListViewColumn({'N', 20}, "Einwohner").CALCULATENEWWIDTH(2, &control);
  EXPECT_EQ(view.columnWidth(0), probe.columnWidth(0));
  EXPECT_EQ(view.columnWidth(1), probe.columnWidth(1));
  // Both fields are 20 long, so a width taken from the length alone would come out equal.
  EXPECT_NE(view.columnWidth(0), view.columnWidth(1));
  EXPECT_GE(view.columnWidth(0), text_width(view, "Ortsname") + 15);
  EXPECT_GE(view.columnWidth(1), text_width(view, "Einwohner") + 15);
  ASSERT_EQ(view.topLevelItemCount(), 2);
  EXPECT_EQ(view.topLevelItem(1)->text(0), QStringLiteral("Kassel"));
  // Trimmed so that only the digits are compared, whatever padding the numeric field brings along.
  EXPECT_EQ(view.topLevelItem(1)->text(1).trimmed(), QStringLiteral("200000"));
}

TEST_F(DataListViewTest, RegisterTableShowsEveryFieldAsACaptionedColumn) {
  test::RegisterFixture reg;
  platform::Table land;
  ASSERT_TRUE(land.open(reg.data() / "LAND.DBF"));
  DATALISTVIEW2 view;
  view.SERVER(&land);
  ASSERT_EQ(static_cast<std::size_t>(view.columnCount()), land.field_count());
  const char* captions[] = {"Bundesland", "Ags", "Bezug", "Behoerde", "Plzort", "Strasse", "Telefon", "Fax"};
  for (int n = 0; n < view.columnCount(); ++n) {
    EXPECT_EQ(view.headerItem()->text(n), QString::fromLatin1(captions[n]));
    EXPECT_GE(view.columnWidth(n), text_width(view, captions[n]) + 15) << captions[n];
  }
  EXPECT_EQ(view.topLevelItemCount(), 3);
}

TEST_F(DataListViewTest, WithoutATableThereAreNoColumns) {
  DATALISTVIEW2 view;
  // Laying out and changing the font must both cope with a view that never got a table.
  view.__AUTOLAYOUT();
  view.FONT(std::make_shared<QFont>(QStringLiteral("Liberation Sans"), 20));
  EXPECT_EQ(view.topLevelItemCount(), 0);
  EXPECT_EQ(view.headerItem()->text(0), QStringLiteral("1"));  // Qt's own default caption
}

TEST_F(DataListViewTest, AFontChangeLaysTheColumnsOutAnewOnlyForAnotherFont) {
  DATALISTVIEW2 view;
  view.SERVER(&table_);
  const int small = view.columnWidth(0);
  auto big = std::make_shared<QFont>(QStringLiteral("Liberation Sans"), 28);
  EXPECT_EQ(view.FONT(big), big);
  EXPECT_EQ(view.font().pointSize(), 28);
  EXPECT_GT(view.columnWidth(0), small);
  EXPECT_EQ(view.topLevelItemCount(), 2);  // the rows are shown again

  // 77 is a marker set by hand: a new layout overwrites it. It survives when the same font object
  // is passed again and is lost once the font really changes.
  view.setColumnWidth(0, 77);
  view.FONT(big);  // the same font object: nothing is rebuilt
  EXPECT_EQ(view.columnWidth(0), 77);

  EXPECT_EQ(view.FONT(nullptr), nullptr);  // back to the system's GUI font
  EXPECT_NE(view.font().pointSize(), 28);
  EXPECT_NE(view.columnWidth(0), 77);
}

TEST_F(DataListViewTest, OnlyARescalingFontChangeResizesTheControl) {
  DATALISTVIEW2 view;
  view.resize(300, 200);
  view.FONT(std::make_shared<QFont>(QStringLiteral("Liberation Sans"), 30));
  EXPECT_EQ(view.size(), QSize(300, 200));
  // The second argument asks for rescaling. Only growth is checked, since the exact size follows
  // from the font's metrics.
  view.FONT(std::make_shared<QFont>(QStringLiteral("Liberation Sans"), 60), true);
  EXPECT_GT(view.width(), 300);
  EXPECT_GT(view.height(), 200);
}

}  // namespace
}  // namespace bx::library
