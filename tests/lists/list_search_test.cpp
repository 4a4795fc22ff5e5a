// The searches of the list windows on a small register: places by name, fragment, id and unit,
// sheets by number, name and unit; the chooser's entries, preselection and choice; the refresh of
// the other windows; the hints; the index orders a search leaves; and the sound handling of the
// busy flag and of failed computations.

#include <QCheckBox>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>

#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/services.h"
#include "list_fixture.h"
#include "platform/text/cp1252.h"
#include "shell/busy_flag.h"

namespace bx::lists {
namespace {

using core::KARTENPARAMETER;
using namespace platform::literals;
using Entries = std::vector<std::string>;

class ListSearchTest : public test::ListTest {
 protected:
  // Types into the field and computes as Return does.
  void compute(ListWindow& w, std::string_view edit, std::string_view utf8) {
    type(w, edit, utf8);
    press_return(w, edit);
  }
  std::vector<std::string> refreshes() const {
    std::vector<std::string> out;
    for (const std::string& c : host_.children.calls)
      if (c.rfind("refresh", 0) == 0) out.push_back(c);
    return out;
  }
};

TEST_F(ListSearchTest, PlaceNamePrefixComputesTheFirstAndOffersTheOthersWithTheirUnit) {
  position("BLATTNUMMER", "5024");
  DTAORTSLISTELAND& w = open<DTAORTSLISTELAND>();
  answer(2);
  compute(w, "ORTSNAME", "b");
  EXPECT_EQ(shown_, (Entries{"Bad Tabarz [Thüringen]", "Bebra [Hessen]", "Berlin [Berlin]"}));
  EXPECT_TRUE(preselected_);
  // The chosen place is computed from its coordinates and named in the position.
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Bebra");
  EXPECT_EQ(KARTENPARAMETER.cOrtsId, "06632002");
  EXPECT_EQ(KARTENPARAMETER.cKreis, "Hersfeld-Rotenburg");
  EXPECT_EQ(KARTENPARAMETER.cRegBez, "Kassel");
  EXPECT_EQ(KARTENPARAMETER.cBundesland, "Hessen");
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5025");
  EXPECT_EQ(text(w, "ORTSNAME"), "Bebra");
  EXPECT_EQ(text(w, "TK25"), "5025 Bebra");
  EXPECT_EQ(refreshes(), (Entries{"refresh all but ORTSLISTELAND"}));
  EXPECT_FALSE(w.button("WERTEBERECHNEN")->isEnabled());
  EXPECT_FALSE(shell::lBerechnungAktiv);
  // The busy pointer shows while the search reads the table, the normal one afterwards.
  ASSERT_GE(ui_.pointers.size(), 2u);
  EXPECT_EQ(ui_.pointers[ui_.pointers.size() - 2], core::Pointer::Hourglass);
  EXPECT_EQ(ui_.pointers.back(), core::Pointer::Normal);

  // Entry 1 is the place computed already: choosing it changes nothing more.
  answer(1);
  compute(w, "ORTSNAME", "b");
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Bad Tabarz");
  // One hit: computed without a chooser.
  const int before = choosers_;
  compute(w, "ORTSNAME", "wild");
  EXPECT_EQ(choosers_, before);
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Wildeck");
}

TEST_F(ListSearchTest, ThePlaceListsLabelTheirHitsWithTheirOwnUnit) {
  struct Case {
    std::function<ListWindow&(ListSearchTest&)> open;
    Entries by_name;
    Entries by_id;
  };
  const Case cases[] = {
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTAORTSLISTEKREIS>(); },
       {"Bad Tabarz [Gotha]", "Bebra [Hersfeld-Rotenburg]", "Berlin [Berlin]"},
       {"06611000 Kassel [Kassel, Stadt]", "06632002 Bebra [Hersfeld-Rotenburg]", "06632020 Wildeck [Hersfeld-Rotenburg]"}},
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTAORTSLISTEREGBEZ>(); },
       {"Bad Tabarz", "Bebra [Kassel]", "Berlin"},
       {"06611000 Kassel [Kassel]", "06632002 Bebra [Kassel]", "06632020 Wildeck [Kassel]"}},
  };
  for (const Case& c : cases) {
    ListWindow& w = c.open(*this);
    compute(w, "ORTSNAME", "B");
    EXPECT_EQ(shown_, c.by_name);
    compute(w, "ORTSID", "06");
    EXPECT_EQ(shown_, c.by_id);
    EXPECT_EQ(KARTENPARAMETER.cOrtsId, "06611000") << "the first id in id order is computed";
  }
}

