// The frame of the list windows: registration and placement, the unit lists, the window ready to
// list the current unit, the edit cycle (highlight, button, Return, length of the id and the
// sheet number), the unit list following the unit edit, colours and the window controls.

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/servers.h"
#include "library/functions/ini_func.h"
#include "library/functions/window_func.h"
#include "library/windows/dialog_units.h"
#include "shell/main/profile.h"
#include "list_fixture.h"
#include "shell/busy_flag.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"

namespace bx::lists {
namespace {

using test::ListTest;
using namespace platform::literals;

// Takes the rows in the order the widget shows them, so comparisons check sorting as well as
// content.
QStringList entries(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i)->text());
  return out;
}

// Base is the palette role that edits and lists paint their background with.
QBrush brush(const QWidget& w) { return w.palette().brush(QPalette::Base); }
// Numbers the brushes from 1, so pinsel(3) is aFarbPinsel[2]; n must lie in 1 to 5. In these tests
// 1 is a plain input field, 2 an output field, 3 the highlighted field and 4 a neutral control.
// The result refers to the global array, so it follows a later colour change.
const QBrush& pinsel(int n) { return shell::PROFIL.aFarbPinsel[static_cast<std::size_t>(n - 1)]; }

class ListFrameTest : public ListTest {};

TEST_F(ListFrameTest, EachWindowRegistersTicksItsItemAndSavesItsPlacementOnClosing) {
  struct Case {
    std::function<ListWindow&(ListFrameTest&)> open;
    std::string kind, item, section, topic;
  };
  const Case cases[] = {
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTATK25LISTELAND>(); }, "TK25LISTELAND", "MENUE1_3_2",
       "Tk25ListeLand", "a_tk25listeland"},
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTATK25LISTEREGBEZ>(); }, "TK25LISTEREGBEZ", "MENUE1_3_7",
       "Tk25ListeRegBez", "a_tk25listeregbez"},
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTATK25LISTEKREIS>(); }, "TK25LISTEKREIS", "MENUE1_3_8",
       "Tk25ListeKreis", "a_tk25listekreis"},
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTAORTSLISTELAND>(); }, "ORTSLISTELAND", "MENUE1_3_3",
       "OrtsListeLand", "a_ortslisteland"},
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTAORTSLISTEREGBEZ>(); }, "ORTSLISTEREGBEZ", "MENUE1_3_4",
       "OrtsListeRegBez", "a_ortslisteregbez"},
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTAORTSLISTEKREIS>(); }, "ORTSLISTEKREIS", "MENUE1_3_5",
       "OrtsListeKreis", "a_ortslistekreis"},
  };
  for (const Case& c : cases) {
    // Drops the calls of the previous case, so that the comparison below sees this window's
    // opening alone.
    host_.children.calls.clear();
    ListWindow& w = c.open(*this);
    EXPECT_EQ(host_.children.calls, (std::vector<std::string>{"register " + c.kind + " 1", "tick " + c.item}));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint) << c.kind;
    w.HILFEANZEIGEN();
    EXPECT_EQ(host_.help.back(), c.topic);
    // Moves the window away from where it opened, so that the stored placement is one the next
    // window could not reach by default.
    w.move(120, 80);
    ASSERT_TRUE(w.close());
    // Compares the last two calls and leaves open what came between. The menu tick must go before
    // the window leaves the registry.
    const std::vector<std::string> last(host_.children.calls.end() - 2, host_.children.calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{"untick " + c.item, "remove " + c.kind}));
    const std::string ansicht = library::GETINISTRING(c.section, "Ansicht", host_.ini);
    EXPECT_FALSE(ansicht.empty()) << c.kind;
    // The next window of the kind takes the stored placement.
    ListWindow& again = c.open(*this);
    // Compared in the form the ini stores, so a value lost in writing or in reading back would
    // show.
    EXPECT_EQ(shell::placement_text(library::window_placement(again)), ansicht) << c.kind;
    again.close();
  }
}

