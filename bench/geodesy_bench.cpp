// Each conversion function of the geodesy layer beside the bare PROJ / GeographicLib calls it
// wraps, on the same points: the pair <name> and <name>/bare shows the wrapper's overhead.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bare_proj.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/geodesy/strips.h"
#include "platform/trafo/trafolib.h"

namespace {

using namespace bx::core;
using namespace bench;

// Points in strip 3 / zone 32, as packed geographic (Bessel), decimal degrees, GK and UTM.
struct Point {
  // The input form of the wrappers; the other fields are derived from these two in points().
  double lang, breit;  // packed
  // The same position for the calls that take plain degrees, so that they need no decoding of the
  // packed form.
  double lon, lat;     // decimal degrees
  double rechts, hoch;
  // The easting has the zone number in front, which the bare UTM call has to take off again.
  double ost, nord;
};

// Builds the four points on the first call and hands out the same array afterwards. Only the
// packed pair is written by hand; the rest comes from the wrappers themselves, so a wrapper and
// its bare counterpart start from the same position. The conversions need the coordinate library,
// which is why run() calls started() first.
const std::array<Point, 4>& points() {
  static const std::array<Point, 4> pts = [] {
    std::array<Point, 4> p{};
    const double packed[4][2] = {{95000, 505400}, {84512.3, 513012.7}, {101530.5, 481203.1}, {73000, 534500}};
    for (std::size_t i = 0; i < p.size(); ++i) {
      p[i].lang = packed[i][0];
      p[i].breit = packed[i][1];
      p[i].lon = GRADTODEZI(p[i].lang);
      p[i].lat = GRADTODEZI(p[i].breit);
      // Strip and zone are fixed here, so that all four points lie in one strip and one zone; the
      // bare calls with a fixed strip pair or zone offset depend on that.
      GEOTOGK(p[i].lang, p[i].breit, p[i].rechts, p[i].hoch, 3);
      GEOTOUTM(p[i].lang, p[i].breit, p[i].ost, p[i].nord, 32);
    }
    return p;
  }();
  return pts;
}

// Starts the library once per process and keeps the result, so a failed start is not tried again
// and each benchmark is skipped.
bool started() {
  static const bool ok = bx::platform::setdllinit();
  return ok;
}

// Shared loop of the benchmarks: `f` gets one point per iteration. It is a template parameter, not
// a std::function, so the compiler can inline the body and no indirect call is added to the times
// compared.
template <typename F>
void run(benchmark::State& state, F&& f) {
  if (!started()) {
    state.SkipWithError("TrafoLib did not start");
    return;
  }
  // Fetched before the loop, so that the conversions which build the points on first use are not
  // timed.
  const auto& pts = points();
  std::size_t i = 0;
  for (auto _ : state) {
    f(pts[i]);
    // Goes round the points 0, 1, 2, 3, 0 and so on. This small cost is in the wrapper's time and
    // in the bare time alike, so it does not distort their difference.
    i = (i + 1) % pts.size();
  }
}

void BM_GKTOGEO(benchmark::State& s) {
  run(s, [](const Point& p) {
    double a, b;
    GKTOGEO(p.rechts, p.hoch, a, b);
    // The sum depends on both outputs, so neither can be optimized away.
    benchmark::DoNotOptimize(a + b);
  });
}
void BM_GKTOGEO_bare(benchmark::State& s) {
  run(s, [](const Point& p) { benchmark::DoNotOptimize(trans(bare().gk_to_geo.get(), p.rechts, p.hoch)); });
}

void BM_GEOTOGK(benchmark::State& s) {
  run(s, [](const Point& p) {
    double a, b;
    // Called without a strip, unlike in points(), so the function's default for that argument is
    // measured.
    GEOTOGK(p.lang, p.breit, a, b);
    benchmark::DoNotOptimize(a + b);
  });
}
void BM_GEOTOGK_bare(benchmark::State& s) {
  run(s, [](const Point& p) {
    // Starts from decimal degrees and only scales them by kRad; reading the packed form is thus
    // part of the wrapper's time alone.
    benchmark::DoNotOptimize(trans(bare().geo_to_gk.get(), p.lon * kRad, p.lat * kRad));
  });
}

void BM_GKMERIOST(benchmark::State& s) {
  run(s, [](const Point& p) {
    double a, b;
    GKMERIOST(p.rechts, p.hoch, a, b);
    benchmark::DoNotOptimize(a + b);
  });
}
void BM_GKMERIOST_bare(benchmark::State& s) {
  run(s, [](const Point& p) { benchmark::DoNotOptimize(trans(bare().gk3_to_gk4.get(), p.rechts, p.hoch)); });
}

void BM_GEOTOUTM(benchmark::State& s) {
  run(s, [](const Point& p) {
    double a, b;
    benchmark::DoNotOptimize(GEOTOUTM(p.lang, p.breit, a, b));
    benchmark::DoNotOptimize(a + b);
  });
}
void BM_GEOTOUTM_bare(benchmark::State& s) {
  run(s, [](const Point& p) {
    benchmark::DoNotOptimize(trans(bare().geo_to_utm.get(), p.lon * kRad, p.lat * kRad));
  });
}

void BM_UTMTOGEO(benchmark::State& s) {
  run(s, [](const Point& p) {
    double a, b;
    benchmark::DoNotOptimize(UTMTOGEO(p.ost, p.nord, a, b));
    benchmark::DoNotOptimize(a + b);
  });
}
void BM_UTMTOGEO_bare(benchmark::State& s) {
  run(s, [](const Point& p) {
    // Takes the zone number off the easting: 32600000 in zone 32 becomes 600000.
    benchmark::DoNotOptimize(trans(bare().utm_to_geo.get(), p.ost - 32e6, p.nord));
  });
}

// Text outputs live across the calls, as the callers' fields do, so their buffers are reused.
void BM_GEOTOMELDE(benchmark::State& s) {
  std::string text;
  run(s, [&text](const Point& p) {
    GEOTOMELDE(p.lang, p.breit, text);
    benchmark::DoNotOptimize(text.data());
  });
}
void BM_GEOTOMELDE_bare(benchmark::State& s) {
  run(s, [](const Point& p) { benchmark::DoNotOptimize(bare_utmref(p.lon, p.lat).data()); });
}

// The map-service hand-over: decimal degrees, Bessel to the map services' datum.
void BM_coordtrans_map_service(benchmark::State& s) {
  run(s, [](const Point& p) {
    double a, b;
    std::string text;
    benchmark::DoNotOptimize(bx::platform::coordtrans(p.lon, p.lat, nullptr, bx::platform::KS_GEODEZ,
                                                      bx::platform::BZ_BESSEL, a, b, text,
                                                      bx::platform::KS_GEODEZ,
                                                      bx::platform::BZ_KARTENDIENST, 0));
    benchmark::DoNotOptimize(a + b);
  });
}
void BM_coordtrans_map_service_bare(benchmark::State& s) {
  run(s, [](const Point& p) {
    benchmark::DoNotOptimize(trans(bare().dhdn_to_etrs.get(), p.lon * kRad, p.lat * kRad));
  });
}

// The natural-strip correction makes three conversions: GK -> geographic, geographic -> GK and,
// for the strip pair, GK -> neighbouring strip.
void BM_GKNACHBARMERIKOR(benchmark::State& s) {
  std::string wl, ol;
  run(s, [&wl, &ol](const Point& p) {
    double r, h, wr, wh, orr, oh;
    benchmark::DoNotOptimize(GKNACHBARMERIKOR(p.rechts, p.hoch, r, h, wl, wr, wh, ol, orr, oh));
    benchmark::DoNotOptimize(wr + orr);
  });
}
void BM_GKNACHBARMERIKOR_bare(benchmark::State& s) {
  run(s, [](const Point& p) {
    // The result goes into the next call as it is, without kRad, since it is already in the unit
    // which that call takes. Feeding it on also keeps the two conversions in sequence, while the
    // third starts again from the original point.
    const PJ_COORD geo = trans(bare().gk_to_geo.get(), p.rechts, p.hoch);
    benchmark::DoNotOptimize(trans(bare().geo_to_gk.get(), geo.xy.x, geo.xy.y));
    benchmark::DoNotOptimize(trans(bare().gk3_to_gk4.get(), p.rechts, p.hoch));
  });
}

// Benchmarks run in the order of registration, so each wrapper is listed directly above its bare
// counterpart. Keep new pairs together.
BENCHMARK(BM_GKTOGEO);
BENCHMARK(BM_GKTOGEO_bare);
BENCHMARK(BM_GEOTOGK);
BENCHMARK(BM_GEOTOGK_bare);
BENCHMARK(BM_GKMERIOST);
BENCHMARK(BM_GKMERIOST_bare);
BENCHMARK(BM_GEOTOUTM);
BENCHMARK(BM_GEOTOUTM_bare);
BENCHMARK(BM_UTMTOGEO);
BENCHMARK(BM_UTMTOGEO_bare);
BENCHMARK(BM_GEOTOMELDE);
BENCHMARK(BM_GEOTOMELDE_bare);
BENCHMARK(BM_coordtrans_map_service);
BENCHMARK(BM_coordtrans_map_service_bare);
BENCHMARK(BM_GKNACHBARMERIKOR);
BENCHMARK(BM_GKNACHBARMERIKOR_bare);

}  // namespace
