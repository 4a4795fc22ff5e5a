#include "batch/geodata/formatberechnen.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/geodesy/conversions.h"
#include "core/grid/map_series.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/lookup/lookups.h"
#include "core/register/globals.h"
#include "platform/text/cp1252.h"
#include "scratch_output.h"
#include "support/position_register.h"
#include "support/register_fixture.h"

namespace bx::batch {
namespace {

using core::KARTENPARAMETER;
using platform::utf8_to_cp1252;

class FormatBerechnen : public test::PositionRegister {
 protected:
  void SetUp() override {
    PositionRegister::SetUp();
    for (int n = 1; n <= 18; ++n) options_.wert.at(static_cast<std::size_t>(n)) = n != 8;
    options_.weit.at(4) = true;
    ASSERT_TRUE(output_.create());
  }

  bool compute(std::string_view typ, std::string_view w1, std::string_view w2 = {}) {
    GeoComputation c(options_, output_.out());
    c._LOHNESUCHE = options_.ohne_suche();
    return c.FORMATBERECHNEN(typ, w1, w2);
  }

  // What the computations wrote into the output file so far.
  std::string written() { return output_.take(); }

  static std::pair<std::string, std::string> gk(double lang, double breit, std::uint16_t strip = 0) {
    double r = 0, h = 0;
    core::GEOTOGK(lang, breit, r, h, strip);
    return {core::zahl_text(r, 7, 0), core::zahl_text(h, 7, 0)};
  }

  GeoOptions options_;
  test::ScratchOutput output_{"ausgabe.bxa"};
};

TEST_F(FormatBerechnen, RefusalsWriteTheirMessageOnlyWithWeit4) {
  struct Case {
    std::string typ, w1, w2, message;  // message in UTF-8
  };
  const Case cases[] = {
      {"GKRECHTS", "0049999", "5650000", "Der Gauß-Krüger-Rechtswert ist zu klein, zu groß oder ungültig!"},
      {"GKRECHTS", "9500001", "5650000", "Der Gauß-Krüger-Rechtswert ist zu klein, zu groß oder ungültig!"},
      {"GKHOCH", "3500000", "9800001", "Der Gauß-Krüger-Hochwert ist zu klein, zu groß oder ungültig!"},
      {"GEOLANGGR", "077530.0", "505400.0", "Die gradielle Notation erlaubt nur 60 Minuten bzw. 60 Sekunden! [ggmmss.z]"},
      {"GEOLANGGR", "280000.1", "505400.0", "Die Geographische Länge ist zu klein, zu groß oder ungültig! [ggmmss.z]"},
      {"GEOLANGGR", "095000.0", "890000.1", "Die Geographische Breite ist zu klein, zu groß oder ungültig! [ggmmss.z]"},
      {"GEOLANGGR", "095000.0", "507500.0", "Die gradielle Notation erlaubt nur 60 Minuten bzw. 60 Sekunden! [ggmmss.z]"},
      {"GEOLANGDEZ", "28.000001", "50.9", "die Geographische Länge ist zu klein, zu groß oder ungültig! [gg.zhtzhm]"},
      {"GEOLANGDEZ", "9.5", "89.1", "Die Geographische Breite ist zu klein, zu groß oder ungültig! [gg.zhtzhm]"},
      {"UTMOST", "31199999", "5650000", "Der UTM-Ostwert ist zu klein, zu groß oder ungültig!"},
      {"UTMOST", "32500000", "0000599", "Der UTM-Nordwert ist zu klein, zu groß oder ungültig!"},
      {"BLATTNUMMER_TK25", "502", "", "Die Blattnummer muß 4-stellig mit optionaler römischer Ziffer eingegeben werden!"},
      {"BLATTNUMMER_TK25", "5099", "", "Die Blattnummer der TK25 ist ungültig!"},
      {"BLATTNUMMER_TK50", "L51", "", "Die Blattnummer muß mit L / C / CC und 4 Ziffern eingegeben werden!"},
      {"BLATTNUMMER_TK50", "L4316", "", "Die Blattnummer L / C / CC ist ungültig!"},
      {"BLATTNAME_TK25", "NIRGENDWO", "", "Zum Blattnamen ist keine Topographische Karte TK25 vorhanden!"},
      {"BLATTNAME_TK100", "C_NIRGENDWO", "", "Zum Blattnamen ist keine Topographische Karte TK50 / 100 / 200 vorhanden!"},
      // An empty name is no search for the first entry.
      {"BLATTNAME_TK50", "L_", "", "Zum Blattnamen ist keine Topographische Karte TK50 / 100 / 200 vorhanden!"},
      {"BLATTNAME_TK200", "CC_", "", "Zum Blattnamen ist keine Topographische Karte TK50 / 100 / 200 vorhanden!"},
      {"ORTSNAME", "", "", "Zum Ortsnamen ist kein passender Eintrag gefunden worden!"},
      {"ORTSNAME", "NIRGENDWO", "", "Zum Ortsnamen ist kein passender Eintrag gefunden worden!"},
      // A place part is not found: the run admits main places only.
      {"ORTSNAME", "ERFURT-NORD", "", "Zum Ortsnamen ist kein passender Eintrag gefunden worden!"},
      {"ORTSID", "99999999", "", "Zur Gemeinde-ID ist kein passender Eintrag gefunden worden!"},
      // West of Greenwich: the negative longitude is caught by the final check.
      {"UTMOST", "31200000", "5650000", "Die Koordinaten sind zu klein, zu groß oder ungültig!"},
  };
  for (const Format f : {Format::columns, Format::rows}) {
    options_.format = f;
    std::string expected;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typ + " " + c.w1 + " " + c.w2);
      EXPECT_FALSE(compute(c.typ, c.w1, c.w2));
      expected += utf8_to_cp1252(c.message) + (f == Format::rows ? "\r\n\r\n" : "\r\n");
    }
    EXPECT_EQ(written(), expected);
  }
  options_.weit.at(4) = false;
  for (const Case& c : cases) EXPECT_FALSE(compute(c.typ, c.w1, c.w2));
  EXPECT_FALSE(compute("KOORDINATEN", "1", "2"));  // an unknown type: no message either
  EXPECT_EQ(written(), "");
}