// Without a stored placement the lists by district and by county open where their forms put
// them: at a place in dialog units of the form's font, counted from the upper-left corner of the
// screen to the window's frame. A stored placement goes before it.
TEST_F(ListFrameTest, WithoutAStoredPlacementAListOpensWhereItsFormPutsIt) {
  struct Case {
    std::function<ListWindow&(ListFrameTest&)> open;
    const char* what;
    const char* font;
    QPoint dlu;
  };
  const Case cases[] = {
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTAORTSLISTEREGBEZ>(); }, "places by district",
       "MS Sans Serif", {15, 13}},
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTAORTSLISTEKREIS>(); }, "places by county",
       "MS Sans Serif", {12, 10}},
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTATK25LISTEREGBEZ>(); }, "sheets by district",
       "MS Shell Dlg", {23, 19}},
      {[](ListFrameTest& t) -> ListWindow& { return t.open<DTATK25LISTEKREIS>(); }, "sheets by county",
       "MS Shell Dlg", {26, 22}},
  };
  for (const Case& c : cases) {
    ListWindow& w = c.open(*this);
    // A horizontal dialog unit is a quarter of the font's average character width, a vertical one
    // an eighth of its height. With base units of 8 by 16, {15, 13} would be 30 by 26 pixels. The
    // forms use two different fonts, so the units are taken for each case.
    const library::DialogBaseUnits units = library::dialog_base_units(QFont(QString::fromLatin1(c.font), 8));
    const QPoint expected(library::dialog_x_to_pixels(c.dlu.x(), units), library::dialog_y_to_pixels(c.dlu.y(), units));
    // The position is that of the frame with its title bar, while the size compared below is that
    // of the client area.
    EXPECT_EQ(w.frameGeometry().topLeft(), expected) << c.what;
    EXPECT_EQ(w.size(), w.form_surface().size()) << c.what << ": the form's size";
    // Deleted rather than closed, because closing stores a placement and this test needs an ini
    // without one. The QPointer in windows_ turns null, so TearDown does not delete the window
    // twice.
    delete &w;
  }
  // Four numbers of five digits each: 00060, 00040, 00700 and 00500 are read as 60, 40, 700 and
  // 500.
  library::WRITEINISTRING("OrtsListeRegBez", "Ansicht", "00060000400070000500", host_.ini);
  const library::Placement stored = library::window_placement(open<DTAORTSLISTEREGBEZ>());
  EXPECT_EQ(stored, (library::Placement{60, 40, 700, 500}));
}

TEST_F(ListFrameTest, UnitListsHoldTheirUnitsSorted) {
  // The register has Thüringen first and the list has it last, so the order comes from sorting and
  // not from the table.
  EXPECT_EQ(entries(*open<DTATK25LISTELAND>().list("BUNDESLANDLISTE")),
            (QStringList{"Hessen", QString::fromUtf8("Thüringen")}))
      << "the sheet list leaves out Hamburg, Bremen and Berlin, and the record without a key";
  // Bremen has no place in the register and is listed all the same.
  EXPECT_EQ(entries(*open<DTAORTSLISTELAND>().list("BUNDESLANDLISTE")),
            (QStringList{"Berlin", "Bremen", "Hamburg", "Hessen", QString::fromUtf8("Thüringen")}));
  // The place list and the sheet list by county must agree, as must the two by district below. A
  // name that is the beginning of another sorts before it.
  const QStringList counties{"Berlin", "Erfurt", "Gotha", "Hersfeld-Rotenburg", "Kassel", "Kassel, Stadt"};
  EXPECT_EQ(entries(*open<DTAORTSLISTEKREIS>().list("KREISLISTE")), counties);
  EXPECT_EQ(entries(*open<DTATK25LISTEKREIS>().list("KREISLISTE")), counties);
  const QStringList districts{"Darmstadt", QString::fromUtf8("Gießen"), "Kassel"};
  EXPECT_EQ(entries(*open<DTAORTSLISTEREGBEZ>().list("REGBEZLISTE")), districts);
  EXPECT_EQ(entries(*open<DTATK25LISTEREGBEZ>().list("REGBEZLISTE")), districts);
}

