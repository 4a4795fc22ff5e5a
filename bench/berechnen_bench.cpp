// BERECHNEN from a Gauß-Krüger pair on the full register, with all its look-ups, measured beside
// three floors in the same run:
// - the four conversions of the input point that every computation needs (to geographic, the
//   strip pair's neighbour conversion, to UTM, and UTMref from that UTM), through the program's
//   own calls;
// - the same four as bare PROJ and GeographicLib calls;
// - all the bare PROJ and GeographicLib calls of such a computation, without the program around
//   them.
// The inputs are one point inside every sheet of the register, in a shuffled order, so that the
// register's look-ups and any per-sheet caches are measured over the whole register and never on
// one warm record. After the run the medians of the CPU times and their ratios are printed (the
// CPU time, as the machine may be busy with other work).
//
// Needs the register of this build folder: run scripts/register <build folder> first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bare_proj.h"
#include "build_register.h"
#include "core/current_position/number_text.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/grid/sheet_grid.h"
#include "core/position/berechnen.h"
#include "core/register/globals.h"
#include "core/register/query.h"
#include "platform/sys/numbers.h"

namespace {

using namespace bench;

constexpr int kRepetitions = 9;

// One input: the Gauß-Krüger texts that BERECHNEN reads, the numbers they stand for, and the
// point in strip 3 and zone 32 for the bare calls (whose pipelines are fixed to those).
struct Input {
  std::string rechts, hoch;
  double r = 0, h = 0;
  double lon_rad = 0, lat_rad = 0;
  double r3 = 0, h3 = 0;
};

// A point at a fixed pseudo-random place inside each sheet of the register.
std::vector<Input> make_inputs() {
  std::vector<std::string> numbers;
  bx::core::scan_prefix(*bx::core::oDbTk25, bx::core::DBTK25::Order::Nummer, "", [&](bx::core::DBTK25& t) {
    numbers.push_back(t.TK25NR());
    return true;
  });
  std::mt19937_64 random(20261214);
  std::uniform_real_distribution<double> fraction(0.02, 0.98);
  std::vector<Input> inputs;
  for (const std::string& number : numbers) {
    double west = 0, south = 0;
    bx::core::TKECKE(number, west, south);
    const double lon = bx::core::GRADTODEZI(west) + fraction(random) * (10.0 / 60);
    const double lat = bx::core::GRADTODEZI(south) + fraction(random) * (6.0 / 60);
    Input in;
    double r = 0, h = 0;
    bx::core::GEOTOGK(bx::core::DEZITOGRAD(lon), bx::core::DEZITOGRAD(lat), r, h);
    in.rechts = bx::core::zahl_text(r, 7, 0);
    in.hoch = bx::core::zahl_text(h, 7, 0);
    in.r = bx::platform::text_value(in.rechts);
    in.h = bx::platform::text_value(in.hoch);
    in.lon_rad = lon * kRad;
    in.lat_rad = lat * kRad;
    const PJ_COORD gk3 = trans(bare().geo_to_gk.get(), in.lon_rad, in.lat_rad);
    in.r3 = gk3.xy.x;
    in.h3 = gk3.xy.y;
    inputs.push_back(std::move(in));
  }
  std::shuffle(inputs.begin(), inputs.end(), random);
  return inputs;
}

const std::vector<Input>& inputs() {
  static const std::vector<Input> all = make_inputs();
  return all;
}

void BM_BERECHNEN_GaussKrueger(benchmark::State& state) {
  if (!open_build_register()) return state.SkipWithError("the register did not open");
  const auto& in = inputs();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bx::core::BERECHNEN("GKRECHTS", in[i].rechts, in[i].hoch));
    i = i + 1 == in.size() ? 0 : i + 1;
  }
}

