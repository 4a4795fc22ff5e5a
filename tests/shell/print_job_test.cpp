// The print sequence: a cancelled set-up prints nothing and says so, a printed job reports that
// it is under way, and a job that could not be written is reported as an error, never as success.
// Printing to a file: the file chosen in the set-up is the file written, with the paper,
// orientation and copies chosen, in the order "Sortieren" chose; what the set-up chose holds for
// later printouts; a printout without a chosen name goes to the documents folder under its title
// and never over an earlier one; the status bar names the file.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "library/boxes/waitbox.h"
#include "library/statusbar/statusbar2.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/translation.h"
#include "platform/text/blanks.h"
#include "shell/message/dlgmsg.h"
#include "shell/print/print_job.h"
#include "shell_fixture.h"
#include "support/fake_print.h"
#include "support/paths.h"
#include "support/pdf_text.h"
#include "support/processes.h"

namespace bx::test {
namespace {

// A one-page printout that prints its title, named after it when written to a file.
class TitlePrinter : public platform::Printer {
 public:
  TitlePrinter(std::string title, std::shared_ptr<platform::PrintingDevice> device)
      : Printer("BLATTIX-Datei", std::move(device)), title_(std::move(title)) {}
  std::string file_title() const override { return title_; }
  bool PrinterExpose(int) override {
    TextPrint(title_, 200, 400, platform::PrinterFont(10, false));
    return false;
  }

 private:
  std::string title_;
};

// Pages that name themselves ("Seite2"), as many as told.
class CountedPages : public platform::Printer {
 public:
  CountedPages(std::shared_ptr<platform::PrintingDevice> device, int pages)
      : Printer("Seiten", std::move(device)), pages_(pages) {}
  bool PrinterExpose(int nPage) override {
    TextPrint(std::string("Seite").append(std::to_string(nPage)), 200, 400, platform::PrinterFont(10, false));
    return nPage < pages_;
  }

