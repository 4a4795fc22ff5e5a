// The geodata batch window on a small register: its options and their INI key, the control file
// and the output name derived from it, a run through the window, and closing during a run.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <filesystem>

#include "batch/window/dtadateiparaeck.h"
#include "batch/window/dtadateiparageo.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/servers.h"
#include "library/functions/ini_func.h"
#include "platform/qt/qtext.h"
#include "platform/sys/atomic_file.h"
#include "platform/text/cp1252.h"
#include "shell/busy_flag.h"
#include "shell/globals.h"
#include "shell/main/profile.h"
#include "support/fake_child_host.h"
#include "support/fake_ui.h"
#include "support/paths.h"
#include "support/position_register.h"
#include "support/qt_app.h"

namespace bx::batch {
namespace {

namespace fs = std::filesystem;
using platform::utf8_to_cp1252;

// Stands in for the main program: requests for help, message boxes and editors are only recorded,
// in call order, so a test can compare whole lists. Status texts from the window and print
// requests are dropped. The INI file lies in the scratch folder, so a second window on the same
// host finds the settings the first one left.
class FakeBatchHost final : public BatchHost {
 public:
  shell::ChildHost& child_host() override { return children; }
  // The name is appended without a separator because folder() ends in a slash, unlike path(),
  // which is joined with "/".
  std::string user_ini() const override { return dir.folder() + "blattix.ini"; }
  void status_text(std::string_view) override {}
  void show_help(std::string_view topic) override { help.emplace_back(topic); }
  void hint(std::string_view text) override { hints.emplace_back(text); }
  void error(std::string_view text) override { errors.emplace_back(text); }
  std::string user_folder() const override { return dir.folder(); }
  // An empty name is recorded like any other; the test of a cancelled dialog depends on that.
  void open_control_editor(const std::string& file) override { control_editor.push_back(file); }
  void open_output_editor(const std::string& file) override { output_editor.push_back(file); }
  void print(QWidget&, const std::string&, const std::string&) override {}

  test::TempDir dir;
  test::FakeChildHost children;
  std::vector<std::string> help, hints, errors, control_editor, output_editor;
};

class BatchWindowTest : public test::PositionRegister {
 protected:
  BatchWindowTest() {
    // The order counts: the working colours are copied from the standard ones only after these are
    // set, and the five brushes are then made from the copy.
    shell::set_standard_colours();
    shell::PROFIL.aFarben = shell::PROFIL.aFarbenStandard;
    for (std::size_t i = 0; i < 5; ++i) shell::PROFIL.aFarbPinsel[i] = QBrush(shell::PROFIL.aFarben[i]);
  }

