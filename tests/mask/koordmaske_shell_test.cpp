// The coordinate mask in the main window, as the start creates it on the open register, and the
// end of the program from the main window's menu and the mask's button.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <functional>

#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "library/functions/ini_func.h"
#include "library/functions/window_func.h"
#include "library/menu/menuextra.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "mask/koordmaske/shell_host.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "support/fake_clock.h"
#include "support/fake_screen.h"
#include "support/fake_sound.h"
#include "support/fake_ui.h"
#include "support/position_register.h"
#include "support/qt_app.h"

namespace bx::mask {
namespace {

class KoordMaskeInShell : public test::PositionRegister {
 protected:
  KoordMaskeInShell() {
    shell::reset_shell_globals();
    shell::PFADE.cBenutzer = shell::PFADE.cIndex = home_.folder();
    std::filesystem::create_directories(home_.path() / "UserData");
  }
  ~KoordMaskeInShell() override {
    shell_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::reset_shell_globals();
  }

  QApplication& app_ = test::qt_app();
  test::TempDir home_;
  test::FakeClock clock_;
  test::FakeSound sound_;
  test::FakeModalDialogs dialogs_;
  std::unique_ptr<shell::WINSHELL> shell_;
};

TEST_F(KoordMaskeInShell, TheStartPutsTheMaskIntoTheClientAreaWithItsProfile) {
  library::WRITEINISTRING("KoordMaske", "Filter", "2", shell::user_ini());
  library::WRITEINISTRING("KoordMaske", "BlattNummer", "5026", shell::user_ini());
  shell_ = std::make_unique<shell::WINSHELL>();
  DTAKOORDMASKE& mask = make_koordmaske(*shell_);
  EXPECT_EQ(shell::oKoordMaske, &mask);
  EXPECT_EQ(mask.parentWidget(), &shell_->client_area());
  EXPECT_EQ(mask.geometry(), shell_->client_area().rect());
  EXPECT_EQ(mask.edit("BLATTNUMMER")->text(), QStringLiteral("5026"));
  EXPECT_EQ(core::DBLOKAL::nLetzterFilter, 2);
  EXPECT_TRUE(mask.FILTER2->isChecked());

  // A refresh of all windows reaches the mask.
  core::KARTENPARAMETER.cBlattName1 = "Anders";
  shell_->ALLEAKTUALISIEREN();
  EXPECT_EQ(mask.edit("BLATTNAME")->text(), QStringLiteral("Anders"));

  // The main window's clean-up closes the mask, which stores its profile.
  core::KARTENPARAMETER.cBlattNummer1 = "5024";
  shell_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shell::oKoordMaske, nullptr);
  EXPECT_EQ(library::GETINISTRING("KoordMaske", "BlattNummer", shell::user_ini()), "5024");
  EXPECT_EQ(library::GETINISTRING("KoordMaske", "Filter", shell::user_ini()), "2");
}

// After a computation the mask refreshes itself and then asks for the other windows: that
// request leaves the mask out, so that it is refreshed once per computation.
TEST_F(KoordMaskeInShell, TheMasksRefreshOfAllWindowsLeavesOutTheMask) {
  shell_ = std::make_unique<shell::WINSHELL>();
  DTAKOORDMASKE& mask = make_koordmaske(*shell_);
  ShellMaskHost host(*shell_);
  host.set_mask(&mask);
  const QString shown = mask.edit("BLATTNAME")->text();
  core::KARTENPARAMETER.cBlattName1 = "Anders";
  host.ALLEAKTUALISIEREN();
  EXPECT_EQ(mask.edit("BLATTNAME")->text(), shown);
  // A refresh asked for by any other window still reaches the mask.
  shell_->ALLEAKTUALISIEREN();
  EXPECT_EQ(mask.edit("BLATTNAME")->text(), QStringLiteral("Anders"));
}

// The part of the client area that the form's controls need.
QRect controls_extent(const DTAKOORDMASKE& mask) {
  QRect extent;
  for (const auto& e : mask.controls().entries()) extent |= e.widget->geometry();
  return extent;
}

TEST_F(KoordMaskeInShell, TheFirstStartAndTheArrangedWindowShowTheWholeMask) {
  test::FakeScreen screen;
  shell_ = std::make_unique<shell::WINSHELL>();
  shell_->SHOW();
  DTAKOORDMASKE& mask = make_koordmaske(*shell_);
  QApplication::processEvents();
  const QRect client(QPoint(0, 0), shell_->client_area().size());
  EXPECT_TRUE(client.contains(controls_extent(mask))) << "the controls reach x " << controls_extent(mask).right()
                                                       << ", the client area " << client.right();
  EXPECT_EQ(mask.geometry(), client);

  // "Fenster anordnen" gives the main window its standard size, which holds the whole mask too.
  shell_->resize(300, 200);
  shell_->FENFENSTERANORDNEN();
  QApplication::processEvents();
  EXPECT_TRUE(QRect(QPoint(0, 0), shell_->client_area().size()).contains(controls_extent(mask)));
}

// The main window is never smaller than the mask: a stored placement that would cut it opens the
// window at its place, large enough for the whole mask.
TEST_F(KoordMaskeInShell, AStoredPlacementThatWouldCutTheMaskOpensLargeEnoughForIt) {
  test::FakeScreen screen;
  ASSERT_TRUE(library::WRITEINISTRING("Config", "Ansicht", "00050000500060000400", shell::user_ini()));
  shell_ = std::make_unique<shell::WINSHELL>();
  shell_->SHOW();
  DTAKOORDMASKE& mask = make_koordmaske(*shell_);
  QApplication::processEvents();
  EXPECT_EQ(library::window_placement(*shell_).x, 50);
  EXPECT_TRUE(QRect(QPoint(0, 0), shell_->client_area().size()).contains(controls_extent(mask)));
}

// A screen lower than the main window with the whole mask: the window fits the screen and the
// mask scrolls, so that its lowest control can be brought into view.
TEST_F(KoordMaskeInShell, OnAScreenTooLowForTheMaskTheMaskScrollsInsideTheWindow) {
  test::FakeScreen screen;
  screen.primary = screen.whole = QSize(1000, 400);
  shell_ = std::make_unique<shell::WINSHELL>();
  shell_->SHOW();
  DTAKOORDMASKE& mask = make_koordmaske(*shell_);
  QApplication::processEvents();
  const library::Placement p = library::window_placement(*shell_);
  EXPECT_TRUE(QRect(0, 0, 1000, 400).contains(QRect(p.x, p.y, p.width, p.height)))
      << p.x << " " << p.y << " " << p.width << " " << p.height;
  EXPECT_EQ(mask.geometry(), QRect(QPoint(0, 0), shell_->client_area().size()));
  QScrollBar& down = mask.scroll_bar(Qt::Vertical);
  ASSERT_TRUE(down.isVisible());
  EXPECT_FALSE(mask.scroll_bar(Qt::Horizontal).isVisible()) << "the width has room";

  down.setValue(down.maximum());
  const QRect lowest = controls_extent(mask).translated(mask.form_surface().pos());
  const QRect view(0, 0, mask.width() - down.width(), mask.height());
  EXPECT_GE(view.bottom(), lowest.bottom()) << "scrolled to the end the lowest control is in view";
}

// Ending the program from the menu, its key and the mask's button: the close waits until the
// event that asked for it has been handled (what delivers it is never destroyed under it), then
// saves section Config and the mask's section KoordMaske.

// "Programm" > "Programm beenden" clicked as the user clicks it; answers the menu that delivers it.
QWidget* click_menu_entry(shell::WINSHELL& shell, const std::function<void(QWidget&, QPoint)>& click) {
  library::MENUEXTRA& menu = *shell.menu();
  QMenuBar& bar = *menu.menu_bar();
  QAction* programm = menu.menu_action({"MENUE1_1"});
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(programm).center());
  QMenu* popup = programm->menu();
  if (!popup->isVisible()) return nullptr;
  const QPoint at = popup->actionGeometry(menu.menu_action({"MENUE1_1_9"})).center();
  QTest::mouseMove(popup, at);
  click(*popup, at);
  return popup;
}

