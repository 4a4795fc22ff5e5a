// The batch windows in the main window: opened once each through their commands, and a run that
// the main window's close interrupts.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <filesystem>

#include "batch/editors/dtadateieditor.h"
#include "batch/install.h"
#include "batch/window/dtadateiparaeck.h"
#include "batch/window/dtadateiparageo.h"
#include "core/current_position/kartenparameter.h"
#include "library/functions/ini_func.h"
#include "library/menu/menuextra.h"
#include "platform/sys/atomic_file.h"
#include "shell/busy_flag.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "support/fake_clock.h"
#include "support/fake_print.h"
#include "support/fake_sound.h"
#include "support/fake_ui.h"
#include "support/pdf_text.h"
#include "support/position_register.h"
#include "support/qt_app.h"

namespace bx::batch {
namespace {

// Gives each test a complete main window over its own temporary user folder, with clock, sound and
// modal dialogs replaced by fakes. The member order matters: home_ comes before steuer_, whose
// path is built from it, and the fakes come before shell_, so they exist before the constructor
// body creates the window.
class BatchInShell : public test::PositionRegister {
 protected:
  BatchInShell() {
    shell::reset_shell_globals();
    shell::PFADE.cBenutzer = shell::PFADE.cIndex = home_.folder();
    std::filesystem::create_directories(home_.path() / "UserData");
    shell_ = std::make_unique<shell::WINSHELL>();
    // Set after the window is constructed, so nothing the constructor does to PROFIL can override
    // it. The test that closes the main window reads this value back from the user's ini file as
    // "F".
    shell::PROFIL.lEndeNachfrage = false;
    install(*shell_);
  }
  ~BatchInShell() override {
    shell_.reset();
    // Objects released with deleteLater() live until this event is delivered. Sending it here
    // destroys them while the shell globals still hold this test's values, before the reset below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::reset_shell_globals();
  }
  // Opens the geodata window on a control file of `lines` lines "5025" with one value ticked;
  // null (and a test failure) when it does not open.
  DTADATEIPARAGEO* geodata_window(int lines) {
    // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a pointer; hence also the explicit null check below.
    EXPECT_TRUE(shell_->run_command("OEFFORMAT"));
    auto* geo = dynamic_cast<DTADATEIPARAGEO*>(shell_->WINGET("DATEIPARAGEO"));
    EXPECT_NE(geo, nullptr);
    if (geo == nullptr) return nullptr;
    geo->get<QAbstractButton>("WERT5")->setChecked(true);
    std::string bytes;
    for (int i = 0; i < lines; ++i) bytes += "5025\r\n";
    EXPECT_TRUE(platform::write_file_atomically(steuer_, bytes));
    geo->UPDATESTEUER(steuer_);
    return geo;
  }
  static void settle() {
    // Handling one event may post others, so the queue is worked off three times. processEvents()
    // called outside an event loop leaves deferred deletes waiting, which is why they are sent
    // separately afterwards.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QApplication& app_ = test::qt_app();
  test::TempDir home_;
  test::FakeClock clock_;
  test::FakeSound sound_;
  test::FakeModalDialogs dialogs_;
  std::unique_ptr<shell::WINSHELL> shell_;
  const std::string steuer_ = home_.folder() + "UserData/steuer.dat";
};

TEST_F(BatchInShell, EachWindowOpensOnce) {
  ASSERT_TRUE(shell_->run_command("OEFFORMAT"));
  auto* geo = dynamic_cast<DTADATEIPARAGEO*>(shell_->WINGET("DATEIPARAGEO"));
  ASSERT_NE(geo, nullptr);
  ASSERT_TRUE(shell_->run_command("OEFFORMAT"));
  // The same pointer shows that the second command kept the existing window instead of replacing
  // it; the list of open kinds below would show a second one as a repeated name.
  EXPECT_EQ(shell_->WINGET("DATEIPARAGEO"), geo);
  ASSERT_TRUE(shell_->run_command("OEFBOX"));
  EXPECT_NE(dynamic_cast<DTADATEIPARAECK*>(shell_->WINGET("DATEIPARAECK")), nullptr);
  EXPECT_EQ(shell_->registry().open_kinds(), "DATEIPARAGEO DATEIPARAECK");
}

TEST_F(BatchInShell, TheMapListPrintsAsATextFile) {
  EXPECT_FALSE(shell_->menu()->ISDISABLED({"MENUE1_6_6"}));
  ASSERT_TRUE(platform::write_file_atomically(home_.folder() + "UserData/blattix.lst",
                                              "TK25     5025 Erfurt West\r\nTK50    L5130 Erfurt"));
  test::FakePrintService no_printer;
  no_printer.accept = true;
  no_printer.answer.pdf_file = home_.folder() + "kartenliste.pdf";
  ASSERT_TRUE(shell_->run_command("INFOBESTELLDRUCKEN"));
  const std::string text = test::pdf_text(no_printer.answer.pdf_file);
  EXPECT_NE(text.find("Kartenliste"), std::string::npos) << text;
  EXPECT_NE(text.find("5025 Erfurt West"), std::string::npos) << text;
  EXPECT_NE(text.find("L5130 Erfurt"), std::string::npos) << text;  // the last line has no line end
  // The global printer object is released while no_printer, a local of this test, is still alive.
  shell::oDrucker.reset();
}

TEST_F(BatchInShell, AFinishedRunShowsItsOutputInTheOutputFileEditor) {
  DTADATEIPARAGEO* geo = geodata_window(1);
  ASSERT_NE(geo, nullptr);
  geo->SCHALTBERECHNEN();
  settle();

  auto* ausgabe = dynamic_cast<DTADATEIEDITOR*>(shell_->WINGET("AUSGABE"));
  ASSERT_NE(ausgabe, nullptr) << "the run opened no output-file editor";
  EXPECT_EQ(ausgabe->file_name(), geo->_CAUSGABEDATEI());
  EXPECT_NE(ausgabe->TextValue().find("5025"), std::string::npos) << ausgabe->TextValue();
  // The control-file editor, opened now, takes the batch window's control file.
  ASSERT_TRUE(shell_->run_command("OEFSTEUER"));
  auto* steuer_editor = dynamic_cast<DTADATEIEDITOR*>(shell_->WINGET("STEUER"));
  ASSERT_NE(steuer_editor, nullptr);
  EXPECT_EQ(steuer_editor->file_name(), steuer_);
}

TEST_F(BatchInShell, ClosingTheMainWindowDuringARunCancelsIt) {
  // A QPointer turns null when its object is destroyed, so the test can tell a window that still
  // exists from a deleted one without touching freed memory.
  QPointer<DTADATEIPARAGEO> geo = geodata_window(300);
  ASSERT_FALSE(geo.isNull());
  // A marker that the control file's sheet 5025 would not produce: finding 4711 again afterwards
  // shows that the cancelled run left the current position as it was before.
  core::KARTENPARAMETER.cBlattNummer1 = "4711";

  bool main_closed = true;
  // The zero timer fires only when events are processed, which happens inside SCHALTBERECHNEN(),
  // so the close arrives in the middle of the run. main_closed starts as true, so the check below
  // also fails if the timer never fired during the run.
  QTimer::singleShot(0, shell_.get(), [&] { main_closed = shell_->close(); });
  geo->SCHALTBERECHNEN();
  EXPECT_FALSE(main_closed);  // the close-all stopped at the running window
  ASSERT_FALSE(geo.isNull());
  EXPECT_EQ(geo->status_text(), "Berechnung abgebrochen!");
  EXPECT_EQ(core::KARTENPARAMETER.cBlattNummer1, "4711");
  EXPECT_FALSE(shell::lBerechnungAktiv);
  settle();
  EXPECT_TRUE(geo.isNull());  // the batch window closed once its run was over
  EXPECT_EQ(shell_->WINGET("DATEIPARAGEO"), nullptr);
  // ... and then the main window carried on with its close and saved its settings.
  settle();
  EXPECT_EQ(library::GETINISTRING("Config", "EndeNachfrage", shell::user_ini(), 8), "F");
}

TEST_F(BatchInShell, ClosingOnlyTheBatchWindowDuringARunLeavesTheMainWindowOpen) {
  QPointer<DTADATEIPARAGEO> geo = geodata_window(300);
  ASSERT_FALSE(geo.isNull());

  QTimer::singleShot(0, shell_.get(), [&] { geo->widget().close(); });
  geo->SCHALTBERECHNEN();
  settle();
  EXPECT_TRUE(geo.isNull());
  settle();
  // The main window's close writes "F" here, as the test before shows; an empty value means that
  // closing the batch window did not set off that close.
  EXPECT_EQ(library::GETINISTRING("Config", "EndeNachfrage", shell::user_ini(), 8), "");  // no program close
}

}  // namespace
}  // namespace bx::batch