TEST_F(ListFrameTest, OpenedOnAPositionTheWindowShowsItAndIsReadyToListItsUnit) {
  // Computed before the window exists, because the window takes over the current position when it
  // opens.
  position("ORTSNAME", "Erfurt");
  DTAORTSLISTELAND& w = open<DTAORTSLISTELAND>();
  EXPECT_EQ(text(w, "BUNDESLAND"), "Thüringen");
  EXPECT_EQ(text(w, "ORTSNAME"), "Erfurt");
  EXPECT_EQ(text(w, "ORTSID"), "16051000");
  EXPECT_EQ(text(w, "KREIS"), "Erfurt");
  // Sheet number and name joined by a blank. The expected text comes from the computed position,
  // so the test does not depend on which sheet the computation finds.
  EXPECT_EQ(text(w, "TK25"), core::KARTENPARAMETER.cBlattNummer1 + " " + core::KARTENPARAMETER.cBlattName1);
  // The list entry is compared in the code page, while text() above delivers UTF-8. That is why
  // the same name is written in two ways.
  EXPECT_EQ(w.current_unit_entry(), std::string("Thüringen"_cp));
  // The recorded field is what Return and the button compute from; while it is null, both do
  // nothing.
  EXPECT_EQ(w._OLETZTESFELD, w.edit("BUNDESLAND"));
  EXPECT_TRUE(w.edit("BUNDESLAND")->hasFocus());
  EXPECT_EQ(brush(*w.edit("BUNDESLAND")), pinsel(3));
  EXPECT_TRUE(w.button("WERTEBERECHNEN")->isEnabled());

  // Return lists the places of the state, none preselected.
  press_return(w, "BUNDESLAND");
  // The places whose id starts with 16, by name. Nirgendwo appears although its coordinates cannot
  // be computed, while the main-place filter keeps Erfurt-Nord out.
  EXPECT_EQ(shown_, (std::vector<std::string>{"Bad Tabarz", "Erfurt", "Gotha", "Nirgendwo"}));
  EXPECT_FALSE(preselected_);
}

TEST_F(ListFrameTest, WhoIsReadyToListTheUnitAtOpening) {
  struct Case {
    const char* what;
    std::function<void(ListFrameTest&)> before;
    std::function<ListWindow&(ListFrameTest&)> open;
    bool ready;
    std::string unit;  // the unit edit's text (UTF-8)
  };
  const auto erfurt = [](ListFrameTest& t) { t.position("ORTSNAME", "Erfurt"); };
  const auto berlin = [](ListFrameTest& t) { t.position("ORTSNAME", "Berlin"); };
  // A good position comes first, so an empty unit edit afterwards shows that the failure cleared
  // it and that no old value was left standing.
  const auto failed = [](ListFrameTest& t) {
    t.position("ORTSNAME", "Erfurt");
    EXPECT_FALSE(core::BERECHNEN("ORTSNAME", "Atlantis"));
  };
  const Case cases[] = {
      {"place list, position in Thuringia", erfurt, [](ListFrameTest& t) -> ListWindow& { return t.open<DTAORTSLISTEKREIS>(); },
       true, "Erfurt"},
      {"place list after a failed computation", failed,
       [](ListFrameTest& t) -> ListWindow& { return t.open<DTAORTSLISTELAND>(); }, false, ""},
      {"sheet list after a failed computation", failed,
       [](ListFrameTest& t) -> ListWindow& { return t.open<DTATK25LISTELAND>(); }, true, ""},
      {"district list, state without districts", erfurt,
       [](ListFrameTest& t) -> ListWindow& { return t.open<DTAORTSLISTEREGBEZ>(); }, false, "nicht vorhanden"},
      {"sheet list by district, state without districts", erfurt,
       [](ListFrameTest& t) -> ListWindow& { return t.open<DTATK25LISTEREGBEZ>(); }, false, "nicht vorhanden"},
      {"sheet list by state, a state it leaves out", berlin,
       [](ListFrameTest& t) -> ListWindow& { return t.open<DTATK25LISTELAND>(); }, true, "Berlin"},
  };
  for (const Case& c : cases) {
    // The position is global and would carry over from the previous case.
    core::LOESCHEN();
    c.before(*this);
    // The failed computation may have left hints of its own; the check below is about those raised
    // by Return and the button.
    ui_.hints.clear();
    ListWindow& w = c.open(*this);
    // Being ready does not need a unit in the edit: the sheet list by state is ready with an empty
    // edit too.
    EXPECT_EQ(w._OLETZTESFELD != nullptr, c.ready) << c.what;
    EXPECT_EQ(text(w, w.member().unit_edit), c.unit) << c.what;
    if (!c.ready) {
      EXPECT_TRUE(w.current_unit_entry().empty()) << c.what;
      // Without a recorded field Return and the button do nothing.
      const int before = choosers_;
      // choosers_ counts over the whole test, so the check is that it stays the same, not that it
      // is zero.
      press_return(w, w.member().unit_edit);
      w.button("WERTEBERECHNEN")->click();
      EXPECT_EQ(choosers_, before) << c.what;
      EXPECT_TRUE(ui_.hints.empty()) << c.what;
    }
    w.close();
  }
}

