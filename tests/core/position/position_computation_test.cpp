// The position computation itself: it fills only the record it is given, tells nobody, and
// computes what its options ask for and nothing more.

#include "core/position/position_computation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/geodesy/conversions.h"
#include "support/position_register.h"

namespace bx::core {
namespace {

class PositionComputation : public test::PositionRegister {
 protected:
  // Gauß-Krüger texts of a packed position in its natural strip.
  static PositionInput gk(double lang, double breit) {
    double r = 0, h = 0;
    GEOTOGK(lang, breit, r, h);
    rechts_ = zahl_text(r, 7, 0);
    hoch_ = zahl_text(h, 7, 0);
    return {InputKind::gauss_krueger, Series::tk25, rechts_, hoch_};
  }
  static inline std::string rechts_, hoch_;
};

TEST_F(PositionComputation, FillsOnlyTheRecordItIsGivenAndTellsNobody) {
  KARTENPARAMETER.cBlattNummer1 = "9999";
  cFokusFeld = "ORTSID";
  lPositionUngueltig = true;
  Kartenparameter record;
  record.cOrtsName = "alt";

  // A pair in the strip west of its own is moved: the outcome says so, no hint is shown.
  double r = 0, h = 0;
  GEOTOGK(95500, 505700, r, h, 4);
  const std::string rechts = zahl_text(r, 7, 0), hoch = zahl_text(h, 7, 0);
  PositionOutcome outcome = compute_position({InputKind::gauss_krueger, Series::tk25, rechts, hoch}, {}, record);
  EXPECT_TRUE(outcome.ok());
  EXPECT_TRUE(outcome.moved_into_strip);
  EXPECT_EQ(record.cBlattNummer1, "5025");
  EXPECT_EQ(record.cGkRechts.substr(0, 1), "3");
  EXPECT_EQ(record.cOrtsName, "Erfurt");

  // A refusal: its reason, and still no word to anyone.
  outcome = compute_position({InputKind::utm, Series::tk25, "32500000", "599"}, {}, record);
  EXPECT_EQ(outcome.refusal, Refusal::utm_northing);

  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "9999");
  EXPECT_EQ(cFokusFeld, "ORTSID");
  EXPECT_TRUE(lPositionUngueltig);
  EXPECT_TRUE(fake.hints.empty());
  EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(PositionComputation, ComputesWhatTheOptionsAskForAndNothingMore) {
  struct Case {
    const char* what;
    void (*set)(PositionOptions&);
    bool gk, decimal, utm, utmref, strip_pair, labels, entered, sheet1, sheet2, place, supply;
  };
  // 095000.0 505400.0 is the south-west corner of 5025, which 5024, 5124 and 5125 share.
  const Case cases[] = {
      {"everything", [](PositionOptions&) {}, true, true, true, true, true, true, false, true, true, true, true},
      {"no UTMref", [](PositionOptions& o) { o.utmref = false; }, true, true, true, false, true, true, false, true,
       true, true, true},
      {"no strip pair", [](PositionOptions& o) { o.strip_pair = false; }, true, true, true, true, false, false,
       false, true, true, true, true},
      {"strip pair without labels", [](PositionOptions& o) { o.strip_labels = false; }, true, true, true, true,
       true, false, false, true, true, true, true},
      {"the entered pair", [](PositionOptions& o) { o.entered_pair = true; }, true, true, true, true, true, true,
       true, true, true, true, true},
      {"sheet 1 only", [](PositionOptions& o) { o.all_sheets = false; }, true, true, true, true, true, true, false,
       true, false, true, true},
      {"no sheets", [](PositionOptions& o) { o.point_sheets = false; }, true, true, true, true, true, true, false,
       false, false, false, false},
      {"sheets without place", [](PositionOptions& o) { o.place = false; }, true, true, true, true, true, true,
       false, true, true, false, false},
      {"no supply source", [](PositionOptions& o) { o.supply_source = false; }, true, true, true, true, true, true,
       false, true, true, true, false},
      {"the point and its sheet only",
       [](PositionOptions& o) {
         o.full_position = false;
         o.strip_pair = false;
         o.all_sheets = false;
         o.place = false;
       },
       false, false, false, false, false, false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PositionOptions options;
    c.set(options);
    Kartenparameter k;
    ASSERT_TRUE(compute_position({InputKind::packed, Series::tk25, "095000.0", "505400.0"}, options, k).ok());
    EXPECT_EQ(k.cGeoLangGr, "095000.0");
    EXPECT_EQ(!k.cGkRechts.empty(), c.gk);
    EXPECT_EQ(!k.cGeoLangDez.empty(), c.decimal);
    EXPECT_EQ(!k.cUtmOst.empty(), c.utm);
    EXPECT_EQ(!k.cUtmRef.empty(), c.utmref);
    EXPECT_EQ(!k.cWestGkRechts.empty(), c.strip_pair);
    EXPECT_EQ(!k.cWestHinweis.empty(), c.labels);
    EXPECT_EQ(!k.cGkRechtsOrig.empty(), c.entered);
    EXPECT_EQ(!k.cBlattNummer1.empty(), c.sheet1);
    EXPECT_EQ(!k.cBlattNummer2.empty(), c.sheet2);
    EXPECT_EQ(!k.cOrtsName.empty(), c.place);
    EXPECT_EQ(!k.cBezugsquelle.empty(), c.supply);
  }
}

// UTMref comes from the UTM values of the position: the same text that GEOTOMELDE makes of its
// geographic position, and the UTM easting and northing truncated to the metre.
TEST_F(PositionComputation, UtmRefIsTheUtmPositionInItsGridSquare) {
  for (const auto& [lang, breit] : {std::pair{95500.0, 505700.0}, {134512.3, 532010.9}, {72001.0, 475959.9}}) {
    Kartenparameter k;
    ASSERT_TRUE(compute_position(gk(lang, breit), {}, k).ok());
    std::string text;
    GEOTOMELDE(k.fGeoLangGr, k.fGeoBreitGr, text);
    EXPECT_EQ(k.cUtmRef, text);
    const auto metres = [](double v) { return zahl_text(std::floor(std::fmod(v, 100000.0)), 5, 0); };
    EXPECT_EQ(k.cUtmRef.substr(7), metres(k.fUtmOst) + " " + metres(k.fUtmNord));
  }
}

}  // namespace
}  // namespace bx::core
