// The list windows' register searches on the full register: filling the largest unit lists (the
// county list box, and the places of the state with the most places up to the chooser's limit)
// and a fragment search that reads every place (a fragment that no name contains). Each should
// stay well under 30 ms, so that typing and computing never stall.
//
// Needs the register of this build folder: run scripts/register <build folder> first.

#include <benchmark/benchmark.h>

#include "build_register.h"
#include "lists/search/list_queries.h"

namespace {

using namespace bx::lists;

void BM_CountyListFill(benchmark::State& state) {
  if (!bench::open_build_register()) return state.SkipWithError("no register");
  for (auto _ : state) benchmark::DoNotOptimize(unit_names(Unit::Kreis));
}
BENCHMARK(BM_CountyListFill)->Unit(benchmark::kMillisecond);

void BM_PlacesOfTheLargestState(benchmark::State& state) {
  if (!bench::open_build_register()) return state.SkipWithError("no register");
  const auto bayern = find_unit(Unit::Land, "Bayern");
  if (!bayern) return state.SkipWithError("no state Bayern");
  for (auto _ : state) benchmark::DoNotOptimize(places_of_unit(Unit::Land, bayern->ags, 2001));
}
BENCHMARK(BM_PlacesOfTheLargestState)->Unit(benchmark::kMillisecond);

void BM_FragmentOverAllPlaces(benchmark::State& state) {
  if (!bench::open_build_register()) return state.SkipWithError("no register");
  for (auto _ : state) benchmark::DoNotOptimize(places_containing("QQXQ", 401));
}
BENCHMARK(BM_FragmentOverAllPlaces)->Unit(benchmark::kMillisecond);

void BM_FragmentWithManyHits(benchmark::State& state) {
  if (!bench::open_build_register()) return state.SkipWithError("no register");
  for (auto _ : state) benchmark::DoNotOptimize(places_containing("en", 401));
}
BENCHMARK(BM_FragmentWithManyHits)->Unit(benchmark::kMillisecond);

}  // namespace