TEST_F(FormatBerechnen, GaussKruegerPairKeepsThePairAsRead) {
  // Inside 5025 (9°55' E), given in strip 4 instead of its natural strip 3.
  const auto [r3, h3] = gk(95500, 505700);
  const auto [r4, h4] = gk(95500, 505700, 4);
  ASSERT_TRUE(compute("GKRECHTS", r4, h4));
  const auto& k = KARTENPARAMETER;
  EXPECT_EQ(k.cGkRechtsOrig, r4);
  EXPECT_EQ(k.cGkHochOrig, h4);
  EXPECT_NEAR(k.fGkRechts, std::stod(r3), 1.5);  // moved into strip 3
  EXPECT_EQ(k.cGkRechts.front(), '3');
  EXPECT_EQ(k.cGeoLangGr, "095500.0");
  EXPECT_EQ(k.cBlattNummer1, "5025");
  EXPECT_EQ(k.cWestGkRechts.front(), '3');  // the strip pair 3/4
  EXPECT_EQ(k.cOstGkRechts.front(), '4');
  EXPECT_EQ(k.cOrtsName, "Erfurt");
  EXPECT_EQ(k.cBundesland, utf8_to_cp1252("Thüringen"));
  EXPECT_EQ(k.cRegBez, "nicht vorhanden");

  // In its natural strip the pair stays as it is in both.
  ASSERT_TRUE(compute("GKRECHTS", r3, h3));
  EXPECT_EQ(k.cGkRechtsOrig, r3);
  EXPECT_EQ(k.cGkRechts, r3);
}