TEST_F(ListSearchTest, AFragmentFindsNamesContainingItOnceAndIsClearedAfterwards) {
  DTAORTSLISTELAND& w = open<DTAORTSLISTELAND>();
  QCheckBox& fragment = *w.check("FRAGMENT");
  fragment.setChecked(true);
  answer(2);
  compute(w, "ORTSNAME", "ER");
  EXPECT_EQ(shown_, (Entries{"Berlin [Berlin]", "Erfurt [Thüringen]"}));
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Erfurt");
  EXPECT_FALSE(fragment.isChecked());

  // The name search of the fragment reads from the record it is given on: from Erfurt's record
  // only Erfurt contains "ER", and one entry needs no chooser.
  const std::vector<PlaceRecord> hits = places_containing("er", 10);
  ASSERT_EQ(hits.size(), 2u);
  type(w, "ORTSNAME", "er");
  fragment.setChecked(true);
  const int before = choosers_;
  EXPECT_TRUE(w.SUCHEORTSNAMEN(hits[1].recno));
  EXPECT_EQ(choosers_, before);
  answer(1);
  EXPECT_TRUE(w.SUCHEORTSNAMEN(hits[0].recno));
  EXPECT_EQ(shown_, (Entries{"Berlin [Berlin]", "Erfurt [Thüringen]"}));
  fragment.setChecked(false);

  // Without the box the same text is a beginning again.
  compute(w, "ORTSNAME", "rfur");
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "");
  EXPECT_FALSE(w.controls_on());

  fragment.setChecked(true);
  ui_.hints.clear();
  compute(w, "ORTSNAME", "xyz");
  EXPECT_EQ(ui_.hints, (Entries{std::string("Zum eingegebenen Ortsnamenteil konnte keine Ortschaft gefunden werden!")}));
  EXPECT_FALSE(w.controls_on());
  EXPECT_FALSE(fragment.isChecked());
}

TEST_F(ListSearchTest, AFragmentListStartsAtThePlaceTheComputationTook) {
  DTAORTSLISTELAND& w = open<DTAORTSLISTELAND>();
  QCheckBox& fragment = *w.check("FRAGMENT");
  // Only the second Zella-Mehlis contains "rennweg"; its name's first 20 characters find the
  // first one, which the computation takes. Listed from there on, the hit is the only entry.
  fragment.setChecked(true);
  answer(0);
  compute(w, "ORTSNAME", "rennweg");
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Zella-Mehlis am Rennsteig");
  EXPECT_EQ(KARTENPARAMETER.cOrtsId, "09999001");
  EXPECT_EQ(choosers_, 0);

  // Both contain "mehlis": listed from the first, the second is chosen by its coordinates.
  fragment.setChecked(true);
  answer(2);
  compute(w, "ORTSNAME", "mehlis");
  EXPECT_EQ(shown_, (Entries{"Zella-Mehlis am Rennsteig", "Zella-Mehlis am Rennweg Nord"}));
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Zella-Mehlis am Rennweg Nord");
  EXPECT_EQ(KARTENPARAMETER.cOrtsId, "09999002");
}

TEST_F(ListSearchTest, AChosenPlaceKeepsItsNameAsStoredButForTrailingBlanks) {
  DTAORTSLISTEKREIS& w = open<DTAORTSLISTEKREIS>();
  answer(1);
  compute(w, "KREIS", "Berlin");
  ASSERT_EQ(shown_, (Entries{" Xanten", "Berlin"}));
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, " Xanten");
  EXPECT_EQ(KARTENPARAMETER.cOrtsId, "11000099");
  EXPECT_EQ(KARTENPARAMETER.cKreis, "Berlin");
}

