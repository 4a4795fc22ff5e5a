// The window output: the page of the graphic printout, the list the dialog offers, saving
// pictures of the ticked windows into a chosen folder (and reporting each file that could not be
// written), and printing the ticked entries to the printer or, without one, to a PDF file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <utility>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "sheet_register.h"
#include "shell/globals.h"
#include "library/boxes/waitbox.h"
#include "mask/prntext/prntext.h"
#include "shell/message/dlgmsg.h"
#include "shell/print/page_text.h"
#include "shell/web/maker_site.h"
#include "sheetviews/output/dlgfenout.h"
#include "sheetviews/output/prngraphik.h"
#include "sheetviews/windows/sheet_windows.h"
#include "support/fake_child_host.h"
#include "support/fake_clock.h"
#include "support/fake_print.h"
#include "support/fake_screen.h"
#include "support/fake_ui.h"
#include "support/paths.h"
#include "support/pdf_text.h"
#include "support/deadline.h"
#include "support/planted_files.h"
#include "platform/sys/door.h"

namespace bx::sheetviews {
namespace {

using namespace platform::literals;
namespace fs = std::filesystem;

// The lines of a message (CR LF between them).
std::vector<std::string> message_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  lines.push_back(text.substr(from));
  return lines;
}

TEST(GraphicPrintout, PageLayout) {
  struct Case {
    QSize page;
    bool quer;
    int title, maker, caption;
    graphics::PrintArea area;
  };
  for (const Case& c : {Case{{1000, 1400}, false, 1260, 35, 14, {125, 280, 750, 750}},
                        Case{{1400, 1000}, true, 900, 25, 10, {308, 100, 784, 784}}}) {
    const GraphicPage p = graphic_page(c.page, c.quer);
    EXPECT_EQ(p.title_y, c.title);
    EXPECT_EQ(p.maker_y, c.maker);
    EXPECT_EQ(p.caption_y, c.caption);
    EXPECT_EQ(p.area, c.area) << p.area.x << "," << p.area.y << " " << p.area.width << "x" << p.area.height;
    EXPECT_LT(p.area.y + p.area.height, p.title_y) << "the drawing stays below the title";
  }
}

std::shared_ptr<platform::PrintingDevice> missing_printer(const platform::PrintingDevice& d) {
  auto device = std::make_shared<platform::PrintingDevice>(d);
  device->printer_name = "Fehlender Drucker";
  return device;
}

// A data sheet of one page that runs a step of the test while its page prints.
class DataSheetWithStep final : public platform::Printer {
 public:
  DataSheetWithStep(std::shared_ptr<platform::PrintingDevice> device, std::function<void()> step)
      : Printer("Datenblatt", std::move(device)), step_(std::move(step)) {}
  bool PrinterExpose(int) override {
    TextPrint("Datenblatt der Position", 100, 200, platform::PrinterFont(10, false));
    step_();
    return false;
  }

