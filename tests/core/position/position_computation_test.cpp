// The position computation itself: it fills only the record it is given, tells nobody, and
// computes what its options ask for and nothing more.

#include "core/position/position_computation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/geodesy/conversions.h"
#include "core/position/berechnen.h"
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

// A UTM input's UTMref holds the zone, easting and northing as entered: its digits are the
// entered metres, also on the edges of the 1 m and 100 km squares, where a conversion to
// geographic and back can come back a fraction below an entered whole metre. The square's
// letters follow from the entered values alone (northern hemisphere): the column letters run
// A-H, J-R, S-Z in zones 1, 2, 3, 4 ..., the row letters A-V (without I and O) from the equator,
// shifted by five in the even zones.
TEST_F(PositionComputation, UtmRefOfAUtmInputHoldsTheEnteredValues) {
  const std::string columns = "ABCDEFGHJKLMNPQRSTUVWXYZ", rows = "ABCDEFGHJKLMNPQRSTUV";
  const auto expected = [&](long long zone, long long x, long long y, char band) {
    const char column = columns[static_cast<std::size_t>((zone - 1) % 3 * 8 + x / 100000 - 1)];
    const char row = rows[static_cast<std::size_t>((y / 100000 + (zone % 2 == 0 ? 5 : 0)) % 20)];
    return std::to_string(zone) + band + " " + column + row + " " + zahl_text(static_cast<double>(x % 100000), 5, 0) +
           " " + zahl_text(static_cast<double>(y % 100000), 5, 0);
  };
  std::vector<std::pair<long long, long long>> pairs;  // easting within the zone, northing
  for (long long x = 200000; x <= 800000; x += 100000)
    for (long long y = 5300000; y <= 6000000; y += 100000)
      for (const long long dx : {-1, 0, 1})
        for (const long long dy : {-1, 0, 1}) pairs.emplace_back(x + dx, y + dy);
  // Whole metres anywhere in the squares, among them the one of the report.
  pairs.emplace_back(618326, 5397311);
  std::uint32_t state = 54;
  for (int i = 0; i < 400; ++i) {
    state = state * 1664525u + 1013904223u;
    pairs.emplace_back(300000 + state % 400000, 5300000 + (state >> 8) % 700000);
  }
  PositionOptions options;
  options.point_sheets = false;
  for (const long long zone : {32, 33}) {
    for (const auto& [x, y] : pairs) {
      const std::string ost = std::to_string(zone * 1000000 + x), nord = std::to_string(y);
      SCOPED_TRACE(ost + " " + nord);
      Kartenparameter k;
      ASSERT_TRUE(compute_position({InputKind::utm, Series::tk25, ost, nord}, options, k).ok());
      // The band follows from the latitude; no pair lies near a band's edge (48 degrees north).
      std::string geographic;
      GEOTOMELDE(k.fGeoLangGr, k.fGeoBreitGr, geographic);
      ASSERT_EQ(geographic.size(), 18u);
      EXPECT_EQ(k.cUtmRef, expected(zone, x, y, geographic[2]));
    }
  }

  // The report's pair through the mask's computation.
  ASSERT_TRUE(BERECHNEN("UTMOST", "32618326", "5397311"));
  EXPECT_EQ(KARTENPARAMETER.cUtmRef, "32U PU 18326 97311");
  // A pair too far from its zone's meridian for a UTMref there has the one of its geographic
  // position, in its natural zone.
  Kartenparameter far;
  ASSERT_TRUE(compute_position({InputKind::utm, Series::tk25, "32050000", "5600000"}, options, far).ok());
  std::string natural;
  GEOTOMELDE(far.fGeoLangGr, far.fGeoBreitGr, natural);
  EXPECT_EQ(far.cUtmRef, natural);
  EXPECT_EQ(far.cUtmRef.substr(0, 3), "31U");
}

// Every field of two records, named where they differ.
void expect_same_records(const Kartenparameter& got, const Kartenparameter& want) {
  for (const KartenparameterField& field : kartenparameter_fields())
    std::visit([&](auto member) { EXPECT_EQ(got.*member, want.*member) << field.name; }, field.member);
}

// The point alone, then the register's part, fill the record as the whole computation does; the
// point alone reads nothing of the register; and its packed fields are the point's, whole. For
// each coordinate input, on a sheet corner (four sheets), inside a sheet, and off the grid, with
// the batch's options (the pair as read) and the mask's.
TEST_F(PositionComputation, ThePointAndThenItsSheetsAreTheWholeComputation) {
  PositionOptions batch;
  batch.interactive = false;
  batch.entered_pair = true;
  batch.strip_labels = false;
  batch.supply_source = false;
  double corner_r = 0, corner_h = 0, ost = 0, nord = 0;
  GEOTOGK(95000, 505400, corner_r, corner_h);
  GEOTOUTM(95500, 505100, ost, nord);
  const std::string corner_rechts = zahl_text(corner_r, 7, 0), corner_hoch = zahl_text(corner_h, 7, 0);
  const std::string utm_ost = zahl_text(ost, 8, 0), utm_nord = zahl_text(nord, 7, 0);
  const std::pair<PositionInput, const char*> inputs[] = {
      {{InputKind::gauss_krueger, Series::tk25, corner_rechts, corner_hoch}, "5025"},
      {{InputKind::packed, Series::tk25, "095000.0", "505400.0"}, "5025"},
      {{InputKind::packed, Series::tk25, "094512.4", "505712.9"}, "5024"},
      {{InputKind::decimal, Series::tk25, "9.75", "50.85"}, "5124"},
      {{InputKind::utm, Series::tk25, utm_ost, utm_nord}, "5125"},
      {{InputKind::packed, Series::tk25, "010000.0", "400000.0"}, ""},  // off the grid
  };
  for (const PositionOptions& options : {batch, PositionOptions{}}) {
    for (const auto& [input, sheet] : inputs) {
      SCOPED_TRACE(std::string(input.first) + " " + std::string(input.second));
      EXPECT_FALSE(reads_register(input.kind));
      Kartenparameter whole, point, packed_and_unpacked;
      ASSERT_TRUE(compute_position(input, options, whole).ok());
      ASSERT_TRUE(compute_point(input, options, point).ok());
      EXPECT_TRUE(point.cBlattNummer1.empty());
      EXPECT_TRUE(point.cOrtsName.empty());

      PackedPoint packed;
      ASSERT_TRUE(packed.pack(point));
      packed.unpack(packed_and_unpacked);
      expect_same_records(packed_and_unpacked, point);

      add_point_sheets(options, packed_and_unpacked);
      expect_same_records(packed_and_unpacked, whole);
      EXPECT_EQ(whole.cBlattNummer1, sheet);
    }
  }
  for (const InputKind kind : {InputKind::sheet_number, InputKind::sheet_name, InputKind::place_name, InputKind::place_id})
    EXPECT_TRUE(reads_register(kind));
}

}  // namespace
}  // namespace bx::core
