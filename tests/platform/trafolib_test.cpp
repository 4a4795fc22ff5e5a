#include "platform/trafo/trafolib.h"

#include <gtest/gtest.h>

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/cp1252.h"
#include "platform/trafo/trafo_engine.h"
#include "support/geodesy_reference.h"
#include "support/paths.h"

namespace bx::platform {
namespace {

using namespace platform::literals;
using test::GeodesyReference;
using test::XY;

struct Named {
  const char* name;
  XY geo;  // decimal degrees, DHDN
};

// Inside the BeTA2007 grid, spread over Germany and over three strips.
const std::vector<Named> kGermany = {
    {"Hamburg", {9.99, 53.55}},     {"Muenchen", {11.575, 48.137}}, {"Berlin", {13.405, 52.52}},
    {"Aachen", {6.083, 50.775}},    {"Goerlitz", {14.99, 51.15}},   {"Flensburg", {9.43, 54.78}},
    {"Oberstdorf", {10.28, 47.41}}, {"Strip edge", {10.5, 50.0}},   {"Fulda", {9.65, 50.55}},
};

// Outside the grid's extent (5.5 to 15.67 east, 47 to 55.3 north).
const std::vector<Named> kAbroad = {
    {"Wien", {16.37, 48.21}},
    {"Paris", {2.35, 48.86}},
    {"Kopenhagen", {12.57, 55.68}},
    {"Warschau", {21.01, 52.23}},
};

constexpr double kMm = 0.001;
constexpr double kCm = 0.01;

struct Result {
  bool ok = false;
  XY xy;
  std::string text;
};

Result trans(XY in, std::uint16_t sys_in, std::uint16_t datum_in, std::uint16_t sys_out,
             std::uint16_t datum_out, std::uint16_t strip = 0) {
  Result r;
  r.ok = coordtrans(in.x, in.y, nullptr, sys_in, datum_in, r.xy.x, r.xy.y, r.text, sys_out, datum_out,
                    strip);
  return r;
}

int natural_strip(double lon) { return static_cast<int>(std::lround(lon / 3)); }
int natural_zone(double lon) { return static_cast<int>(std::floor((lon + 180) / 6)) + 1; }

class TrafoLib : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(setdllinit()) << geterrorcode(); }
  static const GeodesyReference& ref() {
    static const GeodesyReference r;
    return r;
  }
};

TEST_F(TrafoLib, GaussKruegerMatchesExactTransverseMercatorBothWays) {
  for (const auto& [name, geo] : kGermany) {
    const int natural = natural_strip(geo.x);
    // The natural strip (asked for as 0) and both neighbours, named explicitly.
    for (const int strip : {0, natural - 1, natural + 1}) {
      SCOPED_TRACE(std::string(name) + " strip " + std::to_string(strip));
      const int expected_strip = strip == 0 ? natural : strip;
      const Result gk = trans(geo, KS_GEODEZ, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL,
                              static_cast<std::uint16_t>(strip));
      ASSERT_TRUE(gk.ok) << geterrorcode();
      const XY want = GeodesyReference::gk_forward(geo, expected_strip);
      EXPECT_NEAR(gk.xy.x, want.x, kMm);
      EXPECT_NEAR(gk.xy.y, want.y, kMm);

      const Result back = trans(want, KS_GAUSSKRUEGER, BZ_BESSEL, KS_GEODEZ, BZ_BESSEL);
      ASSERT_TRUE(back.ok);
      EXPECT_LT(GeodesyReference::metres(back.xy, geo), kMm);
    }
  }
}

