#include "core/position/berechnen.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "support/position_register.h"
#include "support/register_fixture.h"
#include "core/lookup/lookups.h"
#include "core/register/open_close.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/register/globals.h"
#include "platform/text/cp1252.h"

namespace bx::core {
namespace {

using namespace bx::platform::literals;

const std::string kGkRechtsFalsch("Der Gauß-Krüger-Rechtswert ist zu klein, zu groß oder ungültig!"_cp);
const std::string kGkHochFalsch("Der Gauß-Krüger-Hochwert ist zu klein, zu groß oder ungültig!"_cp);
const std::string kGkUngueltig("Die Gauß-Krüger-Koordinaten sind ungültig!"_cp);
const std::string kNurSechzig("Die gradielle Notation erlaubt nur 60 Minuten / Sekunden!\nSyntax: ggmmss.z"_cp);

class Berechnen : public test::PositionRegister {
 protected:
  // Gauß-Krüger texts of a packed position in strip `strip` (0: natural).
  static std::pair<std::string, std::string> gk(double lang, double breit, std::uint16_t strip = 0) {
    double r = 0, h = 0;
    GEOTOGK(lang, breit, r, h, strip);
    return {zahl_text(r, 7, 0), zahl_text(h, 7, 0)};
  }
  // Asserts a refusal: false, exactly one hint with the text, the field, an empty record.
  void expect_refused(bool result, std::string_view message, std::string_view field) {
    EXPECT_FALSE(result);
    ASSERT_FALSE(fake.hints.empty());
    EXPECT_EQ(fake.hints.back(), message);
    EXPECT_EQ(cFokusFeld, field);
    EXPECT_TRUE(lPositionUngueltig);
    EXPECT_EQ(KARTENPARAMETER.cGkRechts, "");
    EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "");
    EXPECT_EQ(KARTENPARAMETER.fGeoLangGr, 0.0);
    fake.hints.clear();
    cFokusFeld.clear();
  }
};

TEST_F(Berechnen, GaussKruegerPairGivesTheWholePosition) {
  const auto [r, h] = gk(95500, 505700);  // inside 5025
  ASSERT_TRUE(BERECHNEN("GKRECHTS", r, h));
  const auto& k = KARTENPARAMETER;
  EXPECT_FALSE(lPositionUngueltig);
  EXPECT_TRUE(fake.hints.empty());
  EXPECT_EQ(k.cGkRechts, r);
  EXPECT_EQ(k.cGkHoch, h);
  EXPECT_EQ(k.cGeoLangGr, "095500.0");
  EXPECT_EQ(k.cGeoBreitGr, "505700.0");
  // The input is whole metres: the decimal degrees agree to about 1e-5.
  EXPECT_NEAR(k.fGeoLangDez, 9 + 55.0 / 60, 1e-5);
  EXPECT_NEAR(k.fGeoBreitDez, 50.95, 1e-5);
  EXPECT_EQ(k.cGeoLangDez, zahl_text(k.fGeoLangDez, 9, 6));
  EXPECT_EQ(k.cUtmOst.substr(0, 2), "32");
  EXPECT_EQ(k.cUtmNord.size(), 7u);
  EXPECT_EQ(k.cUtmRef.substr(0, 7), "32U NB ");
  EXPECT_EQ(k.cWestHinweis, "Koordinaten passend");
  EXPECT_EQ(k.cWestGkRechts, r);
  EXPECT_EQ(k.cOstHinweis, "Koord. umgerechnet");
  EXPECT_EQ(k.cOstGkRechts.substr(0, 1), "4");
  EXPECT_EQ(k.cBlattNummer1, "5025");
  EXPECT_EQ(k.nBlattNummer1, 5025);
  EXPECT_EQ(k.cBlattName1, "Erfurt West");
  EXPECT_EQ(k.cBlattNummer2, "");
  EXPECT_EQ(k.cTkKlein, "L5124  C5122  CC5518");
  EXPECT_EQ(k.cEckGeoLangGr1, "095000.0");
  EXPECT_EQ(k.cOrtsId, "16051000");
  EXPECT_EQ(k.cOrtsName, "Erfurt");
  EXPECT_EQ(k.cKreis, "Erfurt");
  EXPECT_EQ(k.cRegBez, "nicht vorhanden");
  EXPECT_EQ(k.cBundesland, "Thüringen"_cp);
  EXPECT_EQ(k.cBezugsquelle, "Landesamt Erfurt");
}

TEST_F(Berechnen, APairInTheNeighbouringStripIsMovedWithAHint) {
  double natural_rechts = 0, natural_hoch = 0;
  GEOTOGK(95500, 505700, natural_rechts, natural_hoch);
  const auto [r, h] = gk(95500, 505700, 4);
  ASSERT_TRUE(BERECHNEN("GKHOCH", r, h));
  ASSERT_EQ(fake.hints.size(), 1u);
  EXPECT_EQ(fake.hints[0], "Koordinatenpaar wurde in den natürlichen Meridianstreifen umgerechnet!"_cp);
  // The strip-4 input is whole metres; moved into strip 3 it lands within a metre.
  EXPECT_NEAR(KARTENPARAMETER.fGkRechts, natural_rechts, 1.0);
  EXPECT_NEAR(KARTENPARAMETER.fGkHoch, natural_hoch, 1.0);
  EXPECT_EQ(KARTENPARAMETER.cOstGkRechts, r);
  EXPECT_EQ(KARTENPARAMETER.cOstHinweis, "Koord. umgerechnet");
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5025");
}

TEST_F(Berechnen, GaussKruegerRangesAreInclusiveAndCheckedInOrder) {
  // The bounds pass the range tests (whatever comes after them).
  for (const auto& [r, h] : {std::pair{"50000", "5650000"}, std::pair{"9500000", "5650000"},
                             std::pair{"3550000", "0"}, std::pair{"3550000", "9800000"}}) {
    BERECHNEN("GKRECHTS", r, h);
    for (const auto& hint : fake.hints) {
      EXPECT_NE(hint, kGkRechtsFalsch) << r << " " << h;
      EXPECT_NE(hint, kGkHochFalsch) << r << " " << h;
    }
    fake.hints.clear();
  }
  expect_refused(BERECHNEN("GKHOCH", "49999.9", "5650000"), kGkRechtsFalsch, "GKRECHTS");
  expect_refused(BERECHNEN("GKHOCH", "9500000.1", "5650000"), kGkRechtsFalsch, "GKRECHTS");
  expect_refused(BERECHNEN("GKHOCH", "   ", ""), kGkRechtsFalsch, "GKRECHTS");  // the northing is not tested
  expect_refused(BERECHNEN("GKRECHTS", "3550000", ""), kGkHochFalsch, "GKHOCH");
  expect_refused(BERECHNEN("GKRECHTS", "3550000", "9800000.5"), kGkHochFalsch, "GKHOCH");
  // Strip 0, 400 km west of Greenwich's meridian: no position east of it.
  expect_refused(BERECHNEN("GKHOCH", "100000", "5500000"), kGkUngueltig, "GKHOCH");
}

TEST_F(Berechnen, PackedPairCarriesButRefusesSixtyMinutes) {
  ASSERT_TRUE(BERECHNEN("GEOLANGGR", "103075.0", "505700"));
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr, "103115.0");
  EXPECT_EQ(KARTENPARAMETER.fGeoLangGr, 103115.0);
  ASSERT_TRUE(BERECHNEN("GEOBREITGR", "106570.0", "505700"));
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr, "110610.0");
  expect_refused(BERECHNEN("GEOLANGGR", "106500.0", "505700"), kNurSechzig, "GEOLANGGR");
  expect_refused(BERECHNEN("GEOLANGGR", "95500", "506100"), kNurSechzig, "GEOBREITGR");
  expect_refused(BERECHNEN("GEOLANGGR", "280000.1", "505700"),
                 "Die Geographische Länge ist zu klein, zu groß oder ungültig!\nSyntax: ggmmss.z"_cp, "GEOLANGGR");
  expect_refused(BERECHNEN("GEOBREITGR", "95500", "-1"),
                 "Die Geographische Breite ist zu klein, zu groß oder ungültig!"_cp, "GEOBREITGR");
}