enum class Way { Menu, Key, Button };

class ProgramEndBy : public KoordMaskeInShell, public ::testing::WithParamInterface<Way> {};

TEST_P(ProgramEndBy, ClosesOnceItsEventIsHandledAndSavesTheSettings) {
  std::vector<std::string> questions;
  dialogs_.answer = [&](QDialog& d) {
    questions.push_back(d.windowTitle().toStdString());
    d.done(1);  // "Ja"
    return 1;
  };
  ASSERT_TRUE(library::WRITEINISTRING("KoordMaske", "BlattNummer", "5025", shell::user_ini()));
  shell_ = std::make_unique<shell::WINSHELL>();
  DTAKOORDMASKE& mask = make_koordmaske(*shell_);
  shell_->show();
  shell_->activateWindow();
  QApplication::processEvents();
  core::KARTENPARAMETER.cBlattNummer1 = "5024";

  // Whatever delivers the event must outlive its delivery.
  bool delivering = true;
  bool gone_while_delivering = false;
  QPointer<QWidget> sender;
  const auto watch = [&](QWidget& w) {
    sender = &w;
    QObject::connect(&w, &QObject::destroyed, [&] { gone_while_delivering = gone_while_delivering || delivering; });
  };
  switch (GetParam()) {
    case Way::Menu:
      ASSERT_NE(click_menu_entry(*shell_, [&](QWidget& popup, QPoint at) {
        watch(popup);
        QTest::mouseClick(&popup, Qt::LeftButton, {}, at);
      }), nullptr);
      break;
    case Way::Key:
      watch(*shell_->menu()->menu_bar());
      QTest::keyClick(shell_.get(), Qt::Key_B, Qt::ControlModifier);
      break;
    case Way::Button:
      watch(*mask.control("BUTBEENDEN"));
      QTest::mouseClick(mask.control("BUTBEENDEN"), Qt::LeftButton);
      break;
  }
  delivering = false;
  EXPECT_FALSE(gone_while_delivering);
  EXPECT_FALSE(sender.isNull());
  EXPECT_EQ(shell::oShell, shell_.get()) << "the program ends after the event";

  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(questions, std::vector<std::string>{"BLATTIX"});
  EXPECT_EQ(shell::oShell, nullptr);
  EXPECT_FALSE(shell_->isVisible());
  shell_.reset();
  EXPECT_EQ(library::GETINISTRING("KoordMaske", "BlattNummer", shell::user_ini()), "5024");
  EXPECT_FALSE(library::GETINISTRING("Config", "Ansicht", shell::user_ini()).empty());
  EXPECT_EQ(library::GETINISTRING("Config", "EndeNachfrage", shell::user_ini()), "T");
}

INSTANTIATE_TEST_SUITE_P(MenuKeyAndMaskButton, ProgramEndBy, ::testing::Values(Way::Menu, Way::Key, Way::Button));

}  // namespace
}  // namespace bx::mask