TEST_F(TrafoLib, UtmOnEtrs89MatchesExactTransverseMercatorBothWays) {
  for (const auto& [name, geo] : kGermany) {
    SCOPED_TRACE(name);
    const int zone = natural_zone(geo.x);
    // The natural zone, and the neighbouring zone where its central meridian is less than 6
    // degrees away (farther out the easting would turn negative).
    const int neighbour = geo.x - (6.0 * zone - 183) > 0 ? zone + 1 : zone - 1;
    const double off = std::fabs(geo.x - (6.0 * neighbour - 183));
    for (const int asked : {0, off < 6 ? neighbour : 0}) {
      const Result utm = trans(geo, KS_GEODEZ, BZ_ETRS89, KS_UTM, BZ_ETRS89,
                               static_cast<std::uint16_t>(asked));
      ASSERT_TRUE(utm.ok) << geterrorcode();
      const XY want = GeodesyReference::utm_forward(geo, asked == 0 ? zone : asked);
      EXPECT_NEAR(utm.xy.x, want.x, kMm);
      EXPECT_NEAR(utm.xy.y, want.y, kMm);

      const Result back = trans(want, KS_UTM, BZ_ETRS89, KS_GEODEZ, BZ_ETRS89);
      ASSERT_TRUE(back.ok);
      EXPECT_LT(GeodesyReference::metres(back.xy, geo), kMm);
    }
  }
}

TEST_F(TrafoLib, DatumShiftEqualsBeta2007InsideGermany) {
  for (const auto& [name, geo] : kGermany) {
    SCOPED_TRACE(name);
    const Result etrs = trans(geo, KS_GEODEZ, BZ_BESSEL, KS_GEODEZ, BZ_ETRS89);
    ASSERT_TRUE(etrs.ok);
    const XY want = ref().beta2007(geo);
    EXPECT_LT(GeodesyReference::metres(etrs.xy, want), kCm);
    // The shift is tens of metres: a result equal to its input would be a missing shift.
    EXPECT_GT(GeodesyReference::metres(etrs.xy, geo), 50.0);

    const Result dhdn = trans(want, KS_GEODEZ, BZ_ETRS89, KS_GEODEZ, BZ_BESSEL);
    ASSERT_TRUE(dhdn.ok);
    EXPECT_LT(GeodesyReference::metres(dhdn.xy, ref().beta2007(want, true)), kCm);
    EXPECT_LT(GeodesyReference::metres(dhdn.xy, geo), kMm);
  }
}

TEST_F(TrafoLib, OutsideTheGridTheHelmertSetApplies) {
  for (const auto& [name, geo] : kAbroad) {
    SCOPED_TRACE(name);
    const Result etrs = trans(geo, KS_GEODEZ, BZ_BESSEL, KS_GEODEZ, BZ_ETRS89);
    ASSERT_TRUE(etrs.ok) << geterrorcode();
    EXPECT_LT(GeodesyReference::metres(etrs.xy, ref().helmert(geo)), kCm);

    const Result dhdn = trans(etrs.xy, KS_GEODEZ, BZ_ETRS89, KS_GEODEZ, BZ_BESSEL);
    ASSERT_TRUE(dhdn.ok);
    EXPECT_LT(GeodesyReference::metres(dhdn.xy, geo), kMm);

    // UTM across the datums works there too.
    const Result utm = trans(geo, KS_GEODEZ, BZ_BESSEL, KS_UTM, BZ_ETRS89);
    ASSERT_TRUE(utm.ok);
    const XY want = GeodesyReference::utm_forward(ref().helmert(geo), natural_zone(geo.x));
    EXPECT_NEAR(utm.xy.x, want.x, kCm);
    EXPECT_NEAR(utm.xy.y, want.y, kCm);
  }
}

TEST_F(TrafoLib, MapServiceDatumIsEtrs89) {
  for (const auto& [name, geo] : kGermany) {
    const Result service = trans(geo, KS_GEODEZ, BZ_BESSEL, KS_GEODEZ, BZ_KARTENDIENST);
    const Result etrs = trans(geo, KS_GEODEZ, BZ_BESSEL, KS_GEODEZ, BZ_ETRS89);
    ASSERT_TRUE(service.ok);
    EXPECT_EQ(service.xy.x, etrs.xy.x) << name;
    EXPECT_EQ(service.xy.y, etrs.xy.y) << name;
  }
}