// The conversions of the input point that no computation can leave out: to geographic, into
// the neighbouring strip, to UTM and UTMref of that UTM.
void BM_four_conversions(benchmark::State& state) {
  if (!open_build_register()) return state.SkipWithError("the register did not open");
  const auto& in = inputs();
  std::size_t i = 0;
  double lang = 0, breit = 0, x = 0, y = 0;
  std::string utmref;
  for (auto _ : state) {
    bx::core::GKTOGEO(in[i].r, in[i].h, lang, breit);
    if (bx::platform::INTEG(in[i].r / 1'000'000) * 1'000'000 + 500'000 <= in[i].r)
      bx::core::GKMERIOST(in[i].r, in[i].h, x, y);
    else
      bx::core::GKMERIWEST(in[i].r, in[i].h, x, y);
    benchmark::DoNotOptimize(x + y);
    bx::core::GEOTOUTM(lang, breit, x, y);
    benchmark::DoNotOptimize(x + y);
    bx::core::utmref_of_utm(x, y, utmref);
    benchmark::DoNotOptimize(utmref.data());
    i = i + 1 == in.size() ? 0 : i + 1;
  }
}

// The same four as bare PROJ and GeographicLib calls, for a pair in strip 3, UTM in zone 32 or 33
// as the longitude has it; the geographic position of the pair.
PJ_COORD bare_four(Bare& b, const Input& in, std::string& utmref) {
  const PJ_COORD geo = trans(b.gk_to_geo.get(), in.r3, in.h3);
  benchmark::DoNotOptimize(trans(b.gk3_to_gk4.get(), in.r3, in.h3));
  const bool east = in.lon_rad >= 12 * kRad;
  const PJ_COORD utm = trans((east ? b.geo_to_utm33 : b.geo_to_utm).get(), geo.xy.x, geo.xy.y);
  bare_utmref_of_utm(east ? 33 : 32, utm.xy.x, utm.xy.y, utmref);
  benchmark::DoNotOptimize(utmref.data());
  return geo;
}

void BM_four_conversions_bare(benchmark::State& state) {
  if (!open_build_register()) return state.SkipWithError("the register did not open");
  const auto& in = inputs();
  std::size_t i = 0;
  std::string utmref;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bare_four(bare(), in[i], utmref));
    i = i + 1 == in.size() ? 0 : i + 1;
  }
}

// What a computation asks of PROJ and GeographicLib for a pair in its natural strip, bare: the
// four above, the strip check (geographic -> GK), GK -> geographic once more, and the sheet
// corner in Gauß-Krüger and UTM.
void BM_bare_PROJ_GeographicLib(benchmark::State& state) {
  if (!open_build_register()) return state.SkipWithError("the register did not open");
  const auto& in = inputs();
  Bare& b = bare();
  std::size_t i = 0;
  std::string utmref;
  for (auto _ : state) {
    const PJ_COORD geo = bare_four(b, in[i], utmref);
    benchmark::DoNotOptimize(trans(b.geo_to_gk.get(), geo.xy.x, geo.xy.y));
    benchmark::DoNotOptimize(trans(b.gk_to_geo.get(), in[i].r3, in[i].h3));
    benchmark::DoNotOptimize(trans(b.geo_to_gk.get(), geo.xy.x, geo.xy.y));
    benchmark::DoNotOptimize(trans(b.geo_to_utm.get(), geo.xy.x, geo.xy.y));
    i = i + 1 == in.size() ? 0 : i + 1;
  }
}

BENCHMARK(BM_BERECHNEN_GaussKrueger)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_four_conversions)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_four_conversions_bare)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_bare_PROJ_GeographicLib)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// The console report, keeping the median of each benchmark for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        median_ns[run.run_name.function_name] =
            run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> median_ns;
};

void print_summary(const std::map<std::string, double>& median_ns) {
  const auto at = [&](const char* name) {
    const auto it = median_ns.find(name);
    return it == median_ns.end() ? 0.0 : it->second;
  };
  const double berechnen = at("BM_BERECHNEN_GaussKrueger");
  const double four = at("BM_four_conversions");
  const double four_bare = at("BM_four_conversions_bare");
  const double bare_calls = at("BM_bare_PROJ_GeographicLib");
  if (berechnen <= 0 || four <= 0 || four_bare <= 0 || bare_calls <= 0) return;
  std::printf("\nBERECHNEN from a Gauss-Krueger pair, %zu inputs over the register (medians of %d):\n",
              inputs().size(), kRepetitions);
  std::printf("  BERECHNEN                       %7.3f us\n", berechnen / 1000);
  std::printf("  four conversions of the input   %7.3f us   BERECHNEN / four = %.2f\n", four / 1000,
              berechnen / four);
  std::printf("  the four as bare calls          %7.3f us   BERECHNEN / bare four = %.2f (goal <= 1.6)\n",
              four_bare / 1000, berechnen / four_bare);
  std::printf("  bare PROJ/GeographicLib calls   %7.3f us   bare / BERECHNEN = %.2f\n", bare_calls / 1000,
              bare_calls / berechnen);
}

}  // namespace

int main(int argc, char** argv) {
  // The repetitions of the three benchmarks run interleaved, so that a busy machine weighs on all
  // of them alike; a flag given on the command line comes later and wins.
  // The program's name first, also where the command line holds none.
  std::string name = "bench_berechnen_bench";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args{argc > 0 ? argv[0] : name.data(), interleave.data()};
  if (argc > 1) args.insert(args.end(), argv + 1, argv + argc);
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_summary(reporter.median_ns);
  return 0;
}
