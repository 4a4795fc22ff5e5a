// The printout of text files, read back from its PDF file with pdftotext: the header on page 1,
// the page number and the footer on every page, every line of the file, long lines wrapped and a
// last line without line end; the editors' print button prints the stored file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>

#include "batch/editors/dtadateisteuer.h"
#include "batch/print/dlgdruckwahl.h"
#include "batch/print/print_choice.h"
#include "batch/print/print_file.h"
#include "batch/print/prndatei.h"
#include "editors_fixture.h"
#include "platform/qt/qtext.h"
#include "platform/sys/door.h"
#include "platform/text/cp1252.h"
#include "platform/text/utf8_check.h"
#include "shell/globals.h"
#include "shell/print/page_text.h"
#include "shell/web/maker_site.h"
#include "support/deadline.h"
#include "support/fake_print.h"
#include "support/pdf_text.h"
#include "support/fake_ui.h"
#include "utf16_bytes.h"

namespace bx::batch {
namespace {

using test::pdf_text;

std::vector<std::string> pages_of(const std::string& text) {
  std::vector<std::string> pages;
  std::stringstream in(text);
  for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
  return pages;
}

std::string without_blanks(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; }), s.end());
  return s;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class PrintTest : public ::testing::Test {
 protected:
  PrintTest() { test::qt_app(); }
  ~PrintTest() override { shell::oDrucker.reset(); }

  // Prints the bytes as a file of the given kind; the PDF's text (CP1252).
  std::string print(const std::string& bytes, int orientation = 1) {
    const std::string path = dir.folder() + "steuer.dat";
    test::write_bytes(path, bytes);
    std::ifstream file(path, std::ios::binary);
    auto device = std::make_shared<platform::PrintingDevice>();
    device->orientation = orientation;
    device->pdf_file = dir.folder() + "druck.pdf";
    PRNDATEI printer(file, "Steuerdatei", path, device);
    EXPECT_TRUE(printer.IsValid());
    EXPECT_TRUE(printer.Start());
    return platform::utf8_to_cp1252(pdf_text(device->pdf_file));
  }

  // Writes a control file of 130 lines, three upright pages, to path; its pages as printed.
  std::vector<std::string> three_page_file(const std::string& path) {
    std::string bytes;
    for (int i = 1; i <= 130; ++i) bytes += "Zeile" + std::to_string(1000 + i) + "\r\n";
    test::write_bytes(path, bytes);
    return pages_of(print(bytes));
  }

  test::FakePrintService no_printer;
  test::TempDir dir;
};

TEST_F(PrintTest, AThreePageFileHasItsHeaderOnceAndEveryLineAndFooterOnItsPages) {
  std::string bytes;
  std::vector<std::string> lines;
  for (int i = 1; i <= 130; ++i) {
    lines.push_back("Zeile" + std::to_string(1000 + i) + " 3544123 5654321");
    bytes += lines.back() + "\r\n";
  }
  const std::vector<std::string> pages = pages_of(print(bytes));
  ASSERT_EQ(pages.size(), 3u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(count(pages[p], "BLATTIX - Steuerdatei"), p == 0 ? 1u : 0u);
    EXPECT_EQ(count(pages[p], "Dateipfad: " + dir.folder() + "steuer.dat"), p == 0 ? 1u : 0u);
    EXPECT_NE(pages[p].find("Seite " + std::to_string(p + 1)), std::string::npos);
    EXPECT_NE(pages[p].find(shell::maker_line()), std::string::npos);
  }
  // Portrait: 58 body lines on page 1, 63 on further pages.
  EXPECT_NE(pages[0].find(lines[57]), std::string::npos);
  EXPECT_NE(pages[1].find(lines[58]), std::string::npos);
  EXPECT_NE(pages[1].find(lines[120]), std::string::npos);
  EXPECT_NE(pages[2].find(lines[121]), std::string::npos);
  std::size_t at = 0;
  const std::string all = pages[0] + pages[1] + pages[2];
  for (const std::string& line : lines) {
    at = all.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " is missing or out of order";
  }
}

