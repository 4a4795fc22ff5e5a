// The sheet views installed in a main window: each menu command opens its window once and
// brings the open one back; the reopen list at start uses the same openers.

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "library/functions/ini_func.h"
#include "shell/globals.h"
#include "shell/main/greeting.h"
#include "shell/main/winshell.h"
#include "shell/registry/child_window.h"
#include "sheetviews/install.h"
#include "sheetviews/output/dlgfenout.h"
#include "support/fake_clock.h"
#include "support/fake_sound.h"
#include "support/fake_ui.h"
#include "support/paths.h"
#include "support/qt_app.h"

namespace bx::sheetviews {
namespace {

class SheetViewsInstall : public ::testing::Test {
 protected:
  SheetViewsInstall() {
    test::qt_app();
    shell::reset_shell_globals();
    shell::GreetingCanvas::reset_painted();
    shell::PFADE.cBenutzer = shell::PFADE.cIndex = home.folder();
    std::filesystem::create_directories(home.path() / "UserData");
    shell_ = std::make_unique<shell::WINSHELL>();
    install(*shell_);
  }
  ~SheetViewsInstall() override {
    shell_->FENALLESCHLIESSEN();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell_.reset();
    shell::reset_shell_globals();
  }
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const auto& e : shell_->registry().entries()) out.push_back(e.kind);
    return out;
  }

  test::TempDir home;
  test::FakeClock clock;
  test::FakeSound sound;
  test::FakeModalDialogs dialogs;
  std::unique_ptr<shell::WINSHELL> shell_;
};

TEST_F(SheetViewsInstall, EachKindOpensOnceAndComesBackWhenOpenedAgain) {
  EXPECT_TRUE(shell_->run_command("OEFBLATTSCHNITT"));
  EXPECT_TRUE(shell_->run_command("OEFGRUNDKARTEN"));
  ASSERT_EQ(kinds(), (std::vector<std::string>{"BLATTSCHNITT", "GRUNDKARTEN"}));
  QWidget& first = shell_->WINGET("BLATTSCHNITT")->widget();
  EXPECT_TRUE(first.isVisible());
  first.showMinimized();
  EXPECT_TRUE(shell_->run_command("OEFBLATTSCHNITT"));
  EXPECT_EQ(kinds(), (std::vector<std::string>{"BLATTSCHNITT", "GRUNDKARTEN"}));
  EXPECT_FALSE(first.isMinimized()) << "restored";
}

TEST_F(SheetViewsInstall, ClosedWindowsLeaveTheRegistryAndReopenAtStart) {
  for (const char* command : {"OEFVIERBLATT", "OEFNEUNBLATT", "OEFBLATTWERKE"}) EXPECT_TRUE(shell_->run_command(command));
  EXPECT_TRUE(shell_->PROFILSICHERN());
  EXPECT_TRUE(shell_->FENALLESCHLIESSEN().registry().empty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kinds().empty());
  shell_->FENSTEROEFFNEN();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"VIERBLATT", "NEUNBLATT", "BLATTWERKE"}));
}

TEST_F(SheetViewsInstall, TheOutputCommandsOpenTheOutputDialog) {
  EXPECT_TRUE(shell_->run_command("OEFBLATTSCHNITT"));
  std::vector<std::vector<std::string>> listed;
  dialogs.answer = [&](QDialog& d) {
    auto& out = dynamic_cast<DLGFENOUT&>(d);
    std::vector<std::string> labels;
    for (const OutputEntry& e : out.entries()) labels.push_back(e.label);
    listed.push_back(labels);
    EXPECT_EQ(d.windowTitle(), "Auszugebende Fenster / Daten");
    out.SELECTABBRECHEN();
    return out.result();
  };
  EXPECT_TRUE(shell_->run_command("PRODRUCKEN"));
  EXPECT_TRUE(shell_->run_command("PROSPEICHERN"));
  // No data-sheet printout is offered in this main window (the mask is not installed).
  EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{{"BLATTIX 23.02 Hauptfenster", "Blattschnitt einer TK25"},
                                                            {"BLATTIX 23.02 Hauptfenster", "Blattschnitt einer TK25"}}));
}

}  // namespace
}  // namespace bx::sheetviews
