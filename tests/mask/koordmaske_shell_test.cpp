// The coordinate mask in the main window, as the start creates it on the open register.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "library/functions/ini_func.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "mask/koordmaske/shell_host.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "library/functions/window_func.h"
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

// The part of the client area that the form's controls need.
QRect controls_extent(const DTAKOORDMASKE& mask) {
  QRect extent;
  for (const auto& e : mask.controls().entries()) extent |= e.widget->geometry();
  return extent;
}

TEST_F(KoordMaskeInShell, TheFirstStartShowsTheWholeMask) {
  test::FakeScreen screen;
  shell_ = std::make_unique<shell::WINSHELL>();
  shell_->SHOW();
  DTAKOORDMASKE& mask = make_koordmaske(*shell_);
  QApplication::processEvents();
  const QRect client(QPoint(0, 0), shell_->client_area().size());
  EXPECT_TRUE(client.contains(controls_extent(mask))) << "the controls reach x " << controls_extent(mask).right()
                                                       << ", the client area " << client.right();
  EXPECT_EQ(mask.geometry(), client);
}

TEST_F(KoordMaskeInShell, AStoredPlacementIsKeptEvenWhenItCutsTheMask) {
  test::FakeScreen screen;
  ASSERT_TRUE(library::WRITEINISTRING("Config", "Ansicht", "00050000500060000400", shell::user_ini()));
  shell_ = std::make_unique<shell::WINSHELL>();
  shell_->SHOW();
  make_koordmaske(*shell_);
  QApplication::processEvents();
  EXPECT_EQ(library::window_placement(*shell_), (library::Placement{50, 50, 600, 400}));
}

}  // namespace
}  // namespace bx::mask
