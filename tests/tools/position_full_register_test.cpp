// The position computation end to end on the whole register built from the public sources.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/geodesy/conversions.h"
#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "csv.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/trafolib.h"
#include "support/fake_services.h"
#include "support/full_register.h"
#include "support/paths.h"

namespace bx::tools {
namespace {

using core::BERECHNEN;
using core::KARTENPARAMETER;

// Key for comparing place names by their first 20 characters without regard to case. The cut
// counts bytes, so the text must already be CP1252, with one byte for each character; a shorter
// name is kept whole.
std::string upper20(std::string_view cp1252) { return platform::cp1252_upper(cp1252.substr(0, 20)); }

// The register folder and the three parsed sources are loaded once and shared by the tests, which
// only read them. The open register, its filter and the result are globals of core, so each test
// opens the register anew and closes it again.
class PositionOnFullRegister : public ::testing::Test {
 protected:
  // Without the sources this returns early and folder_ stays empty, which is the sign for SetUp to
  // skip each test.
  static void SetUpTestSuite() {
    const auto sources = test::register_sources_dir();
    if (sources.empty()) return;
    ASSERT_TRUE(platform::setdllinit()) << platform::geterrorcode();
    std::string error;
    folder_ = test::full_register_folder(error);
    ASSERT_FALSE(folder_.empty()) << error;
    tk25_ = std::make_unique<CsvFile>(read_csv(sources / "tk25.csv"));
    orte_ = std::make_unique<CsvFile>(read_csv(sources / "orte.csv"));
    ortsteile_ = std::make_unique<CsvFile>(read_csv(sources / "ortsteile.csv"));
  }
  static void TearDownTestSuite() {
    tk25_.reset();
    orte_.reset();
    ortsteile_.reset();
  }
  void SetUp() override {
    if (folder_.empty()) GTEST_SKIP() << "the register sources (../shared/data/register) are absent";
    // A static of the class, which outlives the open register: it goes back to 0 so that no test
    // starts with the filter of the one before.
    core::DBLOKAL::nLetzterFilter = 0;
    ASSERT_TRUE(core::DBOEFFNEN({folder_, folder_, "BLATTIX"}));
    // Type 1 shows the main places of orte.csv, type 2 the parts of ortsteile.csv; the place part
    // test depends on starting with 1.
    core::oDbLokal->FILTERTYP(1);
    // A test below counts hints exactly, so one raised while opening must not be among them.
    ui.hints.clear();
  }
  // GoogleTest calls this after a skip in SetUp as well, so the closing also runs with no register
  // opened.
  void TearDown() override {
    core::DBSCHLIESSEN();
    core::DBLOKAL::nLetzterFilter = 0;
    core::LOESCHEN();
  }
  // A column of the first row of a source whose key column holds key, in CP1252.
  static std::string source(const CsvFile& csv, std::string_view key_column, std::string_view key,
                            std::string_view column) {
    const std::size_t k = csv.column(key_column), c = csv.column(column);
    for (const CsvRecord& r : csv.records)
      if (r.fields[k] == key) return platform::utf8_to_cp1252(r.fields[c]);
    // An unknown key gives an empty text and no error, unlike an unknown column, for which
    // column() throws.
    return {};
  }

