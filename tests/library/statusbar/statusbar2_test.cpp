#include "library/statusbar/statusbar2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <string>
#include <vector>

#include "library/statusbar/message_field.h"
#include "platform/qt/qtext.h"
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

// A failure outlasts the time-out: it stays in view until the next text of any kind replaces it,
// while a new one is not hidden by descriptions.
TEST_F(StatusBar2Test, AnErrorTextStaysAfterTheTimeoutUntilTheNextText) {
  bar->SETMESSAGE("Bereit", 1);
  bar->SETMESSAGE("Datei nicht geschrieben", 4);
  bar->SETMESSAGE("Beschreibung", 3);
  EXPECT_EQ(bar->message_area(), "Datei nicht geschrieben");
  for (int i = 0; i < 20; ++i) bar->timeout_tick();
  EXPECT_EQ(bar->message_area(), "Datei nicht geschrieben");
  EXPECT_FALSE(bar->timeout_running());
  bar->SETMESSAGE("Menü"_cp, 2);
  EXPECT_EQ(bar->message_area(), "Menü"_cp);
  EXPECT_EQ(bar->shown_kind(), kMessageMenu);
  for (int i = 0; i < 7; ++i) bar->timeout_tick();
  EXPECT_EQ(bar->message_area(), "Bereit") << "a description gives way as before";

  bar->SETMESSAGE("Zweiter Fehler", 4);
  for (int i = 0; i < 7; ++i) bar->timeout_tick();
  bar->SETMESSAGE("Neuer Dauertext", 1);
  EXPECT_EQ(bar->message_area(), "Neuer Dauertext");
  EXPECT_EQ(bar->shown_kind(), kMessagePermanent);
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

// A text too long for its line: the paths in it lose their first folders, the longest first, and
// only then the text its middle. The widths come from the same font metrics the field uses.
TEST(FitMessage, PathsGiveWayBeforeTheBeginningAndTheEnd) {
  test::qt_app();
  const QFontMetrics metrics{QFont()};
  const QString text = QStringLiteral(
      "Einstellung nicht gespeichert: /home/anna/.local/share/blattix/blattix.ini kann nicht geschrieben werden: "
      "schreibgeschützt");
  const auto with = [&](const QString& path) {
    QString t = text;
    return t.replace(QStringLiteral("/home/anna/.local/share/blattix/blattix.ini"), path);
  };
  struct Case {
    QString fits;      // the width is that of this text
    QString expected;  // what the line shows
  };
  const QString two = QStringLiteral("/srv/karten/a.pdf und /home/anna/Dokumente/Karten/b.pdf");
  for (const Case& c : std::vector<Case>{
           {text, text},
           {with(QStringLiteral("\u2026/share/blattix/blattix.ini")), with(QStringLiteral("\u2026/share/blattix/blattix.ini"))},
           {with(QStringLiteral("\u2026/blattix.ini")), with(QStringLiteral("\u2026/blattix.ini"))},
           // Two paths: the longer loses a folder first.
           {QStringLiteral("/srv/karten/a.pdf und \u2026/Dokumente/Karten/b.pdf"),
            QStringLiteral("/srv/karten/a.pdf und \u2026/Dokumente/Karten/b.pdf")},
           {QStringLiteral("\u2026/karten/a.pdf und \u2026/Karten/b.pdf"),
            QStringLiteral("\u2026/karten/a.pdf und \u2026/Karten/b.pdf")},
       }) {
    const QString& whole = c.expected.contains(QStringLiteral(" und ")) ? two : text;
    EXPECT_EQ(fit_message(whole, metrics, metrics.horizontalAdvance(c.fits)), c.expected);
  }

  // Narrower than the shortest path: the middle gives way, the beginning and the reason stay.
  const int narrow = metrics.horizontalAdvance(with(QStringLiteral("\u2026/blattix.ini"))) - 1;
  const QString middle = fit_message(text, metrics, narrow);
  EXPECT_LE(metrics.horizontalAdvance(middle), narrow);
  EXPECT_TRUE(middle.startsWith(QStringLiteral("Einstellung"))) << middle.toStdString();
  EXPECT_TRUE(middle.endsWith(QStringLiteral("schreibgeschützt"))) << middle.toStdString();
  EXPECT_TRUE(middle.contains(QChar(0x2026))) << middle.toStdString();

  // A text without a path, or with a slash that is no path, gives way in its middle only.
  const QString plain = QStringLiteral("Die Geschwindigkeit in km/h ist nicht bekannt");
  const int half = metrics.horizontalAdvance(plain) / 2;
  EXPECT_EQ(fit_message(plain, metrics, half), metrics.elidedText(plain, Qt::ElideMiddle, half));
}

// In the status bar of a window of the main window's default width, beside the date and the
// time: the field shows what fits and the whole text as its tip; widened, the whole text and no tip.
TEST_F(StatusBar2Test, ALongTextIsShortenedInTheFieldAndWholeInItsTip) {
  bar->add_date_item(QDate(2023, 2, 7));
  bar->show_time(true);
  window.resize(746, 478);
  window.show();
  const std::string whole(
      "Einstellung nicht gespeichert: /home/anna/.local/share/blattix/blattix.ini kann nicht geschrieben werden: "
      "schreibgeschützt"_cp);
  bar->SETMESSAGE(whole, kMessageError);
  QApplication::processEvents();
  const MessageField& field = bar->message_field();
  const auto* date = bar->findChild<QLabel*>(QStringLiteral("SB_DATE"));
  ASSERT_NE(date, nullptr);
  EXPECT_LT(field.geometry().right(), date->geometry().left()) << "the field ends before the date";
  EXPECT_LE(field.fontMetrics().horizontalAdvance(field.text()), field.contentsRect().width());
  EXPECT_NE(platform::from_qstring(field.text()), whole);
  EXPECT_TRUE(field.text().endsWith(QStringLiteral("/blattix.ini kann nicht geschrieben werden: schreibgeschützt")))
      << field.text().toStdString();
  EXPECT_EQ(platform::from_qstring(field.toolTip()), whole);
  EXPECT_EQ(bar->message_area(), whole);

  window.resize(field.fontMetrics().horizontalAdvance(field.toolTip()) + 600, 478);
  QApplication::processEvents();
  EXPECT_EQ(platform::from_qstring(field.text()), whole);
  EXPECT_TRUE(field.toolTip().isEmpty());

  // A text that looks like markup is a plain tip all the same.
  window.resize(300, 478);
  bar->SETMESSAGE("Datei <b>fett</b>.ini kann nicht geschrieben werden, der Grund steht hier am Ende", kMessageError);
  QApplication::processEvents();
  EXPECT_TRUE(field.toolTip().contains(QStringLiteral("&lt;b&gt;fett"))) << field.toolTip().toStdString();
}

}  // namespace
}  // namespace bx::library
