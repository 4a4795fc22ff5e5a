/*
 * Checks how a geographic position leads to four-digit sheet numbers, their corners and the sheets
 * around them. The first tests call pure functions; those on SheetGrid also need the registers set
 * up by PositionRegister and work through the global KARTENPARAMETER: a test writes a position or
 * a first sheet number there, calls the routine and reads the numbered blocks back. Angles are
 * packed as degrees, minutes and seconds in one number, so 95000 means 9°50'00". The last tests
 * hold stored corners against freshly converted ones, bit for bit.
 */
#include "core/grid/sheet_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/position_register.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/grid/grid_edges.h"
#include "core/grid/sheet_corners.h"
#include "core/grid/map_series.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/register/globals.h"
#include "support/geodesy_reference.h"

namespace bx::core {
namespace {

using test::GeodesyReference;

// The first two digits count rows of 6' southwards, the last two count columns of 10' eastwards,
// starting from 5°40' and 55°54'. For 5025 that is 5°40' + 25 * 10' = 9°50' and 55°54' - 50 * 6' =
// 50°54'.
TEST(Tkecke, SouthWestCornerFromTheNumber) {
  struct Case {
    const char* nummer;
    double west, sued;
  };
  const Case cases[] = {
      {"5025", 95000, 505400},   // 9°50' 50°54'
      {"0000", 54000, 555400},   // 5°40' 55°54'
      {"0700", 54000, 551200},
      {"9999", 221000, 460000},  // 22°10' 46°00'
      {"0205", 63000, 554200},   // five columns of 10' carry into 6°30'
  };
  for (const auto& c : cases) {
    double w = -1, s = -1;
    TKECKE(c.nummer, w, s);
    EXPECT_EQ(w, c.west) << c.nummer;
    EXPECT_EQ(s, c.sued) << c.nummer;
  }
}

// The first column and row that can hold a point, found from the minutes, are those a search of
// the edges finds, for every whole packed value from far outside the grid on one side to far
// outside it on the other (edges, the seconds beside them and values that are no packed angle).
TEST(GridEdges, FirstColumnAndRowAreThoseOfASearchOfTheEdges) {
  using grid::kColumnEdges;
  using grid::kRowEdges;
  // The search skips the westernmost edge, so its result is the first column whose eastern edge is
  // not west of lon. A value on an edge belongs to two columns, and the western one must come out:
  // 95000 gives 24, not 25.
  for (std::int32_t lon = -10000; lon <= 250000; ++lon) {
    const auto searched = static_cast<std::size_t>(
        std::partition_point(kColumnEdges.begin() + 1, kColumnEdges.end(), [lon](std::int32_t e) { return e < lon; }) -
        (kColumnEdges.begin() + 1));
    ASSERT_EQ(grid::first_column_of(lon), searched) << lon;
  }
  // Row edges fall from north to south, hence the reversed comparison. On an edge the northern row
  // comes first: 505400 gives 50, with 51 as the other row that touches it.
  for (std::int32_t lat = 430000; lat <= 580000; ++lat) {
    const auto searched = static_cast<std::size_t>(
        std::partition_point(kRowEdges.begin() + 1, kRowEdges.end(), [lat](std::int32_t e) { return e > lat; }) -
        (kRowEdges.begin() + 1));
    ASSERT_EQ(grid::first_row_of(lat), searched) << lat;
  }
}

// A smaller-scale sheet is named after the south-west sheet of its block, so the row moves down
// and the column back. With 5025, blocks of 2, 4 and 8 sheets a side give 5124, 5122 and 5518.
TEST(MapSeries, SmallerScaleNumbers) {
  EXPECT_EQ(TK50(5025), "L5124");
  EXPECT_EQ(TK100(5025), "C5122");
  EXPECT_EQ(TK200(5025), "CC5518");
  // These eight numbers, rows 48 to 51 in columns 00 and 01, share one sheet instead of following
  // the block rule, which would give 5100 for 5000.
  for (const int n : {4800, 4801, 4900, 4901, 5000, 5001, 5100, 5101}) EXPECT_EQ(TK50(n), "L5000") << n;
  EXPECT_EQ(TK50(5200), "L5300");
  EXPECT_EQ(TK100(5001), "");
  EXPECT_EQ(TK200(4900), "");
  EXPECT_EQ(TK100(5102), "C5102");   // already a block corner
  EXPECT_EQ(TK100(5205), "C5502");   // row moves down to 55, column back to 2
  EXPECT_EQ(TK100(105), "C0102");    // rows above 3 stay
  EXPECT_EQ(TK200(310), "CC0310");   // rows above 7 stay
  EXPECT_EQ(TK200(5510), "CC5510");
}

class SheetGrid : public test::PositionRegister {
 protected:
  // The vectors start with old entries, so the exact comparisons in the tests also require KARTEN
  // to drop what its outputs held before.
  static std::vector<std::string> karten(double lon, double lat, std::vector<double>* west = nullptr,
                                         std::vector<double>* sued = nullptr) {
    std::vector<std::string> n{"alt"};
    std::vector<double> w{1}, s{1};
    KARTEN(lon, lat, n, w, s);
    if (west) *west = w;
    if (sued) *sued = s;
    return n;
  }
  // KARTENPARAMETER is global, so it is cleared first; otherwise blocks left by an earlier call
  // could pass for results of this one.
  static void vierkarten_at(double lon, double lat, std::optional<bool> alle = std::nullopt) {
    LOESCHEN();
    KARTENPARAMETER.fGeoLangGr = lon;
    KARTENPARAMETER.fGeoBreitGr = lat;
    VIERKARTEN(alle);
  }
  // Empty number fields are skipped, so the list shows the order of the filled blocks but not a
  // gap between them.
  static std::vector<std::string> sheets() {
    const auto& k = KARTENPARAMETER;
    std::vector<std::string> out;
    for (const auto* n : {&k.cBlattNummer1, &k.cBlattNummer2, &k.cBlattNummer3, &k.cBlattNummer4})
      if (!n->empty()) out.push_back(*n);
    return out;
  }
};

using Sheets = std::vector<std::string>;

TEST_F(SheetGrid, KartenFindsEverySheetOnEdgesAndCorners) {
  std::vector<double> w, s;
  // Sheets come column by column from west to east, and from north to south within a column.
  EXPECT_EQ(karten(95000, 505400, &w, &s), (Sheets{"5024", "5124", "5025", "5125"}));
  EXPECT_EQ(w, (std::vector<double>{94000, 94000, 95000, 95000}));
  EXPECT_EQ(s, (std::vector<double>{505400, 504800, 505400, 504800}));
  EXPECT_EQ(karten(95000, 505700), (Sheets{"5024", "5025"}));      // on a column edge
  EXPECT_EQ(karten(95500, 505400), (Sheets{"5025", "5125"}));      // on a row edge
  EXPECT_EQ(karten(95500, 505700), (Sheets{"5025"}));              // inside
  // 95959.6 rounds to 95960, which is numerically below the edge 100000 though it means the same
  // angle. The point therefore stays in column 25 alone.
  EXPECT_EQ(karten(95959.6, 505700), (Sheets{"5025"}));            // 95960 is no edge of its own
  EXPECT_EQ(karten(95459.5, 505700.4), (Sheets{"5025"}));          // rounded to whole seconds
  EXPECT_EQ(karten(100000, 505400), (Sheets{"5025", "5125", "5026"}));  // 5126 is missing
  EXPECT_EQ(karten(53959, 505400), Sheets{});                       // west of the grid
  EXPECT_EQ(karten(95000, 400000), Sheets{});                       // south of the grid
  EXPECT_EQ(oDbTk25->order(), 2u);
}

// The point is the south-west corner of 5025, so that sheet takes block 1. Compared with the order
// KARTEN returns, the first and third sheets have changed places.
TEST_F(SheetGrid, VierkartenPutsTheSheetCornerFirst) {
  vierkarten_at(95000, 505400);
  EXPECT_EQ(sheets(), (Sheets{"5025", "5124", "5024", "5125"}));
  const auto& k = KARTENPARAMETER;
  EXPECT_EQ(k.cWeitereTk25, "5124  5024  5125  ");
  EXPECT_EQ(k.nBlattNummer1, 5025);
  EXPECT_EQ(k.nBlattNummer2, 0);
  EXPECT_EQ(k.cBlattName1, "Erfurt West");
  EXPECT_EQ(k.cBlattName3, "Gotha");
  EXPECT_EQ(k.cTkKlein, "L5124  C5122  CC5518");
  // The text has eight characters with one decimal, so a longitude below 10° gets a leading zero.
  EXPECT_EQ(k.cEckGeoLangGr2, "094000.0");
  EXPECT_EQ(k.cEckGeoBreitGr2, "504800.0");
  EXPECT_EQ(k.fEckGeoLangGr4, 95000);
  // Corners in Gauß-Krüger (natural strip 3) and UTM (zone 32).
  const auto want = GeodesyReference::gk_forward({test::dms(9, 50, 0), test::dms(50, 54, 0)}, 3);
  EXPECT_NEAR(k.fEckGkRechts1, want.x, 0.001);
  EXPECT_NEAR(k.fEckGkHoch1, want.y, 0.001);
  EXPECT_EQ(k.cEckGkRechts1, zahl_text(k.fEckGkRechts1, 7, 0));
  // The UTM easting carries the zone in front, which is why its text is eight characters wide and
  // the northing's seven.
  EXPECT_EQ(k.cEckUtmOst4.substr(0, 2), "32");
  EXPECT_EQ(k.cEckUtmOst4, zahl_text(k.fEckUtmOst4, 8, 0));
  EXPECT_EQ(k.cEckUtmNord3, zahl_text(k.fEckUtmNord3, 7, 0));
}

TEST_F(SheetGrid, GridLinesGivenInDecimalDegreesAreExact) {
  // 10.0° east and 50.9° north are the corner of 5026.
  vierkarten_at(DEZITOGRAD(10.0), DEZITOGRAD(50.9));
  // 5126 is not in the register, so this corner yields three sheets, again with the one whose
  // corner it is in front.
  EXPECT_EQ(sheets(), (Sheets{"5026", "5125", "5025"}));
  // A tenth of a second off either line leaves it.
  vierkarten_at(DEZITOGRAD(10.0), DEZITOGRAD(50.9 + 0.6 / 3600));
  // 0.6 seconds north of the row edge rounds to 505401 and leaves row 51, while 10°00' is still on
  // the column edge and keeps two sheets.
  EXPECT_EQ(sheets(), (Sheets{"5025", "5026"}));
  vierkarten_at(DEZITOGRAD(10.0 - 0.6 / 3600), DEZITOGRAD(50.95));
  EXPECT_EQ(sheets(), (Sheets{"5025"}));
}

// Both cases rely on the clearing in vierkarten_at: fields that VIERKARTEN does not fill must
// still be empty or 0 afterwards.
TEST_F(SheetGrid, VierkartenWithFalseKeepsOneAndOffTheGridWritesNothing) {
  vierkarten_at(95000, 505400, false);
  EXPECT_EQ(sheets(), (Sheets{"5025"}));
  EXPECT_EQ(KARTENPARAMETER.cWeitereTk25, "");
  EXPECT_EQ(KARTENPARAMETER.cEckGkRechts2, "");
  vierkarten_at(95500, 400000);
  EXPECT_EQ(sheets(), Sheets{});
  EXPECT_EQ(KARTENPARAMETER.cTkKlein, "");
  EXPECT_EQ(KARTENPARAMETER.nBlattNummer1, 0);
}

// DREIKARTEN starts from the number in block 1, not from a position, and fills in the order west,
// south-west, south. VIERKARTEN puts the south-west sheet before the western one.
TEST_F(SheetGrid, DreikartenTakesTheSheetsAroundTheCorner) {
  KARTENPARAMETER.cBlattNummer1 = "5025";
  DREIKARTEN();
  EXPECT_EQ(sheets(), (Sheets{"5025", "5024", "5124", "5125"}));
  EXPECT_EQ(KARTENPARAMETER.cWeitereTk25, "5024  5124  5125  ");
  EXPECT_EQ(KARTENPARAMETER.fEckGeoLangGr3, 94000);
  EXPECT_EQ(KARTENPARAMETER.fEckGeoBreitGr3, 504800);
  EXPECT_NE(KARTENPARAMETER.fEckGkRechts4, 0.0);

  // Without this clearing, block 4 would still hold 5125 from the first case. A missing neighbour
  // leaves no gap: 6124 moves up into block 2 and block 4 stays empty.
  LOESCHEN();
  KARTENPARAMETER.cBlattNummer1 = "6025";  // 6024 does not exist
  DREIKARTEN();
  EXPECT_EQ(sheets(), (Sheets{"6025", "6124", "6125"}));
  EXPECT_EQ(KARTENPARAMETER.cBlattName2, "Hinterer Wald");
  EXPECT_EQ(KARTENPARAMETER.cEckUtmOst4, "");
}

TEST_F(SheetGrid, NeighboursExistOrAreEmpty) {
  KARTENPARAMETER.cBlattNummer1 = "5025";
  KARTENPARAMETER.nBlattNummer1 = 5025;
  oDbTk25->set_order(1);
  EXPECT_EQ(BLATTNORD(), "");
  EXPECT_EQ(BLATTSUED(), "5125");
  EXPECT_EQ(BLATTWEST(), "5024");
  EXPECT_EQ(BLATTOST(), "5026");
  // The order was set to 1 above, so reading 2 shows that the neighbour look-ups switch it and do
  // not set it back.
  EXPECT_EQ(oDbTk25->order(), 2u);
  KARTENPARAMETER.cBlattNummer1 = "0700";
  KARTENPARAMETER.nBlattNummer1 = 700;
  // 700 - 1 = 699 has to be padded to four digits again before it can match a sheet number.
  EXPECT_EQ(BLATTWEST(), "0699");  // column 00: the end of the row above
  KARTENPARAMETER.cBlattNummer1 = "";
  // nBlattNummer1 still holds 700 here, so the empty text alone must prevent a result.
  EXPECT_EQ(BLATTSUED(), "");
}

TEST_F(SheetGrid, SmallerScaleSheetsByNumberAndName) {
  oDbTkKl->set_order(2);
  EXPECT_EQ(TKKLEINNAME("L5124"), "Gotha");
  EXPECT_EQ(TKKLEINNAME("L5100"), "Nordsee");
  EXPECT_EQ(TKKLEINNAME("L9999"), "");
  EXPECT_EQ(oDbTkKl->order(), 2u);
  oDbTkKl->set_order(1);
  // Gotha names sheets in two series, so the second argument decides between C5122 and L5124. Case
  // is ignored in both arguments, and the start of a name is enough.
  EXPECT_EQ(TKKLEINNUMMER("gotha", "c"), "C5122");
  EXPECT_EQ(TKKLEINNUMMER("Got", "L"), "L5124");
  EXPECT_EQ(TKKLEINNUMMER("nord", "l"), "L5000");
  EXPECT_EQ(TKKLEINNUMMER("Fulda", "CC"), "CC5518");
  // The series must match as a whole: CC5518 begins with C but does not count as a C sheet.
  EXPECT_EQ(TKKLEINNUMMER("Fulda", "C"), "");
  EXPECT_EQ(oDbTkKl->order(), 1u);
}

// Corners are converted once per sheet and kept; what is kept is bit for bit what the conversions
// give, at the first use and at every later one, across the whole grid.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Doubles are compared by their bits, which is stricter than ==: 0.0 and -0.0 would count as
// different.
void expect_same_corner(const SheetCorner& a, const SheetCorner& b) {
  EXPECT_TRUE(same(a.fGeoLangGr, b.fGeoLangGr) && same(a.fGeoBreitGr, b.fGeoBreitGr));
  EXPECT_TRUE(same(a.fGkRechts, b.fGkRechts) && same(a.fGkHoch, b.fGkHoch));
  EXPECT_TRUE(same(a.fUtmOst, b.fUtmOst) && same(a.fUtmNord, b.fUtmNord));
  EXPECT_EQ(a.cGeoLangGr, b.cGeoLangGr);
  EXPECT_EQ(a.cGeoBreitGr, b.cGeoBreitGr);
  EXPECT_EQ(a.cGkRechts, b.cGkRechts);
  EXPECT_EQ(a.cGkHoch, b.cGkHoch);
  EXPECT_EQ(a.cUtmOst, b.cUtmOst);
  EXPECT_EQ(a.cUtmNord, b.cUtmNord);
}

TEST_F(SheetGrid, KeptCornersAreTheConvertedOnesBitForBit) {
  // Steps of 7 reach 98 and the last step is 1, so 99 is included: 16 rows by 16 columns, 256
  // corners.
  for (std::size_t row = 0; row < 100; row += (row == 98 ? 1 : 7)) {
    for (std::size_t column = 0; column < 100; column += (column == 98 ? 1 : 7)) {
      // Row n lies between edges n and n + 1 from north to south, so its southern edge has the
      // higher index.
      const double west = grid::kColumnEdges[column], sued = grid::kRowEdges[row + 1];
      const SheetCorner fresh = convert_corner(west, sued);
      // The conversions themselves, one by one.
      double r = 0, h = 0, e = 0, n = 0;
      // Calling the conversions directly ties the fresh corner to them; otherwise kept and fresh
      // values could agree on the same wrong result.
      GEOTOGK(west, sued, r, h);
      GEOTOUTM(west, sued, e, n);
      ASSERT_TRUE(same(fresh.fGkRechts, r) && same(fresh.fGkHoch, h) && same(fresh.fUtmOst, e) &&
                  same(fresh.fUtmNord, n));
      EXPECT_EQ(fresh.cGkRechts, zahl_text(r, 7, 0));
      EXPECT_EQ(fresh.cUtmOst, zahl_text(e, 8, 0));
      EXPECT_EQ(fresh.cGeoBreitGr, zahl_text(sued, 8, 1));
      // The second use has to return what the first one left in the store.
      for (int use = 0; use < 2; ++use) expect_same_corner(kept_corner(row, column), fresh);
    }
  }
}

TEST_F(SheetGrid, SheetBlocksHoldTheConvertedCornersOfTheirSheets) {
  for (int pass = 0; pass < 2; ++pass) {  // the second pass takes the kept corners
    // Each pass clears and refills the blocks. This position touches four existing sheets; one
    // with fewer would leave blocks whose empty number TKECKE could not turn into a corner.
    vierkarten_at(95000, 505400);
    for (int n = 1; n <= kSheetBlockCount; ++n) {
      const ConstSheetBlock b = sheet_block(std::as_const(KARTENPARAMETER), n);
      double west = 0, sued = 0;
      TKECKE(b.cBlattNummer, west, sued);
      const SheetCorner c = convert_corner(west, sued);
      EXPECT_TRUE(same(b.fEckGeoLangGr, c.fGeoLangGr) && same(b.fEckGkRechts, c.fGkRechts) &&
                  same(b.fEckGkHoch, c.fGkHoch) && same(b.fEckUtmOst, c.fUtmOst) && same(b.fEckUtmNord, c.fUtmNord))
          << b.cBlattNummer;
      EXPECT_EQ(b.cEckGkRechts, c.cGkRechts);
      EXPECT_EQ(b.cEckUtmNord, c.cUtmNord);
      EXPECT_EQ(b.cEckGeoLangGr, c.cGeoLangGr);
    }
  }
}

}  // namespace
}  // namespace bx::core