TEST_F(TrafoLib, PackedNotationInAndOut) {
  // 9°50'00" 50°54'00" packed and decimal give the same Gauß-Krüger pair.
  const Result from_packed = trans({95000, 505400}, KS_GEOGRAD, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL);
  const Result from_decimal =
      trans({test::dms(9, 50, 0), test::dms(50, 54, 0)}, KS_GEODEZ, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL);
  ASSERT_TRUE(from_packed.ok);
  EXPECT_NEAR(from_packed.xy.x, from_decimal.xy.x, 1e-6);
  EXPECT_NEAR(from_packed.xy.y, from_decimal.xy.y, 1e-6);

  const Result packed = trans(from_packed.xy, KS_GAUSSKRUEGER, BZ_BESSEL, KS_GEOGRAD, BZ_BESSEL);
  ASSERT_TRUE(packed.ok);
  // A packed value may come as 94959.99999...: compare in seconds, to 1e-4" (3 mm).
  const auto seconds = [](double v) {
    return std::trunc(v / 10000) * 3600 + std::trunc(std::fmod(v, 10000) / 100) * 60 + std::fmod(v, 100);
  };
  EXPECT_NEAR(seconds(packed.xy.x), (9 * 60 + 50) * 60, 1e-4);
  EXPECT_NEAR(seconds(packed.xy.y), (50 * 60 + 54) * 60, 1e-4);
  // Packed output of a point off the grid lines: 9°43'21.5" 51°02'03.25".
  const Result gk = trans({94321.5, 510203.25}, KS_GEOGRAD, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL);
  const Result back = trans(gk.xy, KS_GAUSSKRUEGER, BZ_BESSEL, KS_GEOGRAD, BZ_BESSEL);
  EXPECT_NEAR(back.xy.x, 94321.5, 1e-4);
  EXPECT_NEAR(back.xy.y, 510203.25, 1e-4);
}

TEST_F(TrafoLib, StripZeroIsReportedAndReadAs120) {
  const XY greenwich{0.5, 51.0};
  const XY want = GeodesyReference::gk_forward(greenwich, 0);  // millions 0
  for (const std::uint16_t strip : {std::uint16_t{0}, kStripZero}) {
    const Result gk = trans(greenwich, KS_GEODEZ, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL, strip);
    ASSERT_TRUE(gk.ok);
    EXPECT_NEAR(gk.xy.x, want.x + 120e6, kMm) << "strip " << strip;
    EXPECT_NEAR(gk.xy.y, want.y, kMm);
  }
  // Both spellings of a strip-0 easting are read.
  for (const double easting : {want.x, want.x + 120e6}) {
    const Result geo = trans({easting, want.y}, KS_GAUSSKRUEGER, BZ_BESSEL, KS_GEODEZ, BZ_BESSEL);
    ASSERT_TRUE(geo.ok);
    EXPECT_LT(GeodesyReference::metres(geo.xy, greenwich), kMm);
  }
}

TEST_F(TrafoLib, NaturalStripIsTheNearestCentralMeridianAroundTheGlobe) {
  struct Case {
    double lon;
    int strip;  // in the millions of the easting
  };
  // Halfway between two central meridians the strip farther from Greenwich wins; west of
  // Greenwich the strips count back from 120.
  const Case cases[] = {
      {1.4999, 120}, {1.5, 1},     {4.5, 2},     {10.4999, 3},  {10.5, 4},      {-1.4999, 120},
      {-1.5, 119},   {-4.4, 119},  {-4.5, 118},  {179.9, 60},   {-179.9, 60},   {190.0, 63},
      {-190.0, 57},  {359.0, 120}, {540.0, 60},
  };
  for (const auto& c : cases) {
    const Result gk = trans({c.lon, 51.0}, KS_GEODEZ, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL);
    ASSERT_TRUE(gk.ok) << c.lon << ": " << geterrorcode();
    EXPECT_EQ(static_cast<int>(std::floor(gk.xy.x / 1e6)), c.strip) << c.lon;
  }
}