 private:
  int pages_;
};

// Two such pages.
class TwoPagePrinter : public CountedPages {
 public:
  explicit TwoPagePrinter(std::shared_ptr<platform::PrintingDevice> device) : CountedPages(std::move(device), 2) {}
};

// The pages of a PDF file as they name themselves, in their order.
std::vector<std::string> page_names(const std::string& pdf) {
  std::vector<std::string> names;
  std::istringstream text(pdf_text(pdf));
  for (std::string page; std::getline(text, page, '\f');) {
    std::istringstream words(page);
    std::string name;
    words >> name;
    names.push_back(name);
  }
  return names;
}

class PrintJobTest : public ShellTest {
 protected:
  PrintJobTest() {
    // The user's documents folder is "Dokumente" in the scratch home.
    std::filesystem::create_directories(home.path() / "Dokumente");
    std::filesystem::create_directories(home.path() / ".config");
    std::ofstream(home.path() / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    make_shell();
  }
  bool drucke(const std::string& title) {
    return shell::print_job(title, [&](std::shared_ptr<platform::PrintingDevice> device) {
      return std::make_unique<TitlePrinter>(title, std::move(device));
    });
  }
  std::string status_text() const { return shell_->status_bar()->message_area(); }

  bool drucken(const std::string& pdf) {
    return shell::print_job("Test", [&](std::shared_ptr<platform::PrintingDevice> device) {
      ++made;
      device->pdf_file = pdf;
      return std::make_unique<PageCountingPrintout>("Test", std::move(device), pages);
    });
  }
  // The box's text as shown, its wrapped lines joined again.
  static std::string text(const library::WAITBOX* box) {
    if (box == nullptr || !box->isVisible()) return {};
    std::string joined;
    for (const std::string& line : box->lines()) joined += line;
    return platform::all_trim(joined);
  }

  ScopedEnv home_env{"HOME", home.path().string()};
  ScopedEnv config_env{"XDG_CONFIG_HOME", (home.path() / ".config").string()};
  FakePrintService printers;
  int made = 0;
  int pages = 0;
};

TEST_F(PrintJobTest, CancelledSetUpPrintsNothing) {
  printers.accept = false;
  EXPECT_FALSE(drucken(home.folder() + "job.pdf"));
  EXPECT_EQ(made, 0);
  EXPECT_EQ(text(shell::oMeldung->hint_box()), "Der Druckauftrag wurde vom Anwender abgebrochen!");
}

TEST_F(PrintJobTest, PrintedJobIsReportedUnderWay) {
  printers.accept = true;
  EXPECT_TRUE(drucken(home.folder() + "job.pdf"));
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(std::filesystem::exists(home.path() / "job.pdf"));
  EXPECT_EQ(text(shell::oMeldung->success_box()), "Der Druckauftrag wird bearbeitet!");
}

// A PDF file that cannot be written, by one printout or by several in one document: an error
// naming the file and why (a folder that is missing, or that the user may not write), never a
// printout under way, and nothing left behind. Root may write any folder, so the read-only
// folder is tried as an ordinary user, with a temporary folder of that user's own (the pages go
// there first), whatever folder TMPDIR names for the tests.
TEST_F(PrintJobTest, UnwritableFileIsAnErrorNamingTheFileAndWhy) {
  printers.accept = true;
  const std::filesystem::path read_only = home.path() / "nur-lesen";
  std::filesystem::create_directory(read_only);
  std::filesystem::permissions(read_only, std::filesystem::perms(0555));
  std::filesystem::permissions(home.path(), std::filesystem::perms(0755));
  const std::filesystem::path users_temporary = home.path() / "tmp-benutzer";
  std::filesystem::create_directory(users_temporary);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(users_temporary.c_str(), kOtherUser, kOtherUser), 0);
  }
  struct Case {
    const char* name;
    std::string file;
    const char* why;
    bool as_user;
  };
  const std::string missing = home.folder() + "fehlt/job.pdf";
  const std::string unwritable = read_only.string() + "/job.pdf";
  const Case cases[] = {
      {"missing folder", missing, ": Datei oder Ordner nicht vorhanden", false},
      {"read-only folder", unwritable, " kann nicht geschrieben werden: der Ordner ", true},
  };
  const auto as_user = [&](bool ordinary, const std::function<void()>& work) {
    if (!ordinary) return work();
    const ScopedEnv temporary("TMPDIR", users_temporary.string());
    if (::geteuid() != 0) return work();
    EXPECT_EQ(with_files_as(kOtherUser, kOtherUser, [&] {
                work();
                return 0;
              }),
              0);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = "Fehler beim Schreiben der Datei\n" + c.file + c.why;
    as_user(c.as_user, [&] { EXPECT_FALSE(drucken(c.file)); });
    EXPECT_EQ(text(shell::oMeldung->success_box()), "");
    EXPECT_EQ(shell::oMeldung->GETFEHLER().substr(0, error.size()), error);


    // Several printouts in one document.
    as_user(c.as_user, [&] {
      auto device = std::make_shared<platform::PrintingDevice>();
      platform::PrintDocument document(*device, c.file, "Datenblatt");
      TitlePrinter job("Datenblatt", device);
      EXPECT_TRUE(job.Start(document));
      EXPECT_FALSE(document.finish());
      shell::report_not_written(document);
    });
    EXPECT_EQ(shell::oMeldung->GETFEHLER().substr(0, error.size()), error);
    EXPECT_FALSE(std::filesystem::exists(c.file));
  }
  if (::geteuid() == 0 && !can_switch_user()) ADD_FAILURE() << "root could not try the folder as an ordinary user";
}

TEST_F(PrintJobTest, TheChosenFileIsWrittenOnTheChosenPaperInTheChosenCopies) {
  struct Case {
    QPageSize::PageSizeId paper;
    int orientation;
    int copies;
    const char* size;  // as pdfinfo reads it
  };
  const Case cases[] = {
      {QPageSize::A5, 1, 1, "420 x 595 pts (A5)"},
      {QPageSize::A4, 2, 2, "842 x 595 pts (A4)"},
      {QPageSize::A3, 1, 3, "842 x 1191 pts (A3)"},
  };
  for (const Case& c : cases) {
    const std::string file = home.folder() + "gewaehlt " + std::to_string(c.copies) + ".pdf";
    printers.accept = true;
    printers.answer.pdf_file = file;
    printers.answer.paper = c.paper;
    printers.answer.orientation = c.orientation;
    printers.answer.copies = c.copies;
    ASSERT_TRUE(drucke("Steuerdatei")) << file;
    EXPECT_EQ(pdf_info(file, "Page size"), c.size);
    EXPECT_EQ(pdf_info(file, "Pages"), std::to_string(c.copies));
    EXPECT_NE(pdf_text(file).find("Steuerdatei"), std::string::npos);
    EXPECT_EQ(status_text(), "Ausdruck gespeichert in " + file);
  }
}

TEST_F(PrintJobTest, PrintoutsInARowKeepEveryFileInTheDocumentsFolder) {
  printers.accept = true;
  printers.keep = true;  // each set-up confirmed as it opens
  const std::string docs = home.folder() + "Dokumente/";
  ASSERT_EQ(platform::documents_folder(), docs);
  const struct {
    const char* title;
    std::string file;
  } prints[] = {{"Steuerdatei", docs + "Steuerdatei.pdf"},
                {"Ausgabedatei", docs + "Ausgabedatei.pdf"},
                {"Steuerdatei", docs + "Steuerdatei (2).pdf"},
                {"", docs + "BLATTIX.pdf"}};
  for (const auto& p : prints) {
    ASSERT_TRUE(drucke(p.title)) << p.title;
    EXPECT_EQ(printers.proposals.back(), p.file);
    EXPECT_EQ(status_text(), "Ausdruck gespeichert in " + p.file);
  }
  for (const auto& p : prints) EXPECT_NE(pdf_text(p.file).find(p.title), std::string::npos) << p.file;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(docs), std::filesystem::directory_iterator()), 4);
}