TEST_F(Berechnen, DecimalPairWritesItsPackedTextsUnrounded) {
  ASSERT_TRUE(BERECHNEN("GEOLANGDEZ", "9.99999", "50.95"));
  EXPECT_NEAR(KARTENPARAMETER.fGeoLangGr, 95959.964, 1e-6);
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr, "095960.0");
  EXPECT_EQ(KARTENPARAMETER.cGeoLangDez, "09.999990");
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5025");
  expect_refused(BERECHNEN("GEOBREITDEZ", "28.1", "50"),
                 "Die Geographische Länge ist zu klein, zu groß oder ungültig!\nSyntax: gg.zhtzhm"_cp, "GEOLANGDEZ");
  expect_refused(BERECHNEN("GEOBREITDEZ", "10", "89.5"),
                 "Die Geographische Breite ist zu klein, zu groß oder ungültig!\nSyntax: gg.zhtzhm"_cp, "GEOBREITDEZ");
}

TEST_F(Berechnen, UtmPairKeepsTheEnteredValues) {
  double ost = 0, nord = 0;
  ASSERT_EQ(GEOTOUTM(95500, 505700, ost, nord), 0);
  const std::string o = zahl_text(ost, 8, 0), n = zahl_text(nord, 7, 0);
  ASSERT_TRUE(BERECHNEN("UTMOST", o, n));
  EXPECT_EQ(KARTENPARAMETER.cUtmOst, o);
  EXPECT_EQ(KARTENPARAMETER.cUtmNord, n);
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr, "095500.0");
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5025");
  expect_refused(BERECHNEN("UTMOST", "31199999", n), "Der UTM-Rechtwert ist zu klein, zu groß oder ungültig!"_cp,
                 "UTMOST");
  expect_refused(BERECHNEN("UTMOST", o, "599"), "Der UTM-Nordwert ist zu klein, zu groß oder ungültig!"_cp,
                 "UTMNORD");
}