  static QAbstractButton* button(const BatchWindow& w, std::string_view name) {
    return w.get<QAbstractButton>(name);
  }
  // The text comes back as Windows-1252 bytes, so expected values with umlauts have to go through
  // utf8_to_cp1252 first.
  static std::string field(const DTADATEIPARAGEO& w, std::string_view name) {
    return platform::from_qstring(w.get<QLineEdit>(name)->text());
  }
  // A control file of n sheet numbers in the scratch folder.
  std::string control_file(int lines) {
    std::string bytes;
    // The file name is fixed, so a second call in one test replaces the first file, and the
    // derived output is steuer.bxa each time.
    for (int i = 0; i < lines; ++i) bytes += "5025\r\n";
    const fs::path file = host_.dir.path() / "steuer.dat";
    EXPECT_TRUE(platform::write_file_atomically(file, bytes));
    return file.string();
  }
  // Several rounds, because handling one event can post further ones that a single pass may leave
  // waiting.
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Qt needs the application object before the first widget, so it is obtained here, ahead of the
  // host and of the windows the tests create.
  QApplication& app_ = test::qt_app();
  FakeBatchHost host_;
};

// With no key in the INI file, FORMAT1 has to be the one switch that is on. The list of host calls
// is compared whole, so an extra call or a changed order fails too.
TEST_F(BatchWindowTest, OpensWithNoValueAndColumnsAndRegisters) {
  auto* w = new DTADATEIPARAGEO(host_);
  EXPECT_EQ(platform::from_qstring(w->windowTitle()), utf8_to_cp1252("Parameterauswahl für die Auflistung von Geodaten"));
  for (const std::string_view name : dateiparageo_kind().schalter)
    EXPECT_EQ(w->schalter(name), name == "FORMAT1") << name;
  EXPECT_EQ(field(*w, "FELDSTEUER"), "");
  EXPECT_EQ(w->status_text(), "BLATTIX");
  EXPECT_EQ(host_.children.calls, (std::vector<std::string>{"register DATEIPARAGEO 1", "tick MENUE1_5_1"}));
  w->SCHALTHILFE();
  EXPECT_EQ(host_.help, std::vector<std::string>{"a_format"});
  delete w;
  EXPECT_EQ(host_.children.calls.back(), "remove DATEIPARAGEO");
}

// The key holds one letter per control, 25 in all. The index is not simply the number less one:
// WERT5 is at 4 but WERT9 at 7 and WERT18 at 16, since one number in between has no letter. WEIT4
// follows at 20, FORMAT2 at 23 and FORMAT3 at 24.
TEST_F(BatchWindowTest, SchalterIsRestoredAndSaved) {
  std::string s(25, 'F');
  s[0] = 'T';   // WERT1
  s[7] = 'T';   // WERT9
  s[20] = 'T';  // WEIT4
  s[23] = 'T';  // FORMAT2
  // The key must be in place before the window is built, as the constructor restores the controls
  // from it.
  library::WRITEINISTRING("DateiParaGeo", "Schalter", s, host_.user_ini());
  auto* w = new DTADATEIPARAGEO(host_);
  EXPECT_TRUE(w->schalter("WERT1"));
  EXPECT_TRUE(w->schalter("WERT9"));
  EXPECT_TRUE(w->schalter("FORMAT2"));
  EXPECT_FALSE(w->schalter("FORMAT1"));
  // The options the run reads follow the controls.
  EXPECT_TRUE(w->options().WERT(1) && w->options().WERT(9) && w->options().WEIT(4));
  EXPECT_EQ(w->options().format, Format::rows);
  // The formats exclude each other: clicking the third clears the second, and the options switch
  // from rows to csv without a separate step.
  button(*w, "FORMAT3")->click();
  EXPECT_FALSE(w->schalter("FORMAT2"));
  EXPECT_EQ(w->options().format, Format::csv);
  button(*w, "WERT18")->click();
  EXPECT_TRUE(w->options().WERT(18));
  delete w;
  // The expected key repeats the clicks: FORMAT2 off, FORMAT3 and WERT18 on, while WERT1, WERT9
  // and WEIT4 stay as restored.
  s[23] = 'F';
  s[24] = 'T';
  s[16] = 'T';  // WERT18
  EXPECT_EQ(library::GETINISTRING("DateiParaGeo", "Schalter", host_.user_ini()), s);

  // A short or broken key: missing positions unchecked, the format falls back to columns.
  library::WRITEINISTRING("DateiParaGeo", "Schalter", "TxT", host_.user_ini());
  // In "TxT" the x leaves WERT2 unchecked without disturbing the T after it, so WERT1 and WERT3
  // are on.
  w = new DTADATEIPARAGEO(host_);
  EXPECT_TRUE(w->schalter("WERT1"));
  EXPECT_FALSE(w->schalter("WERT2"));
  EXPECT_TRUE(w->schalter("WERT3"));
  EXPECT_TRUE(w->schalter("FORMAT1"));
  delete w;
}

TEST_F(BatchWindowTest, ControlFileGivesTheOutputName) {
  test::FakeFileDialogs dialogs;
  auto* w = new DTADATEIPARAGEO(host_);
  dialogs.answer.accepted = true;
  dialogs.answer.files = {QStringLiteral("/daten/andere/liste.txt")};
  // The test creates no such file: the chosen name alone fills both fields and goes to the control
  // editor.
  w->SCHALTOEFFNEN();
  EXPECT_EQ(field(*w, "FELDSTEUER"), "/daten/andere/liste.txt");
  EXPECT_EQ(field(*w, "FELDAUSGABE"), "/daten/andere/liste.bxa");
  EXPECT_EQ(w->_CAUSGABEDATEI(), "/daten/andere/liste.bxa");
  EXPECT_EQ(host_.control_editor, std::vector<std::string>{"/daten/andere/liste.txt"});
  ASSERT_EQ(dialogs.requests.size(), 1u);
  const platform::FileDialogRequest& request = dialogs.requests[0];
  EXPECT_EQ(platform::from_qstring(request.folder), host_.dir.folder() + "UserData/");
  EXPECT_EQ(platform::from_qstring(request.title), utf8_to_cp1252("BLATTIX -- Steuerdatei öffnen"));
  EXPECT_TRUE(request.open);
  ASSERT_EQ(request.filters.size(), 2);
  EXPECT_EQ(request.filters[0].pattern, QStringLiteral("*.dat;*.txt;*.str;*.asc"));
  EXPECT_EQ(request.filters[0].name, QStringLiteral("Steuerdateien"));
  EXPECT_EQ(request.filters[1].pattern, QStringLiteral("*.*"));
  EXPECT_EQ(request.filter_index, 1);

  // Cancelling the dialog empties both names; the editor is asked to load nothing.
  dialogs.answer = {};
  w->SCHALTOEFFNEN();
  EXPECT_EQ(field(*w, "FELDSTEUER"), "");
  EXPECT_EQ(field(*w, "FELDAUSGABE"), "");
  EXPECT_EQ(host_.control_editor.back(), "");

  // Only an extension in the last path component is replaced. The dot in "b.c" belongs to a
  // folder, so "steuer" gets .bxa appended, and "x.bxa" maps to itself.
  for (const auto& [control, output] : {std::pair{"/a/b.c/steuer", "/a/b.c/steuer.bxa"},
                                        std::pair{"/a/demo.dat", "/a/demo.bxa"}, std::pair{"x.bxa", "x.bxa"}})
    EXPECT_EQ(output_name(control), output);

  // While a computation runs the open button does nothing.
  shell::lBerechnungAktiv = true;
  // The flag is global, so it is reset directly after the call; left on, it would keep later runs
  // from starting. The count of two requests below comes from the two earlier dialogs.
  w->SCHALTOEFFNEN();
  shell::lBerechnungAktiv = false;
  EXPECT_EQ(dialogs.requests.size(), 2u);
  delete w;
}

TEST_F(BatchWindowTest, RunThroughTheWindowHandsTheOutputOn) {
  auto* w = new DTADATEIPARAGEO(host_);
  button(*w, "WERT5")->click();
  button(*w, "FORMAT3")->click();
  w->UPDATESTEUER(control_file(2));
  // The call returns only when the run is over, so status, editor list and output can be checked
  // at once. The control file has to be set before it, since the output name is derived from that.
  w->SCHALTBERECHNEN();
  EXPECT_EQ(w->status_text(), "Berechnung beendet!");
  const std::string output = host_.dir.folder() + "steuer.bxa";
  EXPECT_EQ(host_.output_editor, std::vector<std::string>{output});
  std::string bytes;
  ASSERT_TRUE(platform::read_file(output, bytes));
  EXPECT_EQ(bytes, "\"Blattnummer und Blattname TK25\"\r\n\"5025 Erfurt West\"\r\n\"5025 Erfurt West\"\r\n");

  // A control file that ends in .bxa would be its own output: refused before anything is written.
  const std::string own = host_.dir.folder() + "eigen.bxa";
  ASSERT_TRUE(platform::write_file_atomically(own, "5025\r\n"));
  w->UPDATESTEUER(own);
  w->SCHALTBERECHNEN();
  EXPECT_EQ(w->status_text(), "Berechnung abgebrochen!");
  // The list has exactly one entry, which also shows that the first run reported no error.
  EXPECT_EQ(host_.errors, std::vector<std::string>{"Die Ausgabedatei darf nicht die Steuerdatei sein!\n" + own});
  ASSERT_TRUE(platform::read_file(own, bytes));
  EXPECT_EQ(bytes, "5025\r\n");
  delete w;
}

// Each pass closes a new window in another way while its run is under way. The filter and sheet
// number set here must survive all three cancelled runs.
TEST_F(BatchWindowTest, ClosingDuringARunCancelsItThenCloses) {
  core::oDbLokal->FILTERTYP(2);
  core::KARTENPARAMETER.cBlattNummer1 = "4711";
  // The main window's close (refused, turned into a cancel), "Beenden", and DESTROY, which ends
  // the window at once but deletes it only once the run is over.
  enum class Way { Close, Button, Destroy };
  for (const Way way : {Way::Close, Way::Button, Way::Destroy}) {
    SCOPED_TRACE(static_cast<int>(way));
    // The QPointer turns null when the window is deleted, which lets the test tell a closed window
    // from one that is still alive.
    QPointer<DTADATEIPARAGEO> w = new DTADATEIPARAGEO(host_);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Set rather than clicked: from the second pass on the window restores WERT5 as already on,
    // and a click would turn it off again.
    button(*w, "WERT5")->setChecked(true);
    w->UPDATESTEUER(control_file(500));
    // The host is shared by the three passes. Clearing after the window has registered leaves only
    // the calls made from here on, so "remove" can be counted for each window.
    host_.output_editor.clear();
    host_.children.calls.clear();
    // The close arrives with the first events the run lets through.
    QTimer::singleShot(0, w, [w, way] {
      switch (way) {
        case Way::Close: EXPECT_FALSE(w->request_close()); break;
        case Way::Button: w->SCHALTBEENDEN(); break;
        case Way::Destroy: w->DESTROY(); break;
      }
    });
    w->SCHALTBERECHNEN();
    // Even after DESTROY the object must still exist here, because the run has only just returned
    // through it.
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->status_text(), "Berechnung abgebrochen!");
    EXPECT_TRUE(host_.output_editor.empty());
    EXPECT_TRUE(host_.hints.empty());
    EXPECT_FALSE(shell::lBerechnungAktiv);
    EXPECT_EQ(core::KARTENPARAMETER.cBlattNummer1, "4711");
    EXPECT_EQ(core::DBLOKAL::nLetzterFilter, 2);
    std::string bytes;
    ASSERT_TRUE(platform::read_file(host_.dir.folder() + "steuer.bxa", bytes));
    // The output written before the cancel is kept. Fewer than ten line ends, against 500 control
    // lines, prove that the run did not go on to its end.
    EXPECT_LT(std::count(bytes.begin(), bytes.end(), '\n'), 10);  // stopped within the first lines
    if (way == Way::Button) {
      // "Beenden" during the run only cancels; a second one closes.
      settle();
      ASSERT_FALSE(w.isNull());
      w->SCHALTBEENDEN();
    }
    settle();
    // What is left for the event loop to delete (the run was started from no event here).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Exactly one removal is expected whichever way the window was closed, so the close and the
    // destructor must not both report it.
    EXPECT_EQ(std::count(host_.children.calls.begin(), host_.children.calls.end(), "remove DATEIPARAGEO"), 1);
    const std::string schalter = library::GETINISTRING("DateiParaGeo", "Schalter", host_.user_ini());
    // Stops the test before index 4, the letter of WERT5, is read from a key that is too short.
    ASSERT_GT(schalter.size(), 4u);
    EXPECT_EQ(schalter[4], 'T') << "the options saved, WERT5 on";
  }
}

// This key has 21 letters and no gap among the values: WERT1 is at 0 and WERT13 at 12. WEIT2
// follows at 14 and FORMAT2 at 19.
TEST_F(BatchWindowTest, CornerWindowRemembersSchalterAndPlacementAcrossARestart) {
  std::string s(21, 'F');
  s[0] = 'T';   // WERT1
  s[12] = 'T';  // WERT13
  s[19] = 'T';  // FORMAT2
  library::WRITEINISTRING("DateiParaEck", "Schalter", s, host_.user_ini());
  auto* w = new DTADATEIPARAECK(host_);
  EXPECT_EQ(platform::from_qstring(w->windowTitle()),
            utf8_to_cp1252("Parameterauswahl für die Auflistung von Eckkoordinaten"));
  EXPECT_EQ(host_.children.calls, (std::vector<std::string>{"register DATEIPARAECK 1", "tick MENUE1_5_5"}));
  EXPECT_TRUE(w->schalter("WERT1") && w->schalter("WERT13") && w->schalter("FORMAT2"));
  EXPECT_TRUE(w->options().WERT(13));
  EXPECT_EQ(w->options().format, Format::rows);
  w->show();
  w->move(40, 60);
  // Sized relative to its present size, so the window surely differs from its default and a
  // restored size cannot match by chance.
  w->resize(w->width() + 30, w->height() + 20);
  settle();
  const QRect placed = w->geometry();
  button(*w, "WEIT2")->setChecked(true);
  w->close();
  settle();
  s[14] = 'T';  // WEIT2
  EXPECT_EQ(library::GETINISTRING("DateiParaEck", "Schalter", host_.user_ini()), s);
  EXPECT_FALSE(library::GETINISTRING("DateiParaEck", "Ansicht", host_.user_ini()).empty());

  auto* again = new DTADATEIPARAECK(host_);
  again->show();
  settle();
  // Only the size is compared; the position set with move is not checked.
  EXPECT_EQ(again->size(), placed.size());
  EXPECT_TRUE(again->schalter("WEIT2"));
  again->SCHALTHILFE();
  EXPECT_EQ(host_.help.back(), "a_box");
  delete again;
}

TEST_F(BatchWindowTest, CornerRunThroughTheWindow) {
  auto* w = new DTADATEIPARAECK(host_);
  button(*w, "WERT4")->setChecked(true);
  button(*w, "FORMAT3")->setChecked(true);
  w->UPDATESTEUER(control_file(1));
  w->SCHALTBERECHNEN();
  EXPECT_EQ(w->status_text(), "Berechnung beendet!");
  std::string bytes;
  ASSERT_TRUE(platform::read_file(host_.dir.folder() + "steuer.bxa", bytes));
  // Two head lines come before the csv header even in this format. The corners read as degrees,
  // minutes and seconds, longitude first, counter-clockwise from the lower left: sheet 5025 spans
  // 9°50' to 10°00' east and 50°54' to 51°00' north, that is 10 by 6 minutes.
  EXPECT_EQ(bytes,
            "Blattecken: links unten / rechts unten / rechts oben / links oben\r\n"
            "Koordinatenpaare: Ostwert / Nordwert\r\n"
            "\"Geographische Eckkoordinaten (Bessel) graduell\"\r\n"
            "\"095000.0 505400.0 100000.0 505400.0 100000.0 510000.0 095000.0 510000.0\"\r\n");
  EXPECT_EQ(host_.output_editor.size(), 1u);
  delete w;
}

}  // namespace
}  // namespace bx::batch