TEST_F(FormatBerechnen, PackedSecondsCarryAndMinutesDoNot) {
  ASSERT_TRUE(compute("GEOLANGGR", "075075.0", "505400.0"));
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr, "075115.0");
  ASSERT_TRUE(compute("GEOLANGDEZ", "9.9", "50.95"));
  EXPECT_EQ(KARTENPARAMETER.cGeoLangDez, "09.900000");
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr, "095400.0");
}

TEST_F(FormatBerechnen, SheetInputsArePlacedOnTheSheetCorner) {
  ASSERT_TRUE(compute("BLATTNUMMER_TK25", "5025"));
  const auto& k = KARTENPARAMETER;
  EXPECT_EQ(k.cBlattName1, "Erfurt West");
  EXPECT_EQ(k.cEckGeoLangGr1, "095000.0");
  EXPECT_EQ(k.cEckGeoBreitGr1, "505400.0");
  EXPECT_EQ(k.cGeoLangGr, "095000.0");
  EXPECT_EQ(k.cEckGkRechts1, k.cGkRechts);
  EXPECT_EQ(k.cGkRechtsOrig, k.cGkRechts);
  EXPECT_EQ(k.cEckUtmOst1, k.cUtmOst);
  EXPECT_EQ(k.cTkKlein, core::TK50(5025) + "  " + core::TK100(5025) + "  " + core::TK200(5025));
  // WERT9: the neighbours sharing the corner.
  EXPECT_EQ(k.cBlattNummer2 + " " + k.cBlattNummer3 + " " + k.cBlattNummer4, "5024 5124 5125");
  EXPECT_EQ(k.cOrtsId, "16051000");
  EXPECT_EQ(k.cKreis, "Erfurt");

  // A name finds the first sheet in name order that begins with it.
  ASSERT_TRUE(compute("BLATTNAME_TK25", "ERFURT"));
  EXPECT_EQ(k.cBlattNummer1, "5026");
  EXPECT_EQ(k.cBlattName1, "Erfurt Ost");

  // A TK50 number or name: its four digits as TK25 sheet.
  ASSERT_TRUE(compute("BLATTNUMMER_TK50", "L5124"));
  EXPECT_EQ(k.cBlattNummer1, "5124");
  EXPECT_EQ(k.cBlattName1, "Bad Tabarz");
  ASSERT_TRUE(compute("BLATTNAME_TK50", "L_GOTHA"));
  EXPECT_EQ(k.cBlattNummer1, "5124");

  // Four digits that name no TK25 sheet: the grid cell's corner, no sheet, no place.
  ASSERT_TRUE(compute("BLATTNUMMER_TK50", "L5000"));
  EXPECT_EQ(k.cBlattNummer1, "");
  EXPECT_EQ(k.cBlattName1, "");
  EXPECT_EQ(k.cOrtsName, "");
  EXPECT_EQ(k.cEckGeoLangGr1, "054000.0");
  EXPECT_FALSE(k.cGkRechts.empty());
}

TEST_F(FormatBerechnen, PlacesKeepTheirStoredCoordinates) {
  ASSERT_TRUE(compute("ORTSNAME", "ERF"));
  const auto& k = KARTENPARAMETER;
  EXPECT_EQ(k.cOrtsName, "Erfurt");
  EXPECT_EQ(k.cOrtsId, "16051000");
  EXPECT_EQ(k.cGeoLangGr, "110145.0");
  EXPECT_EQ(k.cKreis, "Erfurt");
  ASSERT_TRUE(compute("ORTSID", "16067029"));
  EXPECT_EQ(k.cOrtsName, "Gotha");
  EXPECT_EQ(k.cKreis, "Gotha");
}

