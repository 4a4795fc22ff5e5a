// BERECHNEN from a Gauß-Krüger pair on the full register, with all its look-ups, beside a floor
// made of only the PROJ and GeographicLib calls that this computation makes.
//
// Needs the register of this build folder: run scripts/register <build folder> first.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "bare_proj.h"
#include "build_register.h"
#include "core/geodesy/conversions.h"
#include "core/position/berechnen.h"
#include "core/current_position/number_text.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "platform/trafo/trafolib.h"

namespace {

using namespace bench;

// Four points inside sheets of strip 3 (natural), as Gauß-Krüger texts and numbers.
struct Pair {
  std::string rechts, hoch;
  double r = 0, h = 0;
};

const std::array<Pair, 4>& pairs() {
  static const std::array<Pair, 4> p = [] {
    std::array<Pair, 4> out{};
    const double packed[4][2] = {{95500, 505700}, {84512.3, 513012.7}, {101530.5, 481203.1}, {73000, 534500}};
    for (std::size_t i = 0; i < out.size(); ++i) {
      bx::core::GEOTOGK(packed[i][0], packed[i][1], out[i].r, out[i].h);
      out[i].rechts = bx::core::zahl_text(out[i].r, 7, 0);
      out[i].hoch = bx::core::zahl_text(out[i].h, 7, 0);
    }
    return out;
  }();
  return p;
}

void BM_BERECHNEN_GaussKrueger(benchmark::State& state) {
  if (!open_build_register()) return state.SkipWithError("the register did not open");
  const auto& p = pairs();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bx::core::BERECHNEN("GKRECHTS", p[i].rechts, p[i].hoch));
    i = (i + 1) % p.size();
  }
}

// What BERECHNEN asks of PROJ and GeographicLib for a pair in its natural strip: the strip check
// (GK -> geographic -> GK), the strip pair (GK -> neighbouring strip), GK -> geographic, UTM,
// UTMref, and the sheet corner in Gauß-Krüger and UTM.
void BM_BERECHNEN_GaussKrueger_floor(benchmark::State& state) {
  if (!open_build_register()) return state.SkipWithError("the register did not open");
  const auto& p = pairs();
  Bare& b = bare();
  std::size_t i = 0;
  for (auto _ : state) {
    const PJ_COORD geo = trans(b.gk_to_geo.get(), p[i].r, p[i].h);
    benchmark::DoNotOptimize(trans(b.geo_to_gk.get(), geo.xy.x, geo.xy.y));
    benchmark::DoNotOptimize(trans(b.gk3_to_gk4.get(), p[i].r, p[i].h));
    benchmark::DoNotOptimize(trans(b.gk_to_geo.get(), p[i].r, p[i].h));
    benchmark::DoNotOptimize(trans(b.geo_to_utm.get(), geo.xy.x, geo.xy.y));
    benchmark::DoNotOptimize(bare_utmref(geo.xy.x / kRad, geo.xy.y / kRad).data());
    benchmark::DoNotOptimize(trans(b.geo_to_gk.get(), geo.xy.x, geo.xy.y));
    benchmark::DoNotOptimize(trans(b.geo_to_utm.get(), geo.xy.x, geo.xy.y));
    i = (i + 1) % p.size();
  }
}

BENCHMARK(BM_BERECHNEN_GaussKrueger);
BENCHMARK(BM_BERECHNEN_GaussKrueger_floor);

}  // namespace
