// The sheet views installed in a main window: each menu command opens its window once and
// brings the open one back; the reopen list at start uses the same openers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/functions/ini_func.h"
#include "library/statusbar/statusbar2.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/greeting.h"
#include "shell/main/winshell.h"
#include "shell/print/output_run.h"
#include "shell/print/print_job.h"
#include "shell/registry/child_window.h"
#include "sheetviews/install.h"
#include "sheetviews/output/dlgfenout.h"
#include "support/fake_clock.h"
#include "support/fake_print.h"
#include "support/fake_sound.h"
#include "support/fake_ui.h"
#include "support/paths.h"
#include "support/pdf_text.h"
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

// The window output lets events through while it prints, and the main window shows that it
// prints: an event posted meanwhile is handled before the output ends, the status bar says so and
// the pointer is busy. A further output or printout asked for meanwhile is refused, and a close
// of the main window waits for the output's end and follows it.
TEST_F(SheetViewsInstall, WhileTheOutputPrintsTheWindowAnswersAndRefusesASecondOne) {
  using namespace platform::literals;
  shell::PROFIL.lEndeNachfrage = false;
  clock.delivers_posted_events = true;
  shell_->show();
  EXPECT_TRUE(shell_->run_command("OEFBLATTSCHNITT"));
  test::FakePrintService printers;
  printers.accept = true;
  printers.answer.pdf_file = home.folder() + "ausgabe.pdf";
  bool output_ended = false;
  int data_sheets = 0;
  struct {
    bool posted_event_handled = false;
    std::string status;
    std::optional<Qt::CursorShape> pointer;
    std::string after_second_output;
    bool open_after_close = false;
  } during;
  std::optional<platform::Clock::TimerId> step;
  printers.on_confirm = [&] {
    if (step) return;  // the first output's steps alone
    QMetaObject::invokeMethod(shell_.get(), [&] { during.posted_event_handled = !output_ended; }, Qt::QueuedConnection);
    // The user's steps, handled while the output lets events through.
    step = clock.start_timer(1, [&] {
      clock.kill_timer(*step);
      during.status = shell_->status_bar()->message_area();
      if (const QCursor* pointer = QGuiApplication::overrideCursor()) during.pointer = pointer->shape();
      // Neither output again nor another printout: no dialog opens, nothing is set up.
      EXPECT_TRUE(shell_->run_command("PRODRUCKEN"));
      EXPECT_TRUE(shell_->run_command("PROSPEICHERN"));
      EXPECT_FALSE(shell::print_job("Datenblatt", [&](std::shared_ptr<platform::PrintingDevice> device) {
        return std::make_unique<test::PageCountingPrintout>("Datenblatt", std::move(device), data_sheets);
      }));
      during.after_second_output = shell_->status_bar()->message_area();
      shell_->close();
      during.open_after_close = !shell_->closed();
    });
  };
  dialogs.answer = [&](QDialog& d) {
    auto& out = dynamic_cast<DLGFENOUT&>(d);
    for (QCheckBox* box : out.check_boxes()) box->setChecked(true);
    out.SELECTWEITER();
    output_ended = true;
    return out.result();
  };
  EXPECT_TRUE(shell_->run_command("PRODRUCKEN"));

  ASSERT_TRUE(step.has_value());
  EXPECT_TRUE(during.posted_event_handled);
  EXPECT_EQ(during.status, shell::printing_text());
  EXPECT_EQ(during.pointer, Qt::BusyCursor);
  EXPECT_EQ(dialogs.runs, 1) << "no second output dialog";
  EXPECT_EQ(printers.setups, 1) << "no other printer set-up";
  EXPECT_EQ(data_sheets, 0);
  EXPECT_EQ(during.after_second_output, "Eine Ausgabe läuft noch: bitte warten, bis sie beendet ist."_cp);
  EXPECT_TRUE(during.open_after_close) << "the close waits for the output";
  // The output went on to its end: both printouts in the file, the pointer as before.
  EXPECT_EQ(test::pdf_info(printers.answer.pdf_file, "Pages"), "2");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(shell_->status_bar()->message_area(), "Ausdruck gespeichert in " + printers.answer.pdf_file);
  EXPECT_FALSE(shell_->closed()) << "the close follows the command, not inside it";
  QApplication::processEvents();
  EXPECT_TRUE(shell_->closed());
}

}  // namespace
}  // namespace bx::sheetviews