TEST_F(PrintJobTest, WhatTheSetUpChoseHoldsForLaterPrintouts) {
  // "Drucker einstellen": another folder, A5 across, two copies.
  std::filesystem::create_directories(home.path() / "Karten");
  printers.accept = true;
  printers.answer.pdf_file = home.folder() + "Karten/erster.pdf";
  printers.answer.paper = QPageSize::A5;
  printers.answer.orientation = 2;
  printers.answer.copies = 2;
  ASSERT_TRUE(shell::PRODRUCKEREINSTELLEN());
  // A print later: its set-up confirmed as it opens proposes the folder chosen before.
  printers.keep = true;
  ASSERT_TRUE(drucke("Kartenliste"));
  const std::string file = home.folder() + "Karten/Kartenliste.pdf";
  EXPECT_EQ(pdf_info(file, "Page size"), "595 x 420 pts (A5)");
  EXPECT_EQ(pdf_info(file, "Pages"), "2");
  EXPECT_FALSE(std::filesystem::exists(home.path() / "Karten/erster.pdf"));
}

TEST_F(PrintJobTest, WithoutADocumentsFolderTheHomeFolderIsProposed) {
  std::filesystem::remove(home.path() / "Dokumente");
  EXPECT_EQ(platform::documents_folder(), home.folder());
  EXPECT_EQ(platform::PrintingDevice{}.proposed_file("A/B"), home.folder() + "A_B.pdf");
}

// The real print dialog of Qt: the file typed into it and the copies set there are what the
// printout is written with.
TEST_F(PrintJobTest, TheFileTypedInThePrintDialogIsTheFileWritten) {
  printers.printers.clear();
  platform::ScopedService<platform::PrintService> real(platform::PrintService::real());
  if (platform::PrintService::real().printer_installed()) GTEST_SKIP() << "a printer is installed on this machine";
  const std::string typed = home.folder() + "getippt.pdf";
  std::string shown;
  dialogs.answer = [&](QDialog& dialog) {
    // Shown, the dialog takes over the printer's settings into its fields, as for the user.
    dialog.show();
    QApplication::processEvents();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
    if (name == nullptr || copies == nullptr) return int(QDialog::Rejected);
    shown = platform::from_qstring(name->text());
    name->setText(platform::to_qstring(typed));
    copies->setValue(2);
    dialog.accept();
    return dialog.result();
  };
  ASSERT_TRUE(drucke("Datenblatt"));
  EXPECT_EQ(shown, home.folder() + "Dokumente/Datenblatt.pdf");
  EXPECT_EQ(pdf_info(typed, "Pages"), "2");
  EXPECT_NE(pdf_text(typed).find("Datenblatt"), std::string::npos);
  EXPECT_EQ(status_text(), "Ausdruck gespeichert in " + typed);
}