 private:
  std::function<void()> step_;
};

class WindowOutput : public test::SheetRegister {
 protected:
  void SetUp() override {
    SheetRegister::SetUp();
    shell::PFADE.cBenutzer = user_.folder();
    shell::PROFIL.cDateiPfadB = user_.folder();
    shell::oMeldung = &meldung_;
    screen_.primary = {1920, 1000};
    screen_.whole = {1920, 1000};
    select_sheet("5025");
    main_.setWindowTitle(QStringLiteral("BLATTIX Hauptfenster"));
    main_.resize(300, 200);
    main_.show();
    schnitt_ = std::make_unique<DTABLATTSCHNITT>(host);
    schnitt_->show();
    uebersicht_ = std::make_unique<DTAUEBERSICHT>(host);
    uebersicht_->show();
    others_["REGELN"] = &regeln_;
    regeln_.setWindowTitle(QStringLiteral("Regeln"));
    regeln_.show();
  }
  void TearDown() override {
    schnitt_.reset();
    uebersicht_.reset();
    QApplication::processEvents();
    shell::oMeldung = nullptr;
    shell::reset_shell_globals();
    SheetRegister::TearDown();
  }
  OutputSources sources() {
    OutputSources s;
    s.main_window = &main_;
    s.window = [this](std::string_view kind) -> QWidget* {
      for (const auto& [w, k] : host.windows)
        if (k == kind) return &w->widget();
      const auto it = others_.find(std::string(kind));
      return it == others_.end() ? nullptr : it->second;
    };
    s.data_sheet = [this](std::shared_ptr<platform::PrintingDevice> d) -> std::unique_ptr<platform::Printer> {
      if (during_data_sheet) return std::make_unique<DataSheetWithStep>(std::move(d), during_data_sheet);
      if (real_data_sheet) return std::make_unique<mask::PRNTEXT>(std::move(d));
      // A data sheet that counts its pages; on a printer that does not exist it is not valid.
      return std::make_unique<test::PageCountingPrintout>("Datenblatt", data_sheet_valid ? std::move(d) : missing_printer(*d),
                                                          data_sheets);
    };
    return s;
  }
  static std::vector<std::string> labels(const DLGFENOUT& d) {
    std::vector<std::string> out;
    for (const OutputEntry& e : d.entries()) out.push_back(e.label);
    return out;
  }
  static bool error_shown() {
    return shell::oMeldung->error_box() != nullptr && shell::oMeldung->error_box()->isVisible();
  }
  static void tick(DLGFENOUT& d, std::string_view stem) {
    for (std::size_t i = 0; i < d.entries().size(); ++i)
      if (d.entries()[i].stem == stem) d.check_boxes()[i]->setChecked(true);
  }
  // Prints the entries of these file stems, the printer set-up confirmed with output to `file`.
  void print_to(const std::string& file, std::initializer_list<std::string_view> stems) {
    printers.accept = true;
    printers.answer.pdf_file = file;
    DLGFENOUT d(&main_, OutputMode::Drucken, sources());
    for (std::string_view stem : stems) tick(d, stem);
    d.SELECTWEITER();
  }

  test::FakeChildHost host;
  test::FakeClock clock;
  test::FakePrintService printers;
  test::FakeFolderDialog folders;
  int data_sheets = 0;
  bool data_sheet_valid = true;
  bool real_data_sheet = false;  // the data sheet entry prints the real data sheet
  std::function<void()> during_data_sheet;  // set: the data sheet runs this step as it prints
  std::unique_ptr<DTABLATTSCHNITT> schnitt_;
  std::unique_ptr<DTAUEBERSICHT> uebersicht_;
  QWidget main_;
  QWidget regeln_;
  test::TempDir out_;