// The sheet list by state is ready to list its state whatever the position: after a failed
// computation Return seeks the empty state edit (and finds none); for a state its list leaves out
// it lists that state's sheets.
TEST_F(ListFrameTest, TheSheetListByStateIsAlwaysReadyToListItsState) {
  position("ORTSNAME", "Erfurt");
  EXPECT_FALSE(core::BERECHNEN("ORTSNAME", "Atlantis"));
  DTATK25LISTELAND& after_failure = open<DTATK25LISTELAND>();
  EXPECT_TRUE(after_failure.edit("BUNDESLAND")->hasFocus());
  EXPECT_EQ(brush(*after_failure.edit("BUNDESLAND")), pinsel(3));
  ui_.hints.clear();
  press_return(after_failure, "BUNDESLAND");
  // The position before the failure was Erfurt. A hint instead of a list of Thüringen's sheets
  // shows that the search went by the edit's present, empty text.
  EXPECT_EQ(ui_.hints, std::vector<std::string>{"Das eingegebene Bundesland konnte nicht gefunden werden!"});
  after_failure.close();

  position("ORTSNAME", "Berlin");
  DTATK25LISTELAND& berlin = open<DTATK25LISTELAND>();
  EXPECT_TRUE(berlin.current_unit_entry().empty()) << "Berlin is not in the list";
  answer(0);
  press_return(berlin, "BUNDESLAND");
  // The search takes the state from the edit, so it works although the list has no entry to
  // select. 3446 is the one sheet of state 11, shown as name and number.
  EXPECT_EQ(shown_, (std::vector<std::string>{"Berlin (3446)"}));
}

