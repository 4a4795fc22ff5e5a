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

// A text too long for its line: the paths in it lose their first folders, the longest first, down
// to the file's name; then the words before the first path give way, and only then the text its
// end. The widths come from the same font metrics the field uses.
TEST(FitMessage, PathsGiveWayDownToTheFileNameThenTheLeadInThenTheEnd) {
  test::qt_app();
  const QFontMetrics metrics{QFont()};
  const QString path = QStringLiteral("/home/anna/.local/share/blattix/blattix.ini");
  const QString text = QStringLiteral("Einstellung nicht gespeichert: %1 kann nicht geschrieben werden: schreibgeschützt");
  const QString reason = QStringLiteral(" kann nicht geschrieben werden: schreibgeschützt");
  const QString two = QStringLiteral("/srv/karten/a.pdf und /home/anna/Dokumente/Karten/b.pdf");
  struct Case {
    QString whole;
    QString expected;  // what a line just as wide as this shows
  };
  for (const Case& c : std::vector<Case>{
           {text.arg(path), text.arg(path)},
           {text.arg(path), text.arg(QStringLiteral("\u2026/share/blattix/blattix.ini"))},
           {text.arg(path), text.arg(QStringLiteral("\u2026/blattix/blattix.ini"))},
           {text.arg(path), text.arg(QStringLiteral("blattix.ini"))},
           {text.arg(path), QStringLiteral("Einstellung nicht \u2026 blattix.ini") + reason},
           {text.arg(path), QStringLiteral("Einstellung \u2026 blattix.ini") + reason},
           {text.arg(path), QStringLiteral("\u2026 blattix.ini") + reason},
           // Two paths: the longer loses a folder first.
           {two, QStringLiteral("/srv/karten/a.pdf und \u2026/Dokumente/Karten/b.pdf")},
           {two, QStringLiteral("\u2026/karten/a.pdf und \u2026/Karten/b.pdf")},
           {two, QStringLiteral("a.pdf und b.pdf")},
       }) {
    EXPECT_EQ(fit_message(c.whole, metrics, metrics.horizontalAdvance(c.expected)), c.expected);
  }

  // Narrower than the file's name and the reason alone: the end gives way, and the beginning,
  // what happened, is whole again.
  const QString named = text.arg(QStringLiteral("blattix.ini"));
  const int narrow = metrics.horizontalAdvance(QStringLiteral("\u2026 blattix.ini") + reason) - 1;
  const QString cut = fit_message(text.arg(path), metrics, narrow);
  EXPECT_LE(metrics.horizontalAdvance(cut), narrow);
  EXPECT_EQ(cut, metrics.elidedText(named, Qt::ElideRight, narrow));
  EXPECT_TRUE(cut.startsWith(QStringLiteral("Einstellung nicht gespeichert: blattix.ini kann nicht"))) << cut.toStdString();
}

// What counts as a path: a word with a "/" that is absolute, has two "/" or ends in a file's
// name; the ":", "," or ";" after it is no part of it, and a folder with a blank in its name is
// one path. Words such as "km/h" and "Ein-/Ausgabefehler" stay; a text without a path has its end cut.
TEST(FitMessage, PathsAreKnownByTheirSlashesAndEndBeforeThePunctuationAfterThem) {
  test::qt_app();
  const QFontMetrics metrics{QFont()};
  struct Case {
    QString whole;
    QString named;  // with every path down to its file's name
  };
  for (const Case& c : std::vector<Case>{
           {QStringLiteral("Sperrfehler /var/lib/blattix/blattix.ini.lock: ein anderes Programm hält die Sperre"),
            QStringLiteral("Sperrfehler blattix.ini.lock: ein anderes Programm hält die Sperre")},
           {QStringLiteral("UserData/blattix.ini, /tmp/x; ~/karten/liste.txt: Ein-/Ausgabefehler in km/h"),
            QStringLiteral("blattix.ini, x; liste.txt: Ein-/Ausgabefehler in km/h")},
           {QStringLiteral("/home/anna/Meine Karten/blattix.ini kann nicht ersetzt werden: Dateisystem nur lesbar"),
            QStringLiteral("blattix.ini kann nicht ersetzt werden: Dateisystem nur lesbar")},
           {QStringLiteral("der Ordner ../Karten/UserData ist nicht beschreibbar (keine Berechtigung)"),
            QStringLiteral("der Ordner UserData ist nicht beschreibbar (keine Berechtigung)")},
       }) {
    EXPECT_EQ(fit_message(c.whole, metrics, metrics.horizontalAdvance(c.named)), c.named);
  }

  const QString plain = QStringLiteral("Die Geschwindigkeit in km/h ist nicht bekannt, und/oder Ein-/Ausgabefehler");
  const int half = metrics.horizontalAdvance(plain) / 2;
  EXPECT_EQ(fit_message(plain, metrics, half), metrics.elidedText(plain, Qt::ElideRight, half));
}