// Two copies of a three-page control file, printed to a file through the print sequence: the
// print dialog's "Sortieren" decides the order, each copy whole after the other or each page
// twice before the next; every copy of a page is that page.
TEST_F(PrintTest, TwoCopiesOfAThreePageFileComeInTheOrderTheDialogChose) {
  const std::string path = dir.folder() + "steuer.dat";
  const std::vector<std::string> single = three_page_file(path);
  ASSERT_EQ(single.size(), 3u);
  no_printer.accept = true;
  for (const bool collate : {true, false}) {
    SCOPED_TRACE(collate ? "collated" : "not collated");
    shell::oDrucker.reset();
    no_printer.answer.copies = 2;
    no_printer.answer.collate = collate;
    no_printer.answer.pdf_file = dir.folder() + (collate ? "sortiert.pdf" : "nicht sortiert.pdf");
    QWidget owner;
    std::string error;
    ASSERT_EQ(print_text_file(owner, path, "Steuerdatei", [&](std::string_view e) { error = e; }),
              PrintOutcome::Printed)
        << error;
    const std::vector<std::string> pages = pages_of(platform::utf8_to_cp1252(pdf_text(no_printer.answer.pdf_file)));
    const std::vector<std::size_t> order =
        collate ? std::vector<std::size_t>{1, 2, 3, 1, 2, 3} : std::vector<std::size_t>{1, 1, 2, 2, 3, 3};
    ASSERT_EQ(pages.size(), order.size());
    for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i], single[order[i] - 1]) << "page " << i + 1;
  }
}

// A page asks for a further one until it runs out of lines itself: where the lines fill a page
// exactly (58 body lines on the first upright page, 63 on the next, 38 on the first page across),
// one further page follows that holds only its number and the footer. A line wrapped onto further
// printed lines counts with all of them.
TEST_F(PrintTest, APageThatTheLinesFillExactlyIsFollowedByOneWithOnlyItsNumber) {
  std::string wide;  // two printed lines' worth, without a blank
  for (int i = 0; i < 10; ++i) wide += "Qx1234567z";
  struct Case {
    const char* name;
    int lines;          // short lines
    std::string after;  // a further line after them
    int orientation;
    std::size_t pages;
    bool number_only;  // the last page holds only its number and the footer
  };
  const Case cases[] = {
      {"one line short of the first page", 57, "", 1, 1, false},
      {"the first page full", 58, "", 1, 2, true},
      {"one line more", 59, "", 1, 2, false},
      {"one line short of the second page", 120, "", 1, 2, false},
      {"the second page full", 121, "", 1, 3, true},
      {"one line more on the second", 122, "", 1, 3, false},
      {"the first page full across", 38, "", 2, 2, true},
      {"the first page filled by a wrapped line", 56, wide, 1, 2, true},
      {"a wrapped line going on", 57, wide, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    std::string last;
    for (int i = 1; i <= c.lines; ++i) {
      last = "Zeile" + std::to_string(1000 + i);
      bytes += last + "\r\n";
    }
    if (!c.after.empty()) {
      bytes += c.after + "\r\n";
      last = c.after.substr(c.after.size() - 10);
    }
    const std::vector<std::string> pages = pages_of(print(bytes, c.orientation));
    ASSERT_EQ(pages.size(), c.pages);
    const std::string& with_last_line = pages[c.pages - (c.number_only ? 2 : 1)];
    EXPECT_NE(with_last_line.find(last), std::string::npos) << "the last line is printed\n" << with_last_line;
    EXPECT_NE(pages.back().find("Seite " + std::to_string(c.pages)), std::string::npos) << pages.back();
    if (c.number_only) {
      EXPECT_EQ(pages.back().find("Zeile"), std::string::npos) << pages.back();
      EXPECT_EQ(pages.back().find("Qx"), std::string::npos) << pages.back();
    }
  }
}

// Qt's print dialog chooses the pages of a three-page control file, their order and the copies;
// the file written holds those pages, each as printed in turn. The next dialog opens on all
// pages again and keeps the order.
TEST_F(PrintTest, ThePagesAndTheOrderChosenInThePrintDialogAreThePagesPrinted) {
  platform::ScopedService<platform::PrintService> real(platform::PrintService::real());
  if (platform::PrintService::real().printer_installed()) GTEST_SKIP() << "a printer is installed on this machine";
  const std::string path = dir.folder() + "steuer.dat";
  const std::vector<std::string> single = three_page_file(path);
  ASSERT_EQ(single.size(), 3u);

  struct Choice {
    const char* name;
    int from = 0, to = 0;  // 0: all pages
    bool reverse = false;
    int copies = 1;
    bool collate = true;
    std::vector<std::size_t> pages;  // the file's pages as pages of the control file
  };
  const Choice choices[] = {
      {"page 2 to 2", 2, 2, false, 1, true, {2}},
      {"reversed", 0, 0, true, 1, true, {3, 2, 1}},
      {"pages 2 to 3 reversed, 2 copies not collated", 2, 3, true, 2, false, {3, 3, 2, 2}},
      {"pages 1 to 2, 2 copies collated", 1, 2, false, 2, true, {1, 2, 1, 2}},
  };
  const Choice* choice = nullptr;
  std::string file;
  std::vector<std::pair<bool, bool>> opened;  // "all pages" and "reverse" as each dialog opened
  test::FakeModalDialogs modal;
  modal.answer = [&](QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* all = dialog.findChild<QRadioButton*>(QStringLiteral("printAll"));
    auto* range = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
    auto* reverse = dialog.findChild<QCheckBox*>(QStringLiteral("reverse"));
    auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
    auto* collate = dialog.findChild<QCheckBox*>(QStringLiteral("collate"));
    for (QWidget* w : std::initializer_list<QWidget*>{name, all, range, from, to, reverse, copies, collate})
      if (w == nullptr) return int(QDialog::Rejected);
    opened.emplace_back(all->isChecked(), reverse->isChecked());
    const QWidget* group = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange"));
    EXPECT_TRUE(group != nullptr && !group->isHidden() && range->isEnabled()) << "the dialog offers the pages";
    name->setText(platform::to_qstring(file));
    if (choice->from > 0) {
      range->setChecked(true);
      to->setValue(choice->to);
      from->setValue(choice->from);
    }
    reverse->setChecked(choice->reverse);
    copies->setValue(choice->copies);
    collate->setChecked(choice->collate);
    dialog.accept();
    return dialog.result();
  };
  int n = 0;
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.name);
    choice = &c;
    file = dir.folder() + "gewaehlt" + std::to_string(++n) + ".pdf";
    QWidget owner;
    std::string error;
    ASSERT_EQ(print_text_file(owner, path, "Steuerdatei", [&](std::string_view e) { error = e; }), PrintOutcome::Printed)
        << error;
    const std::vector<std::string> pages = pages_of(platform::utf8_to_cp1252(pdf_text(file)));
    ASSERT_EQ(pages.size(), c.pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i)
      EXPECT_EQ(pages[i], single[c.pages[i] - 1]) << "sheet " << i + 1 << " is not page " << c.pages[i];
  }
  // Every dialog opened on all pages, and with the order the one before chose.
  EXPECT_EQ(opened, (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}, {true, true}, {true, true}}));
}