 private:
  test::TempDir user_;
  test::FakeScreen screen_;
  shell::DLGMSG meldung_;
  std::map<std::string, QWidget*> others_;
};

TEST_F(WindowOutput, TheListHoldsTheOpenWindowsInItsOrder) {
  const std::string program = "BLATTIX 23.02 ";
  {
    DLGFENOUT d(&main_, OutputMode::Drucken, sources());
    EXPECT_EQ(labels(d), (std::vector<std::string>{program + "Datenblatt", program + "Hauptfenster",
                                                    "Blattschnitt einer TK25",
                                                    std::string("Übersicht Bundesrepublik Deutschland"_cp)}))
        << "the rules window is never offered";
    EXPECT_EQ(d.entries()[2].route, Route::Graphik);
    EXPECT_EQ(d.entries()[1].route, Route::Fenster);
    for (const QCheckBox* b : d.check_boxes()) EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(d.radio_buttons().empty());
    // Rows 19 pixels apart from the top; the buttons below the last row.
    EXPECT_EQ(d.check_boxes()[0]->geometry(), QRect(5, 1, d.width() - 10, 18));
    EXPECT_EQ(d.check_boxes()[3]->y(), 58);
    EXPECT_GT(d.AUSGEBEN->y(), d.check_boxes()[3]->geometry().bottom());
  }
  schnitt_->showMinimized();
  uebersicht_->hide();
  DLGFENOUT d(&main_, OutputMode::Speichern, sources());
  EXPECT_EQ(labels(d), (std::vector<std::string>{program + "Hauptfenster"}));
  EXPECT_TRUE(d.check_boxes()[0]->isChecked()) << "the only entry is ticked";
  ASSERT_EQ(d.radio_buttons().size(), 2u);
  EXPECT_TRUE(d.radio_buttons()[0]->isChecked()) << "GIF";
  EXPECT_EQ(d.radio_buttons()[0]->y(), 19 + 6);
  EXPECT_EQ(d.radio_buttons()[1]->y(), 19 + 25);
}

// However the dialog ends (Ausgeben with nothing ticked, Abbrechen, the system menu's close), it
// releases its run-time check boxes and radio buttons and empties its lists.
TEST_F(WindowOutput, EndingTheDialogReleasesItsRunTimeControls) {
  const std::vector<std::pair<const char*, void (*)(DLGFENOUT&)>> endings{
      {"Ausgeben", [](DLGFENOUT& d) { d.SELECTWEITER(); }},
      {"Abbrechen", [](DLGFENOUT& d) { d.SELECTABBRECHEN(); }},
      {"system menu", [](DLGFENOUT& d) { d.close(); }},
  };
  for (const auto& [how, end] : endings) {
    SCOPED_TRACE(how);
    DLGFENOUT d(&main_, OutputMode::Speichern, sources());
    d.show();
    std::vector<QPointer<QWidget>> controls;
    for (QCheckBox* box : d.check_boxes()) {
      box->setChecked(false);
      controls.emplace_back(box);
    }
    for (QRadioButton* radio : d.radio_buttons()) controls.emplace_back(radio);
    ASSERT_GE(controls.size(), 3u);
    end(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.entries().empty());
    EXPECT_TRUE(d.check_boxes().empty());
    EXPECT_TRUE(d.radio_buttons().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& c : controls) EXPECT_TRUE(c.isNull());
    EXPECT_NE(d.AUSGEBEN, nullptr);
  }
}

TEST_F(WindowOutput, SavingWritesOnePicturePerTickedWindowIntoTheChosenFolder) {
  for (const bool gif : {true, false}) {
    SCOPED_TRACE(gif ? "GIF" : "BMP");
    // A folder whose name has capitals, chosen without a trailing "/".
    const std::filesystem::path folder = out_.path() / (gif ? "Bilder GIF" : "Bilder BMP");
    std::filesystem::create_directory(folder);
    folders.answer = QString::fromStdString(folder.string());
    DLGFENOUT d(&main_, OutputMode::Speichern, sources());
    tick(d, "blx_Blattschnitt");
    tick(d, "blx_Uebersicht");
    d.radio_buttons()[gif ? 0 : 1]->setChecked(true);
    d.SELECTWEITER();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(shell::PROFIL.cDateiPfadB, folder.string() + "/") << "kept as chosen, for the next time";
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(folder)) files.push_back(f.path().filename().string());
    std::sort(files.begin(), files.end());
    const std::string ext = gif ? ".gif" : ".bmp";
    EXPECT_EQ(files, (std::vector<std::string>{"blx_Blattschnitt" + ext, "blx_Uebersicht" + ext}));
    for (const std::string& f : files) {
      const QImage img(QString::fromStdString((folder / f).string()));
      EXPECT_FALSE(img.isNull()) << f;
      EXPECT_EQ(img.size(), schnitt_->size()) << f;
    }
    EXPECT_FALSE(error_shown()) << shell::oMeldung->GETFEHLER();
  }
  EXPECT_EQ(folders.requests.back().title, "BLATTIX -- Ausgabeverzeichnis");
  EXPECT_EQ(folders.requests.back().start, QString::fromStdString((out_.path() / "Bilder GIF").string() + "/"));
}