  static inline std::string folder_;
  static inline std::unique_ptr<CsvFile> tk25_, orte_, ortsteile_;
  test::FakeServices ui;
};

TEST_F(PositionOnFullRegister, Sheet5025ByNumberByNameAndByPrefix) {
  const std::string name = source(*tk25_, "TK25NR", "5025", "TK25NAME");
  ASSERT_TRUE(BERECHNEN("BLATTNUMMER", "5025"));
  // A reference to the global result, so k shows the values of the latest BERECHNEN without being
  // fetched again.
  const auto& k = KARTENPARAMETER;
  EXPECT_EQ(k.cBlattName1, name);
  // Degrees, minutes and seconds run together: 9°50' and 50°54', the south-west corner of the
  // sheet.
  EXPECT_EQ(k.cGeoLangGr, "095000.0");
  EXPECT_EQ(k.cGeoBreitGr, "505400.0");
  EXPECT_EQ(k.cOrtsId, source(*tk25_, "TK25NR", "5025", "AGSORT"));
  EXPECT_FALSE(k.cBundesland.empty());
  EXPECT_FALSE(k.cBezugsquelle.empty());
  EXPECT_EQ(k.cTkKlein, "L5124  C5122  CC5518");
  EXPECT_EQ(k.cUtmRef.substr(0, 7), "32U NB ");

  // The name goes in lower case, so the search must not depend on case.
  ASSERT_TRUE(BERECHNEN("BLATTNAME", platform::cp1252_lower(name)));
  EXPECT_EQ(k.cBlattName1, name);
  EXPECT_EQ(k.cBlattNummer1, "5025");

  // The first sheet in number order that begins with "50".
  std::set<std::string> numbers;
  for (const auto& r : tk25_->records) numbers.insert(r.fields[tk25_->column("TK25NR")]);
  const std::string first50 = *numbers.lower_bound("50");
  ASSERT_TRUE(first50.starts_with("50"));
  ASSERT_TRUE(BERECHNEN("BLATTNUMMER", "50"));
  EXPECT_EQ(k.cBlattNummer1, first50);
}

TEST_F(PositionOnFullRegister, GaussKruegerInTheNeighbouringStripAndUtm) {
  // 9°55' 50°57', inside 5025, given in strip 4 instead of its natural strip 3.
  double r = 0, h = 0;
  // Strip 3 has its central meridian at 9°, strip 4 at 12°. The point lies 55' from the first and
  // 2°05' from the second, so the last argument has to force strip 4.
  core::GEOTOGK(95500, 505700, r, h, 4);
  ASSERT_TRUE(BERECHNEN("GKRECHTS", core::zahl_text(r, 7, 0), core::zahl_text(h, 7, 0)));
  // The foreign strip is accepted with one hint, and the result is given in strip 3.
  EXPECT_EQ(ui.hints.size(), 1u);
  const auto& k = KARTENPARAMETER;
  EXPECT_EQ(k.cGkRechts.substr(0, 1), "3");
  EXPECT_EQ(k.cBlattNummer1, "5025");
  EXPECT_EQ(k.cBlattNummer2, "");

  double ost = 0, nord = 0;
  ASSERT_EQ(core::GEOTOUTM(95500, 505700, ost, nord), 0);
  ASSERT_TRUE(BERECHNEN("UTMNORD", core::zahl_text(ost, 8, 0), core::zahl_text(nord, 7, 0)));
  EXPECT_EQ(k.cBlattNummer1, "5025");
  // Half a metre of rounding is about 0.03" of longitude here and less of latitude, so the text
  // with one decimal still comes back to the exact minute.
  EXPECT_EQ(k.cGeoLangGr, "095500.0");
  EXPECT_EQ(k.cGeoBreitGr, "505700.0");
}

TEST_F(PositionOnFullRegister, APlaceThatIsOnlyAPlacePart) {
  // A place part whose name begins no main place's name.
  std::vector<std::string> main_keys;
  for (const auto& r : orte_->records) main_keys.push_back(upper20(platform::utf8_to_cp1252(r.fields[0])));
  std::string part;
  for (const auto& r : ortsteile_->records) {
    const std::string key = upper20(platform::utf8_to_cp1252(r.fields[0]));
    // The search by name also accepts a beginning, so a part whose key begins a main place's key
    // would be found under filter 1 and spoil the expected failure below.
    if (std::none_of(main_keys.begin(), main_keys.end(), [&](const std::string& m) { return m.starts_with(key); })) {
      part = platform::utf8_to_cp1252(r.fields[0]);
      break;
    }
  }
  ASSERT_FALSE(part.empty());
  // Filter 1 is still set and hides the parts: the search fails and leaves the focus on the field
  // with the name.
  EXPECT_FALSE(BERECHNEN("ORTSNAME", part));
  EXPECT_EQ(core::cFokusFeld, "ORTSNAME");
  core::oDbLokal->FILTERTYP(2);
  ASSERT_TRUE(BERECHNEN("ORTSNAME", part));
  // Compared as a beginning because the search may stop at a longer name that starts the same way.
  EXPECT_TRUE(upper20(KARTENPARAMETER.cOrtsName).starts_with(upper20(part)));
  EXPECT_FALSE(KARTENPARAMETER.cBlattNummer1.empty());
  EXPECT_FALSE(KARTENPARAMETER.cBezugsquelle.empty());
}

}  // namespace
}  // namespace bx::tools