TEST_F(ListSearchTest, AUnitIsCompletedAndAllItsPlacesOfferedWithoutPreselection) {
  position("ORTSNAME", "Erfurt");
  DTAORTSLISTEREGBEZ& w = open<DTAORTSLISTEREGBEZ>();
  answer(2);
  compute(w, "REGBEZ", "kas");
  EXPECT_EQ(shown_, (Entries{"Bebra", "Kassel", "Wildeck"}));
  EXPECT_FALSE(preselected_);
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Kassel");
  EXPECT_EQ(text(w, "REGBEZ"), "Kassel");
  EXPECT_EQ(w.current_unit_entry(), "Kassel");

  // Closed without a choice: the position stays, only this window refreshes.
  host_.children.calls.clear();
  answer(0);
  compute(w, "REGBEZ", "Kassel");
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Kassel");
  EXPECT_TRUE(refreshes().empty());
  EXPECT_TRUE(w.controls_on());

  // A district without places, and one that does not exist: the hint, controls off.
  for (const char* district : {"Gie", "Atlantis"}) {
    ui_.hints.clear();
    compute(w, "REGBEZ", district);
    EXPECT_EQ(ui_.hints, (Entries{"Der eingegebene Regierungsbezirk konnte nicht gefunden werden!"})) << district;
    EXPECT_FALSE(w.controls_on());
    EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Kassel");
  }
  EXPECT_EQ(text(w, "REGBEZ"), "Atlantis");
  // An emptied unit edit names no district.
  ui_.hints.clear();
  compute(w, "REGBEZ", "");
  EXPECT_EQ(ui_.hints, (Entries{"Der eingegebene Regierungsbezirk konnte nicht gefunden werden!"}));
}

// The unit searches of every list answer whether the unit was found with at least one entry,
// whether or not one is then chosen; no chooser shows for a unit without one.
TEST_F(ListSearchTest, TheUnitSearchesAnswerWhetherTheUnitHasEntries) {
  struct Case {
    const char* typed;
    int choice;      // the chooser's answer
    bool found;
    Entries shown;   // empty: no chooser
    std::string unit_edit;
  };
  const auto run = [this](ListWindow& w, const Case& c, const std::function<bool()>& search) {
    SCOPED_TRACE(c.typed);
    type(w, w.member().unit_edit, c.typed);
    answer(c.choice);
    const int before = choosers_;
    EXPECT_EQ(search(), c.found);
    EXPECT_EQ(choosers_ - before, c.shown.empty() ? 0 : 1);
    if (!c.shown.empty()) {
      EXPECT_EQ(shown_, c.shown);
    }
    EXPECT_EQ(text(w, w.member().unit_edit), c.unit_edit);
  };
  DTAORTSLISTELAND& land = open<DTAORTSLISTELAND>();
  for (const Case& c : {Case{"hes", 0, true, {"Bebra", "Kassel", "Wildeck"}, "Hessen"},
                        // A chosen place that cannot be computed: the state was found all the same.
                        Case{"thü", 4, true, {"Bad Tabarz", "Erfurt", "Gotha", "Nirgendwo"}, "Thüringen"},
                        Case{"Hamburg", 1, false, {}, "Hamburg"}, Case{"Atlantis", 1, false, {}, "Atlantis"}})
    run(land, c, [&] { return land.SUCHEORTSNAMENLAND(); });

  DTAORTSLISTEKREIS& kreis = open<DTAORTSLISTEKREIS>();
  for (const Case& c : {Case{"erf", 1, true, {"Erfurt"}, "Erfurt"},
                        Case{"Kassel", 1, false, {}, "Kassel"}, Case{"Atlantis", 1, false, {}, "Atlantis"}})
    run(kreis, c, [&] { return kreis.SUCHEORTSNAMENKREIS(); });
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Erfurt");

  DTAORTSLISTEREGBEZ& bezirk = open<DTAORTSLISTEREGBEZ>();
  for (const Case& c : {Case{"ka", 0, true, {"Bebra", "Kassel", "Wildeck"}, "Kassel"},
                        // Found, but without places: the typed beginning is completed all the same.
                        Case{"darm", 1, false, {}, "Darmstadt"}, Case{"Atlantis", 1, false, {}, "Atlantis"}})
    run(bezirk, c, [&] { return bezirk.SUCHEORTSNAMENREGBEZ(); });
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Erfurt") << "a closed chooser computes nothing";

  DTATK25LISTELAND& blatt = open<DTATK25LISTELAND>();
  for (const Case& c : {Case{"hes", 0, true, {"Bebra (5025)", "Hönebach (5026)", "Kassel (4622)"}, "hes"},
                        Case{"Bremen", 1, false, {}, "Bremen"}})
    run(blatt, c, [&] { return blatt.SUCHEBLATTNAMENLAND(); });

  DTATK25LISTEREGBEZ& blatt_bezirk = open<DTATK25LISTEREGBEZ>();
  for (const Case& c : {Case{"ka", 0, true, {"Kassel (4622)", "Bebra (5025)", "Hönebach (5026)"}, "Kassel"},
                        // The reference district of no sheet.
                        Case{"darm", 1, false, {}, "Darmstadt"}, Case{"Atlantis", 1, false, {}, "Atlantis"}})
    run(blatt_bezirk, c, [&] { return blatt_bezirk.SUCHEBLATTNAMENREGBEZ(); });

  DTATK25LISTEKREIS& blatt_kreis = open<DTATK25LISTEKREIS>();
  for (const Case& c : {Case{"kassel, s", 0, true, {"Kassel (4622)"}, "Kassel, Stadt"},
                        // The reference county of no sheet.
                        Case{"Kassel", 1, false, {}, "Kassel"}, Case{"Atlantis", 1, false, {}, "Atlantis"}})
    run(blatt_kreis, c, [&] { return blatt_kreis.SUCHEBLATTNAMENKREIS(); });
}