TEST_F(Berechnen, FinalCheckRefusesNegativeTexts) {
  // 300 km west of zone 31's central meridian near the pole: the longitude turns negative.
  expect_refused(BERECHNEN("UTMNORD", "31200000", "9800000"),
                 "Die Koordinaten sind zu klein, zu groß oder ungültig!"_cp, "UTMNORD");
}

TEST_F(Berechnen, SheetNumberGivesTheCornerAndTheSheetsAroundIt) {
  ASSERT_TRUE(BERECHNEN("BLATTNUMMER", "  5025 "));
  const auto& k = KARTENPARAMETER;
  EXPECT_EQ(k.cBlattNummer1, "5025");
  EXPECT_EQ(k.cBlattName1, "Erfurt West");
  EXPECT_EQ(k.fGeoLangGr, 95000);
  EXPECT_EQ(k.fGeoBreitGr, 505400);
  EXPECT_EQ(k.cGeoLangGr, "095000.0");
  EXPECT_EQ(k.cEckGkRechts1, k.cGkRechts);
  EXPECT_EQ(k.cEckUtmOst1, k.cUtmOst);
  EXPECT_EQ(k.cBlattNummer2, "5024");
  EXPECT_EQ(k.cBlattNummer3, "5124");
  EXPECT_EQ(k.cBlattNummer4, "5125");
  EXPECT_EQ(k.cWeitereTk25, "5024  5124  5125  ");
  EXPECT_EQ(k.cTkKlein, "L5124  C5122  CC5518");
  EXPECT_EQ(k.cOrtsName, "Erfurt");
  EXPECT_EQ(k.cBezugsquelle, "Landesamt Erfurt");

  ASSERT_TRUE(BERECHNEN("BLATTNUMMER", "51"));  // the first sheet beginning with it
  EXPECT_EQ(k.cBlattNummer1, "5124");
  EXPECT_EQ(k.cBlattName1, "Bad Tabarz");

  expect_refused(BERECHNEN("BLATTNUMMER", "5126"), "Die Blattnummer ist ungültig!"_cp, "BLATTNUMMER");
  expect_refused(BERECHNEN("BLATTNUMMER", "  "), "Die Blattnummer ist ungültig!"_cp, "BLATTNUMMER");
}

TEST_F(Berechnen, SheetNameInOtherCase) {
  ASSERT_TRUE(BERECHNEN("BLATTNAME", " erfurt WEST "));
  EXPECT_EQ(KARTENPARAMETER.cBlattName1, "Erfurt West");
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5025");
  EXPECT_EQ(KARTENPARAMETER.nBlattNummer1, 5025);
  expect_refused(BERECHNEN("BLATTNAME", "Weimar"),
                 "Zum Blattnamen konnte keine Topographische Karte gefunden werden!", "BLATTNAME");
}