TEST_F(PrintTest, LongLinesAreWrappedAndTheLastLineWithoutLineEndIsPrinted) {
  std::string longer;
  for (int i = 0; i < 60; ++i) longer += "Qx1234567z";
  // A UTF-8 file (as Linux editors write it) prints in its characters.
  const std::string text =
      without_blanks(print("*Anfang\r\n" + longer + "\r\ndanach\n#Straße\r\nletzte ohne Ende"));
  EXPECT_EQ(count(text, "Qx1234567z"), 60u) << "all 600 characters of the long line";
  for (const std::string& expected : {std::string("*Anfang"), std::string("danach"), platform::utf8_to_cp1252("#Straße"),
                                      std::string("letzteohneEnde")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// An output file in columns: every row padded with blanks beyond the printed line's width.
// Each row, and the heading, prints on one line, one right under the other.
TEST_F(PrintTest, RowsPaddedBeyondTheLineWidthPrintSingleSpaced) {
  const std::string heading = "Zeile  Objekt                           Name der Ortschaft";
  const std::size_t row_width = 89;
  {
    // The fixture shows the fault only when its rows are wider than a printed line.
    std::istringstream none;
    PRNDATEI probe(none, "Ausgabedatei", "", std::make_shared<platform::PrintingDevice>());
    const shell::TextPage g = shell::text_page(probe.CanvasArea().width(), probe.CanvasArea().height(), false);
    const auto per_line = static_cast<std::size_t>(g.breite / probe.TextWidth("0", platform::PrinterFont(1, false)));
    ASSERT_GT(row_width, per_line);
    ASSERT_LT(heading.size(), per_line);
  }
  const auto padded = [&](std::string row) { return row + std::string(row_width - row.size(), ' ') + "\r\n"; };
  std::string bytes = padded(heading) + padded(std::string(heading.size(), '-'));
  for (int i = 1; i <= 30; ++i)
    bytes += padded("    " + std::to_string(10 + i) + "  Ort " + std::to_string(10 + i) +
                    "                              Erfurt");
  const std::vector<std::string> pages = pages_of(print(bytes));
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> lines;
  std::istringstream in(pages[0]);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto line_of = [&](const std::string& text) {
    const auto it =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    return it - lines.begin();
  };
  const auto first = line_of("Name der Ortschaft");
  ASSERT_LT(first, static_cast<std::ptrdiff_t>(lines.size())) << pages[0];
  EXPECT_EQ(line_of("------"), first + 1) << pages[0];
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(line_of("Ort " + std::to_string(10 + i)), first + 1 + i) << pages[0];
}

// Made from the file, its title and its path, the printout prints on the program's shared
// printing device, with its orientation and copies; each copy is the same page. Without the
// shared device it is created.
TEST_F(PrintTest, MadeWithoutADeviceItPrintsOnTheSharedDevice) {
  const std::string path = dir.folder() + "ausgabe.bxa";
  test::write_bytes(path, "Zeile  Objekt\r\n    1  5025\r\n");
  std::ifstream file(path, std::ios::binary);
  platform::PrintingDevice shared;
  shared.orientation = 2;
  shared.copies = 2;
  shared.pdf_file = dir.folder() + "geteilt.pdf";
  shell::oDrucker = shared;
  {
    PRNDATEI printer(file, "Ausgabedatei", path);
    ASSERT_TRUE(printer.Start());
  }
  EXPECT_EQ(test::pdf_info(shared.pdf_file, "Page size"), "842 x 595 pts (A4)");
  EXPECT_NE(pdf_text(shared.pdf_file).find("BLATTIX - Ausgabedatei"), std::string::npos);
  const std::vector<QImage> copies = test::pdf_pages(shared.pdf_file);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_TRUE(copies[0] == copies[1]) << "the copies differ";

  shell::oDrucker.reset();
  const PRNDATEI made(file, "Ausgabedatei", path);
  EXPECT_TRUE(shell::oDrucker.has_value());
}

TEST_F(PrintTest, AnEmptyFilePrintsAnEmptyPage) {
  const std::string text = print("");
  EXPECT_EQ(text.find("BLATTIX"), std::string::npos);
  EXPECT_EQ(text.find("Seite"), std::string::npos);
}

TEST_F(PrintTest, LandscapeUsesItsOwnGrid) {
  const shell::TextPage hoch = shell::text_page(1000, 1400, false);
  EXPECT_EQ(hoch.zeilen, 66);
  EXPECT_EQ(hoch.rand_v, 98);
  EXPECT_EQ(hoch.rand_h, 100);
  EXPECT_EQ(hoch.zeilenhoehe, (1302 - 98) / 65);
  const shell::TextPage quer = shell::text_page(1400, 1000, true);
  EXPECT_EQ(quer.zeilen, 46);
  EXPECT_EQ(quer.rand_v, 100);
  EXPECT_EQ(quer.rand_h, 98);
  EXPECT_EQ(quer.breite, 1400 - 196);
  // 38 body lines on the first landscape page, 43 on the next.
  std::string bytes;
  for (int i = 1; i <= 39; ++i) bytes += "L" + std::to_string(100 + i) + "\r\n";
  const std::vector<std::string> pages = pages_of(print(bytes, 2));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("L138"), std::string::npos);
  EXPECT_NE(pages[1].find("L139"), std::string::npos);
}

TEST_F(PrintTest, TheEditorPrintsTheStoredFileNotTheScreen) {
  test::FakeEditorHost host;
  DTADATEISTEUER e(host);
  const std::string path = host.data() + "liste.dat";
  test::write_bytes(path, "5025\r\n5026\r\n");
  e.EDITORAKTUALISIEREN(path);
  e.SetTextValue("9999\n");
  e.SetValueChanged(true);

  no_printer.accept = true;
  no_printer.answer.pdf_file = dir.folder() + "editor.pdf";
  e.SCHALTDRUCKEN();
  const std::string text = pdf_text(no_printer.answer.pdf_file);
  EXPECT_NE(text.find("BLATTIX - Steuerdatei"), std::string::npos);
  EXPECT_NE(text.find("5026"), std::string::npos);
  EXPECT_EQ(text.find("9999"), std::string::npos);

  // A cancelled set-up prints nothing.
  no_printer.accept = false;
  no_printer.answer.pdf_file = dir.folder() + "abgebrochen.pdf";
  e.SCHALTDRUCKEN();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "abgebrochen.pdf"));

  // A named file that is gone: the error box.
  test::FakeEditorHost other;
  DTADATEIAUSGABE a(other);
  a.EDITORAKTUALISIEREN(path);
  std::filesystem::remove(path);
  a.SCHALTDRUCKEN();
  EXPECT_EQ(other.errors.back(), platform::utf8_to_cp1252("Fehler beim Öffnen der Datei\n") + path);

  // A pipe in its place: named with its kind, at once, and nothing is set up.
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  no_printer.accept = true;
  no_printer.answer.pdf_file = dir.folder() + "pipe.pdf";
  {
    const test::Deadline deadline("printing a pipe");
    a.SCHALTDRUCKEN();
  }
  EXPECT_EQ(other.errors.back(),
            platform::utf8_to_cp1252("Fehler beim Öffnen der Datei\n") + platform::no_regular_file(path, S_IFIFO));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pipe.pdf"));
  a.EDITORAKTUALISIEREN("");
}