// The real print dialog's "Sortieren": unticked, two copies of a two-page printout hold each page
// twice before the next; the next print dialog opens with it unticked, and so prints again.
TEST_F(PrintJobTest, SortierenInThePrintDialogDecidesTheOrderOfTheCopiesInTheFile) {
  printers.printers.clear();
  platform::ScopedService<platform::PrintService> real(platform::PrintService::real());
  if (platform::PrintService::real().printer_installed()) GTEST_SKIP() << "a printer is installed on this machine";
  std::vector<bool> shown;  // "Sortieren" as each dialog opened
  bool untick = true;
  std::string file;
  dialogs.answer = [&](QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
    auto* collate = dialog.findChild<QCheckBox*>(QStringLiteral("collate"));
    if (name == nullptr || copies == nullptr || collate == nullptr) return int(QDialog::Rejected);
    shown.push_back(collate->isChecked());
    name->setText(platform::to_qstring(file));
    copies->setValue(2);
    if (untick) collate->setChecked(false);
    dialog.accept();
    return dialog.result();
  };
  const auto print = [&] {
    return shell::print_job("Seiten", [](std::shared_ptr<platform::PrintingDevice> device) {
      return std::make_unique<TwoPagePrinter>(std::move(device));
    });
  };
  file = home.folder() + "einzeln.pdf";
  ASSERT_TRUE(print());
  EXPECT_EQ(page_names(file), (std::vector<std::string>{"Seite1", "Seite1", "Seite2", "Seite2"}));
  untick = false;
  file = home.folder() + "wieder.pdf";
  ASSERT_TRUE(print());
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  EXPECT_EQ(page_names(file), (std::vector<std::string>{"Seite1", "Seite1", "Seite2", "Seite2"}));
}