TEST_F(Berechnen, PlacesFollowThePlaceFilter) {
  expect_refused(BERECHNEN("ORTSNAME", "Erfurt-Nord"),
                 "Zum Ortsnamen konnte keine Topographische Karte gefunden werden!", "ORTSNAME");
  oDbLokal->FILTERTYP(2);
  ASSERT_TRUE(BERECHNEN("ORTSNAME", "erfurt-nord"));
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Erfurt-Nord");
  EXPECT_EQ(KARTENPARAMETER.cOrtsId, "16051001");
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr, "110200.0");
  EXPECT_EQ(KARTENPARAMETER.cKreis, "Erfurt");

  oDbLokal->FILTERTYP(1);
  ASSERT_TRUE(BERECHNEN("ORTSNAME", "Got"));  // the first place beginning with it
  const auto& k = KARTENPARAMETER;
  EXPECT_EQ(k.cOrtsName, "Gotha");
  EXPECT_EQ(k.cKreis, "Gotha");
  EXPECT_EQ(k.cBlattNummer1, "5024");  // 9°42'05.5" 50°56'50"
  EXPECT_EQ(k.cBezugsquelle, "Landesamt Erfurt");  // from sheet 1

  ASSERT_TRUE(BERECHNEN("ORTSID", "16051000"));
  EXPECT_EQ(k.cOrtsName, "Erfurt");
  EXPECT_EQ(k.cOrtsId, "16051000");
  EXPECT_EQ(k.cBundesland, "Thüringen"_cp);
  expect_refused(BERECHNEN("ORTSID", "16051001"),  // a place part under main places
                 "Zur Gemeinde-ID konnte keine Topographische Karte gefunden werden!", "ORTSID");
}

// The searches take a text as the beginning of a key, and every key begins with nothing: an empty
// or blank sheet number, sheet name, place name or municipality id is refused as one that the
// register does not hold, never answered with the register's first record.
TEST_F(Berechnen, AnEmptySearchFindsNothing) {
  const struct {
    const char* field;
    std::string_view message;
  } cases[] = {
      {"BLATTNUMMER", "Die Blattnummer ist ungültig!"_cp},
      {"BLATTNAME", "Zum Blattnamen konnte keine Topographische Karte gefunden werden!"},
      {"ORTSNAME", "Zum Ortsnamen konnte keine Topographische Karte gefunden werden!"},
      {"ORTSID", "Zur Gemeinde-ID konnte keine Topographische Karte gefunden werden!"},
  };
  for (const auto& c : cases) {
    for (const char* text : {"", "   "}) {
      SCOPED_TRACE(std::string(c.field) + " \"" + text + "\"");
      ASSERT_TRUE(BERECHNEN("BLATTNUMMER", "5025"));
      expect_refused(BERECHNEN(c.field, text), c.message, c.field);
    }
  }
}

TEST_F(Berechnen, APointOnNoSheetIsAcceptedWithoutSheetAndPlace) {
  ASSERT_TRUE(BERECHNEN("GEOBREITDEZ", "9.5", "40"));
  const auto& k = KARTENPARAMETER;
  EXPECT_FALSE(lPositionUngueltig);
  EXPECT_NE(k.cGkRechts, "");
  EXPECT_EQ(k.cBlattNummer1, "");
  EXPECT_EQ(k.cOrtsName, "");
  EXPECT_EQ(k.cKreis, "");
  EXPECT_EQ(k.cRegBez, "");
  EXPECT_EQ(k.cBezugsquelle, "");
}

TEST_F(Berechnen, UnknownInputAndTheStatusBetweenCalls) {
  ASSERT_TRUE(BERECHNEN("BLATTNUMMER", "5025"));
  EXPECT_FALSE(BERECHNEN("TK50", "L5124"));
  EXPECT_TRUE(fake.hints.empty());
  EXPECT_EQ(cFokusFeld, "");
  EXPECT_TRUE(lPositionUngueltig);
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "");  // not the previous position

  BERECHNEN("BLATTNUMMER", "0000");
  EXPECT_EQ(cFokusFeld, "BLATTNUMMER");
  ASSERT_TRUE(BERECHNEN("BLATTNUMMER", "5024"));
  EXPECT_FALSE(lPositionUngueltig);
  EXPECT_EQ(cFokusFeld, "BLATTNUMMER");  // left for the window that reads it
}