TEST_F(ListSearchTest, SheetNumbersAndNamesAreOfferedWithTheirLabels) {
  struct Case {
    std::function<ListWindow&(ListSearchTest&)> open;
    Entries by_number;  // "50"
    Entries by_name;    // "erfurt"
  };
  const Case cases[] = {
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTATK25LISTELAND>(); },
       {"5024 Gotha [Thüringen]", "5025 Bebra [Hessen]", "5026 Hönebach [Hessen]", "5032 Erfurt West [Thüringen]",
        "5033 Erfurt Ost [Thüringen]", "5099  [Thüringen]"},
       {"Erfurt Ost (5033) [Thüringen]", "Erfurt West (5032) [Thüringen]"}},
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTATK25LISTEREGBEZ>(); },
       {"5024 Gotha", "5025 Bebra [Kassel]", "5026 Hönebach [Kassel]", "5032 Erfurt West", "5033 Erfurt Ost",
        "5099 "},
       {"Erfurt Ost (5033) [Erfurt]", "Erfurt West (5032) [Erfurt]"}},
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTATK25LISTEKREIS>(); },
       {"5024 Gotha [Gotha]", "5025 Bebra [Hersfeld-Rotenburg]", "5026 Hönebach [Hersfeld-Rotenburg]",
        "5032 Erfurt West [Erfurt]", "5033 Erfurt Ost [Erfurt]", "5099  [Gotha]"},
       {"Erfurt Ost (5033) [Erfurt]", "Erfurt West (5032) [Erfurt]"}},
  };
  for (const Case& c : cases) {
    ListWindow& w = c.open(*this);
    answer(3);
    compute(w, "BLATTNUMMER", "50");
    EXPECT_EQ(shown_, c.by_number);
    EXPECT_TRUE(preselected_);
    EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5026") << "the third entry is computed by its number";
    EXPECT_EQ(text(w, "BLATTNUMMER"), "5026");
    answer(1);
    compute(w, "BLATTNAME", "erfurt");
    EXPECT_EQ(shown_, c.by_name);
    EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5033") << "the first in name order";
  }
}

