// The state and series choice and the control-file editor's group fill on a small register:
// the results of the dialog, the sheet numbers of a state in each series, the question before a
// text is replaced and the filled text counting as unsaved.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "batch/dialogs/dlgtklandwahl.h"
#include "batch/editors/dtadateisteuer.h"
#include "batch/editors/sheet_group.h"
#include "core/grid/map_series.h"
#include "core/register/globals.h"
#include "core/register/servers.h"
#include "editors_fixture.h"
#include "platform/text/cp1252.h"
#include "support/position_register.h"

namespace bx::batch {
namespace {

// The dialog's answer: the state and series buttons pressed (1-based; 0 leaves the default),
// then "Übernehmen", or "Abbrechen" when cancel is set.
std::function<int(QDialog&)> choose(int land, int serie, bool cancel = false) {
  return [=](QDialog& d) {
    auto& dialog = dynamic_cast<DLGTKLANDWAHL&>(d);
    if (land > 0) dialog.states()[static_cast<std::size_t>(land - 1)]->click();
    if (serie > 0) dialog.series()[static_cast<std::size_t>(serie - 1)]->click();
    (cancel ? dialog.SCHALTABBRECHEN_BUTTON : dialog.SCHALTUEBERNEHMEN_BUTTON)->click();
    return dialog.result();
  };
}

TEST(StateChoiceTest, ResultIsSeriesTimesHundredPlusState) {
  test::qt_app();
  test::FakeModalDialogs modal;
  const struct {
    int land, serie;
    bool cancel;
    int result;
  } cases[] = {
      {0, 0, false, 101},  // Schleswig-Holstein and TK25 are chosen on opening
      {9, 2, false, 209},  // Bayern, TK50
      {11, 3, false, 311},  // Berlin, TK100
      {16, 4, false, 416},  // Thüringen, TKÜ200
      {5, 4, true, 0},
  };
  for (const auto& c : cases) {
    modal.answer = choose(c.land, c.serie, c.cancel);
    DLGTKLANDWAHL dialog(nullptr);
    EXPECT_EQ(dialog.SHOW(), c.result) << c.land << " " << c.serie;
  }
  // Closed without a button: 0. A new state leaves the series, a new series the state.
  modal.answer = nullptr;
  DLGTKLANDWAHL dialog(nullptr);
  EXPECT_EQ(dialog.SHOW(), 0);
  dialog.TK100->click();
  dialog.LAND7->click();
  EXPECT_TRUE(dialog.TK100->isChecked());
  EXPECT_FALSE(dialog.LAND1->isChecked());
  dialog.TK50->click();
  EXPECT_TRUE(dialog.LAND7->isChecked());
  EXPECT_EQ(dialog.LAND8->text(), QStringLiteral("Baden-Württemberg"));
  EXPECT_EQ(dialog.TK200->text(), QStringLiteral("TKÜ200"));
  EXPECT_EQ(dialog.FESTERTEXT1->text(), QStringLiteral("Bitte Bundesland und Kartenwerk auswählen!"));
  EXPECT_NE(dialog.GRUPPENFELD1, nullptr);
}

class GroupFillTest : public test::PositionRegister {
 protected:
  QApplication& app_ = test::qt_app();
};

TEST_F(GroupFillTest, SheetNumbersOfAStateInEachSeries) {
  core::DBTK25& tk25 = *core::oDbTk25;
  // Thüringen has 5024, 5025, 5026, 5124 and 5125; Bayern 6025, 6124, 6125.
  EXPECT_EQ(sheet_group(tk25, 1, 16), "5024\r\n5025\r\n5026\r\n5124\r\n5125\r\n");
  EXPECT_EQ(sheet_group(tk25, 1, 9), "6025\r\n6124\r\n6125\r\n");
  EXPECT_EQ(sheet_group(tk25, 2, 16), "L5124\r\nL5126\r\n") << "each TK50 once, where its first TK25 is met";
  for (int serie : {3, 4}) {
    std::string expected;
    for (std::int32_t n : {5024, 5025, 5026, 5124, 5125}) {
      const std::string s = serie == 3 ? core::TK100(n) : core::TK200(n);
      if (expected.find(s) == std::string::npos) expected += s + "\r\n";
    }
    EXPECT_EQ(sheet_group(tk25, serie, 16), expected) << serie;
  }
  // Hessen's only sheet lies in column 00: it has no TK100 or TKÜ200 sheet.
  EXPECT_EQ(sheet_group(tk25, 1, 6), "0700\r\n");
  EXPECT_EQ(sheet_group(tk25, 3, 6), "");
  EXPECT_EQ(sheet_group(tk25, 4, 6), "");
  EXPECT_EQ(sheet_group(tk25, 1, 2), "") << "a state without sheets";
}

TEST_F(GroupFillTest, TheEditorAsksBeforeReplacingAndTheFillCountsAsUnsaved) {
  test::FakeEditorHost host;
  test::FakeModalDialogs modal;
  DTADATEISTEUER e(host);
  modal.answer = choose(16, 1);
  e.SCHALTGRUPPE();
  EXPECT_TRUE(host.questions.empty()) << "an empty text is filled without a question";
  EXPECT_EQ(e.TextValue(), "5024\n5025\n5026\n5124\n5125\n");
  EXPECT_TRUE(e.ValueChanged());

  // Cancelled: nothing changes. A non-empty text answered No: nothing changes.
  modal.answer = choose(9, 1, true);
  e.SCHALTGRUPPE();
  modal.answer = choose(9, 1);
  host.answers = {false};
  e.SCHALTGRUPPE();
  EXPECT_EQ(host.questions, std::vector<std::string>{platform::utf8_to_cp1252("Editierfeld überschreiben?")});
  EXPECT_EQ(e.TextValue(), "5024\n5025\n5026\n5124\n5125\n");
  host.answers = {true};
  e.SCHALTGRUPPE();
  EXPECT_EQ(e.TextValue(), "6025\n6124\n6125\n");

  // Blanks and line breaks are text the fill would replace: it asks, and No keeps them.
  e.SetTextValue(" \n\t");
  host.questions.clear();
  modal.answer = choose(16, 1);
  host.answers = {false};
  e.SCHALTGRUPPE();
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(e.TextValue(), " \n\t");
  modal.answer = choose(9, 1);
  host.answers = {true};
  e.SCHALTGRUPPE();
  EXPECT_EQ(e.TextValue(), "6025\n6124\n6125\n");

  // Saved as a new control file: every line ends in CR LF.
  test::FakeFileDialogs files;
  files.answer = {true, {QString::fromStdString(host.data() + "bayern.dat")}, 1};
  e.SCHALTSPEICHERN();
  EXPECT_EQ(test::read_bytes(host.dir.path() / "UserData/bayern.dat"), "6025\r\n6124\r\n6125\r\n");
  EXPECT_FALSE(e.ValueChanged());
}

}  // namespace
}  // namespace bx::batch