// Qt's print dialog opens over the editor that asked for it (centred on it, stacked with it),
// not over the main window.
TEST_F(PrintTest, ThePrintDialogOfAnEditorBelongsToTheEditor) {
  platform::ScopedService<platform::PrintService> real(platform::PrintService::real());
  test::FakeModalDialogs modal;
  QWidget* parent = nullptr;
  QString dialog_kind;
  modal.answer = [&](QDialog& d) {
    parent = d.parentWidget();
    dialog_kind = QString::fromLatin1(d.metaObject()->className());
    return static_cast<int>(QDialog::Rejected);
  };
  for (const bool control : {true, false}) {
    test::FakeEditorHost host;
    std::unique_ptr<DTADATEIEDITOR> e;
    if (control)
      e = std::make_unique<DTADATEISTEUER>(host);
    else
      e = std::make_unique<DTADATEIAUSGABE>(host);
    const std::string path = host.data() + "liste.dat";
    test::write_bytes(path, "5025\r\n");
    e->EDITORAKTUALISIEREN(path);
    parent = nullptr;
    e->SCHALTDRUCKEN();
    EXPECT_EQ(dialog_kind, QStringLiteral("QPrintDialog"));
    EXPECT_EQ(parent, e.get()) << "control-file editor " << control;
    e->EDITORAKTUALISIEREN("");
  }
}

