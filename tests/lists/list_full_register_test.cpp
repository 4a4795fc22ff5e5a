// The list windows on the whole register built from the public sources: the counties of Hessen's
// district Kassel, a place found by a fragment of its name, a sheet chosen in the TK25 list by
// county that the coordinate mask then shows, the Stadt and the Landkreis Hof told apart, a long
// read-only value shown from its beginning, and lists cut at their limits without a notice.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "list_fixture.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "mask/koordmaske/mask_host.h"
#include "platform/qt/qtext.h"

namespace bx::lists {
namespace {

using core::KARTENPARAMETER;
using test::FullListTest;

// The coordinate mask's host in these tests: nothing but what the mask needs to show a position.
class QuietMaskHost final : public mask::MaskHost {
 public:
  void set_mask(mask::DTAKOORDMASKE*) override {}
  const mask::MaskSettings& settings() const override { return settings_; }
  int nOrtsFilter() const override { return 1; }
  void ORTSFILTER(int) override {}
  void ALLEAKTUALISIEREN() override {}
  void hide_messages() override {}
  void show_help(std::string_view) override {}
  QRect mask_area() const override { return {0, 0, 900, 480}; }
  std::string user_ini() const override { return ini; }
  void error(std::string_view) override {}
  void OEFWEITERETK25() override {}
  void PROBEENDEN() override {}