// The print dialog offers the pages to print ("Seiten von … bis …") for one printout only:
// several printouts in one go print whole, and "Drucker einstellen" prints nothing. The order
// ("Umgekehrt") is offered everywhere; the page list and the odd or even pages that Qt would hand
// to a printer's print system are offered nowhere, as the jobs never get them.
TEST_F(PrintJobTest, ThePrintDialogOffersThePagesForOnePrintoutOnly) {
  printers.printers.clear();
  platform::ScopedService<platform::PrintService> real(platform::PrintService::real());
  if (platform::PrintService::real().printer_installed()) GTEST_SKIP() << "a printer is installed on this machine";
  // Which of the dialog's page widgets it shows, by name.
  const auto offered = [](QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    std::string shown;
    for (const char* name : {"gbPrintRange", "reverse", "pagesRadioButton", "pageSetCombo"}) {
      const QWidget* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
      if (w != nullptr && !w->isHidden()) shown += std::string(shown.empty() ? "" : " ") + name;
    }
    return shown;
  };
  std::vector<std::string> shown;
  dialogs.answer = [&](QDialog& dialog) {
    shown.push_back(offered(dialog));
    dialog.accept();
    return dialog.result();
  };
  ASSERT_TRUE(drucke("Kartenliste"));
  ASSERT_TRUE(shell::PRODRUCKEREINSTELLEN(true, "Datenblatt", nullptr, true));
  ASSERT_TRUE(shell::PRODRUCKEREINSTELLEN());
  EXPECT_EQ(shown, (std::vector<std::string>{"gbPrintRange reverse", "reverse", "reverse"}));
  // The controls exist in this Qt: what is not shown was hidden, not missing.
  QPrinter printer;
  QPrintDialog dialog(&printer);
  for (const char* name : {"gbPrintRange", "printRange", "from", "to", "reverse", "pagesRadioButton", "pageSetCombo"})
    EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// Pages chosen that the printout does not have, alone or after pages it has: an error that says
// how many it has and which of the pages chosen are missing, and nothing written. The pages hold
// for that printout only.
TEST_F(PrintJobTest, PagesThePrintoutDoesNotHaveAreAnErrorAndNothingIsWritten) {
  printers.accept = true;
  const auto print = [&](int from, int to, const std::string& file) {
    printers.answer.pdf_file = file;
    printers.answer.pages = {};
    printers.answer.pages.addRange(from, to);
    return shell::print_job("Seiten", [](std::shared_ptr<platform::PrintingDevice> device) {
      return std::make_unique<TwoPagePrinter>(std::move(device));
    });
  };
  struct Case {
    int from, to;
    const char* error;
  };
  for (const Case& c : {Case{3, 4, "Der Ausdruck hat nur 2 Seiten, die Seiten 3 bis 4 gibt es nicht: es wurde nichts gedruckt."},
                        Case{5, 5, "Der Ausdruck hat nur 2 Seiten, die Seite 5 gibt es nicht: es wurde nichts gedruckt."},
                        Case{2, 3, "Der Ausdruck hat nur 2 Seiten, die Seite 3 gibt es nicht: es wurde nichts gedruckt."},
                        Case{1, 7, "Der Ausdruck hat nur 2 Seiten, die Seiten 3 bis 7 gibt es nicht: es wurde nichts gedruckt."}}) {
    const std::string file = home.folder() + "seiten" + std::to_string(c.from) + std::to_string(c.to) + ".pdf";
    EXPECT_FALSE(print(c.from, c.to, file));
    EXPECT_EQ(shell::oMeldung->GETFEHLER(), c.error);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(text(shell::oMeldung->success_box()), "");
  }
  ASSERT_TRUE(print(2, 2, home.folder() + "seite2.pdf"));
  EXPECT_EQ(page_names(home.folder() + "seite2.pdf"), std::vector<std::string>{"Seite2"});
  EXPECT_TRUE(shell::oDrucker->pages.isEmpty()) << "the next printout prints all its pages";
}

// "Seiten von 3 bis 2" in Qt's print dialog, which Qt would take for page 3 alone: refused with a
// message while the dialog stays open, nothing printed; the range corrected there prints.
TEST_F(PrintJobTest, ARangeRunningBackwardsIsRefusedInThePrintDialog) {
  printers.printers.clear();
  platform::ScopedService<platform::PrintService> real(platform::PrintService::real());
  if (platform::PrintService::real().printer_installed()) GTEST_SKIP() << "a printer is installed on this machine";
  const std::string file = home.folder() + "bereich.pdf";
  std::vector<std::string> boxes;  // the messages shown over the print dialog
  bool stayed_open = false;
  dialogs.answer = [&](QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      boxes.push_back(platform::from_qstring(box->text()));
      return int(QMessageBox::Ok);
    }
    dialog.show();
    QApplication::processEvents();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* range = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
    if (name == nullptr || range == nullptr || from == nullptr || to == nullptr) return int(QDialog::Rejected);
    name->setText(platform::to_qstring(file));
    range->setChecked(true);
    from->setValue(3);
    to->setValue(2);
    dialog.accept();
    stayed_open = dialog.isVisible() && dialog.result() != QDialog::Accepted;
    from->setValue(2);
    to->setValue(3);
    dialog.accept();
    return dialog.result();
  };
  ASSERT_TRUE(shell::print_job("Seiten", [](std::shared_ptr<platform::PrintingDevice> device) {
    return std::make_unique<CountedPages>(std::move(device), 4);
  }));
  EXPECT_TRUE(stayed_open);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Die Seiten von 3 bis 2 laufen r"), std::string::npos) << boxes[0];
  EXPECT_EQ(page_names(file), (std::vector<std::string>{"Seite2", "Seite3"}));
}

// "Drucker einstellen" sets the printer up and prints nothing: its dialog says so in its caption
// and its button. A printout's own dialog stays Qt's print dialog.
TEST_F(PrintJobTest, TheSetUpDialogSaysItSetsUpAndThePrintDialogThatItPrints) {
  printers.printers.clear();
  platform::ScopedService<platform::PrintService> real(platform::PrintService::real());
  if (platform::PrintService::real().printer_installed()) GTEST_SKIP() << "a printer is installed on this machine";
  // The caption and the confirming button of a dialog as shown.
  const auto shown_by = [](QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QPushButton* ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    const QString button = ok != nullptr ? ok->text() : QString();
    return platform::from_qstring(dialog.windowTitle() + QStringLiteral(" / ") + button);
  };
  std::vector<std::string> shown;
  dialogs.answer = [&](QDialog& dialog) {
    shown.push_back(shown_by(dialog));
    dialog.accept();
    return dialog.result();
  };
  QPrinter printer;
  QPrintDialog print_dialog(&printer);
  const std::string printing = shown_by(print_dialog);
  print_dialog.hide();

  ASSERT_TRUE(shell_->run_command("PRODRUCKEREINSTELLEN"));
  ASSERT_TRUE(drucke("Kartenliste"));
  EXPECT_EQ(shown, (std::vector<std::string>{"Drucker einstellen / OK", printing}));
}

