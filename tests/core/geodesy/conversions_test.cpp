#include "core/geodesy/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/geodesy/notation.h"
#include "support/geodesy_reference.h"
#include "trafolib_started.h"

namespace bx::core {
namespace {

using test::GeodesyReference;
using test::XY;

constexpr double kMm = 0.001;
constexpr double kCm = 0.01;

XY packed_to_decimal(XY packed) { return {GRADTODEZI(packed.x), GRADTODEZI(packed.y)}; }

class Conversions : public test::TrafoLibStarted {
 protected:
  static const GeodesyReference& ref() {
    static const GeodesyReference r;
    return r;
  }
};

TEST_F(Conversions, GeoToGaussKruegerIsExactToTheMillimetre) {
  // Packed geographic (Bessel): natural strip and named strips.
  struct Case {
    double lang, breit;
    std::uint16_t strip;
    int expected_strip;
  };
  const Case cases[] = {
      {95000, 505400, 0, 3},   {125000, 523000, 0, 4}, {135000, 523000, 0, 5}, {60500, 504500, 0, 2},
      {150000, 510000, 0, 5},  {95000, 505400, 4, 4}, {95000, 505400, 2, 2},
      {103000, 480000, 0, 4},  // 10°30' lies half-way: the eastern strip
  };
  for (const auto& c : cases) {
    double rechts = -1, hoch = -1;
    GEOTOGK(c.lang, c.breit, rechts, hoch, c.strip);
    const XY want = GeodesyReference::gk_forward(packed_to_decimal({c.lang, c.breit}), c.expected_strip);
    EXPECT_NEAR(rechts, want.x, kMm) << c.lang << " " << c.breit << " strip " << c.strip;
    EXPECT_NEAR(hoch, want.y, kMm) << c.lang << " " << c.breit << " strip " << c.strip;
  }
}

TEST_F(Conversions, GaussKruegerRoundTripsWithinAMillimetre) {
  for (const double rechts : {2'580'000.0, 3'412'345.678, 3'499'999.9, 3'500'000.0, 4'603'210.5, 5'420'000.0}) {
    for (const double hoch : {5'250'000.0, 5'650'432.1, 6'080'000.0}) {
      double lang = 0, breit = 0;
      GKTOGEO(rechts, hoch, lang, breit);
      // The packed result is the exact position.
      const XY want = GeodesyReference::gk_reverse({rechts, hoch});
      EXPECT_LT(GeodesyReference::metres(packed_to_decimal({lang, breit}), want), kMm);

      double r2 = 0, h2 = 0;
      GEOTOGK(lang, breit, r2, h2, static_cast<std::uint16_t>(rechts / 1e6));
      EXPECT_NEAR(r2, rechts, kMm) << rechts << " " << hoch;
      EXPECT_NEAR(h2, hoch, kMm) << rechts << " " << hoch;
    }
  }
}

TEST_F(Conversions, NeighbourStripsMatchTheExactProjection) {
  const XY geo{10.2, 51.3};  // strip 3
  const XY in = GeodesyReference::gk_forward(geo, 3);
  double r = 0, h = 0;
  GKMERIOST(in.x, in.y, r, h);
  XY want = GeodesyReference::gk_forward(geo, 4);
  EXPECT_NEAR(r, want.x, kMm);
  EXPECT_NEAR(h, want.y, kMm);

  GKMERIWEST(in.x, in.y, r, h);
  want = GeodesyReference::gk_forward(geo, 2);
  EXPECT_NEAR(r, want.x, kMm);
  EXPECT_NEAR(h, want.y, kMm);

  // A strip argument replaces the pair's own strip: east of strip 4 is strip 5.
  GKMERIOST(in.x, in.y, r, h, 4);
  want = GeodesyReference::gk_forward(geo, 5);
  EXPECT_NEAR(r, want.x, kMm);
  EXPECT_NEAR(h, want.y, kMm);
}

TEST_F(Conversions, WestOfStripOneIsStripZeroBelowAMillion) {
  const XY geo{3.2, 50.0};
  const XY in = GeodesyReference::gk_forward(geo, 1);
  double r = 0, h = 0;
  GKMERIWEST(in.x, in.y, r, h);
  const XY want = GeodesyReference::gk_forward(geo, 0);
  EXPECT_LT(r, 1'000'000);
  EXPECT_NEAR(r, want.x, kMm);
  EXPECT_NEAR(h, want.y, kMm);

  // The natural strip 0 is folded the same way.
  GEOTOGK(DEZITOGRAD(0.8), DEZITOGRAD(50.0), r, h);
  EXPECT_NEAR(r, GeodesyReference::gk_forward({0.8, 50.0}, 0).x, kMm);
}

// The neighbour strip is counted from the strip argument, else from the easting's own strip.
// West of strip 1 strip 0 is asked for as 120 (0 would ask for the natural strip, as it does
// east of the argument -1); a result in strip 120 (east of strip 119) reads as strip 0. A strip
// that the library does not have (west of strip 0, east of an easting in the millions of 120)
// gives 0/0.
TEST_F(Conversions, NeighbourStripsAroundStripZero) {
  enum class Side { East, West };
  const struct {
    const char* name;
    XY geo;                    // decimal degrees, Bessel
    int from;                  // the strip of the input easting; 120 for strip 0 written as 120
    Side side;
    std::optional<int> strip;  // the strip argument
    std::optional<int> to;     // the strip of the result; nothing: 0/0
  } cases[] = {
      {"east of strip 3", {10.2, 51.3}, 3, Side::East, {}, 4},
      {"west of strip 3", {10.2, 51.3}, 3, Side::West, {}, 2},
      {"east of strip 119, folded", {-3.2, 50.0}, 119, Side::East, {}, 0},
      {"east of the argument 118", {-3.2, 50.0}, 119, Side::East, 118, 119},
      {"east of the argument 119, folded", {-3.2, 50.0}, 118, Side::East, 119, 0},
      {"east of the argument -1: the natural strip", {10.2, 51.3}, 4, Side::East, -1, 3},
      {"west of strip 1, asked as 120", {3.2, 50.0}, 1, Side::West, {}, 0},
      {"west of the argument 1, asked as 120", {3.2, 50.0}, 2, Side::West, 1, 0},
      {"west of strip 120", {-1.0, 50.0}, 120, Side::West, {}, 119},
      {"west of strip 0", {0.8, 50.0}, 0, Side::West, {}, std::nullopt},
      {"east of strip 120", {1.0, 50.0}, 120, Side::East, {}, std::nullopt},
      {"east of the argument 120", {1.0, 50.0}, 0, Side::East, 120, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XY in = GeodesyReference::gk_forward(c.geo, c.from % 120);
    if (c.from == 120) in.x += 120e6;
    double r = -1, h = -1;
    if (c.side == Side::East)
      GKMERIOST(in.x, in.y, r, h, c.strip);
    else
      GKMERIWEST(in.x, in.y, r, h, c.strip);
    const XY want = c.to ? GeodesyReference::gk_forward(c.geo, *c.to) : XY{0.0, 0.0};
    EXPECT_NEAR(r, want.x, kMm);
    EXPECT_NEAR(h, want.y, kMm);
  }
}

TEST_F(Conversions, UtmAcrossTheDatumsEqualsBeta2007AndTheExactProjection) {
  for (const XY dhdn : {XY{9.8333, 50.9}, XY{13.4, 52.5}, XY{6.1, 50.8}, XY{11.6, 48.1}}) {
    SCOPED_TRACE(std::to_string(dhdn.x) + " " + std::to_string(dhdn.y));
    const XY packed{DEZITOGRAD(dhdn.x), DEZITOGRAD(dhdn.y)};
    double ost = 0, nord = 0;
    ASSERT_EQ(GEOTOUTM(packed.x, packed.y, ost, nord), 0);
    const int zone = static_cast<int>(std::floor((dhdn.x + 180) / 6)) + 1;
    const XY want = GeodesyReference::utm_forward(ref().beta2007(dhdn), zone);
    EXPECT_NEAR(ost, want.x, kCm);
    EXPECT_NEAR(nord, want.y, kCm);

    double lang = 0, breit = 0;
    ASSERT_EQ(UTMTOGEO(ost, nord, lang, breit), 0);
    EXPECT_LT(GeodesyReference::metres(packed_to_decimal({lang, breit}), dhdn), kMm);
  }
}

TEST_F(Conversions, UtmZoneArgumentNamesTheZone) {
  double ost = 0, nord = 0;
  ASSERT_EQ(GEOTOUTM(DEZITOGRAD(11.0), DEZITOGRAD(50.0), ost, nord, 33), 0);
  EXPECT_EQ(std::floor(ost / 1e6), 33);
  const XY want = GeodesyReference::utm_forward(ref().beta2007({11.0, 50.0}), 33);
  EXPECT_NEAR(ost, want.x, kCm);
}

TEST_F(Conversions, UtmRefOfASheetCorner) {
  // The UTMref of a point is the ETRS89 UTM position truncated to the metre.
  const XY dhdn{test::dms(9, 50, 0), test::dms(50, 54, 0)};
  const XY utm = GeodesyReference::utm_forward(ref().beta2007(dhdn), 32);
  const auto digits = [](double v) {
    const std::string s = std::to_string(static_cast<long>(std::floor(v)) % 100000);
    return std::string(5 - s.size(), '0') + s;
  };
  std::string text = "alt";
  GEOTOMELDE(95000, 505400, text);
  EXPECT_EQ(text.substr(0, 7), "32U NB ");
  EXPECT_EQ(text.substr(7), digits(utm.x) + " " + digits(utm.y));
}

TEST_F(Conversions, FailuresLeaveZerosOrMinusOne) {
  double a = 1, b = 1;
  GKTOGEO(-5, 5'500'000, a, b);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);

  a = b = 1;
  GEOTOGK(95000, 505400, a, b, 121);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);

  a = b = 1;
  EXPECT_EQ(GEOTOUTM(95000, 505400, a, b, 61), -1);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);

  a = b = 1;
  EXPECT_EQ(UTMTOGEO(70'500'000, 5'600'000, a, b), -1);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);

  std::string text = "alt";
  GEOTOMELDE(95000, 860000, text);  // 86 degrees north: no UTMref
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace bx::core
