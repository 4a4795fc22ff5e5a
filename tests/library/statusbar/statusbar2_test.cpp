#include "library/statusbar/statusbar2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <string>
#include <vector>

#include "platform/text/cp1252.h"
#include "support/fake_sound.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

using namespace platform::literals;

struct Step {
  std::string_view text;
  int kind;
  std::string_view shown_text;
  int shown_kind;
  bool timeout_running;
};

class StatusBar2Test : public ::testing::Test {
 protected:
  StatusBar2Test() {
    bar = new STATUSBAR2(&window);
    window.setStatusBar(bar);
    bar->TIMEOUT(7);
  }

  void run(const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const auto& s = steps[i];
      bar->SETMESSAGE(s.text, s.kind);
      SCOPED_TRACE("step " + std::to_string(i + 1) + ": \"" + std::string(s.text) + "\" kind " + std::to_string(s.kind));
      EXPECT_EQ(bar->message_area(), s.shown_text);
      EXPECT_EQ(bar->shown_kind(), s.shown_kind);
      EXPECT_EQ(bar->timeout_running(), s.timeout_running);
    }
  }

  QApplication& app = test::qt_app();
  test::FakeSound sound;
  QMainWindow window;
  STATUSBAR2* bar;  // owned by the window
};

TEST_F(StatusBar2Test, LowerKindNeverHidesHigherKindAndBlankTransientShowsItsTextAgain) {
  run({{"Bereit", 1, "Bereit", 1, false},
       {"Rechtswert eingeben", 3, "Rechtswert eingeben", 3, true},
       {"Neuer Dauertext", 1, "Rechtswert eingeben", 3, true},
       {"", 3, "Rechtswert eingeben", 3, true},
       {"Menübeschreibung"_cp, 2, "Rechtswert eingeben", 3, true},
       {" \t\r\n", 4, "Rechtswert eingeben", 3, true}});
  EXPECT_EQ(bar->slot(1), "Neuer Dauertext");
  EXPECT_EQ(bar->slot(2), "Menübeschreibung"_cp);
  EXPECT_FALSE(bar->slot(4).has_value());
  EXPECT_EQ(bar->last_text(3), "");
  EXPECT_EQ(bar->last_text(4), " \t\r\n");
}

TEST_F(StatusBar2Test, BlankPermanentTextIsShownAndBlankTransientFallsBackToNothing) {
  run({{"Bereit", 1, "Bereit", 1, false},
       {"", 1, "", 1, false},
       {"", 2, "", 0, true},
       {"Fehler beim Lesen", 4, "Fehler beim Lesen", 4, true},
       {"Beschreibung", 3, "Fehler beim Lesen", 4, true}});
  EXPECT_EQ(bar->slot(1), "");
  EXPECT_EQ(bar->slot(3), "Beschreibung");
}

TEST_F(StatusBar2Test, ErrorTextBeepsOnlyWhenSwitchedOnAndNotBlank) {
  bar->SETMESSAGE("Erster Fehler", 4);
  EXPECT_TRUE(sound.aliases.empty());
  bar->ERRORMESSAGEBEEP(true);
  bar->SETMESSAGE("    ", 4);
  EXPECT_TRUE(sound.aliases.empty());
  EXPECT_EQ(bar->slot(4), "Erster Fehler");
  EXPECT_EQ(bar->message_area(), "Erster Fehler");
  bar->SETMESSAGE("Zweiter Fehler", 4);
  EXPECT_EQ(sound.aliases.size(), 1u);
  bar->SETMESSAGE("Kein Fehler", 3);
  EXPECT_EQ(sound.aliases.size(), 1u);
}

TEST_F(StatusBar2Test, KindOutsideOneToFourChangesNothing) {
  bar->SETMESSAGE("Bereit", 1);
  for (const int kind : {0, 5, -1}) {
    bar->SETMESSAGE("Falsche Art", kind);
    EXPECT_EQ(bar->message_area(), "Bereit");
    EXPECT_EQ(bar->shown_kind(), 1);
    EXPECT_FALSE(bar->timeout_running()) << kind;
  }
}

TEST_F(StatusBar2Test, WithoutTimeoutNoTextStartsIt) {
  bar->TIMEOUT(0);
  for (const int kind : {1, 2, 3, 4}) bar->SETMESSAGE("Text", kind);
  EXPECT_FALSE(bar->timeout_running());
}

