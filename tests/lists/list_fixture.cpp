/*
 * Builds the state the list-window tests run on and drives the windows as a user would.
 * ListTest::SetUp writes a small register into a temporary folder and opens it in the global
 * servers; open() keeps the windows it creates in windows_, and TearDown deletes them before it
 * closes the register. The typing helpers work through Qt's focus and key events, so the windows'
 * own handlers do the work. A chooser opened by a search is answered by the callback that answer()
 * installs, which records what it saw in shown_, preselected_ and choosers_. Colours, position and
 * register are process-wide, so they are set anew for each test.
 */
#include "list_fixture.h"

#include <QKeyEvent>
#include <QListWidget>

#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/trafolib.h"
#include "shell/busy_flag.h"
#include "shell/dialogs/dlgliste.h"
#include "shell/globals.h"
#include "shell/main/profile.h"
#include "support/full_register.h"
#include "support/qt_app.h"
#include "support/register_fixture.h"

namespace bx::test {

using namespace platform::literals;

// The folder must exist already. The tables hang together by the leading digits of the ids:
// 06611000 (Kassel) belongs to state 06, district 066 and county 06611. Names with umlauts go
// through _cp, since the tables hold the code page's bytes and not UTF-8.
void write_list_register(const std::filesystem::path& d) {
  // Each place lies on its sheet. 5099 has no name: the register cannot compute it. Berlin (11)
  // and Hamburg (02) have sheets.
  write_register_table(d, core::RegisterTable::Tk25,
                       {{"5024", "Gotha", "16", "16067029"},
                        {"5032", "Erfurt West", "16", "16051000"},
                        {"5033", "Erfurt Ost", "16", "16051000"},
                        {"5123", "Bad Tabarz", "16", "16067006"},
                        {"5099", "", "16", "16067006"},
                        {"5026", std::string("Hönebach"_cp), "06", "06632020"},
                        {"5025", "Bebra", "06", "06632002"},
                        {"4622", "Kassel", "06", "06611000"},
                        {"3446", "Berlin", "11", "11000000"},
                        {"2425", "Hamburg", "02", "02000000"}});
  // Bremen has neither sheets nor places. Deutschland has a blank key, so the unit lists must
  // leave it out.
  write_register_table(d, core::RegisterTable::Land,
                       {{std::string("Thüringen"_cp), "16", "Landesamt Erfurt", "TLBG", "", "", "", ""},
                        {"Hessen", "06", "HVBG Wiesbaden", "HVBG", "", "", "", ""},
                        {"Berlin", "11", "Senat Berlin", "SenStadt", "", "", "", ""},
                        {"Hamburg", "02", "LGV Hamburg", "LGV", "", "", "", ""},
                        {"Bremen", "04", "GeoInfo Bremen", "GeoInfo", "", "", "", ""},
                        {"Deutschland", "  ", "BKG", "BKG", "", "", "", ""}});
  // Erfurt-Nord is a place part (type 6): the main-place filter hides it. Nirgendwo has no
  // coordinates the register can compute; " Xanten" a name it cannot find. The two Zella-Mehlis
  // share the first 20 characters of their names, the name index's key.
  write_register_table(d, core::RegisterTable::Lokal,
                       {{"Erfurt", "16051000", "110145.0", "505840.0", "99084", "1"},
                        {"Erfurt-Nord", "16051001", "110200.0", "510100.0", "", "6"},
                        {"Gotha", "16067029", "094205.5", "505650.0", "99867", "2"},
                        {"Bad Tabarz", "16067006", "093530.0", "505240.0", "99891", "3"},
                        {"Nirgendwo", "16067099", "300000.0", "500000.0", "", "3"},
                        {"Wildeck", "06632020", "100159.9", "505704.8", "36208", "3"},
                        {"Bebra", "06632002", "095500.0", "505800.0", "36179", "3"},
                        {"Kassel", "06611000", "092945.0", "511900.0", "34117", "1"},
                        {"Berlin", "11000000", "132418.0", "523100.0", "10115", "1"},
                        {" Xanten", "11000099", "132000.0", "523000.0", "", "3"},
                        {"Zella-Mehlis am Rennsteig", "09999001", "110100.0", "505800.0", "", "3"},
                        {"Zella-Mehlis am Rennweg Nord", "09999002", "110110.0", "505810.0", "", "3"}});
  write_register_table(d, core::RegisterTable::TkKl,
                       {{"L5124", "Gotha", "L "}, {"C5122", "Gotha", "C "}, {"CC5518", "Fulda", "CC"}});
  // "Kassel" is also the beginning of "Kassel, Stadt", which stands before it here. The tests use
  // the pair to tell a whole name from a beginning.
  write_register_table(d, core::RegisterTable::Kreis,
                       {{"Erfurt", "16051", "EF"},
                        {"Gotha", "16067", "GTH"},
                        {"Hersfeld-Rotenburg", "06632", "HEF"},
                        {"Kassel, Stadt", "06611", "KS"},
                        {"Kassel", "06633", "KS"},
                        {"Berlin", "11000", "B"}});
  // The districts all belong to state 06. A position in Thüringen therefore has no district, the
  // case the windows show as "nicht vorhanden".
  write_register_table(d, core::RegisterTable::RegBez,
                       {{"Kassel", "066"}, {"Darmstadt", "064"}, {std::string("Gießen"_cp), "065"}});
}

// app_ is the first member declared, so the application exists before the fakes and the other
// members are built.
ListTest::ListTest() : app_(qt_app()) {
  shell::set_standard_colours();
  shell::PROFIL.aFarben = shell::PROFIL.aFarbenStandard;
  // Tests compare backgrounds with these brushes, and one test overwrites them. Rebuilding them
  // here gives the next test the standard colours again.
  for (std::size_t i = 0; i < 5; ++i) shell::PROFIL.aFarbPinsel[i] = QBrush(shell::PROFIL.aFarben[i]);
  shell::PROFIL.lTooltip = true;
  // The ini lies in this test's own temporary folder, so a placement saved by one test does not
  // reach another.
  host_.ini = dir_.folder() + "BLATTIX.INI";
  // Until a test sets its own answer, a chooser is closed without a choice.
  answer(0);
}

// After TearDown the list is empty and the loop does nothing. The deferred deletions are sent by
// hand because no event loop runs here to do them; they must happen while host_ and the other
// members still exist.
ListTest::~ListTest() {
  for (auto& w : windows_) delete w.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ListTest::SetUp() {
  ASSERT_TRUE(platform::setdllinit()) << platform::geterrorcode();
  const auto data = dir_.path() / "daten";
  std::filesystem::create_directory(data);
  write_list_register(data);
  // A static member outlives the register of the test before, so it is put back before the new one
  // is opened.
  core::DBLOKAL::nLetzterFilter = 0;
  ASSERT_TRUE(core::DBOEFFNEN({data.string() + "/", data.string() + "/", "BLATTIX"}));
  core::oDbLokal->FILTERTYP(1);
  // The current position is global too and would otherwise carry over from the previous test.
  core::LOESCHEN();
  // Set last: a failed assertion above leaves it false, and TearDown then does not close a
  // register that was not opened.
  opened_ = true;
  ui_.hints.clear();
}

void FullListTest::SetUp() {
  open_full_register();
  // A skip or fatal failure inside the helper returns from the helper alone, so it has to be
  // checked here before the servers are used.
  if (IsSkipped() || HasFatalFailure()) return;
  core::oDbLokal->FILTERTYP(1);
  opened_ = true;
  ui_.hints.clear();
}

void ListTest::TearDown() {
  // A window that is already gone reads as null through its QPointer, and deleting null does
  // nothing.
  for (auto& w : windows_) delete w.data();
  windows_.clear();
  shell::lBerechnungAktiv = false;
  core::cFokusFeld.clear();
  if (opened_) close_register();
}

void ListTest::position(std::string_view name, std::string_view value) {
  // A failed assertion leaves this helper but not the calling test, which runs on with the
  // position it has.
  ASSERT_TRUE(core::BERECHNEN(name, value)) << name << " " << value;
}

void ListTest::type(lists::ListWindow& w, std::string_view edit, std::string_view utf8) {
  QLineEdit& e = *w.edit(edit);
  // The user types into the active window (a window whose controls were switched off is shown
  // anew).
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
  e.setFocus();
  // The focus handlers run here, before the text changes, so the window sees the entry into the
  // field first and the typing second.
  QApplication::processEvents();
  e.selectAll();
  e.insert(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void ListTest::type_at(QLineEdit& e, int caret, std::string_view chars) {
  for (const char c : chars) {
    // The caret moves on by one whether or not the edit took the character. "77" typed at 0 into
    // "16051000" gives "76051000" and then "77051000". QChar(c) takes one byte as one character,
    // so chars must be ASCII.
    e.setCursorPosition(caret++);
    e.insert(QString(QChar(c)));
  }
}

void ListTest::press_return(lists::ListWindow& w, std::string_view edit) {
  // The user presses the key in the field and lets it go.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers before it returns, which lets the two events live on the stack.
  QApplication::sendEvent(w.edit(edit), &press);
  QApplication::sendEvent(w.edit(edit), &release);
  QApplication::processEvents();
}

void ListTest::answer(int entry) {
  // The callback stays in force for later choosers until answer() is called again. The cast to a
  // reference throws if a dialog of another class opens.
  modal_.answer = [this, entry](QDialog& d) {
    auto& dlg = dynamic_cast<shell::DLGLISTE&>(d);
    ++choosers_;
    shown_.clear();
    for (int i = 0; i < dlg.COMBOBOX->count(); ++i) shown_.push_back(dlg.COMBOBOX->item(i)->text().toStdString());
    // Read before setCurrentRow below makes a selection of its own.
    preselected_ = !dlg.COMBOBOX->selectedItems().isEmpty();
    if (entry == 0) {
      dlg.done(0);
      return 0;
    }
    // Entries count from 1 and rows from 0, so entry 2 is row 1.
    dlg.COMBOBOX->setCurrentRow(entry - 1);
    dlg.WEITER();
    return dlg.RESULT();
  };
}

std::string ListTest::text(const lists::ListWindow& w, std::string_view edit) {
  return w.edit(edit)->text().toStdString();
}

}  // namespace bx::test