  mask::MaskSettings settings_;
  std::string ini;
};

class ListFullRegister : public FullListTest {
 protected:
  void compute(ListWindow& w, std::string_view edit, std::string_view utf8) {
    type(w, edit, utf8);
    press_return(w, edit);
  }
};

TEST_F(ListFullRegister, TheCountiesOfTheDistrictKasselAndItsPlaces) {
  DTAORTSLISTEKREIS& counties = open<DTAORTSLISTEKREIS>();
  EXPECT_FALSE(counties.list("KREISLISTE")->findItems("Hersfeld-Rotenburg", Qt::MatchExactly).isEmpty());
  const auto kassel = find_unit(Unit::RegBez, "Kassel");
  const auto hersfeld = find_unit(Unit::Kreis, "Hersfeld-Rotenburg");
  ASSERT_TRUE(kassel && hersfeld);
  EXPECT_EQ(hersfeld->ags.substr(0, 3), kassel->ags) << "Hersfeld-Rotenburg lies in the district Kassel";
  EXPECT_EQ(unit_label(Unit::Land, hersfeld->ags), "Hessen");

  // The district's place list holds Wildeck, the county's too.
  DTAORTSLISTEREGBEZ& district = open<DTAORTSLISTEREGBEZ>();
  compute(district, "REGBEZ", "Kassel");
  EXPECT_NE(std::find(shown_.begin(), shown_.end(), "Wildeck"), shown_.end());
  compute(counties, "KREIS", "Hersfeld-Rot");
  EXPECT_NE(std::find(shown_.begin(), shown_.end(), "Wildeck"), shown_.end());
}

TEST_F(ListFullRegister, TheFragmentIldecFindsWildeck) {
  DTAORTSLISTELAND& w = open<DTAORTSLISTELAND>();
  w.check("FRAGMENT")->setChecked(true);
  answer(1);
  compute(w, "ORTSNAME", "ildec");
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Wildeck");
  EXPECT_EQ(KARTENPARAMETER.cOrtsId.substr(0, 5), "06632");
  EXPECT_EQ(text(w, "ORTSNAME"), "Wildeck");
  EXPECT_EQ(text(w, "BUNDESLAND"), "Hessen");
  EXPECT_EQ(text(w, "KREIS"), "Hersfeld-Rotenburg");
  EXPECT_FALSE(w.check("FRAGMENT")->isChecked());
}

TEST_F(ListFullRegister, ASheetChosenInTheListByCountyBecomesTheMasksPosition) {
  QuietMaskHost mask_host;
  mask_host.ini = dir_.folder() + "mask.ini";
  QWidget top;
  mask::DTAKOORDMASKE koordmaske(&top, mask_host,
                                 [](auto a, auto b, auto c) { return core::BERECHNEN(a, b, c); });
  // The main window refreshes the mask when a list changed the position.
  host_.children.on_refresh = [&] { koordmaske.AKTUALISIEREN(); };

  DTATK25LISTEKREIS& w = open<DTATK25LISTEKREIS>();
  answer(2);
  compute(w, "KREIS", "Hersfeld-Rotenburg");
  ASSERT_GE(shown_.size(), 2u);
  EXPECT_FALSE(preselected_);
  const std::string chosen = shown_[1];
  const std::string nummer = chosen.substr(chosen.rfind('(') + 1, 4);
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, nummer);
  EXPECT_EQ(KARTENPARAMETER.cBlattName1 + " (" + nummer + ")", chosen);
  EXPECT_EQ(platform::from_qstring(koordmaske.edit("BLATTNUMMER")->text()), nummer);
  EXPECT_EQ(text(w, "BLATTNUMMER"), nummer);
  EXPECT_EQ(text(w, "BUNDESLAND"), "Hessen");
}

// The kreisfreie Stadt Hof and the Landkreis Hof around it: both county lists reach each of them
// by its own name.
TEST_F(ListFullRegister, TheCountyListsTellTheStadtHofFromTheLandkreisHof) {
  DTAORTSLISTEKREIS& places = open<DTAORTSLISTEKREIS>();
  for (const char* name : {"Hof", "Hof, Stadt"})
    EXPECT_EQ(places.list("KREISLISTE")->findItems(name, Qt::MatchExactly).size(), 1) << name;
  answer(1);
  compute(places, "KREIS", "Hof, Stadt");
  EXPECT_EQ(text(places, "KREIS"), "Hof, Stadt");
  EXPECT_EQ(KARTENPARAMETER.cOrtsId.substr(0, 5), "09464");
  EXPECT_EQ(KARTENPARAMETER.cKreis, "Hof, Stadt");
  answer(1);
  compute(places, "KREIS", "Hof");
  EXPECT_EQ(text(places, "KREIS"), "Hof");
  EXPECT_EQ(KARTENPARAMETER.cOrtsId.substr(0, 5), "09475");
  EXPECT_EQ(KARTENPARAMETER.cKreis, "Hof");

  // The sheet list offers the sheets whose reference place lies in the county.
  DTATK25LISTEKREIS& sheets = open<DTATK25LISTEKREIS>();
  answer(1);
  shown_.clear();
  compute(sheets, "KREIS", "Hof, Stadt");
  EXPECT_EQ(shown_, std::vector<std::string>{"Hof (5637)"});
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5637");
  answer(0);
  shown_.clear();
  compute(sheets, "KREIS", "Hof");
  EXPECT_NE(std::find(shown_.begin(), shown_.end(), "Naila (5636)"), shown_.end());
  EXPECT_EQ(std::find(shown_.begin(), shown_.end(), "Hof (5637)"), shown_.end());
}

// A value wider than its read-only field shows its beginning.
TEST_F(ListFullRegister, ALongAuthorityShowsItsBeginning) {
  position("ORTSID", "03351004");  // Bergen, Niedersachsen
  DTAORTSLISTELAND& w = open<DTAORTSLISTELAND>();
  w.AKTUALISIEREN();
  QLineEdit& field = *w.edit("BEZUGSQUELLE");
  EXPECT_EQ(text(w, "BEZUGSQUELLE"), "LGLN Landesvermessung und Geobasisinformation, Hannover");
  ASSERT_GT(field.fontMetrics().horizontalAdvance(field.text()), field.width()) << "the value must not fit";
  EXPECT_EQ(field.cursorPosition(), 0);
}

// A list longer than its limit is cut there without a word: the limit bounds the search's time
// and the chooser's size, and typing more narrows the list.
TEST_F(ListFullRegister, ListsAreCutAtTheirLimitWithoutANotice) {
  DTAORTSLISTELAND& w = open<DTAORTSLISTELAND>();
  w.check("FRAGMENT")->setChecked(true);
  ui_.hints.clear();
  answer(0);
  compute(w, "ORTSNAME", "en");
  EXPECT_EQ(shown_.size(), 400u);
  compute(w, "BUNDESLAND", "Bayern");
  EXPECT_EQ(shown_.size(), 2000u);
  EXPECT_EQ(ui_.hints, std::vector<std::string>{});
}

}  // namespace
}  // namespace bx::lists