TEST_F(StatusBar2Test, RunOutTimeoutGivesWayToThePermanentText) {
  bar->SETMESSAGE("Bereit", 1);
  bar->SETMESSAGE("Beschreibung", 3);
  for (int i = 0; i < 6; ++i) bar->timeout_tick();
  EXPECT_EQ(bar->message_area(), "Beschreibung");
  bar->SETMESSAGE("Andere Beschreibung", 3);  // a new text restarts the count
  EXPECT_EQ(bar->timeout_count(), 0);
  for (int i = 0; i < 6; ++i) bar->timeout_tick();
  EXPECT_EQ(bar->message_area(), "Andere Beschreibung");
  bar->timeout_tick();
  EXPECT_EQ(bar->message_area(), "Bereit");
  EXPECT_EQ(bar->shown_kind(), 1);
  EXPECT_FALSE(bar->timeout_running());
  bar->SETMESSAGE("Menü"_cp, 2);  // a lower transient kind shows again after the fall-back
  EXPECT_EQ(bar->message_area(), "Menü"_cp);
}

// Ending a transient text at once gives way to the permanent text as the time-out does; a text
// of another kind than the one ended stays.
TEST_F(StatusBar2Test, AnEndedTransientTextGivesWayToThePermanentTextAtOnce) {
  bar->SETMESSAGE("Bereit", 1);
  bar->SETMESSAGE("Index tkmenr wird erzeugt...", 3);
  bar->end_text(2);
  EXPECT_EQ(bar->message_area(), "Index tkmenr wird erzeugt...");
  bar->end_text(3);
  EXPECT_EQ(bar->message_area(), "Bereit");
  EXPECT_EQ(bar->shown_kind(), 1);
  EXPECT_FALSE(bar->timeout_running());

  bar->SETMESSAGE("Fehler", 4);
  bar->end_text(3);
  EXPECT_EQ(bar->message_area(), "Fehler");
  bar->end_text(1);  // the permanent text is no transient one
  EXPECT_EQ(bar->message_area(), "Fehler");
}

TEST_F(StatusBar2Test, StatusTipsOfTheOwnerArriveAsControlDescriptions) {
  bar->SETMESSAGE("Bereit", 1);
  QStatusTipEvent tip(QStringLiteral("Berechnet die Koordinaten"));
  QCoreApplication::sendEvent(&window, &tip);
  EXPECT_EQ(bar->message_area(), "Berechnet die Koordinaten");
  EXPECT_EQ(bar->shown_kind(), kMessageControl);
  QStatusTipEvent leave{QString()};
  QCoreApplication::sendEvent(&window, &leave);
  EXPECT_EQ(bar->message_area(), "Berechnet die Koordinaten");
}

TEST_F(StatusBar2Test, DescriptionsOfMenuEntriesArriveAsMenuTexts) {
  auto* bar_menu = new QMenuBar;
  window.setMenuBar(bar_menu);
  QMenu* popup = bar_menu->addMenu(QStringLiteral("Programm"));
  QAction* entry = popup->addAction(QStringLiteral("Farben einstellen"));
  entry->setStatusTip(QStringLiteral("Farben der Fenster einstellen"));
  bar->SETMESSAGE("Bereit", 1);
  popup->popup(QPoint(0, 0));
  ASSERT_EQ(QApplication::activePopupWidget(), popup);
  entry->showStatusText(bar_menu);
  popup->close();
  EXPECT_EQ(bar->message_area(), "Farben der Fenster einstellen");
  EXPECT_EQ(bar->shown_kind(), kMessageMenu);
}

// The date item keeps the day it was made with; the time follows the clock.
TEST_F(StatusBar2Test, DateAndTimeInGermanOrderWith24Hours) {
  bar->add_date_item(QDate(2023, 2, 7));
  bar->show_time(true);
  bar->update_clock(QDateTime(QDate(2023, 2, 8), QTime(17, 5, 9)));
  EXPECT_EQ(bar->date_text(), "07.02.2023");
  const auto* item = bar->findChild<QLabel*>(QStringLiteral("SB_DATE"));
  ASSERT_NE(item, nullptr) << "the date item is named SB_DATE";
  EXPECT_EQ(item->text(), QStringLiteral("07.02.2023"));
  EXPECT_GE(item->minimumWidth(), 65);
  EXPECT_EQ(bar->time_text(), "17:05:09");
  bar->show_time(false);
  EXPECT_EQ(bar->time_text(), "");
}

}  // namespace
}  // namespace bx::library