// The copies set in "Drucker einstellen" with output to a file: the next print dialog opens on
// them, and the file holds the pages that many times.
TEST_F(PrintJobTest, CopiesSetInTheSetUpHoldForTheNextPrintoutToAFile) {
  printers.printers.clear();
  platform::ScopedService<platform::PrintService> real(platform::PrintService::real());
  if (platform::PrintService::real().printer_installed()) GTEST_SKIP() << "a printer is installed on this machine";
  std::vector<int> shown;  // the copies each dialog opened on
  int set = 3;             // the copies the user sets, 0: none
  dialogs.answer = [&](QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
    if (copies == nullptr) return int(QDialog::Rejected);
    shown.push_back(copies->value());
    if (set > 0) copies->setValue(set);
    dialog.accept();
    return dialog.result();
  };
  ASSERT_TRUE(shell::PRODRUCKEREINSTELLEN());
  set = 0;
  ASSERT_TRUE(drucke("Kartenliste"));
  EXPECT_EQ(shown, (std::vector<int>{1, 3}));
  const std::string file = home.folder() + "Dokumente/Kartenliste.pdf";
  EXPECT_EQ(pdf_info(file, "Pages"), "3");
  EXPECT_EQ(status_text(), "Ausdruck gespeichert in " + file);
}