TEST_F(ListSearchTest, TheSheetsOfAUnit) {
  DTATK25LISTELAND& land = open<DTATK25LISTELAND>();
  answer(1);
  compute(land, "BUNDESLAND", "hes");
  EXPECT_EQ(shown_, (Entries{"Bebra (5025)", "Hönebach (5026)", "Kassel (4622)"}));
  EXPECT_FALSE(preselected_);
  EXPECT_EQ(text(land, "BUNDESLAND"), "Hessen") << "the refresh shows the chosen sheet's state";
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5025");
  // A state the list leaves out is still sought; one without sheets gives the hint.
  compute(land, "BUNDESLAND", "Berlin");
  EXPECT_EQ(shown_, (Entries{"Berlin (3446)"}));
  ui_.hints.clear();
  compute(land, "BUNDESLAND", "Bremen");
  EXPECT_EQ(ui_.hints, (Entries{"Das eingegebene Bundesland konnte nicht gefunden werden!"}));
  EXPECT_EQ(text(land, "BUNDESLAND"), "Bremen") << "the state edit keeps the typed text";

  DTATK25LISTEREGBEZ& bezirk = open<DTATK25LISTEREGBEZ>();
  answer(0);
  compute(bezirk, "REGBEZ", "ka");
  EXPECT_EQ(shown_, (Entries{"Kassel (4622)", "Bebra (5025)", "Hönebach (5026)"})) << "in the order of AGSORT";
  // A district that is the reference district of no sheet is completed but lists nothing.
  type(bezirk, "REGBEZ", "darm");
  EXPECT_FALSE(bezirk.SUCHEBLATTNAMENREGBEZ());
  EXPECT_EQ(text(bezirk, "REGBEZ"), "Darmstadt");

  DTATK25LISTEKREIS& kreis = open<DTATK25LISTEKREIS>();
  ui_.hints.clear();
  compute(kreis, "KREIS", "Kassel");
  EXPECT_EQ(text(kreis, "KREIS"), "Kassel");
  EXPECT_EQ(ui_.hints, (Entries{"Der eingegebene Kreis / Landkreis konnte nicht gefunden werden!"}))
      << "a county that is the reference county of no sheet";
  answer(1);
  compute(kreis, "KREIS", "kassel, s");
  EXPECT_EQ(text(kreis, "KREIS"), "Kassel, Stadt") << "a beginning is completed";
  EXPECT_EQ(shown_, (Entries{"Kassel (4622)"})) << "a single sheet is offered all the same";
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "4622");
  // Closing that chooser computes nothing; the county still counts as listed.
  position("BLATTNUMMER", "5024");
  answer(0);
  type(kreis, "KREIS", "kassel, s");
  EXPECT_TRUE(kreis.SUCHEBLATTNAMENKREIS());
  EXPECT_EQ(shown_, (Entries{"Kassel (4622)"}));
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5024");
}

TEST_F(ListSearchTest, OtherWindowsRefreshOnlyWhenTheSheetChanged) {
  position("BLATTNUMMER", "5024");
  DTATK25LISTEKREIS& w = open<DTATK25LISTEKREIS>();
  compute(w, "BLATTNUMMER", "5024");
  EXPECT_TRUE(refreshes().empty());
  compute(w, "BLATTNUMMER", "5123");
  EXPECT_EQ(refreshes(), (Entries{"refresh all but TK25LISTEKREIS"}));
}

