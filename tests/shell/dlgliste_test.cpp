/*
 * Drives the selection-list dialog DLGLISTE and checks its layout, the 1-based number it yields
 * and which input ends it. Some tests call SHOW with the fake in modal_ standing in for the modal
 * loop: its answer callback plays the user and hands back dlg.result(). The others show or just
 * build the dialog, call WEITER or send keys, and then read RESULT. In both ways 0 means that no
 * entry was taken. Entries go in as CP1252, while the widget's texts are compared as Unicode.
 */
#include "shell/dialogs/dlgliste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>

#include "library/controls/gtransgroupbox.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "support/fake_ui.h"
#include "support/qt_app.h"

namespace bx::shell {
namespace {

// The entries as written here (UTF-8) and as the program hands them over (CP1252).
const std::vector<std::string> kEntriesUtf8 = {"5025 Erfurt [Thüringen]", "5001 Aachen", "5024 Gotha", "5024 Gotha"};
// Must stay below kEntriesUtf8: objects of one file are initialised in the order of their
// definition. The "ü" makes the conversion matter, being two bytes in UTF-8 and one in CP1252.
const std::vector<std::string> kEntries = [] {
  std::vector<std::string> v;
  for (const std::string& e : kEntriesUtf8) v.push_back(platform::utf8_to_cp1252(e));
  return v;
}();

// A mouse click on list entry `row` (1-based), as the user makes it.
void click_entry(QListWidget& list, int row) {
  // Rows count from 1 here and from 0 in the widget, so row 3 is item 2. visualItemRect gives
  // viewport coordinates, which is why the events go to the viewport and not to the list itself.
  QListWidgetItem* item = list.item(row - 1);
  const QPointF at = list.visualItemRect(item).center();
  QWidget* view = list.viewport();
  QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // Qt wants the buttons still held after the event, so the release names LeftButton as its cause
  // but NoButton as the state.
  QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  QApplication::sendEvent(view, &release);
}

class DlgListeTest : public ::testing::Test {
 protected:
  // Widgets need a QApplication, so it is brought up here, before a test body builds its first
  // dialog.
  DlgListeTest() { test::qt_app(); }
  test::FakeModalDialogs modal_;
};

TEST_F(DlgListeTest, FormHoldsTheInstructionTheButtonAndTheUnsortedList) {
  DLGLISTE dlg(nullptr, kEntries);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Auswahl"));
  EXPECT_EQ(dlg.FESTERTEXT1->text(), QStringLiteral("Bitte wählen Sie einen Eintrag aus!"));
  EXPECT_TRUE(dlg.FESTERTEXT1->font().bold());
  EXPECT_EQ(dlg.FESTERTEXT1->font().pointSize(), 10);
  EXPECT_EQ(dlg.WEITER_BUTTON->text(), QStringLiteral("Weiter"));
  // The button stands right of the framed text, the list below both.
  EXPECT_GT(dlg.WEITER_BUTTON->x(), dlg.FESTERTEXT1->geometry().right());
  EXPECT_GT(dlg.COMBOBOX->y(), dlg.WEITER_BUTTON->geometry().bottom());
  ASSERT_EQ(dlg.COMBOBOX->count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(dlg.COMBOBOX->item(i)->text(), QString::fromUtf8(kEntriesUtf8[static_cast<std::size_t>(i)].c_str()));
}

TEST_F(DlgListeTest, WeiterReturnsTheCurrentEntryOrZero) {
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    // Passed on as the dialog's third argument; nullopt is expected to act like true, giving entry
    // 1, or 0 when there are no entries.
    std::optional<bool> preselect;
    int expected;
  };
  const Case cases[] = {
      {"preselection by default", kEntries, std::nullopt, 1},
      {"preselection on", kEntries, true, 1},
      {"preselection off, nothing chosen", kEntries, false, 0},
      {"empty list", {}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    DLGLISTE dlg(nullptr, c.entries, c.preselect);
    // The callback holds a reference to this round's dlg, so it has to be set anew in each round
    // before SHOW is called.
    modal_.answer = [&dlg](QDialog&) {
      // Shown and active, the list has the focus, which makes an entry current but chooses none.
      dlg.show();
      dlg.activateWindow();
      QApplication::processEvents();
      dlg.WEITER_BUTTON->click();
      return dlg.result();
    };
    EXPECT_EQ(dlg.SHOW(), c.expected) << c.what;
    EXPECT_EQ(dlg.RESULT(), c.expected) << c.what;
  }
}

TEST_F(DlgListeTest, AClickOnAnEntryEndsTheDialogWithItsNumber) {
  DLGLISTE dlg(nullptr, kEntries);
  dlg.show();
  // Starts as true so that the check below also fails if the callback never runs.
  bool still_open = true;
  modal_.answer = [&](QDialog&) {
    click_entry(*dlg.COMBOBOX, 3);
    still_open = dlg.isVisible();
    return dlg.result();
  };
  EXPECT_EQ(dlg.SHOW(), 3);
  EXPECT_FALSE(still_open);
  EXPECT_EQ(modal_.runs, 1);
}

TEST_F(DlgListeTest, ReturnTakesTheHighlightedEntryAndEscapeCancels) {
  struct Case {
    const char* what;
    int key;
    std::optional<bool> preselect;
    // With 0 the selection stays as the constructor left it: entry 1 under preselection, none
    // without it.
    int highlighted;  // 1-based; 0: none chosen
    int expected;
    // Only the case with nothing to take sets this to false; there Return must leave the dialog
    // visible.
    bool ends = true;
  };
  const Case cases[] = {
      {"Return", Qt::Key_Return, std::nullopt, 3, 3},
      {"Enter", Qt::Key_Enter, std::nullopt, 2, 2},
      {"Return on the preselected entry", Qt::Key_Return, std::nullopt, 0, 1},
      {"Return with nothing highlighted", Qt::Key_Return, false, 0, 0, false},
      {"Escape", Qt::Key_Escape, std::nullopt, 3, 0},
  };
  for (const Case& c : cases) {
    DLGLISTE dlg(nullptr, kEntries, c.preselect);
    bool still_open = true;
    modal_.answer = [&](QDialog&) {
      dlg.show();
      QApplication::processEvents();
      if (c.highlighted > 0) dlg.COMBOBOX->setCurrentRow(c.highlighted - 1);
      // The key goes to the control with the focus, as the user presses it.
      QWidget* focus = dlg.focusWidget() != nullptr ? dlg.focusWidget() : dlg.COMBOBOX;
      QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
      QApplication::sendEvent(focus, &press);
      QApplication::sendEvent(focus, &release);
      // Read inside the callback, because after SHOW has returned the visibility would no longer
      // show what the key alone did.
      still_open = dlg.isVisible();
      return dlg.result();
    };
    EXPECT_EQ(dlg.SHOW(), c.expected) << c.what;
    EXPECT_EQ(still_open, !c.ends) << c.what;
  }
}

TEST_F(DlgListeTest, TheCloseBoxGivesZeroWhateverIsCurrent) {
  DLGLISTE dlg(nullptr, kEntries);
  modal_.answer = [&](QDialog&) {
    // Makes entry 3 current, so a result of 0 can only come from the rejection and not from an
    // empty choice.
    dlg.COMBOBOX->setCurrentRow(2);
    dlg.reject();  // what the close box does
    return dlg.result();
  };
  EXPECT_EQ(dlg.SHOW(), 0);
}

TEST_F(DlgListeTest, EntriesKeepTheCallersOrderAndDuplicatesPreselectTheFirst) {
  // Sorting would move "Zeitz" to the end and merging equal entries would leave two rows; three
  // rows with "Zeitz" on top rule out both.
  const std::vector<std::string> entries = {"Zeitz", "Aachen", "Aachen"};
  DLGLISTE dlg(nullptr, entries);
  ASSERT_EQ(dlg.COMBOBOX->count(), 3);
  EXPECT_EQ(dlg.COMBOBOX->item(0)->text(), QStringLiteral("Zeitz"));
  EXPECT_EQ(dlg.COMBOBOX->item(1)->text(), QStringLiteral("Aachen"));
  EXPECT_EQ(dlg.COMBOBOX->currentRow(), 0);
  dlg.WEITER();
  EXPECT_EQ(dlg.RESULT(), 1);
}

// The combo box's edit line stands above its list and shows the chosen entry. Typing there
// chooses the first entry that begins with the typed text, in any case, or none, and ends
// nothing; Return then takes the entry.
TEST_F(DlgListeTest, TypingInTheEditLineChoosesTheFirstEntryBeginningWithIt) {
  {
    DLGLISTE dlg(nullptr, kEntries);
    dlg.show();
    dlg.activateWindow();
    QApplication::processEvents();
    const QLineEdit& line = dlg.COMBOBOX->edit_line();
    EXPECT_TRUE(line.isVisible());
    // Both points are mapped into the dialog's coordinates. The + 1 lets the edges touch: a line
    // ending at 60 above a list starting at 60 passes, as 60 < 61.
    EXPECT_LT(line.mapTo(&dlg, QPoint(0, line.height())).y(),
              dlg.COMBOBOX->viewport()->mapTo(&dlg, QPoint(0, 0)).y() + 1);
    EXPECT_EQ(line.text(), dlg.COMBOBOX->item(0)->text());
    EXPECT_EQ(dlg.focusWidget(), &line);
  }
  struct Case {
    const char* typed;
    int chosen;  // 0: none
  };
  // "5024" fits entries 3 and 4 and gives 3; "50" fits all four and gives 1. "Gotha" occurs only
  // inside entries, not at their beginning, so it gives 0.
  const Case cases[] = {{"5024", 3}, {"5001 a", 2}, {"50", 1}, {"5025 ERFURT", 1}, {"Gotha", 0}, {"x", 0}};
  for (const Case& c : cases) {
    // Each text is tried in a fresh dialog per way of taking the choice, WEITER or Return, since
    // Return may already have ended the first one.
    for (const bool press_return : {false, true}) {
      DLGLISTE dlg(nullptr, kEntries);
      dlg.show();
      QLineEdit& line = dlg.COMBOBOX->edit_line();
      // The line starts out with the preselected entry's text, which would otherwise mix with the
      // typed characters.
      line.clear();
      QTest::keyClicks(&line, QString::fromUtf8(c.typed));
      EXPECT_TRUE(dlg.isVisible()) << c.typed;
      if (press_return) {
        QTest::keyClick(&line, Qt::Key_Return);
        // Return on no entry leaves the dialog open, as in the list.
        EXPECT_EQ(dlg.isVisible(), c.chosen == 0) << c.typed;
        if (c.chosen > 0) {
          EXPECT_EQ(dlg.RESULT(), c.chosen) << c.typed;
        }
      } else {
        dlg.WEITER();
        EXPECT_EQ(dlg.RESULT(), c.chosen) << c.typed;
      }
    }
  }
}

TEST_F(DlgListeTest, ArrowKeysInTheEditLineMoveTheChoice) {
  DLGLISTE dlg(nullptr, kEntries);
  dlg.show();
  QLineEdit& line = dlg.COMBOBOX->edit_line();
  // From the preselected entry 1, two steps down reach entry 3, which is item 2; one step up then
  // leaves entry 2 as the result.
  QTest::keyClick(&line, Qt::Key_Down);
  QTest::keyClick(&line, Qt::Key_Down);
  EXPECT_EQ(line.text(), dlg.COMBOBOX->item(2)->text());
  QTest::keyClick(&line, Qt::Key_Up);
  EXPECT_TRUE(dlg.isVisible());
  dlg.WEITER();
  EXPECT_EQ(dlg.RESULT(), 2);
}

TEST_F(DlgListeTest, AKeyboardMoveChangesTheChoiceWithoutEndingTheDialog) {
  DLGLISTE dlg(nullptr, kEntries);
  dlg.show();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // Sent to the list itself, not to its edit line, so this covers the list's own key handling:
  // entry 1 moves to entry 2.
  QApplication::sendEvent(dlg.COMBOBOX, &down);
  EXPECT_TRUE(dlg.isVisible());
  dlg.WEITER();
  EXPECT_EQ(dlg.RESULT(), 2);
}

}  // namespace
}  // namespace bx::shell
