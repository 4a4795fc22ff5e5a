/*
 * Checks the corner computation on a small register: given a sheet number, sheet name, point or
 * place, it finds the map sheet and fills numbered rows with the sheet's corners in several
 * notations. The fixture's compute() hands the kind of input and its texts to BERECHNENKENN, and
 * the tests read the results from values_. Part of the state lives in the global KARTENPARAMETER,
 * which two tests use directly. Corner cells run south-west, south-east, north-east, north-west,
 * each east value before north value. The last test needs no register and checks column widths and
 * the output's head.
 */
#include "batch/corner/berechnenkenn.h"

#include <gtest/gtest.h>

#include <string>

#include "batch/run/corner_run.h"
#include "core/geodesy/conversions.h"
#include "core/grid/sheet_grid.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "platform/sys/atomic_file.h"
#include "platform/text/cp1252.h"
#include "scratch_output.h"
#include "support/position_register.h"

namespace bx::batch {
namespace {

using core::KARTENPARAMETER;
using platform::utf8_to_cp1252;

// Options and values live as long as one test and are shared by its compute() calls: ticks add up,
// and a row that a call does not fill keeps what an earlier call left there.
class BerechnenKenn : public test::PositionRegister {
 protected:
  // The base class goes first because the tests look up its register. A failed ASSERT here keeps
  // the test body from running.
  void SetUp() override {
    PositionRegister::SetUp();
    ASSERT_TRUE(output_.create());
  }
  // Box numbers index wert directly, without subtracting one. at() throws on a number outside the
  // range, and nothing here unticks a box again.
  void tick(std::initializer_list<int> werte) {
    for (const int n : werte) options_.wert.at(static_cast<std::size_t>(n)) = true;
  }
  // Builds a new CornerComputation for each call, so only the referenced options, output and
  // values carry over. w2 stays empty for kinds with a single value; false means the input was
  // refused.
  bool compute(std::string_view typ, std::string_view w1, std::string_view w2 = {}) {
    CornerComputation c(options_, output_.out(), values_);
    return c.BERECHNENKENN(typ, w1, w2);
  }
  // Hands over the text and starts afresh: the refusal test reads its messages here, then expects
  // nothing after a second round.
  std::string written() { return output_.take(); }