TEST_F(PrintTest, ThePrintChoicePrintsTheChosenFileOrTheWindowAndReportsInTheStatusLine) {
  test::FakeModalDialogs modal;
  QWidget window;
  window.setWindowTitle(QStringLiteral("Parameterauswahl"));
  window.resize(300, 200);
  auto* status = new QLabel(QStringLiteral("BLATTIX"), &window);
  status->setObjectName(QStringLiteral("TEXT3"));
  std::vector<std::string> hints, errors;
  const PrintMessages messages{[&](std::string_view t) { hints.emplace_back(t); }, [&](std::string_view t) { errors.emplace_back(t); }};
  const auto press = [&](QPushButton* DLGDRUCKWAHL_UI::*button) {
    modal.answer = [button](QDialog& d) {
      auto& dialog = dynamic_cast<DLGDRUCKWAHL&>(d);
      (dialog.*button)->click();
      return dialog.result();
    };
  };
  const std::string control = dir.folder() + "steuer.dat";
  test::write_bytes(control, "5025\r\n");
  no_printer.accept = true;
  const auto pdf = [&](const char* name) {
    no_printer.answer.pdf_file = dir.folder() + name;
    return dir.path() / name;
  };

  press(&DLGDRUCKWAHL_UI::ABBRECHEN);
  print_choice(window, control, "", messages);
  EXPECT_EQ(no_printer.setups, 0);
  EXPECT_EQ(status->text(), QStringLiteral("BLATTIX"));

  press(&DLGDRUCKWAHL_UI::AUSGABEDATEI);
  print_choice(window, control, "", messages);
  EXPECT_EQ(hints.back(), platform::utf8_to_cp1252("Es ist noch keine Ausgabedateizum Drucken ausgewählt worden!"));
  EXPECT_EQ(status->text(), QStringLiteral("Drucken abgebrochen!"));

  print_choice(window, control, dir.folder() + "fehlt.bxa", messages);
  EXPECT_EQ(errors.back(), platform::utf8_to_cp1252("Fehler beim Öffnen der Datei\n") + dir.folder() + "fehlt.bxa");

  press(&DLGDRUCKWAHL_UI::STEUERDATEI);
  const auto steuer_pdf = pdf("steuer.pdf");
  print_choice(window, control, "", messages);
  EXPECT_EQ(status->text(), QStringLiteral("Drucken beendet!"));
  EXPECT_NE(pdf_text(steuer_pdf.string()).find("BLATTIX - Steuerdatei"), std::string::npos);
  EXPECT_EQ(no_printer.owners.back(), &window);

  // A cancelled set-up leaves the status line as it was.
  status->setText(QStringLiteral("BLATTIX"));
  no_printer.accept = false;
  print_choice(window, control, "", messages);
  EXPECT_EQ(status->text(), QStringLiteral("BLATTIX"));

  no_printer.accept = true;
  press(&DLGDRUCKWAHL_UI::FENSTERINHALT);
  const auto fenster_pdf = pdf("fenster.pdf");
  print_choice(window, control, "", messages);
  EXPECT_EQ(status->text(), QStringLiteral("Drucken beendet!"));
  EXPECT_NE(pdf_text(fenster_pdf.string()).find("Parameterauswahl"), std::string::npos);
  // Every print dialog of the window stood over it.
  EXPECT_EQ(std::count(no_printer.owners.begin(), no_printer.owners.end(), &window),
            static_cast<std::ptrdiff_t>(no_printer.owners.size()));
}