TEST_F(WindowOutput, EachPictureThatCouldNotBeWrittenIsReportedByName) {
  folders.answer = QString::fromStdString((out_.path() / "fehlt").string());
  DLGFENOUT d(&main_, OutputMode::Speichern, sources());
  tick(d, "blx_Blattschnitt");
  tick(d, "blx_HauptFenster");
  d.SELECTWEITER();
  const std::string folder = (out_.path() / "fehlt").string() + "/";
  // Each file on a line of its own, with the writer's reason.
  const std::vector<std::string> lines = message_lines(shell::oMeldung->GETFEHLER());
  ASSERT_EQ(lines.size(), 3u) << shell::oMeldung->GETFEHLER();
  EXPECT_EQ(lines[0], "Folgende Bilddateien konnten nicht gespeichert werden:");
  for (const auto& [line, file] : {std::pair(lines[1], "blx_HauptFenster.gif"), std::pair(lines[2], "blx_Blattschnitt.gif")}) {
    EXPECT_TRUE(line.starts_with(folder + file + ": ")) << line;
    EXPECT_GT(line.size(), folder.size() + std::string_view(file).size() + 2) << "no reason: " << line;
  }

  // A cancelled folder choice saves nothing and says nothing.
  shell::oMeldung->HIDEFEHLER();
  ASSERT_FALSE(error_shown());
  folders.answer.reset();
  DLGFENOUT again(&main_, OutputMode::Speichern, sources());
  tick(again, "blx_Blattschnitt");
  const std::string before = shell::PROFIL.cDateiPfadB;
  again.SELECTWEITER();
  EXPECT_EQ(again.result(), 1);
  EXPECT_EQ(shell::PROFIL.cDateiPfadB, before);
  EXPECT_FALSE(error_shown());
}

