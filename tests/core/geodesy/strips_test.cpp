#include "core/geodesy/strips.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <string>
#include <utility>

#include "core/geodesy/conversions.h"
#include "platform/text/cp1252.h"
#include "support/fake_services.h"
#include "support/geodesy_reference.h"
#include "trafolib_started.h"

namespace bx::core {
namespace {

using namespace bx::platform::literals;
using test::GeodesyReference;
using test::XY;

constexpr double kMm = 0.001;

TEST(Streifen, IsTheMillionsOfTheEasting) {
  EXPECT_EQ(STREIFEN(3'499'999.9), 3);
  EXPECT_EQ(STREIFEN(4'500'000), 4);
  EXPECT_EQ(STREIFEN(999'999), 0);
  EXPECT_EQ(STREIFEN(3'000'000), 3);
  EXPECT_EQ(STREIFEN(-1'500'000), -1);
  EXPECT_EQ(STREIFEN(2e15), 2'000'000'000);
}

TEST(Streifen, EqualsTheRemainderDefinitionAtEveryStripEdge) {
  // The strip of an easting is defined by its remainder modulo one million; around each whole
  // million and each central meridian the result must not slip into the neighbouring strip.
  for (int strip = 0; strip <= 130; ++strip) {
    const double million = strip * 1e6;
    for (const double e : {million, std::nextafter(million, 0.0), std::nextafter(million, 2e9),
                           million + 499'999.999999, million + 500'000, million + 999'999.9999999}) {
      if (e < 0) continue;
      const auto want = static_cast<std::int32_t>(std::trunc((e - std::fmod(e, 1e6)) / 1e6));
      EXPECT_EQ(STREIFEN(e), want) << std::setprecision(17) << e;
    }
  }
}

// Everything one strip-pair call hands back.
struct Pair {
  std::string west_hinweis = "alt", ost_hinweis = "alt";
  XY west{-1, -1}, ost{-1, -1};
};

class StripPair : public test::TrafoLibStarted {
 protected:
  test::FakeServices fake;
};

TEST_F(StripPair, OnOrEastOfTheCentralMeridianThePointIsTheWesternMember) {
  for (const double in_strip : {500'000.0, 512'345.6}) {
    const XY in{3'000'000 + in_strip, 5'640'000};
    Pair p;
    GKNACHBARMERI(in.x, in.y, p.west_hinweis, p.west.x, p.west.y, p.ost_hinweis, p.ost.x, p.ost.y);
    EXPECT_EQ(p.west_hinweis, "Koordinaten passend");
    EXPECT_EQ(p.ost_hinweis, "Koord. umgerechnet");
    EXPECT_EQ(p.west.x, in.x);
    EXPECT_EQ(p.west.y, in.y);
    const XY want = GeodesyReference::gk_forward(GeodesyReference::gk_reverse(in), 4);
    EXPECT_NEAR(p.ost.x, want.x, kMm);
    EXPECT_NEAR(p.ost.y, want.y, kMm);

    double wr = 0, wh = 0, orr = 0, oh = 0;
    GKNACHBARMERIDATEI(in.x, in.y, wr, wh, orr, oh);
    EXPECT_EQ(wr, p.west.x);
    EXPECT_EQ(wh, p.west.y);
    EXPECT_EQ(orr, p.ost.x);
    EXPECT_EQ(oh, p.ost.y);
  }
}

TEST_F(StripPair, WestOfTheCentralMeridianThePointIsTheEasternMember) {
  const XY in{3'499'999.9, 5'640'000};
  Pair p;
  GKNACHBARMERI(in.x, in.y, p.west_hinweis, p.west.x, p.west.y, p.ost_hinweis, p.ost.x, p.ost.y);
  EXPECT_EQ(p.west_hinweis, "Koord. umgerechnet");
  EXPECT_EQ(p.ost_hinweis, "Koordinaten passend");
  EXPECT_EQ(p.ost.x, in.x);
  const XY want = GeodesyReference::gk_forward(GeodesyReference::gk_reverse(in), 2);
  EXPECT_NEAR(p.west.x, want.x, kMm);
  EXPECT_NEAR(p.west.y, want.y, kMm);
}

TEST_F(StripPair, APairInItsNaturalStripStaysWithoutHint) {
  double rechts = 0, hoch = 0;
  GEOTOGK(95000, 505400, rechts, hoch);  // natural strip 3
  // 9.5 m off the natural easting still counts as natural.
  const XY in{rechts + 9.5, hoch};
  Pair p;
  double r = 0, h = 0;
  ASSERT_TRUE(GKNACHBARMERIKOR(in.x, in.y, r, h, p.west_hinweis, p.west.x, p.west.y, p.ost_hinweis,
                               p.ost.x, p.ost.y));
  EXPECT_TRUE(fake.hints.empty());
  EXPECT_EQ(r, in.x);
  EXPECT_EQ(h, in.y);
  EXPECT_EQ(p.west_hinweis, "Koordinaten passend");
  EXPECT_EQ(p.west.x, in.x);
  EXPECT_NEAR(p.ost.x, GeodesyReference::gk_forward(GeodesyReference::gk_reverse(in), 4).x, kMm);
}

TEST_F(StripPair, APairInTheNeighbouringStripIsMovedWithAHint) {
  struct Case {
    XY geo;
    int given_strip, natural_strip;
  };
  // Given in the strip east of its own (in-strip easting below 500000) and west of it (above).
  const Case cases[] = {{{10.2, 51.3}, 4, 3}, {{7.7, 50.1}, 2, 3}};
  for (const auto& c : cases) {
    fake.hints.clear();
    const XY in = GeodesyReference::gk_forward(c.geo, c.given_strip);
    const XY natural = GeodesyReference::gk_forward(c.geo, c.natural_strip);
    Pair p;
    double r = 0, h = 0;
    ASSERT_TRUE(GKNACHBARMERIKOR(in.x, in.y, r, h, p.west_hinweis, p.west.x, p.west.y, p.ost_hinweis,
                                 p.ost.x, p.ost.y));
    ASSERT_EQ(fake.hints.size(), 1u);
    EXPECT_EQ(fake.hints[0], "Koordinatenpaar wurde in den natürlichen Meridianstreifen umgerechnet!"_cp);
    EXPECT_NEAR(r, natural.x, kMm);
    EXPECT_NEAR(h, natural.y, kMm);
    const bool given_east = c.given_strip > c.natural_strip;
    const XY& moved = given_east ? p.west : p.ost;
    const XY& kept = given_east ? p.ost : p.west;
    EXPECT_EQ(kept.x, in.x);
    EXPECT_EQ(kept.y, in.y);
    EXPECT_EQ(moved.x, r);
    EXPECT_EQ(moved.y, h);
    EXPECT_EQ(given_east ? p.west_hinweis : p.ost_hinweis, "Koordinaten passend");
    EXPECT_EQ(given_east ? p.ost_hinweis : p.west_hinweis, "Koord. umgerechnet");

    // The batch form moves the same way, silently, and writes the pair only when asked.
    fake.hints.clear();
    double r2 = 0, h2 = 0;
    XY w{-1, -1}, o{-1, -1};
    ASSERT_TRUE(GKNACHBARMERIKORDATEI(in.x, in.y, r2, h2, w.x, w.y, o.x, o.y, false));
    EXPECT_EQ(r2, r);
    EXPECT_EQ(h2, h);
    EXPECT_EQ(w.x, -1);
    EXPECT_EQ(o.x, -1);
    ASSERT_TRUE(GKNACHBARMERIKORDATEI(in.x, in.y, r2, h2, w.x, w.y, o.x, o.y, true));
    EXPECT_EQ(w.x, p.west.x);
    EXPECT_EQ(o.x, p.ost.x);
    EXPECT_TRUE(fake.hints.empty());
  }
}

TEST_F(StripPair, APairWestOfGreenwichIsRefusedAndNothingIsWritten) {
  // Strip 0, 400 km west of its central meridian: about 5.6 degrees west.
  const XY in{100'000, 5'500'000};
  Pair p;
  double r = -1, h = -1;
  EXPECT_FALSE(GKNACHBARMERIKOR(in.x, in.y, r, h, p.west_hinweis, p.west.x, p.west.y, p.ost_hinweis,
                                p.ost.x, p.ost.y));
  EXPECT_EQ(r, -1);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(p.west_hinweis, "alt");
  EXPECT_EQ(p.west.x, -1);
  EXPECT_EQ(p.ost.x, -1);
  EXPECT_TRUE(fake.hints.empty());
  XY w{-1, -1}, o{-1, -1};
  EXPECT_FALSE(GKNACHBARMERIKORDATEI(in.x, in.y, r, h, w.x, w.y, o.x, o.y, true));
  EXPECT_EQ(r, -1);
  EXPECT_EQ(w.x, -1);
}

// Whether a pair stays in its strip is decided by converting it to geographic and back into the
// natural strip: it stays when that lands within 10 m of it. Where the strip of the longitude is
// the pair's own strip, the decision is taken without the conversion back; across strips, from the
// equator to the far north and from one strip edge to the other, it must be the same.
TEST_F(StripPair, TheStripOfTheLongitudeDecidesAsTheConversionBackDoes) {
  int natural = 0, moved = 0;
  for (const int strip : {0, 1, 2, 3, 4, 5, 6, 9, 20, 45, 60, 90, 119}) {
    for (double in_strip = 0; in_strip < 1'000'000; in_strip += 47'619) {
      // From the equator to the pole, then beyond it, where a northing no longer names a point
      // in its strip.
      for (double hoch = 0; hoch < 40'000'000; hoch += (hoch < 10'500'000 ? 250'000 : 1'250'000)) {
        const double rechts = strip * 1e6 + in_strip;
        // The decision as first written.
        double lang = 0, breit = 0;
        GKTOGEO(rechts, hoch, lang, breit);
        double back_rechts = 0, back_hoch = 0;
        GEOTOGK(lang, breit, back_rechts, back_hoch);
        const bool refused = lang < 0 || breit < 0;
        const bool stays = std::fabs(rechts - back_rechts) <= 10;
        double r = -1, h = -1, w = 0, wh = 0, o = 0, oh = 0;
        const bool ok = GKNACHBARMERIKORDATEI(rechts, hoch, r, h, w, wh, o, oh, false);
        ASSERT_EQ(ok, !refused) << rechts << ' ' << hoch;
        if (!ok) continue;
        ASSERT_EQ(r == rechts && h == hoch, stays) << std::setprecision(17) << rechts << ' ' << hoch;
        (stays ? natural : moved) += 1;
      }
    }
  }
  // Both decisions occur often enough to count.
  EXPECT_GT(natural, 1000);
  EXPECT_GT(moved, 1000);
}

// A pair that needs no move gets its neighbouring member projected from its geographic position;
// that member is the one a strip change of the pair gives (GKNACHBARMERI), to far below a
// millimetre, and so are its whole-metre texts. Across Germany's strips, on both sides of their
// central meridians, and beside strip 0 and the last strip, where the neighbour lies across the
// numbering's wrap.
TEST_F(StripPair, TheNeighbourFromTheGeographicPositionIsThatOfAStripChange) {
  int compared = 0;
  for (const int strip : {1, 2, 3, 4, 5, 6, 119}) {
    for (double in_strip = 330'000; in_strip < 680'000; in_strip += 12'345.67) {
      for (double hoch = 5'200'000; hoch < 6'150'000; hoch += 93'210.9) {
        const double rechts = strip * 1e6 + in_strip;
        NaturalStrip natural;
        if (!into_natural_strip(rechts, hoch, true, natural) || natural.moved) continue;
        Pair want;
        GKNACHBARMERI(rechts, hoch, want.west_hinweis, want.west.x, want.west.y, want.ost_hinweis, want.ost.x,
                      want.ost.y);
        EXPECT_EQ(natural.west_hinweis, want.west_hinweis);
        EXPECT_EQ(natural.ost_hinweis, want.ost_hinweis);
        for (const auto& [got, expected] : {std::pair{natural.west_rechts, want.west.x}, {natural.west_hoch, want.west.y},
                                            {natural.ost_rechts, want.ost.x}, {natural.ost_hoch, want.ost.y}}) {
          EXPECT_NEAR(got, expected, 1e-6) << std::setprecision(17) << rechts << ' ' << hoch;
          EXPECT_EQ(std::lround(got), std::lround(expected)) << std::setprecision(17) << rechts << ' ' << hoch;
        }
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 1000);
}

// The forms that hand back the geographic position give GKTOGEO of the corrected pair, bit for
// bit, and otherwise the same as the forms without it; the batch form as the labelled one.
TEST_F(StripPair, TheGeographicPositionIsThatOfTheCorrectedPair) {
  for (const XY& in : {GeodesyReference::gk_forward({10.2, 51.3}, 4), GeodesyReference::gk_forward({10.2, 51.3}, 3),
                       GeodesyReference::gk_forward({7.7, 50.1}, 2), XY{3'512'345, 5'650'000}}) {
    Pair p, q;
    double r = 0, h = 0, r2 = 0, h2 = 0, lang = -1, breit = -1;
    ASSERT_TRUE(GKNACHBARMERIKOR(in.x, in.y, r, h, p.west_hinweis, p.west.x, p.west.y, p.ost_hinweis, p.ost.x,
                                 p.ost.y, lang, breit));
    ASSERT_TRUE(GKNACHBARMERIKOR(in.x, in.y, r2, h2, q.west_hinweis, q.west.x, q.west.y, q.ost_hinweis, q.ost.x,
                                 q.ost.y));
    double want_lang = 0, want_breit = 0;
    GKTOGEO(r, h, want_lang, want_breit);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(lang), std::bit_cast<std::uint64_t>(want_lang));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(breit), std::bit_cast<std::uint64_t>(want_breit));
    EXPECT_EQ(r, r2);
    EXPECT_EQ(h, h2);
    EXPECT_EQ(p.west_hinweis, q.west_hinweis);
    EXPECT_EQ(p.west.x, q.west.x);
    EXPECT_EQ(p.ost.y, q.ost.y);

    double r3 = 0, h3 = 0, lang3 = -1, breit3 = -1;
    XY w{-1, -1}, o{-1, -1};
    ASSERT_TRUE(GKNACHBARMERIKORDATEI(in.x, in.y, r3, h3, w.x, w.y, o.x, o.y, true, lang3, breit3));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(lang3), std::bit_cast<std::uint64_t>(want_lang));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(breit3), std::bit_cast<std::uint64_t>(want_breit));
    EXPECT_EQ(r3, r);
    EXPECT_EQ(h3, h);
    EXPECT_EQ(w.x, p.west.x);
    EXPECT_EQ(o.y, p.ost.y);
  }
}

}  // namespace
}  // namespace bx::core