// Calls `act` for each window shown while it lives, from the event loop after the window's Show
// (never inside show()).
class EventsOnShow final : public QObject {
 public:
  explicit EventsOnShow(std::function<void(QWidget&)> act) : act_(std::move(act)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~EventsOnShow() override { QCoreApplication::instance()->removeEventFilter(this); }
  EventsOnShow(const EventsOnShow&) = delete;
  EventsOnShow& operator=(const EventsOnShow&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
      const QPointer<QWidget> window = static_cast<QWidget*>(watched);
      QMetaObject::invokeMethod(
          this,
          [this, window] {
            if (window != nullptr) act_(*window);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::function<void(QWidget&)> act_;
};

// The boxes inside the print dialog on a real X server with a window manager: each box is painted
// on the screen as it renders itself, its text in its label. The boxes: the file exists (Qt's
// "überschreiben?"), its folder is missing and the file is read-only (the program's, which says
// which, where Qt would call both read-only; a read-only file is refused for root too, as the
// printout would refuse it), pages "von 3 bis 2". Runs on an X server (ctest
// print_dialog_boxes_xvfb starts one); skipped elsewhere.
class PrintDialogBoxesOnAWindowManager : public PrintJobTest {
 protected:
  // Every test here shows the real print dialog: on an X server only, and where no printer is
  // installed.
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "needs an X server with a window manager: ctest print_dialog_boxes_xvfb";
    printers.printers.clear();
    real_.emplace(platform::PrintService::real());
    if (platform::PrintService::real().printer_installed()) GTEST_SKIP() << "a printer is installed on this machine";
  }

  // What a box showed: the text of its label, and whether the screen showed it painted.
  struct Shown {
    std::string text;
    bool painted = false;
  };

  // Whether the box's window on the X server shows what the box renders (all but a few pixels),
  // with the label's text drawn in it.
  static bool painted(QMessageBox& box) {
    QWindow* window = box.windowHandle();
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (window == nullptr || !window->isExposed() || label == nullptr || !label->isVisible()) return false;
    const QImage own = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = window->screen()->grabWindow(box.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (own.isNull() || shown.size() != own.size()) return false;
    qsizetype same = 0;
    for (int y = 0; y < own.height(); ++y)
      for (int x = 0; x < own.width(); ++x) same += own.pixel(x, y) == shown.pixel(x, y) ? 1 : 0;
    if (same < own.width() * own.height() * 99 / 100) return false;
    // The label's text stands out from its background on the screen.
    const QRect text = QRect(label->mapTo(&box, QPoint(0, 0)), label->size()) & shown.rect();
    const QRgb background = shown.pixel(text.topLeft());
    int ink = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
      for (int x = text.left(); x <= text.right(); ++x) ink += shown.pixel(x, y) != background ? 1 : 0;
    return ink > 20;
  }

  // The real print service in place of the fake one while the test runs; put back before the
  // fake goes.
  std::optional<platform::ScopedService<platform::PrintService>> real_;
};

TEST_F(PrintDialogBoxesOnAWindowManager, AreShownPaintedWithTheirText) {
  platform::ScopedService<platform::ModalDialogs> modal(platform::ModalDialogs::real());
  QTranslator german;
  ASSERT_TRUE(platform::load_qt_german(german)) << "Qt's German translation is missing";
  QApplication::installTranslator(&german);

  const std::string exists = home.folder() + "vorhanden.pdf";
  const std::string no_folder = home.folder() + "fehlt/neu.pdf";
  const std::string read_only = home.folder() + "schreibgeschuetzt.pdf";
  std::ofstream(exists) << "%PDF-1.4";
  std::ofstream(read_only) << "%PDF-1.4";
  std::filesystem::permissions(read_only, std::filesystem::perms(0444));
  struct Case {
    std::string file;
    bool backwards;   // pages from 3 to 2
    std::string says;  // in the box's text
  };
  const std::string choose_another = "\nBitte einen anderen Dateinamen w";
  const std::vector<Case> cases = {
      {exists, false, exists + " existiert bereits"},
      {no_folder, false,
       "Die Datei " + no_folder + " kann nicht angelegt werden: der Ordner " + home.folder() +
           "fehlt ist nicht vorhanden." + choose_another},
      {read_only, false, read_only + " kann nicht geschrieben werden: schreibgesch\xFCtzt" + choose_another},
      {home.folder() + "neu.pdf", true, "Die Seiten von 3 bis 2 laufen r"},
  };

  // Each box is looked at once it is shown, from the event loop that it runs, and then closed
  // (No where it asks); the print dialog, once shown, is given the cases one after the other and
  // then cancelled.
  std::vector<Shown> shown;
  bool dialog_seen = false;
  const auto look_at = [&](QMessageBox& box) {
    Shown seen;
    seen.painted = QTest::qWaitFor([&] { return painted(box); }, 60000);
    if (const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      seen.text = platform::from_qstring(label->text().simplified());  // its lines as one
    shown.push_back(seen);
    QAbstractButton* answer = box.button(QMessageBox::No);
    if (answer == nullptr) answer = box.button(QMessageBox::Ok);
    if (answer != nullptr) answer->click();
  };
  const auto fill_in = [&](QPrintDialog& dialog) {
    dialog_seen = true;
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* range = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* all = dialog.findChild<QRadioButton*>(QStringLiteral("printAll"));
    auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QPushButton* ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    if (name != nullptr && range != nullptr && all != nullptr && from != nullptr && to != nullptr && ok != nullptr) {
      for (const Case& c : cases) {
        name->setText(platform::to_qstring(c.file));
        (c.backwards ? range : all)->setChecked(true);
        from->setValue(3);
        to->setValue(2);
        ok->click();  // returns once the box it shows is closed
      }
    }
    dialog.reject();
  };
  EventsOnShow on_show([&](QWidget& window) {
    if (auto* box = qobject_cast<QMessageBox*>(&window))
      look_at(*box);
    else if (auto* dialog = qobject_cast<QPrintDialog*>(&window))
      fill_in(*dialog);
  });
  EXPECT_FALSE(drucke("Datenblatt"));
  QApplication::removeTranslator(&german);

  ASSERT_TRUE(dialog_seen);
  ASSERT_EQ(shown.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].file);
    EXPECT_TRUE(shown[i].painted) << "the box was not shown painted: " << shown[i].text;
    EXPECT_NE(shown[i].text.find(platform::from_qstring(platform::to_qstring(cases[i].says).simplified())),
              std::string::npos)
        << shown[i].text;
  }
  EXPECT_FALSE(std::filesystem::exists(home.path() / "neu.pdf"));
  EXPECT_EQ(file_bytes(exists), "%PDF-1.4");
}

// The shortcut events that reach widgets while the object lives, each kept from acting (a
// button's would close the dialog or open another one): which widget got it, and whether Qt found
// the key ambiguous (then it only moves the focus).
class ShortcutsReceived final : public QObject {
 public:
  struct Received {
    QObject* widget;
    bool ambiguous;
  };
  ShortcutsReceived() { QCoreApplication::instance()->installEventFilter(this); }
  ~ShortcutsReceived() override { QCoreApplication::instance()->removeEventFilter(this); }
  ShortcutsReceived(const ShortcutsReceived&) = delete;
  ShortcutsReceived& operator=(const ShortcutsReceived&) = delete;
  std::vector<Received> received;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    received.push_back({watched, static_cast<QShortcutEvent*>(event)->isAmbiguous()});
    return true;
  }
};

// The Alt keys of the German print dialog and set-up dialog each act for the one widget that
// underlines the key's letter (Qt's translation underlines "d" in "Ausgabedatei" and "Drucken"):
// on the dialog as it opens and, with its options shown, on each of their pages.
TEST_F(PrintDialogBoxesOnAWindowManager, EveryAltKeyActsForItsOwnWidget) {
  QTranslator german;
  ASSERT_TRUE(platform::load_qt_german(german)) << "Qt's German translation is missing";
  QApplication::installTranslator(&german);

  // The widgets shown that underline a letter, with their texts.
  const auto underlining = [](QDialog& dialog) {
    std::vector<std::pair<QWidget*, QString>> found;
    const auto add = [&](QWidget* w, const QString& text) {
      if (w->isVisible() && !QKeySequence::mnemonic(text).isEmpty()) found.emplace_back(w, text);
    };
    for (auto* button : dialog.findChildren<QAbstractButton*>()) add(button, button->text());
    for (auto* label : dialog.findChildren<QLabel*>())
      if (label->buddy() != nullptr) add(label, label->text());
    for (auto* group : dialog.findChildren<QGroupBox*>()) add(group, group->title());
    for (auto* tabs : dialog.findChildren<QTabBar*>())
      for (int i = 0; i < tabs->count(); ++i) add(tabs, tabs->tabText(i));
    return found;
  };
  int tried = 0;
  std::vector<std::string> faults;
  // Each Alt key of the widgets shown reaches the widget that underlines it, unambiguous.
  const auto try_keys = [&](QDialog& dialog, const std::string& where) {
    for (const auto& [widget, text] : underlining(dialog)) {
      const QKeyCombination key = QKeySequence::mnemonic(text)[0];
      ShortcutsReceived shortcuts;
      QTest::keyClick(&dialog, key.key(), key.keyboardModifiers());
      ++tried;
      const std::string named = where + ": Alt+" + QKeySequence(key.key()).toString().toStdString() + " of \"" +
                                text.toStdString() + "\"";
      if (shortcuts.received.size() != 1 || shortcuts.received[0].widget != widget ||
          shortcuts.received[0].ambiguous)
        faults.push_back(named + ": " + std::to_string(shortcuts.received.size()) + " widget(s), " +
                         (shortcuts.received.empty() || !shortcuts.received[0].ambiguous ? "" : "ambiguous"));
    }
  };
  dialogs.answer = [&](QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowActive(&dialog)) {
      faults.push_back(dialog.windowTitle().toStdString() + ": the dialog did not become active");
      return int(QDialog::Rejected);
    }
    const std::string title = dialog.windowTitle().toStdString();
    try_keys(dialog, title);
    // With the options shown, on each of their pages.
    // Qt's button "Optionen >>" stands in the button box in the reset role.
    QTabWidget* options = dialog.findChild<QTabWidget*>();
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>(); options != nullptr && !options->isVisible() && buttons)
      for (QAbstractButton* more : buttons->buttons())
        if (buttons->buttonRole(more) == QDialogButtonBox::ResetRole) more->click();
    if (options == nullptr || !options->isVisible()) {
      faults.push_back(title + ": the options could not be shown");
      return int(QDialog::Rejected);
    }
    for (int i = 0; i < options->count(); ++i) {
      options->setCurrentIndex(i);
      try_keys(dialog, title + ", " + options->tabText(i).toStdString());
    }
    return int(QDialog::Rejected);
  };
  EXPECT_FALSE(drucke("Datenblatt"));
  EXPECT_FALSE(shell::PRODRUCKEREINSTELLEN());
  QApplication::removeTranslator(&german);
  EXPECT_GT(tried, 0) << "no Alt key was tried";
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
}  // namespace bx::test