TEST_F(TrafoLib, UtmRefTextIsTruncatedToTheMetreWithZerosKept) {
  struct Case {
    XY utm;  // ETRS89, zone 32
    const char* text;
  };
  const Case cases[] = {
      {{32'570'086.9, 5'650'160.5}, "32U NB 70086 50160"},
      {{32'504'321.3, 5'601'234.7}, "32U NB 04321 01234"},
      {{32'699'999.6, 5'599'999.8}, "32U PA 99999 99999"},
  };
  for (const auto& c : cases) {
    const XY dhdn = ref().beta2007(GeodesyReference::utm_reverse(c.utm), true);
    const Result r = trans(dhdn, KS_GEODEZ, BZ_BESSEL, KS_UTMREF, BZ_ETRS89);
    ASSERT_TRUE(r.ok) << geterrorcode();
    EXPECT_EQ(r.text, c.text);
  }
}

TEST_F(TrafoLib, RefusesWhatItCannotConvertAndClearsTheOutputs) {
  struct Case {
    const char* what;
    XY in;
    std::uint16_t sys_in, datum_in, sys_out, datum_out, strip;
  };
  const Case cases[] = {
      {"unknown input system", {10, 50}, 5, BZ_BESSEL, KS_GEODEZ, BZ_ETRS89, 0},
      {"UTMref as input", {10, 50}, KS_UTMREF, BZ_ETRS89, KS_GEODEZ, BZ_ETRS89, 0},
      {"unknown output system", {10, 50}, KS_GEODEZ, BZ_BESSEL, 7, BZ_BESSEL, 0},
      {"unknown datum", {10, 50}, KS_GEODEZ, 5, KS_GEODEZ, BZ_ETRS89, 0},
      {"negative easting", {-5, 5'500'000}, KS_GAUSSKRUEGER, BZ_BESSEL, KS_GEODEZ, BZ_BESSEL, 0},
      {"strip above 120", {130'500'000, 5'500'000}, KS_GAUSSKRUEGER, BZ_BESSEL, KS_GEODEZ, BZ_BESSEL, 0},
      {"UTM zone 0", {500'000, 5'500'000}, KS_UTM, BZ_ETRS89, KS_GEODEZ, BZ_BESSEL, 0},
      {"UTM zone 61", {61'500'000, 5'500'000}, KS_UTM, BZ_ETRS89, KS_GEODEZ, BZ_BESSEL, 0},
      {"asked strip 121", {10, 50}, KS_GEODEZ, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL, 121},
      {"asked zone 61", {10, 50}, KS_GEODEZ, BZ_BESSEL, KS_UTM, BZ_ETRS89, 61},
      {"latitude above 90", {10, 95}, KS_GEODEZ, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL, 0},
      {"not a number", {std::nan(""), 50}, KS_GEODEZ, BZ_BESSEL, KS_UTM, BZ_ETRS89, 0},
      {"UTMref on Bessel", {10, 50}, KS_GEODEZ, BZ_BESSEL, KS_UTMREF, BZ_BESSEL, 0},
      {"UTMref beyond 84 north", {10, 86}, KS_GEODEZ, BZ_ETRS89, KS_UTMREF, BZ_ETRS89, 0},
  };
  for (const auto& c : cases) {
    double x = 1, y = 1;
    std::string text = "alt";
    EXPECT_FALSE(coordtrans(c.in.x, c.in.y, nullptr, c.sys_in, c.datum_in, x, y, text, c.sys_out,
                            c.datum_out, c.strip))
        << c.what;
    EXPECT_EQ(x, 0.0) << c.what;
    EXPECT_EQ(y, 0.0) << c.what;
    EXPECT_EQ(text, "") << c.what;
    EXPECT_FALSE(geterrorcode().empty()) << c.what;
  }
}

// The error texts are Windows-1252 like every text of the program: read back through the codec
// they show their umlauts.
TEST_F(TrafoLib, ErrorTextsReadCorrectlyThroughTheCodec) {
  const struct {
    XY in;
    std::uint16_t sys_in, datum_in, sys_out, datum_out, strip;
    std::string_view utf8;
  } cases[] = {
      {{10, 50}, KS_GEODEZ, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL, 121, "TrafoLib: Meridianstreifen ist ungültig."},
      {{10, 50}, KS_GEODEZ, BZ_BESSEL, KS_UTM, BZ_ETRS89, 61, "TrafoLib: UTM-Zone ist ungültig."},
      {{130'500'000, 5'500'000}, KS_GAUSSKRUEGER, BZ_BESSEL, KS_GEODEZ, BZ_BESSEL, 0,
       "TrafoLib: Streifen oder Zone des Rechtswerts ist ungültig."},
      {{10, 95}, KS_GEODEZ, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL, 0, "TrafoLib: Breite außerhalb von -90 bis 90 Grad."},
  };
  for (const auto& c : cases) {
    double x = 0, y = 0;
    std::string text;
    ASSERT_FALSE(coordtrans(c.in.x, c.in.y, nullptr, c.sys_in, c.datum_in, x, y, text, c.sys_out, c.datum_out, c.strip));
    EXPECT_EQ(cp1252_to_utf8(geterrorcode()), c.utf8);
  }
}

TEST_F(TrafoLib, StartIsRepeatableAndTextsAreThere) {
  EXPECT_TRUE(setdllinit());
  EXPECT_NE(getdllversion().find("PROJ"), std::string::npos);
  // The about dialog drops the first line and keeps the second: at least three CR LF lines.
  const std::string disclaimer = getdisclaimer();
  const auto first = disclaimer.find("\r\n");
  ASSERT_NE(first, std::string::npos);
  const auto second = disclaimer.find("\r\n", first + 2);
  ASSERT_NE(second, std::string::npos);
  EXPECT_GT(disclaimer.size(), second + 2);
}

TEST(TrafoEngine, WithoutTheGridItIsNotReadyAndNamesTheMissingFile) {
  const test::TempDir empty;
  trafo::TrafoEngine engine({empty.path().string()});
  EXPECT_FALSE(engine.ready());
  EXPECT_NE(engine.error().find("BETA2007.gsb"), std::string::npos) << engine.error();
  EXPECT_NE(engine.error().find(empty.path().string()), std::string::npos) << engine.error();

  double x = 1, y = 1;
  std::string text = "alt";
  EXPECT_FALSE(engine.coordtrans(10, 50, KS_GEODEZ, BZ_BESSEL, x, y, text, KS_GAUSSKRUEGER, BZ_BESSEL, 0));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(text, "");
}

// The grid file that PROJ uses, copied into a folder of the test's own.
class GridCopy {
 public:
  GridCopy() {
    const std::string search = proj_info().searchpath ? proj_info().searchpath : "";
    for (std::size_t start = 0; start <= search.size();) {
      const std::size_t end = std::min(search.find(':', start), search.size());
      const std::filesystem::path candidate = std::filesystem::path(search.substr(start, end - start)) / trafo::kGridFile;
      if (std::filesystem::is_regular_file(candidate)) {
        std::filesystem::copy_file(candidate, file());
        break;
      }
      start = end + 1;
    }
  }
  std::filesystem::path file() const { return dir_.path() / trafo::kGridFile; }
  std::string folder() const { return dir_.path().string(); }
  std::string bytes() const {
    std::ifstream in(file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void replace(const std::string& bytes) const { std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes; }

 private:
  test::TempDir dir_;
};

// The node of the published grid at a row (from the south, 0.1 degrees apart from 47 N) and a
// column (from the east, 1/6 degree apart from 15 40' E): its record's bytes in the file.
std::size_t node_offset(int row, int column) { return static_cast<std::size_t>(22 + row * 62 + column) * 16; }

void zero_shifts(std::string& b, int row, int column) { b.replace(node_offset(row, column), 8, 8, '\0'); }

void move_north(std::string& b, int row, int column, float seconds) {
  float lat = 0;
  std::memcpy(&lat, b.data() + node_offset(row, column), sizeof lat);
  lat += seconds;
  std::memcpy(b.data() + node_offset(row, column), &lat, sizeof lat);
}

// A damaged grid stops the start, naming the file (and where a bad node lies), as a missing one
// does: the whole file is checked, also away from the control points.
TEST(TrafoEngine, ADamagedGridIsRefusedAtStart) {
  constexpr std::size_t kHeaders = 2 * 11 * 16;  // overview and sub-grid header
  const struct {
    const char* name;
    std::string (*damage)(std::string);
    const char* where;  // the bad node the message names, if any
  } cases[] = {
      {"cut", [](std::string b) { return b.substr(0, b.size() * 3 / 5); }, nullptr},
      {"garbage",
       [](std::string b) {
         for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 7919) >> 3);
         return b;
       },
       nullptr},
      {"shifts zeroed",
       [](std::string b) {
         std::fill(b.begin() + kHeaders, b.end() - 16, '\0');
         return b;
       },
       nullptr},
      // 7 rows by 6 columns around Munich, far from every control point: 144 m off there.
      {"42 nodes around Munich zeroed",
       [](std::string b) {
         for (int row = 9; row < 16; ++row)
           for (int column = 22; column < 28; ++column) zero_shifts(b, row, column);
         return b;
       },
       "Gitterpunkt 47\xB0" "54'00\" N 12\xB0" "00'00\" O: Verschiebung au\xDF" "erhalb des Bereichs DHDN - ETRS89 "
       "(Breite 0,000, L\xE4" "nge 0,000 Bogensekunden)"},
      // Half a second (15 m) off, within the range of the datum shift, but not beside its neighbours.
      {"one node moved north",
       [](std::string b) {
         move_north(b, 40, 30, 0.5f);
         return b;
       },
       "Gitterpunkt 51\xB0" "00'00\" N 10\xB0" "40'00\" O: Verschiebung weicht um 0,"},
  };
  {
    const GridCopy intact;
    ASSERT_FALSE(intact.bytes().empty()) << "no BETA2007.gsb on PROJ's search path";
    trafo::TrafoEngine engine({intact.folder()});
    EXPECT_TRUE(engine.ready()) << engine.error();
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GridCopy grid;
    grid.replace(c.damage(grid.bytes()));
    trafo::TrafoEngine engine({grid.folder()});
    EXPECT_FALSE(engine.ready());
    EXPECT_NE(engine.error().find(grid.file().string()), std::string::npos) << engine.error();
    EXPECT_NE(engine.error().find("beschädigt"_cp), std::string::npos) << engine.error();
    if (c.where != nullptr) {
      EXPECT_NE(engine.error().find(c.where), std::string::npos) << engine.error();
    }
  }
}

// A grid that is not the published file byte for byte (here its date of creation differs) has
// every node checked, and a sound one passes.
TEST(TrafoEngine, AnotherSoundCopyOfTheGridPassesTheNodeCheck) {
  const GridCopy grid;
  std::string bytes = grid.bytes();
  ASSERT_EQ(bytes.compare(13 * 16, 8, "CREATED "), 0);
  bytes.replace(13 * 16 + 8, 8, "01-01-24");
  grid.replace(bytes);
  trafo::TrafoEngine engine({grid.folder()});
  EXPECT_TRUE(engine.ready()) << engine.error();
}

// PROJ reads grid values when a conversion needs them: a grid damaged after the start fails
// there, and such a failure inside the grid's extent is an error, not a Helmert result.
TEST(TrafoEngine, AFailedGridConversionInsideTheGridIsAnError) {
  const GridCopy grid;
  trafo::TrafoEngine engine({grid.folder()});
  ASSERT_TRUE(engine.ready()) << engine.error();
  std::filesystem::resize_file(grid.file(), 40000);  // the northern rows are gone

  double x = 0, y = 0;
  std::string text;
  EXPECT_FALSE(engine.coordtrans(9.5, 54.5, KS_GEODEZ, BZ_BESSEL, x, y, text, KS_GEODEZ, BZ_ETRS89, 0));
  EXPECT_NE(engine.error().find("BETA2007.gsb"), std::string::npos) << engine.error();
  EXPECT_EQ(x, 0.0);
  // The same from Gauss-Krueger coordinates in the north (strip 3).
  EXPECT_FALSE(engine.coordtrans(3'532'000, 6'040'000, KS_GAUSSKRUEGER, BZ_BESSEL, x, y, text, KS_UTM, BZ_ETRS89, 0));
  // In the south the grid still answers, and abroad the Helmert set applies as before.
  EXPECT_TRUE(engine.coordtrans(9.5, 48.0, KS_GEODEZ, BZ_BESSEL, x, y, text, KS_GEODEZ, BZ_ETRS89, 0)) << engine.error();
  EXPECT_TRUE(engine.coordtrans(16.37, 48.21, KS_GEODEZ, BZ_BESSEL, x, y, text, KS_GEODEZ, BZ_ETRS89, 0))
      << engine.error();
}

// A thread with a library of its own converts exactly as the program's library does, and only
// through its own while it has one: its failures are its own, the program's last error stays.
TEST_F(TrafoLib, AThreadWithItsOwnLibraryConvertsAsTheProgramDoes) {
  std::vector<Named> points = kGermany;
  points.insert(points.end(), kAbroad.begin(), kAbroad.end());
  const auto conversions = [&] {
    std::vector<Result> results;
    for (const Named& p : points) {
      results.push_back(trans(p.geo, KS_GEODEZ, BZ_BESSEL, KS_GAUSSKRUEGER, BZ_BESSEL));
      results.push_back(trans(results.back().xy, KS_GAUSSKRUEGER, BZ_BESSEL, KS_GEOGRAD, BZ_BESSEL));
      results.push_back(trans(p.geo, KS_GEODEZ, BZ_BESSEL, KS_UTM, BZ_ETRS89));
      results.push_back(trans(p.geo, KS_GEODEZ, BZ_BESSEL, KS_UTMREF, BZ_ETRS89));
    }
    return results;
  };
  const std::vector<Result> program = conversions();

  Result failed = trans({9, 50}, KS_GEODEZ, 99, KS_UTM, BZ_ETRS89);
  ASSERT_FALSE(failed.ok);
  const std::string program_error = geterrorcode();
  std::vector<Result> own;
  bool own_ready = false, own_failure = true, program_failure = true;
  std::string during_own, after_own;
  std::thread([&] {
    {
      const ThreadTrafo library;
      own_ready = library.ready();
      own = conversions();
      own_failure = trans({9, 50}, 99, BZ_BESSEL, KS_UTM, BZ_ETRS89).ok;
      during_own = geterrorcode();
    }
    // Without its own library the thread's conversions are the program's again.
    program_failure = trans({9, 50}, 99, BZ_BESSEL, KS_UTM, BZ_ETRS89).ok;
    after_own = geterrorcode();
  }).join();

  EXPECT_TRUE(own_ready);
  ASSERT_EQ(own.size(), program.size());
  for (std::size_t i = 0; i < own.size(); ++i) {
    SCOPED_TRACE(points[i / 4].name);
    EXPECT_TRUE(own[i].ok);
    EXPECT_EQ(own[i].xy.x, program[i].xy.x);
    EXPECT_EQ(own[i].xy.y, program[i].xy.y);
    EXPECT_EQ(own[i].text, program[i].text);
  }
  EXPECT_FALSE(own_failure);
  EXPECT_EQ(during_own, program_error);  // the thread's failure was its own library's
  EXPECT_FALSE(program_failure);
  EXPECT_NE(after_own, program_error);  // the thread's second failure was the program's
}

}  // namespace
}  // namespace bx::platform
