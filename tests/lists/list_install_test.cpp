// The lists' installer: each list window opens from its menu command once per kind, registered
// with its menu item ticked, and closes with the main window's command.

#include <QApplication>

#include "library/menu/menuextra.h"
#include "lists/install.h"
#include "lists/windows/list_windows.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "list_fixture.h"

namespace bx::lists {
namespace {

// Builds a main window over a temporary folder, lets the installer add the list commands to it,
// and drives it by command name. Each command is run twice, and the window found under its kind
// must stay the same object. Closing everything must then empty the registry.
class ListInstallTest : public test::ListTest {
 protected:
  ListInstallTest() {
    // PFADE is global, so it points at the temporary folder before a test body constructs the
    // shell.
    shell::PFADE.cBenutzer = shell::PFADE.cIndex = home_.folder();
    std::filesystem::create_directories(home_.path() / "UserData");
  }
  ~ListInstallTest() override {
    // Destroying the shell can leave deleteLater requests queued; they are delivered here, while
    // home_ still exists, as no event loop runs to do it.
    shell_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  test::TempDir home_;
  std::unique_ptr<shell::WINSHELL> shell_;
};

TEST_F(ListInstallTest, MenuCommandsOpenEachListOncePerKind) {
  shell_ = std::make_unique<shell::WINSHELL>();
  install(*shell_);
  const std::pair<const char*, const char*> commands[] = {
      {"OEFTK25LISTELAND", "TK25LISTELAND"},     {"OEFTK25LISTEREGBEZ", "TK25LISTEREGBEZ"},
      {"OEFTK25LISTEKREIS", "TK25LISTEKREIS"},   {"OEFORTSLISTELAND", "ORTSLISTELAND"},
      {"OEFORTSLISTEREGBEZ", "ORTSLISTEREGBEZ"}, {"OEFORTSLISTEKREIS", "ORTSLISTEKREIS"},
  };
  for (const auto& [command, kind] : commands) {
    ASSERT_TRUE(shell_->run_command(command)) << command;
    shell::ChildWindow* w = shell_->WINGET(kind);
    ASSERT_NE(w, nullptr) << kind;
    EXPECT_TRUE(w->widget().isVisible());
    EXPECT_NE(dynamic_cast<ListWindow*>(w), nullptr);
    shell_->run_command(command);
    EXPECT_EQ(shell_->WINGET(kind), w) << "a second command brings the same window to the front";
  }
  // Twelve commands ran, yet six entries remain: the repeats registered nothing.
  EXPECT_EQ(shell_->registry().entries().size(), 6u);
  for (const char* item : {"MENUE1_3_2", "MENUE1_3_3", "MENUE1_3_4", "MENUE1_3_5", "MENUE1_3_7", "MENUE1_3_8"})
    EXPECT_TRUE(shell_->menu()->ISCHECKED({item})) << item;
  EXPECT_TRUE(shell_->FENALLESCHLIESSEN().registry().empty());
  // A null receiver delivers the pending deletions of all objects, so the registry is checked
  // again after the windows' destructors.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shell_->registry().entries().empty());
}

}  // namespace
}  // namespace bx::lists