// A file prints the same lines whatever encoding it was written in, as the batch reads it.
TEST(PrintLines, EveryEncodingOfAControlFilePrintsItsLines) {
  const std::string cp1252 = platform::utf8_to_cp1252("*Anfang\r\n#Straße\nletzte ohne Ende");
  const std::vector<std::string> lines = {"*Anfang", platform::utf8_to_cp1252("#Straße"), "letzte ohne Ende"};
  using test::Utf16Bytes;
  const std::pair<const char*, std::string> files[] = {
      {"Windows-1252", cp1252},
      {"UTF-8", platform::cp1252_to_utf8(cp1252)},
      {"UTF-8 with mark", std::string(platform::kUtf8ByteOrderMark) + platform::cp1252_to_utf8(cp1252)},
      {"UTF-16 LE with mark", test::utf16_of(cp1252, Utf16Bytes::little_endian, true)},
      {"UTF-16 BE with mark", test::utf16_of(cp1252, Utf16Bytes::big_endian, true)},
      {"UTF-16 LE without mark", test::utf16_of(cp1252, Utf16Bytes::little_endian, false)},
  };
  for (const auto& [name, bytes] : files) EXPECT_EQ(print_lines(bytes), lines) << name;
}

// A line wider than the page breaks at its last blank within the width, never inside a word
// that fits on the next printed line.
TEST(PrintLinePieces, BreakAtABlankWhereThereIsOne) {
  struct Case {
    const char* line;
    std::size_t width;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"Sachsen-Anhalt Thueringen", 20, {"Sachsen-Anhalt", "Thueringen"}},
      {"TK25 4435 Sachsen-Anhalt", 16, {"TK25 4435", "Sachsen-Anhalt"}},
      {"abc defghij", 7, {"abc", "defghij"}},
      {"abc defghij", 3, {"abc", "def", "ghi", "j"}},  // a blank right after a full piece
      {"Rechtswert3544123Hochwert", 10, {"Rechtswert", "3544123Hoc", "hwert"}},  // no blank: cut
      {"kurz", 20, {"kurz"}},
      {"", 20, {""}},
      // Trailing blanks are no further piece, wherever the width ends among them.
      {"Name der Ortschaft   ", 18, {"Name der Ortschaft"}},
      {"Name der Ortschaft   ", 19, {"Name der Ortschaft"}},
      {"abc          ", 5, {"abc"}},
      {"   ", 2, {""}},
      {"Name der Ortschaft   ", 16, {"Name der", "Ortschaft"}},  // wider without its blanks too
      {"abc   defghij   ", 7, {"abc  ", "defghij"}},
  };
  for (const Case& c : cases) {
    const std::string line = c.line;
    std::vector<std::string> pieces;
    std::size_t column = 0;
    do {
      const LinePiece p = line_piece(line, column, c.width);
      ASSERT_LE(p.text.size(), c.width) << line;
      ASSERT_TRUE(p.next > column || line.empty()) << line;
      pieces.push_back(p.text);
      column = p.next;
    } while (column < line.size());
    EXPECT_EQ(pieces, c.pieces) << line;
  }
}

}  // namespace
}  // namespace bx::batch