// The states stand in the list's own order (sorted) on the screen; the first state read, taken
// when the position names none, follows the order the state table stands in.
TEST_F(ListFrameTest, WithoutAStateThePlaceListTakesTheFirstStateInTheTablesOrder) {
  core::LOESCHEN();
  DTAORTSLISTELAND& by_key = open<DTAORTSLISTELAND>();
  // _ALISTE keeps the order in which the table was read. By key Hamburg (02) comes before Bremen
  // (04), Hessen (06), Berlin (11) and Thüringen (16), although the sorted list on the screen
  // starts with Berlin.
  EXPECT_EQ(by_key._ALISTE.front(), "Hamburg");
  EXPECT_EQ(by_key.current_unit_entry(), "Hamburg");
  by_key.close();

  // As the addresses window leaves the table: in name order.
  core::oDbLand->set_order(static_cast<std::size_t>(core::DBLAND::Order::Name));
  DTAORTSLISTELAND& by_name = open<DTAORTSLISTELAND>();
  EXPECT_EQ(by_name._ALISTE.front(), "Berlin");
  EXPECT_EQ(by_name.current_unit_entry(), "Berlin");
  // Six records are written; the one with the blank key drops out.
  EXPECT_EQ(by_name._ALISTE.size(), 5u) << "the record without a key is no state";
  by_name.close();

  // As a list's searches leave it: a state search in name order, a search that labels its hits
  // with their state in key order.
  core::oDbLand->set_order(static_cast<std::size_t>(core::DBLAND::Order::Ags));
  DTATK25LISTELAND& sheets = open<DTATK25LISTELAND>();
  answer(0);
  type(sheets, "BUNDESLAND", "hes");
  press_return(sheets, "BUNDESLAND");
  // Hessen's sheets are 5026, 5025 and 4622. The chooser is closed without a choice, so there is
  // still no position that could name a state.
  ASSERT_EQ(shown_.size(), 3u);
  DTAORTSLISTELAND& after_state_search = open<DTAORTSLISTELAND>();
  EXPECT_EQ(after_state_search.current_unit_entry(), "Berlin");
  after_state_search.close();

  // Sheet numbers beginning with 50 lie in both Thüringen and Hessen, so the hits need their state
  // as a label.
  type(sheets, "BLATTNUMMER", "50");
  press_return(sheets, "BLATTNUMMER");
  // Leaves no position, so the window opened next has to fall back on the first state read.
  core::LOESCHEN();
  DTAORTSLISTELAND& after_labels = open<DTAORTSLISTELAND>();
  EXPECT_EQ(after_labels.current_unit_entry(), "Hamburg");
}

TEST_F(ListFrameTest, AfterARefreshReturnWaitsForAChangeInThePlaceListsOnly) {
  position("ORTSNAME", "Gotha");
  DTAORTSLISTEKREIS& places = open<DTAORTSLISTEKREIS>();
  // After a refresh the place list forgets the last change, so Return has nothing to compute until
  // the user types again.
  places.AKTUALISIEREN();
  EXPECT_FALSE(places.button("WERTEBERECHNEN")->isEnabled());
  EXPECT_TRUE(places._CLETZTEAENDERUNG.empty());
  for (QLineEdit* e : places._AEINGABE) EXPECT_EQ(brush(*e), pinsel(1)) << "no field highlighted";
  press_return(places, "KREIS");
  EXPECT_EQ(choosers_, 0);

  DTATK25LISTEKREIS& sheets = open<DTATK25LISTEKREIS>();
  // The same refresh leaves the sheet list its recorded field, so the button stays enabled and
  // Return works at once.
  sheets.AKTUALISIEREN();
  EXPECT_TRUE(sheets.button("WERTEBERECHNEN")->isEnabled());
  press_return(sheets, "KREIS");
  EXPECT_EQ(choosers_, 1) << "the sheet list computes the recorded county again";
  // The sheets whose id starts with 16067. 5099 has no name and shows as a blank and its number;
  // Erfurt's sheets (16051) stay out.
  EXPECT_EQ(shown_, (std::vector<std::string>{"Bad Tabarz (5123)", " (5099)", "Gotha (5024)"}));
}

TEST_F(ListFrameTest, TypingHighlightsTheFieldEnablesTheButtonAndIsRecordedWhenLeft) {
  position("ORTSNAME", "Gotha");
  DTAORTSLISTELAND& w = open<DTAORTSLISTELAND>();
  // The refresh removes the highlight and the record from the opening, so what follows comes from
  // the typing alone.
  w.AKTUALISIEREN();
  type(w, "ORTSNAME", "Erf");
  EXPECT_EQ(w._CLETZTEAENDERUNG, "ORTSNAME");
  EXPECT_EQ(brush(*w.edit("ORTSNAME")), pinsel(3));
  EXPECT_EQ(brush(*w.edit("BUNDESLAND")), pinsel(1));
  EXPECT_TRUE(w.button("WERTEBERECHNEN")->isEnabled());
  // Changed and changed back before leaving: the field recorded before stays.
  type(w, "ORTSID", "1");
  // This is Gotha's id, which the edit held before, so the field is left with the text it was
  // entered with.
  type(w, "ORTSID", "16067029");
  // Leaving ORTSID triggers the comparison, which finds no change and leaves ORTSNAME recorded.
  w.edit("BUNDESLAND")->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(w._OLETZTESFELD, w.edit("ORTSNAME"));
}