// The width the program gives its main window at first (shell::kStandardWidth).
constexpr int kMainWindowWidth = 746;
constexpr int kMainWindowHeight = 478;

// In the status bar of a window of the main window's default width, beside the date and the time,
// the field shows the file's name and the whole reason, and of the words before them what fits;
// the whole text with its path is the field's tip. A short text is shown as it is, without a tip.
TEST_F(StatusBar2Test, AtTheDefaultWidthTheFieldShowsTheFileNameAndTheWholeReason) {
  bar->add_date_item(QDate(2023, 2, 7));
  bar->show_time(true);
  window.resize(kMainWindowWidth, kMainWindowHeight);
  window.show();
  const MessageField& field = bar->message_field();
  const auto* date = bar->findChild<QLabel*>(QStringLiteral("SB_DATE"));
  ASSERT_NE(date, nullptr);

  const std::string folder = "/home/someuser/.local/share/blattix/UserData/";
  struct Case {
    std::string whole;
    std::string_view seen;  // the file's name and the reason after it
  };
  for (const Case& c : std::vector<Case>{
           {"Einstellung nicht gespeichert: " + folder +
                std::string("blattix.ini kann nicht ersetzt werden: Sticky-Bit, die Datei gehört Benutzer „nobody“"_cp),
            "blattix.ini kann nicht ersetzt werden: Sticky-Bit, die Datei gehört Benutzer „nobody“"_cp},
           {"Einstellung nicht gespeichert: " + folder +
                std::string("blattix.ini: fremde Verknüpfung (Benutzer „nobody“) in gemeinsamem Ordner"_cp),
            "blattix.ini: fremde Verknüpfung (Benutzer „nobody“) in gemeinsamem Ordner"_cp},
           {"Einstellung nicht gespeichert: Sperrfehler " + folder +
                std::string("blattix.ini.lock: ein anderes Programm hält die Sperre"_cp),
            "blattix.ini.lock: ein anderes Programm hält die Sperre"_cp},
       }) {
    bar->SETMESSAGE(c.whole, kMessageError);
    QApplication::processEvents();
    const QString shown = field.text();
    SCOPED_TRACE(shown.toStdString());
    EXPECT_LT(field.geometry().right(), date->geometry().left()) << "the field ends before the date";
    EXPECT_LE(field.fontMetrics().horizontalAdvance(shown), field.contentsRect().width());
    EXPECT_NE(platform::from_qstring(shown), c.whole);
    const QString seen = u' ' + platform::to_qstring(c.seen);
    ASSERT_TRUE(shown.endsWith(seen));
    // Before the file's name, the words before its path, or the first of them and "…".
    const QString lead = shown.chopped(seen.size());
    const QString whole = platform::to_qstring(c.whole);
    EXPECT_TRUE(whole.startsWith(lead + u' ' + platform::to_qstring(folder)) ||
                (lead.endsWith(QStringLiteral("\u2026")) && whole.startsWith(lead.chopped(1))))
        << lead.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("UserData"))) << "the path gives way to the file's name";
    EXPECT_EQ(platform::from_qstring(field.toolTip()), c.whole);
    EXPECT_EQ(bar->message_area(), c.whole);
  }

  bar->SETMESSAGE("Bereit", kMessageError);
  QApplication::processEvents();
  EXPECT_EQ(field.text(), QStringLiteral("Bereit"));
  EXPECT_TRUE(field.toolTip().isEmpty());

  // Widened, a long text is whole and has no tip.
  const std::string wide = "Einstellung nicht gespeichert: " + folder + "blattix.ini kann nicht ersetzt werden";
  bar->SETMESSAGE(wide, kMessageError);
  window.resize(field.fontMetrics().horizontalAdvance(platform::to_qstring(wide)) + 600, kMainWindowHeight);
  QApplication::processEvents();
  EXPECT_EQ(platform::from_qstring(field.text()), wide);
  EXPECT_TRUE(field.toolTip().isEmpty());

  // A text that looks like markup is a plain tip all the same.
  window.resize(300, kMainWindowHeight);
  bar->SETMESSAGE("Datei <b>fett</b>.ini kann nicht geschrieben werden, der Grund steht hier am Ende", kMessageError);
  QApplication::processEvents();
  EXPECT_TRUE(field.toolTip().contains(QStringLiteral("&lt;b&gt;fett"))) << field.toolTip().toStdString();
}

}  // namespace
}  // namespace bx::library