  CornerOptions options_;
  CornerValues values_;
  test::ScratchOutput output_{"ecken.bxa"};
};

TEST_F(BerechnenKenn, Tk25SheetCornersInPackedAndDecimalDegrees) {
  tick({4, 5});
  ASSERT_TRUE(compute("BLATTNUMMER_TK25", "5025"));
  EXPECT_EQ(values_.at(1), "TK25");
  EXPECT_EQ(values_.at(2), "5025");
  EXPECT_EQ(values_.at(3), "Erfurt West");
  // Packed degrees read ggmmss.z, so 095000.0 is 9°50'00". The sheet is 10' wide and 6' high; in
  // decimals 9 + 50/60 gives the 09.83333 of row 5.
  EXPECT_EQ(values_.joined(4), "095000.0 505400.0 100000.0 505400.0 100000.0 510000.0 095000.0 510000.0");
  EXPECT_EQ(values_.joined(5), "09.83333 50.90000 10.00000 50.90000 10.00000 51.00000 09.83333 51.00000");
  // Rows of unticked boxes are not touched.
  EXPECT_EQ(values_.joined(6), "       ");
}

TEST_F(BerechnenKenn, SmallerSeriesTakeTheirSizeFromTheSouthWestSheet) {
  tick({4});
  ASSERT_TRUE(compute("BLATTNUMMER_TK50", "L5124"));
  EXPECT_EQ(values_.at(1), "TK50");
  EXPECT_EQ(values_.at(2), "L5124");
  EXPECT_EQ(values_.at(3), "Gotha");
  EXPECT_EQ(values_.joined(4), "094000.0 504800.0 100000.0 504800.0 100000.0 510000.0 094000.0 510000.0");
  // L5100 is the register's L5000.
  ASSERT_TRUE(compute("BLATTNUMMER_TK50", "L5100"));
  EXPECT_EQ(values_.at(2), "L5000");
  EXPECT_EQ(values_.at(3), "Nordsee");
  EXPECT_EQ(values_.at(4, 1), "054000.0");
  ASSERT_TRUE(compute("BLATTNAME_TK100", "C_GOTHA"));
  EXPECT_EQ(values_.at(1), "TK100");
  EXPECT_EQ(values_.at(2), "C5122");
  // 40' by 24', twice the TK50 each way: 9°20' to 10°00' and 50°48' to 51°12'. The TK200 below
  // doubles both again, to 1°20' by 48'.
  EXPECT_EQ(values_.joined(4), "092000.0 504800.0 100000.0 504800.0 100000.0 511200.0 092000.0 511200.0");
  ASSERT_TRUE(compute("BLATTNUMMER_TK200", "CC5518"));
  EXPECT_EQ(values_.at(1), utf8_to_cp1252("TKÜ200"));
  EXPECT_EQ(values_.joined(4), "084000.0 502400.0 100000.0 502400.0 100000.0 511200.0 084000.0 511200.0");

  // The corners of a TK50 sheet from its south-west TK25 sheet, 20' by 12'.
  CornerComputation c(options_, output_.out(), values_);
  // TKECKE has to run first: it stores the south-west corner in KARTENPARAMETER, and BERECHNENECK
  // is given only the size. That size is packed too, 2000 being 20'00", so 9°40' plus 20' must
  // carry to 100000.0 and not end as 096000.0.
  core::TKECKE("5924", KARTENPARAMETER.fEckGeoLangGr1, KARTENPARAMETER.fEckGeoBreitGr1);
  c.BERECHNENECK(2000, 1200);
  EXPECT_EQ(values_.joined(4), "094000.0 500000.0 100000.0 500000.0 100000.0 501200.0 094000.0 501200.0");
}

TEST_F(BerechnenKenn, GaussKruegerAndUtmCornersInTheirStripsAndZones) {
  tick({6, 7, 8, 9, 10, 11, 12, 13});
  ASSERT_TRUE(compute("BLATTNUMMER_TK25", "5025"));
  // Every corner of the natural strip row lies in strip 3, that of the south-west corner.
  for (std::size_t cell = 1; cell <= 7; cell += 2) EXPECT_EQ(values_.at(6, cell).front(), '3');
  // Row 8 is fixed to strip 3. It equals the natural row because the sheet, 9°50' to 10°00', lies
  // wholly within that strip.
  EXPECT_EQ(values_.joined(6), values_.joined(8));
  double r = 0, h = 0;
  // Cells 5 and 6 are the third pair, the north-east corner at 10°00' and 51°00', here forced into
  // strip 4.
  core::GEOTOGK(100000, 510000, r, h, 4);
  EXPECT_EQ(values_.at(9, 5), core::zahl_text(r, 7, 0));
  EXPECT_EQ(values_.at(9, 6), core::zahl_text(h, 7, 0));
  EXPECT_EQ(values_.at(10, 1).substr(0, 2), "32");
  EXPECT_EQ(values_.joined(10), values_.joined(11));
  EXPECT_EQ(values_.at(12, 1).substr(0, 2), "33");
  EXPECT_EQ(values_.at(13, 1).substr(0, 3), "32U");
  EXPECT_EQ(values_.joined(2).size(), 4u);
}

TEST_F(BerechnenKenn, PointsGiveTheSheetTheyLieOn) {
  tick({2});
  double r = 0, h = 0;
  core::GEOTOGK(95500, 505700, r, h, 4);  // inside 5025, written in strip 4
  // 9°55' belongs to strip 3 by nature, so the sheet is found only if the strip is taken from the
  // easting's first digit.
  ASSERT_TRUE(compute("GKRECHTS", core::zahl_text(r, 7, 0), core::zahl_text(h, 7, 0)));
  EXPECT_EQ(values_.at(2), "5025");
  // The common corner of 5024, 5025, 5124 and 5125 gives the sheet to its north-east.
  ASSERT_TRUE(compute("GEOLANGGR", "095000.0", "505400.0"));
  EXPECT_EQ(values_.at(2), "5025");
  // An edge between two sheets side by side gives the western one.
  ASSERT_TRUE(compute("GEOLANGDEZ", "9.8333333", "50.95"));
  EXPECT_EQ(values_.at(2), "5024");
  ASSERT_TRUE(compute("ORTSNAME", "GOTHA"));
  EXPECT_EQ(values_.at(2), "5024");
  // 75 seconds are carried (the point then lies on sheet 5002, which this register lacks).
  EXPECT_FALSE(compute("GEOLANGGR", "055975.0", "505400.0"));
  // 5°59'75" becomes 5°60'15" and then 6°00'15". The carried value stays in KARTENPARAMETER
  // although the call fails.
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr, "060015.0");
}

TEST_F(BerechnenKenn, RefusalsWriteTheirMessageOnlyWithWeit4) {
  tick({2});
  options_.weit.at(4) = true;
  options_.format = Format::rows;
  // Each case holds the kind, its two values and the expected message; an empty message marks
  // input that must be accepted. 70 minutes are refused here, whereas the 75 seconds of the test
  // above were carried.
  const std::pair<std::array<std::string, 3>, std::string> cases[] = {
      {{"GKRECHTS", "0049999", "5650000"}, "Der Gauß-Krüger-Rechtswert ist zu klein, zu groß oder ungültig!"},
      {{"GEOLANGGR", "057000.0", "505400.0"}, "Die graduelle Notation erlaubt nur 60 Minuten bzw. 60 Sekunden! [ggmmss.z]"},
      {{"GEOLANGDEZ", "28.5", "50"}, "die Geographische Länge ist zu klein, zu groß oder ungültig! [gg.zhtzhm]"},
      {{"UTMOST", "32500000", "0000599"}, "Der UTM-Nordwert ist zu klein, zu groß oder ungültig!"},
      {{"BLATTNUMMER_TK25", "5099", ""}, "Die Blattnummer der TK25 ist ungültig!"},
      {{"BLATTNUMMER_TK200", "CC5025", ""}, "Die Blattnummer L / C / CC ist ungültig!"},
      {{"BLATTNAME_TK200", "CC_NIRGENDWO", ""}, "Zum Blattnamen ist keine Topographische Karte TK50 / 100 / 200 vorhanden!"},
      {{"BLATTNAME_TK50", "L_", ""}, "Zum Blattnamen ist keine Topographische Karte TK50 / 100 / 200 vorhanden!"},
      {{"ORTSNAME", "", ""}, "Zum Ortsnamen ist kein passender Eintrag gefunden worden!"},
      {{"BLATTNAME_TK50", "L_NORDSEE", ""}, ""},
      {{"BLATTNUMMER_TK25", "6025", ""}, ""},
      // A point on no sheet of the register: an error entry, not corners at 0/0.
      {{"GEOLANGGR", "110145.0", "505840.0"}, "Zur Position ist keine Topographische Karte TK25 vorhanden!"},
      {{"ORTSID", "16051000", ""}, "Zur Position ist keine Topographische Karte TK25 vorhanden!"},
  };
  std::string expected;
  for (const auto& [input, message] : cases) {
    SCOPED_TRACE(input[0] + " " + input[1]);
    EXPECT_EQ(compute(input[0], input[1], input[2]), message.empty());
    // The output is compared as one text, so the messages must come in the order of the cases, in
    // Windows-1252 and each followed by an empty line.
    if (!message.empty()) expected += utf8_to_cp1252(message) + "\r\n\r\n";
  }
  EXPECT_EQ(written(), expected);
  // The same inputs again with weit 4 off: refusals must now leave the output empty.
  options_.weit.at(4) = false;
  for (const auto& [input, message] : cases) compute(input[0], input[1], input[2]);
  EXPECT_FALSE(compute("KOORDINATEN", "1"));
  EXPECT_EQ(written(), "");
}

TEST(CornerColumns, AllFifteenItemsMake770Characters) {
  CornerOptions o;
  o.wert.fill(true);
  o.weit.fill(true);
  std::size_t width = 0;
  for (const Column* c : corner_columns(o)) width += c->width;
  EXPECT_EQ(width, 770u);
  EXPECT_EQ(corner_columns(o).back()->title, "UTMref-Eckkoordinaten (ETRS89) [NATO-Notation}");
  // The head in columns: the fixed lines, an empty line, the titles ending at 751, 768 dashes.
  test::TempDir dir;
  OutputFile out;
  ASSERT_TRUE(out.create(dir.path() / "kopf.bxa"));
  CornerRun(o).begin(out);
  ASSERT_TRUE(out.commit());
  std::string bytes;
  ASSERT_TRUE(platform::read_file(dir.path() / "kopf.bxa", bytes));
  const std::string fixed = "Blattecken: links unten / rechts unten / rechts oben / links oben\r\n"
                            "Koordinatenpaare: Ostwert / Nordwert\r\n\r\n";
  ASSERT_EQ(bytes.substr(0, fixed.size()), fixed);
  const std::string titles = bytes.substr(fixed.size(), bytes.find("\r\n", fixed.size()) - fixed.size());
  EXPECT_EQ(titles.size(), 751u);
  // substr without a length runs to the end of the file, so this also proves that nothing follows
  // the dashes.
  EXPECT_EQ(bytes.substr(fixed.size() + titles.size() + 2), std::string(768, '-') + "\r\n");
}

}  // namespace
}  // namespace bx::batch