TEST_F(ListFrameTest, AFullIdOrSheetNumberRefusesAnotherCharacterAtTheEndAndReplacesInside) {
  DTAORTSLISTELAND& places = open<DTAORTSLISTELAND>();
  DTATK25LISTELAND& sheets = open<DTATK25LISTELAND>();
  struct Case {
    QLineEdit* edit;
    std::string start;
    int caret;
    std::string typed;
    std::string expected;
  };
  // The limits are eight characters for the id and four for the sheet number. At the end of a full
  // edit a character is refused; inside it overwrites, so "16051000" with 9 at caret 2 becomes
  // "16951000". "1605" still takes 1000 and then refuses the x. The place name shows that an edit
  // without such a limit just grows.
  const Case cases[] = {
      {places.edit("ORTSID"), "16051000", 8, "9", "16051000"},
      {places.edit("ORTSID"), "16051000", 2, "9", "16951000"},
      {places.edit("ORTSID"), "16051000", 0, "77", "77051000"},
      {places.edit("ORTSID"), "1605", 4, "1000x", "16051000"},
      {sheets.edit("BLATTNUMMER"), "5025", 4, "1", "5025"},
      {sheets.edit("BLATTNUMMER"), "5025", 1, "9", "5925"},
      {places.edit("ORTSNAME"), "Frankfurt am Main", 17, " West", "Frankfurt am Main West"},
  };
  for (const Case& c : cases) {
    // Sets the starting text directly, so that the limit is tried on the characters typed
    // afterwards.
    c.edit->setText(QString::fromStdString(c.start));
    type_at(*c.edit, c.caret, c.typed);
    EXPECT_EQ(c.edit->text().toStdString(), c.expected) << c.start << " + " << c.typed << " at " << c.caret;
  }
  // The id edit of the county list writes capitals, that of the state list what is typed.
  places.edit("ORTSID")->setText("");
  // Letters are accepted in the id; the two windows differ in how they write them, not in which
  // characters they take.
  type_at(*places.edit("ORTSID"), 0, "ab12");
  EXPECT_EQ(text(places, "ORTSID"), "ab12");
  DTAORTSLISTEKREIS& county = open<DTAORTSLISTEKREIS>();
  county.edit("ORTSID")->setText("");
  type_at(*county.edit("ORTSID"), 0, "ab12");
  EXPECT_EQ(text(county, "ORTSID"), "AB12");
}