// A picture that could not be written into a shared folder is named with the writer's reason: a
// pipe at its name, a stranger's link there.
TEST_F(WindowOutput, APictureThatCouldNotBeWrittenIsNamedWithTheWritersReason) {
  for (const bool gif : {true, false}) {
    SCOPED_TRACE(gif ? "GIF" : "BMP");
    const std::string ext = gif ? ".gif" : ".bmp";
    const test::SharedFolder folder(01777);
    const fs::path pipe = folder / ("blx_Blattschnitt" + ext);
    const fs::path link = folder / ("blx_HauptFenster" + ext);
    test::plant_pipe(pipe);
    const test::Victim victim;
    const bool stranger = test::can_plant_for_stranger();
    if (stranger) {
      ASSERT_TRUE(test::plant_stranger_link(link, test::StrangerLink::Live, victim));
    }
    folders.answer = QString::fromStdString(folder.path().string());
    DLGFENOUT d(&main_, OutputMode::Speichern, sources());
    tick(d, "blx_Blattschnitt");
    if (stranger) tick(d, "blx_HauptFenster");
    d.radio_buttons()[gif ? 0 : 1]->setChecked(true);
    {
      const test::Deadline deadline("a pipe in a picture file's place");
      d.SELECTWEITER();
    }
    const std::vector<std::string> lines = message_lines(shell::oMeldung->GETFEHLER());
    const auto named = [&lines](const std::string& text) {
      return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(named(platform::no_regular_file(pipe, S_IFIFO))) << shell::oMeldung->GETFEHLER();
    if (stranger) {
      EXPECT_TRUE(named(link.string() + std::string(": fremde Verknüpfung ("_cp) + platform::user_text(test::kStranger) + ")"))
          << shell::oMeldung->GETFEHLER();
      EXPECT_TRUE(test::untouched(victim));
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    shell::oMeldung->HIDEFEHLER();
  }
}

TEST_F(WindowOutput, NothingTickedEndsWithoutSetUpOrFolderChoice) {
  for (const OutputMode mode : {OutputMode::Drucken, OutputMode::Speichern}) {
    DLGFENOUT d(&main_, mode, sources());
    d.check_boxes()[0]->setChecked(false);
    d.SELECTWEITER();
    EXPECT_EQ(d.result(), 1);
  }
  EXPECT_EQ(printers.setups, 0);
  EXPECT_TRUE(folders.requests.empty());
}

TEST_F(WindowOutput, PrintingATickedGraphicWindowRedrawsItOnThePage) {
  printers.accept = true;
  printers.answer.pdf_file = out_.folder() + "fenster.pdf";
  DLGFENOUT d(&main_, OutputMode::Drucken, sources());
  tick(d, "blx_Blattschnitt");
  const std::int64_t start = clock.now_ms();
  d.SELECTWEITER();
  EXPECT_EQ(d.result(), 1);
  EXPECT_GE(clock.now_ms() - start, 4 * DLGFENOUT::kPrintPauseMs) << "a pause after each of the four entries";
  EXPECT_EQ(data_sheets, 0) << "the data sheet was not ticked";
  ASSERT_NE(shell::oMeldung->success_box(), nullptr);
  EXPECT_TRUE(shell::oMeldung->success_box()->isVisible());
  EXPECT_FALSE(error_shown()) << shell::oMeldung->GETFEHLER();

  const std::string text = platform::utf8_to_cp1252(test::pdf_text(printers.answer.pdf_file));
  for (const std::string& expected : {std::string("Blattschnitt einer TK25"), shell::maker_line(),
                                     // the corner labels of the drawing, drawn anew on the page
                                     std::string("GK Rechts"), std::string("Erfurt")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";
}

// The output lets events through after each printout: a window closed meanwhile, and gone, is
// left out, and the others are printed as a success.
TEST_F(WindowOutput, AWindowClosedWhileTheOutputRunsIsLeftOut) {
  std::optional<platform::Clock::TimerId> closing;
  // As the data sheet prints, the sheet-cut window below it in the list is closed: the close
  // arrives with the events handled after the data sheet.
  during_data_sheet = [&] {
    if (!closing) closing = clock.start_timer(1, [&] {
      clock.kill_timer(*closing);
      schnitt_.reset();
    });
  };
  print_to(out_.folder() + "ohne.pdf", {"blx_Datenblatt", "blx_Blattschnitt", "blx_Uebersicht"});
  ASSERT_TRUE(closing.has_value());
  EXPECT_EQ(schnitt_, nullptr) << "closed while the output ran";
  EXPECT_FALSE(error_shown()) << shell::oMeldung->GETFEHLER();
  ASSERT_NE(shell::oMeldung->success_box(), nullptr);
  EXPECT_TRUE(shell::oMeldung->success_box()->isVisible());
  EXPECT_EQ(test::pdf_info(printers.answer.pdf_file, "Pages"), "2");
  const std::string text = platform::utf8_to_cp1252(test::pdf_text(printers.answer.pdf_file));
  EXPECT_NE(text.find("Datenblatt der Position"), std::string::npos) << text;
  EXPECT_NE(text.find("Übersicht Bundesrepublik Deutschland"_cp), std::string::npos) << text;
  EXPECT_EQ(text.find("Blattschnitt einer TK25"), std::string::npos) << text;
}

TEST_F(WindowOutput, AWideWindowIsPrintedUndistorted) {
  schnitt_->resize(800, 300);
  QApplication::processEvents();
  auto device = std::make_shared<platform::PrintingDevice>();
  device->pdf_file = out_.folder() + "breit.pdf";
  PRNGRAPHIK job(*schnitt_, device);
  ASSERT_TRUE(job.Start());
  const graphics::GRAPHICS& g = job.graphics();
  EXPECT_EQ(g.GETDEVICEWIDTH(), g.GETDEVICEHEIGHT()) << "a square area";
  EXPECT_DOUBLE_EQ(g._FFACTORX, g._FFACTORY) << "the same scale across and up";
  EXPECT_GT(g._FFACTORX, 0.0);
}

TEST_F(WindowOutput, APrintoutThatCannotBeWrittenIsAnErrorNotSuccess) {
  print_to(out_.folder() + "fehlt/fenster.pdf", {"blx_Datenblatt", "blx_Blattschnitt"});
  EXPECT_EQ(data_sheets, 1);
  EXPECT_EQ(shell::oMeldung->GETFEHLER(),
            "Fehler beim Schreiben der Datei\n" + printers.answer.pdf_file + ": Datei oder Ordner nicht vorhanden");
  EXPECT_FALSE(shell::oMeldung->success_box() != nullptr && shell::oMeldung->success_box()->isVisible());
  EXPECT_FALSE(std::filesystem::exists(out_.path() / "fehlt"));
}

TEST_F(WindowOutput, AnInvalidPrintoutIsReportedAsAnError) {
  // A printer is installed, and the data sheet goes to one that does not exist.
  printers.printers = {"Drucker"};
  printers.accept = true;
  printers.answer.printer_name = "Drucker";
  data_sheet_valid = false;
  DLGFENOUT d(&main_, OutputMode::Drucken, sources());
  tick(d, "blx_Datenblatt");
  d.SELECTWEITER();
  EXPECT_EQ(data_sheets, 0) << "an invalid printout prints nothing";
  EXPECT_EQ(shell::oMeldung->GETFEHLER(), "Der Drucker ist nicht betriebsbereit!");
  EXPECT_FALSE(shell::oMeldung->success_box() != nullptr && shell::oMeldung->success_box()->isVisible());
}

// One set-up, several printouts to a file: all of them go into the file chosen, one after the
// other in the order of the list, each in the copies asked for; no other file is written.
TEST_F(WindowOutput, AllTickedPrintoutsGoIntoTheChosenFile) {
  printers.answer.copies = 2;
  print_to(out_.folder() + "fenster.pdf", {"blx_Blattschnitt", "blx_HauptFenster"});
  EXPECT_FALSE(error_shown()) << shell::oMeldung->GETFEHLER();
  ASSERT_EQ(printers.titles.size(), 1u);
  EXPECT_EQ(printers.titles[0], "BLATTIX Hauptfenster") << "named after the first printout";
  EXPECT_EQ(printers.purposes, std::vector<platform::PrintSetup>{platform::PrintSetup::PrintingSeveral})
      << "a print dialog for several printouts";
  const std::string file = printers.answer.pdf_file;
  EXPECT_EQ(test::pdf_info(file, "Pages"), "4");
  const std::string text = platform::utf8_to_cp1252(test::pdf_text(file));
  const std::size_t main_page = text.find("BLATTIX Hauptfenster");
  const std::size_t cut_page = text.find("Blattschnitt einer TK25");
  EXPECT_NE(main_page, std::string::npos) << text;
  EXPECT_NE(cut_page, std::string::npos) << text;
  EXPECT_LT(main_page, cut_page) << "in the order of the list";
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(out_.path())) written.push_back(entry.path().string());
  EXPECT_EQ(written, std::vector<std::string>{file});
}

// The file proposed is named as the first printout ticked names its own file: the data sheet
// "Datenblatt", as "Datenblatt drucken" does, a window its caption. One printout alone is
// printed as any printout: its dialog offers the pages to print.
TEST_F(WindowOutput, TheFileProposedIsNamedAsTheFirstPrintoutNamesItsOwn) {
  real_data_sheet = true;
  printers.accept = true;
  printers.keep = true;  // confirmed as it opens
  const struct {
    std::vector<std::string_view> stems;
    const char* title;
    platform::PrintSetup purpose;
  } cases[] = {
      {{"blx_Datenblatt", "blx_Blattschnitt"}, "Datenblatt", platform::PrintSetup::PrintingSeveral},
      {{"blx_Datenblatt"}, "Datenblatt", platform::PrintSetup::Printing},
      {{"blx_Blattschnitt", "blx_Uebersicht"}, "Blattschnitt einer TK25", platform::PrintSetup::PrintingSeveral},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The folder of the file chosen last, where the dialog proposes the new one.
    const std::string folder = out_.folder() + "fall" + std::to_string(++n) + "/";
    std::filesystem::create_directory(folder);
    shell::oDrucker.emplace();
    shell::oDrucker->pdf_file = folder + "vorher.pdf";
    DLGFENOUT d(&main_, OutputMode::Drucken, sources());
    for (const std::string_view stem : c.stems) tick(d, stem);
    d.SELECTWEITER();
    EXPECT_FALSE(error_shown()) << shell::oMeldung->GETFEHLER();
    EXPECT_EQ(printers.titles.back(), c.title);
    EXPECT_EQ(printers.proposals.back(), folder + c.title + ".pdf");
    EXPECT_EQ(printers.purposes.back(), c.purpose);
    EXPECT_TRUE(std::filesystem::exists(printers.proposals.back())) << "the file proposed is the file written";
  }
}

// Last page first ("Umgekehrt"): the whole output turned, the last printout first, each in the
// copies asked for.
TEST_F(WindowOutput, LastPageFirstTurnsTheWholeOutput) {
  real_data_sheet = true;
  printers.answer.copies = 2;
  printers.answer.reverse = true;
  print_to(out_.folder() + "umgekehrt.pdf", {"blx_Datenblatt", "blx_HauptFenster", "blx_Blattschnitt"});
  EXPECT_FALSE(error_shown()) << shell::oMeldung->GETFEHLER();
  std::vector<std::string> order;
  std::istringstream text(platform::utf8_to_cp1252(test::pdf_text(printers.answer.pdf_file)));
  for (std::string page; std::getline(text, page, '\f');) {
    for (const char* name : {"Blattschnitt einer TK25", "BLATTIX Hauptfenster", "BLATTIX - Informationen"})
      if (page.find(name) != std::string::npos) {
        order.emplace_back(name);
        break;
      }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Blattschnitt einer TK25", "Blattschnitt einer TK25", "BLATTIX Hauptfenster",
                                             "BLATTIX Hauptfenster", "BLATTIX - Informationen",
                                             "BLATTIX - Informationen"}));
}

// Every kind of printout the dialog prints comes out the same in each copy: the drawing of a
// graphic window (whose paint leaves its colours on the canvas), the picture of a window and the
// data sheet.
TEST_F(WindowOutput, EveryCopyOfEveryPrintoutIsTheSamePicture) {
  real_data_sheet = true;
  printers.answer.copies = 2;
  const std::vector<std::string_view> stems = {"blx_Datenblatt", "blx_HauptFenster", "blx_Blattschnitt",
                                               "blx_Uebersicht"};
  print_to(out_.folder() + "kopien.pdf", {stems[0], stems[1], stems[2], stems[3]});
  EXPECT_FALSE(error_shown()) << shell::oMeldung->GETFEHLER();
  const std::vector<QImage> pages = test::pdf_pages(printers.answer.pdf_file);
  ASSERT_EQ(pages.size(), 2 * stems.size());
  for (std::size_t i = 0; i < stems.size(); ++i)
    EXPECT_TRUE(pages[2 * i] == pages[2 * i + 1]) << "the copies of " << stems[i] << " differ";
}

// Not collated ("Sortieren" off), each printout's copies follow each other as before, and every
// page looks as collated: the graphic window's drawing, the window's picture and the data sheet.
TEST_F(WindowOutput, NotCollatedEveryPrintoutLooksAsCollated) {
  real_data_sheet = true;
  printers.answer.copies = 2;
  std::vector<std::vector<QImage>> drawn;
  for (const bool collate : {true, false}) {
    printers.answer.collate = collate;
    print_to(out_.folder() + (collate ? "sortiert.pdf" : "einzeln.pdf"),
             {"blx_Datenblatt", "blx_HauptFenster", "blx_Blattschnitt", "blx_Uebersicht"});
    EXPECT_FALSE(error_shown()) << shell::oMeldung->GETFEHLER();
    drawn.push_back(test::pdf_pages(printers.answer.pdf_file, 100));
  }
  ASSERT_EQ(drawn[0].size(), 8u);
  ASSERT_EQ(drawn[1].size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_TRUE(drawn[1][i] == drawn[0][i]) << "page " << i + 1;
}

// Made without arguments, the graphic printout prints the active child window on the program's
// shared printing device, in its orientation; without an active graphic window its page holds
// the footer lines only.
TEST_F(WindowOutput, MadeWithoutArgumentsItPrintsTheActiveWindowOnTheSharedDevice) {
  platform::PrintingDevice shared;
  shared.orientation = 2;
  shared.pdf_file = out_.folder() + "aktiv.pdf";
  shell::oDrucker = shared;
  shell::oAktivesSubfenster = schnitt_.get();
  {
    PRNGRAPHIK job;
    EXPECT_EQ(job.job_name(), "Blattschnitt einer TK25");
    ASSERT_TRUE(job.Start());
  }
  EXPECT_EQ(test::pdf_info(shared.pdf_file, "Page size"), "842 x 595 pts (A4)");
  const std::string text = platform::utf8_to_cp1252(test::pdf_text(shared.pdf_file));
  for (const std::string& expected : {std::string("Blattschnitt einer TK25"), std::string("GK Rechts")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

  shell::oDrucker.reset();
  shell::oAktivesSubfenster = nullptr;
  PRNGRAPHIK none;
  EXPECT_TRUE(shell::oDrucker.has_value()) << "made for the default printer";
  shell::oDrucker->pdf_file = out_.folder() + "ohne.pdf";
  PRNGRAPHIK footer_only;
  ASSERT_TRUE(footer_only.Start());
  const std::string page = platform::utf8_to_cp1252(test::pdf_text(shell::oDrucker->pdf_file));
  EXPECT_NE(page.find(shell::maker_line()), std::string::npos) << page;
  EXPECT_EQ(page.find("GK Rechts"), std::string::npos) << page;
}

TEST_F(WindowOutput, ReturnPressesAusgeben) {
  DLGFENOUT d(&main_, OutputMode::Drucken, sources());
  d.show();
  QApplication::processEvents();
  ASSERT_TRUE(d.AUSGEBEN->isDefault());
  d.check_boxes()[0]->setFocus();
  QTest::keyClick(d.check_boxes()[0], Qt::Key_Return);
  EXPECT_EQ(d.result(), 1);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(WindowOutput, TheMainWindowIsPrintedAsAPicture) {
  printers.accept = true;
  printers.answer.pdf_file = out_.folder() + "haupt.pdf";
  DLGFENOUT d(&main_, OutputMode::Drucken, sources());
  tick(d, "blx_HauptFenster");
  d.SELECTWEITER();
  EXPECT_FALSE(error_shown()) << shell::oMeldung->GETFEHLER();
  const std::string text = test::pdf_text(printers.answer.pdf_file);
  EXPECT_NE(text.find("BLATTIX Hauptfenster"), std::string::npos) << text;
  EXPECT_NE(text.find(shell::maker_line()), std::string::npos) << text;
}

TEST_F(WindowOutput, ACancelledPrinterSetUpPrintsNothing) {
  printers.accept = false;
  DLGFENOUT d(&main_, OutputMode::Drucken, sources());
  tick(d, "blx_Datenblatt");
  d.SELECTWEITER();
  EXPECT_EQ(printers.setups, 1);
  EXPECT_EQ(data_sheets, 0);
  EXPECT_EQ(d.result(), 1);
}

}  // namespace
}  // namespace bx::sheetviews
