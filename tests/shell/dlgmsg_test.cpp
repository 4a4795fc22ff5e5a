// The message object: the three boxes' stacking at the upper left, their 15-second count-down
// driven tick by tick, texts, sounds and the error flag.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QTest>

#include "shell/globals.h"
#include "shell/message/dlgmsg.h"
#include "support/fake_clock.h"
#include "support/fake_sound.h"
#include "support/qt_app.h"

namespace bx::test {
namespace {

using shell::DLGMSG;

class MessageTest : public ::testing::Test {
 protected:
  static int top(const library::WAITBOX* box) { return box->pos().y(); }
  static int bottom(const library::WAITBOX* box) { return box->pos().y() + box->frameGeometry().height(); }

  QApplication& app = qt_app();
  FakeClock clock;
  FakeSound sound;
  DLGMSG msg;
};

TEST_F(MessageTest, LatestBoxStandsFirstWithTheVisibleOthersBelowIt) {
  msg.MELDUNGHINWEIS("Hinweis");
  msg.MELDUNGERFOLG("Erfolg");
  msg.MELDUNGFEHLER("Fehler");
  EXPECT_EQ(msg.error_box()->pos(), QPoint(10, 10));
  EXPECT_EQ(msg.success_box()->pos(), QPoint(10, bottom(msg.error_box())));
  EXPECT_EQ(msg.hint_box()->pos(), QPoint(10, bottom(msg.success_box())));

  msg.HIDEERFOLG();
  msg.MELDUNGHINWEIS("Noch ein Hinweis");
  EXPECT_EQ(msg.hint_box()->pos(), QPoint(10, 10));
  EXPECT_EQ(top(msg.error_box()), bottom(msg.hint_box()));
  EXPECT_FALSE(msg.success_box()->isVisible());
}

TEST_F(MessageTest, BoxesCountDownFifteenSecondsAndRestartWithEachMessage) {
  msg.MELDUNGFEHLER("Fehler");
  clock.advance(10'000);
  EXPECT_TRUE(msg.error_box()->isVisible());
  msg.MELDUNGFEHLER("Fehler");  // same text: the count-down starts again
  clock.advance(14'000);
  EXPECT_TRUE(msg.error_box()->isVisible());
  EXPECT_NE(msg.error_box()->caption().find("Fehlermeldung"), std::string::npos);
  clock.advance(2'000);
  EXPECT_FALSE(msg.error_box()->isVisible());

  // After hiding itself the box comes back first with the same text.
  msg.MELDUNGHINWEIS("Hinweis");
  msg.MELDUNGFEHLER("Fehler");
  EXPECT_TRUE(msg.error_box()->isVisible());
  EXPECT_EQ(msg.error_box()->pos(), QPoint(10, 10));
  EXPECT_THAT(msg.error_box()->lines(), ::testing::ElementsAre(::testing::StartsWith("Fehler")));
}

TEST_F(MessageTest, EachMessagePlaysItsSoundAndOnlyErrorsSetTheFlag) {
  msg.MELDUNGERFOLG("gut");
  msg.MELDUNGHINWEIS("Achtung");
  EXPECT_FALSE(msg.STATUSFEHLER());
  msg.MELDUNGFEHLER("schlecht");
  msg.MELDUNGFEHLER("schlecht");
  EXPECT_TRUE(msg.STATUSFEHLER());
  EXPECT_EQ(sound.aliases,
            (std::vector<std::string>{"SystemAsterisk", "SystemExclamation", "SystemHand", "SystemHand"}));
  EXPECT_EQ(msg.GETFEHLER(), "schlecht");
}

TEST_F(MessageTest, UnforcedErrorWaitsWhileTheFlagIsSet) {
  EXPECT_EQ(msg.GETFEHLER(), "xxx");
  msg.MELDUNGFEHLER("erster", "SystemHand", false);
  EXPECT_EQ(msg.GETFEHLER(), "erster");
  msg.MELDUNGFEHLER("zweiter", "SystemHand", false);
  EXPECT_EQ(msg.GETFEHLER(), "erster");
  msg.STATUSFEHLER(false);
  msg.MELDUNGFEHLER("dritter", "SystemHand", false);
  EXPECT_EQ(msg.GETFEHLER(), "dritter");
}

TEST_F(MessageTest, DestroyReleasesTheBoxesAndClearsTheGlobal) {
  shell::oMeldung = &msg;
  msg.DESTROY();
  EXPECT_EQ(shell::oMeldung, nullptr);
  EXPECT_EQ(msg.error_box(), nullptr);
  msg.MELDUNGHINWEIS("nach dem Ende");  // harmless
  EXPECT_TRUE(sound.aliases.empty());
}

TEST_F(MessageTest, InitStartsAfreshWithHiddenBoxes) {
  msg.MELDUNGFEHLER("vorher");
  msg.DESTROY().INIT();
  ASSERT_NE(msg.error_box(), nullptr);
  for (const library::WAITBOX* box : {msg.error_box(), msg.success_box(), msg.hint_box()})
    EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(msg.GETFEHLER(), "xxx");
  EXPECT_FALSE(msg.STATUSFEHLER());
  msg.MELDUNGERFOLG("danach");
  EXPECT_EQ(msg.success_box()->pos(), QPoint(10, 10));
}

// On a window manager a box gets its frame some time after it is shown. The box of a new message
// stands first, and the box shown before it stands directly below its frame, once the window
// manager has framed both, however late the frame of the new box came. Runs on an X server with
// a window manager (ctest message_boxes_xvfb starts one); skipped elsewhere.
TEST(MessageBoxesOnAWindowManager, StandBelowTheFramesOfTheBoxesAbove) {
  qt_app();
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: ctest message_boxes_xvfb";
  FakeClock clock;
  FakeSound sound;
  DLGMSG msg;
  const auto framed = [](const QWidget* box) { return box->isVisible() && box->frameGeometry() != box->geometry(); };
  msg.MELDUNGFEHLER("Der Rechtswert ist leer\noder falsch!");
  ASSERT_TRUE(QTest::qWaitFor([&] { return framed(msg.error_box()); }, 20000)) << "the first box was not framed";
  msg.MELDUNGHINWEIS("Die Datei BLATTIX.LST ist nicht vorhanden!");
  const library::WAITBOX* first = msg.hint_box();
  const library::WAITBOX* below = msg.error_box();
  const auto stacked = [&] {
    const QRect top = first->frameGeometry(), under = below->frameGeometry();
    return framed(first) && framed(below) && top.topLeft() == QPoint(DLGMSG::kLeft, DLGMSG::kTop) &&
           under.topLeft() == QPoint(DLGMSG::kLeft, top.bottom() + 1);
  };
  EXPECT_TRUE(QTest::qWaitFor(stacked, 20000))
      << "hint " << first->frameGeometry().y() << "+" << first->frameGeometry().height() << ", error at "
      << below->frameGeometry().y();
}

}  // namespace
}  // namespace bx::test