TEST_F(ListFrameTest, TheUnitListFollowsTheUnitEditAndAChoiceFillsTheEdit) {
  DTAORTSLISTEKREIS& w = open<DTAORTSLISTEKREIS>();
  QListWidget& list = *w.list("KREISLISTE");
  type(w, "KREIS", "Hersfeld-Rotenburg");
  EXPECT_EQ(w.current_unit_entry(), "Hersfeld-Rotenburg");
  // "Kassel, Stadt" begins with the same letters, but the entry that matches as a whole must win.
  type(w, "KREIS", "kassel");
  EXPECT_EQ(w.current_unit_entry(), "Kassel") << "a whole name selects its entry in any case";
  // The comma rules out "Kassel" as a whole name, so the search by beginning decides.
  type(w, "KREIS", "Kassel,");
  EXPECT_EQ(w.current_unit_entry(), "Kassel, Stadt") << "a beginning selects the first entry that begins with it";
  // Without a match the list drops its selection. That is a change in the list as well, and it
  // must not empty the edit being typed in.
  type(w, "KREIS", "Atlantis");
  EXPECT_EQ(w.current_unit_entry(), "");
  EXPECT_EQ(text(w, "KREIS"), "Atlantis") << "the list does not write back into the edit it follows";

  // The focus starts in the list, so the check that the edit has it shows that the choice moved it
  // there.
  list.setFocus();
  // Row 1 of the sorted counties, after Berlin. Setting the row emits the same change signal as a
  // click.
  list.setCurrentRow(1);  // "Erfurt", as a click makes it current
  EXPECT_EQ(text(w, "KREIS"), "Erfurt");
  EXPECT_TRUE(w.edit("KREIS")->hasFocus());
  EXPECT_EQ(brush(*w.edit("KREIS")), pinsel(3));
  // A double click computes the county it wrote.
  emit list.itemDoubleClicked(list.item(1));
  EXPECT_EQ(w._OLETZTESFELD, w.edit("KREIS"));
  // County 16051 also holds Erfurt-Nord, which the main-place filter hides.
  EXPECT_EQ(shown_, (std::vector<std::string>{"Erfurt"}));
}

TEST_F(ListFrameTest, AColourChangeRecoloursEveryGroupAndKeepsTheHighlight) {
  DTAORTSLISTELAND& w = open<DTAORTSLISTELAND>();
  type(w, "ORTSNAME", "Erf");
  // Five different colours, so a group painted with another group's brush would fail. The
  // fixture's constructor restores the standard brushes for the next test.
  for (std::size_t i = 0; i < 5; ++i) shell::PROFIL.aFarbPinsel[i] = QBrush(QColor(10 + static_cast<int>(i), 20, 30));
  // The windows hold copies of the brushes in their palettes, so a new profile has no effect until
  // this call.
  w.FARBENNEU();
  for (QWidget* c : w._ANEUTRAL) EXPECT_EQ(brush(*c), pinsel(4)) << c->objectName().toStdString();
  EXPECT_EQ(brush(*w.edit("ORTSID")), pinsel(1));
  EXPECT_EQ(brush(*w.edit("BUNDESLAND")), pinsel(1));
  for (QLineEdit* e : w._AAUSGABE) EXPECT_EQ(brush(*e), pinsel(2)) << e->objectName().toStdString();
  // The recolouring must paint the field changed last with the highlight and not with the plain
  // input brush of its group.
  EXPECT_EQ(brush(*w.edit("ORTSNAME")), pinsel(3));
}

TEST_F(ListFrameTest, ToolTipsAndStatusTextsAreTheDescriptions) {
  DTAORTSLISTEREGBEZ& w = open<DTAORTSLISTEREGBEZ>();
  // The trailing blank belongs to the expected text.
  EXPECT_EQ(w.check("FRAGMENT")->toolTip(), QStringLiteral("'String in String'-Suche der Ortsnamen aktivieren "));
  shell::PROFIL.lTooltip = false;
  // Changing the profile alone does not touch an open window; this call applies the switch to its
  // controls.
  w.TOOLTIPNEU();
  EXPECT_TRUE(w.check("FRAGMENT")->toolTip().isEmpty());
  // From another control: the window's class remembers the control it described last.
  QEvent enter(QEvent::Enter);
  // The first event makes ORTSNAME the control described last, so that entering ORTSID counts as a
  // change even if an earlier window of the class had described ORTSID.
  QApplication::sendEvent(w.edit("ORTSNAME"), &enter);
  QApplication::sendEvent(w.edit("ORTSID"), &enter);
  // The status text still comes with tool tips switched off. In the pattern, 16051000 reads as
  // state 16, district 0, county 51 and municipality 000.
  EXPECT_EQ(host_.status.back(), "Gemeinde-ID [LLRKKGGG] (Land, Reg.-Bez., Kreis, Gemeinde)");
}

}  // namespace
}  // namespace bx::lists