// Every field of the record as text (numbers by their bits), to compare two records whole.
std::vector<std::string> record_fields() {
  std::vector<std::string> out;
  for (const auto& f : kartenparameter_fields())
    std::visit(
        [&](auto member) {
          const auto& v = KARTENPARAMETER.*member;
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, std::string>)
            out.push_back(std::string(f.name) + "=" + v);
          else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, double>)
            out.push_back(std::string(f.name) + "=" + std::to_string(std::bit_cast<std::uint64_t>(v)));
          else
            out.push_back(std::string(f.name) + "=" + std::to_string(v));
        },
        f.member);
  return out;
}

// Sheets, their entries and places are looked up at their first use and kept while the register
// stays open: a computation that takes them from there writes the same record as the first one,
// on sheet corners, edges and inside, in both strips and from every kind of coordinate input.
TEST_F(Berechnen, AComputationAgainWritesTheSameRecord) {
  const std::pair<double, double> points[] = {{95000, 505400}, {95500, 505700}, {100000, 505400}, {95000, 505700},
                                              {94500, 505100}, {100500, 505100}, {100000, 504800}};
  for (const auto& [lang, breit] : points) {
    const auto [r, h] = gk(lang, breit);
    const auto [r4, h4] = gk(lang, breit, 4);
    double e = 0, n = 0;
    GEOTOUTM(lang, breit, e, n);
    const std::pair<std::string, std::pair<std::string, std::string>> inputs[] = {
        {"GKRECHTS", {r, h}}, {"GKRECHTS", {r4, h4}}, {"GEOLANGGR", {zahl_text(lang, 8, 1), zahl_text(breit, 8, 1)}},
        {"UTMOST", {zahl_text(e, 8, 0), zahl_text(n, 7, 0)}}};
    for (const auto& [name, values] : inputs) {
      ASSERT_TRUE(BERECHNEN(name, values.first, values.second)) << name << ' ' << values.first;
      const std::vector<std::string> first = record_fields();
      ASSERT_TRUE(BERECHNEN(name, values.first, values.second));
      EXPECT_EQ(record_fields(), first) << name << ' ' << values.first;
    }
  }
}

// What is kept belongs to the register that was open: another register opened in its place
// answers from its own tables.
TEST_F(Berechnen, KeptLookUpsFollowTheRegisterOpenedNext) {
  const auto [r, h] = gk(95500, 505700);  // inside 5025
  ASSERT_TRUE(BERECHNEN("GKRECHTS", r, h));
  ASSERT_TRUE(BERECHNEN("GKRECHTS", r, h));
  EXPECT_EQ(KARTENPARAMETER.cBezugsquelle, "Landesamt Erfurt");
  DBSCHLIESSEN();
  test::RegisterFixture other;  // the same sheets; the state's supply source is "Landesamt"
  ASSERT_TRUE(DBOEFFNEN(other.paths()));
  ASSERT_TRUE(BERECHNEN("GKRECHTS", r, h));
  EXPECT_EQ(KARTENPARAMETER.cBezugsquelle, "Landesamt");
  EXPECT_EQ(KARTENPARAMETER.cBezugsquelle, BEZUGAUSNUMMER("5025"));
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, ORTAUSID(KARTENPARAMETER.cOrtsId));
  EXPECT_EQ(KARTENPARAMETER.cBlattName1, NAMEAUSNUMMER("5025"));
}

// Looking up the place lifts the place filter and sets the last one again; a computation that takes
// the place from what is kept leaves the filter the same way.
TEST_F(Berechnen, ThePlaceFilterIsLeftAsTheLookUpOfThePlaceLeavesIt) {
  const auto [r, h] = gk(95500, 505700);
  for (int pass = 0; pass < 2; ++pass) {
    oDbLokal->FILTERTYP(3);
    ASSERT_EQ(oDbLokal->filter_text(), "");
    ASSERT_TRUE(BERECHNEN("GKRECHTS", r, h));
    EXPECT_EQ(oDbLokal->filter_text(), "_FIELD->TYP <= 4") << pass;
  }
  oDbLokal->FILTERTYP(2);
  ASSERT_TRUE(BERECHNEN("GKRECHTS", r, h));
  EXPECT_EQ(oDbLokal->filter_text(), "_FIELD->TYP >= 5");
}

}  // namespace
}  // namespace bx::core