TEST_F(FormatBerechnen, ComputesOnlyWhatTheOptionsAskFor) {
  options_.wert = {};
  options_.wert.at(1) = true;  // only the Gauß-Krüger pair: no look-ups, no strip pair, no UTMref
  const auto [r, h] = gk(95500, 505700);
  ASSERT_TRUE(compute("GKRECHTS", r, h));
  const auto& k = KARTENPARAMETER;
  EXPECT_EQ(k.cGkRechts, r);
  EXPECT_EQ(k.cBlattNummer1, "");
  EXPECT_EQ(k.cOrtsName, "");
  EXPECT_EQ(k.cWestGkRechts, "");
  EXPECT_EQ(k.cUtmRef, "");
  EXPECT_FALSE(k.cUtmOst.empty());
  // Sheet inputs are looked up whatever the options say.
  ASSERT_TRUE(compute("BLATTNUMMER_TK25", "5025"));
  EXPECT_EQ(k.cBlattName1, "Erfurt West");
}

// The place of a sheet is looked up at the sheet's first use and kept while the register stays
// open: a point on that sheet again, a sheet input and a point given in the other strip take it
// from there and get what the look-ups give; another register opened in its place answers from its
// own tables.
TEST_F(FormatBerechnen, KeptPlacesMatchTheLookUpsAndFollowTheRegisterOpenedNext) {
  const auto& k = KARTENPARAMETER;
  const auto place = [&k] {
    return std::vector<std::string>{k.cOrtsId, k.cOrtsName, k.cKreis, k.cRegBez, k.cBundesland};
  };
  const auto looked_up = [&k] {
    const std::string_view id = k.cOrtsId;
    return std::vector<std::string>{core::IDAUSNUMMER(k.cBlattNummer1), core::ORTAUSID(id),
                                    core::KREISAUSID(id.substr(0, 5)), core::REGBEZAUSID(id.substr(0, 3)),
                                    core::LANDAUSID(id.substr(0, 2))};
  };
  const auto [r, h] = gk(95500, 505700);  // inside 5025
  const auto [r4, h4] = gk(95500, 505700, 4);
  ASSERT_TRUE(compute("GKRECHTS", r, h));
  const std::vector<std::string> first = place();
  EXPECT_EQ(first, looked_up());
  EXPECT_EQ(k.cOrtsName, "Erfurt");
  for (const auto& [typ, w1, w2] : {std::tuple{"GKRECHTS", r, h}, std::tuple{"GKRECHTS", r4, h4},
                                    std::tuple{"BLATTNUMMER_TK25", std::string("5025"), std::string()}}) {
    ASSERT_TRUE(compute(typ, w1, w2)) << typ << ' ' << w1;
    EXPECT_EQ(place(), first) << typ << ' ' << w1;
    EXPECT_EQ(core::oDbLokal->filter_text(), "_FIELD->TYP <= 4");  // as ORTAUSID leaves it
  }

  // A register whose sheet 5025 has Gotha for its reference place.
  test::close_register();
  test::TempDir other;
  const auto data = other.path() / "daten";
  std::filesystem::create_directory(data);
  test::write_register_table(data, core::RegisterTable::Tk25, {{"5025", "Erfurt West", "16", "16067029"}});
  test::write_register_table(data, core::RegisterTable::Land, test::erfurt_states());
  test::write_register_table(data, core::RegisterTable::Lokal, {{"Gotha", "16067029", "094205.5", "505650.0", "99867", "2"}});
  test::write_register_table(data, core::RegisterTable::TkKl, {{"L5124", "Gotha", "L "}});
  test::write_register_table(data, core::RegisterTable::Kreis, test::erfurt_counties());
  test::write_register_table(data, core::RegisterTable::RegBez, test::erfurt_districts());
  test::open_register(other.path());
  ASSERT_TRUE(compute("GKRECHTS", r, h));
  EXPECT_EQ(k.cOrtsName, "Gotha");
  EXPECT_EQ(place(), looked_up());
  EXPECT_NE(place(), first);
}

}  // namespace
}  // namespace bx::batch