// Each search leaves the servers it read on the orders it read them in: its own server on the
// order of the search, the server of the labels on its key order, the unit's server on its name
// order. Before each search every server named is put on another order, which a search that set
// the previous order back would leave.
TEST_F(ListSearchTest, ASearchLeavesTheServersItReadOnItsOrders) {
  using core::DBKREIS;
  using core::DBLAND;
  using core::DBLOKAL;
  using core::DBREGBEZ;
  using core::DBTK25;
  struct Stays {
    core::DbServer* server;
    std::size_t order;
  };
  const auto on = [](const auto& server, auto order) { return Stays{server.get(), static_cast<std::size_t>(order)}; };
  struct Search {
    const char* edit;
    const char* typed;
    std::vector<Stays> stays;
    bool fragment = false;
  };
  struct Case {
    std::function<ListWindow&(ListSearchTest&)> open;
    std::vector<Search> searches;
  };
  using core::oDbKreis;
  using core::oDbLand;
  using core::oDbLokal;
  using core::oDbRegBez;
  using core::oDbTk25;
  const Case cases[] = {
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTATK25LISTELAND>(); },
       {{"BLATTNUMMER", "50", {on(oDbTk25, DBTK25::Order::Nummer), on(oDbLand, DBLAND::Order::Ags)}},
        {"BLATTNAME", "erfurt", {on(oDbTk25, DBTK25::Order::Name), on(oDbLand, DBLAND::Order::Ags)}},
        {"BUNDESLAND", "hes", {on(oDbLand, DBLAND::Order::Name), on(oDbTk25, DBTK25::Order::LandName)}}}},
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTATK25LISTEREGBEZ>(); },
       {{"BLATTNUMMER", "50", {on(oDbTk25, DBTK25::Order::Nummer), on(oDbRegBez, DBREGBEZ::Order::Ags)}},
        {"BLATTNAME", "erfurt", {on(oDbTk25, DBTK25::Order::Name), on(oDbKreis, DBKREIS::Order::Ags)}},
        {"REGBEZ", "ka", {on(oDbRegBez, DBREGBEZ::Order::Name), on(oDbTk25, DBTK25::Order::Ort)}}}},
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTATK25LISTEKREIS>(); },
       {{"BLATTNUMMER", "50", {on(oDbKreis, DBKREIS::Order::Ags)}},
        {"KREIS", "kassel, s", {on(oDbKreis, DBKREIS::Order::Name), on(oDbTk25, DBTK25::Order::Ort)}}}},
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTAORTSLISTELAND>(); },
       {{"ORTSNAME", "b", {on(oDbLokal, DBLOKAL::Order::Name), on(oDbLand, DBLAND::Order::Ags)}},
        {"ORTSNAME", "ER", {on(oDbLokal, DBLOKAL::Order::Name), on(oDbLand, DBLAND::Order::Ags)}, true},
        {"ORTSID", "06", {on(oDbLokal, DBLOKAL::Order::Ags), on(oDbLand, DBLAND::Order::Ags)}},
        {"BUNDESLAND", "hes", {on(oDbLand, DBLAND::Order::Name), on(oDbLokal, DBLOKAL::Order::LandName)}}}},
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTAORTSLISTEREGBEZ>(); },
       {{"ORTSID", "06", {on(oDbLokal, DBLOKAL::Order::Ags), on(oDbRegBez, DBREGBEZ::Order::Ags)}},
        {"REGBEZ", "ka", {on(oDbRegBez, DBREGBEZ::Order::Name), on(oDbLokal, DBLOKAL::Order::RegBezName)}}}},
      {[](ListSearchTest& t) -> ListWindow& { return t.open<DTAORTSLISTEKREIS>(); },
       {{"ORTSNAME", "b", {on(oDbLokal, DBLOKAL::Order::Name), on(oDbKreis, DBKREIS::Order::Ags)}},
        {"KREIS", "erf", {on(oDbKreis, DBKREIS::Order::Name), on(oDbLokal, DBLOKAL::Order::KreisName)}}}},
  };
  for (const Case& c : cases) {
    ListWindow& w = c.open(*this);
    for (const Search& s : c.searches) {
      SCOPED_TRACE(std::string(w.member().frame.kind) + " " + s.edit + " " + s.typed);
      for (const Stays& stays : s.stays) stays.server->SETORDER(stays.order == 1 ? 2 : 1);
      if (s.fragment) w.check("FRAGMENT")->setChecked(true);
      const int before = choosers_;
      answer(0);  // nothing chosen: no computation after the search
      compute(w, s.edit, s.typed);
      ASSERT_EQ(choosers_, before + 1) << "the search offered its hits";
      for (std::size_t n = 0; n < s.stays.size(); ++n)
        EXPECT_EQ(s.stays[n].server->INDEXORD(), s.stays[n].order) << "server " << n + 1 << " of the search";
    }
  }
}

// Counts the times a widget is hidden.
class HideCount : public QObject {
 public:
  explicit HideCount(QWidget& w) { w.installEventFilter(this); }
  int hides = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* e) override {
    if (e->type() == QEvent::Hide) ++hides;
    return false;
  }
};

TEST_F(ListSearchTest, AFailedComputationEmptiesTheResultsSwitchesTheControlsOffAndReturnsTheFocus) {
  position("ORTSNAME", "Gotha");
  DTATK25LISTELAND& sheets = open<DTATK25LISTELAND>();
  type(sheets, "BLATTNAME", "Atlantis");
  sheets.edit("BUNDESLAND")->setFocus();
  const HideCount hidden(sheets);
  sheets.button("WERTEBERECHNEN")->click();
  EXPECT_TRUE(core::lPositionUngueltig);
  EXPECT_FALSE(sheets.controls_on());
  EXPECT_FALSE(sheets.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint));
  ASSERT_NE(sheets.windowHandle(), nullptr);
  EXPECT_FALSE(sheets.windowHandle()->flags() & Qt::WindowMinimizeButtonHint) << "the shown window's own buttons";
  EXPECT_TRUE(sheets.isVisible());
  EXPECT_EQ(hidden.hides, 0) << "the buttons change in place: the window is not hidden and placed anew";
  EXPECT_EQ(sheets.focusWidget(), sheets.edit("BLATTNAME"));
  EXPECT_TRUE(core::cFokusFeld.empty());
  EXPECT_EQ(text(sheets, "BLATTNAME"), "Atlantis") << "the typed text stays";
  for (QLineEdit* e : sheets._AAUSGABE) EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  // Pressing again computes the same field again; a success switches the controls on.
  type(sheets, "BLATTNAME", "Gotha");
  sheets.button("WERTEBERECHNEN")->click();
  EXPECT_TRUE(sheets.controls_on());
  EXPECT_TRUE(sheets.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(sheets.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(text(sheets, "ORTSNAME"), "Gotha");
}

TEST_F(ListSearchTest, AChosenEntryThatCannotBeComputedIsAFailureNotAnEmptySuccess) {
  // The sheet without a name, chosen from the state's sheets.
  DTATK25LISTELAND& sheets = open<DTATK25LISTELAND>();
  answer(1);
  compute(sheets, "BUNDESLAND", "Thü");
  ASSERT_EQ(shown_, (Entries{" (5099)", "Bad Tabarz (5123)", "Erfurt Ost (5033)", "Erfurt West (5032)", "Gotha (5024)"}));
  EXPECT_TRUE(core::lPositionUngueltig);
  EXPECT_FALSE(sheets.controls_on());
  for (QLineEdit* e : sheets._AAUSGABE) EXPECT_TRUE(e->text().isEmpty());
  EXPECT_EQ(sheets.focusWidget(), sheets.edit("BUNDESLAND"));

  // The place without coordinates: no place fields are written into the empty position.
  DTAORTSLISTEKREIS& places = open<DTAORTSLISTEKREIS>();
  answer(3);
  compute(places, "KREIS", "Gotha");
  ASSERT_EQ(shown_, (Entries{"Bad Tabarz", "Gotha", "Nirgendwo"}));
  EXPECT_TRUE(core::lPositionUngueltig);
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "");
  EXPECT_FALSE(places.controls_on());
  EXPECT_EQ(text(places, "TK25"), "");

  // A fragment whose first hit cannot be computed (a name the register holds with a leading
  // blank) offers nothing.
  const int before = choosers_;
  places.check("FRAGMENT")->setChecked(true);
  compute(places, "ORTSNAME", "xant");
  EXPECT_TRUE(core::lPositionUngueltig);
  EXPECT_EQ(choosers_, before);
  EXPECT_FALSE(places.controls_on());
  EXPECT_EQ(places.focusWidget(), places.edit("ORTSNAME"));
}

TEST_F(ListSearchTest, NoWindowComputesWhileAnotherComputationRunsNorClearsItsFlag) {
  position("ORTSNAME", "Gotha");
  DTATK25LISTEKREIS& sheets = open<DTATK25LISTEKREIS>();
  DTAORTSLISTELAND& places = open<DTAORTSLISTELAND>();
  places.check("FRAGMENT")->setChecked(true);
  shell::lBerechnungAktiv = true;  // another window's chooser is open
  compute(sheets, "BLATTNUMMER", "5032");
  compute(places, "ORTSNAME", "Erfurt");
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Gotha");
  EXPECT_TRUE(shell::lBerechnungAktiv);
  EXPECT_TRUE(places.check("FRAGMENT")->isChecked());
  EXPECT_EQ(choosers_, 0);

  // While this window's chooser is open the flag is set, and cleared when it closes.
  shell::lBerechnungAktiv = false;
  bool busy_in_chooser = false;
  modal_.answer = [&](QDialog& d) {
    busy_in_chooser = shell::lBerechnungAktiv;
    d.done(0);
    return 0;
  };
  compute(sheets, "BLATTNUMMER", "50");
  EXPECT_TRUE(busy_in_chooser);
  EXPECT_FALSE(shell::lBerechnungAktiv);
}

}  // namespace
}  // namespace bx::lists
