// The maintenance mode on the full register: the source tables are converted once from the
// public register sources, then every iteration builds and scrambles the six register tables.
// The checks of the source tables, which every run makes before it builds anything, are measured
// on their own as well, to show their share of a run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "core/maintenance/source_check.h"
#include "scratch_register.h"
#include "source_writer.h"

namespace {

// The full register's source tables, converted into the scratch folder; false (with the benchmark
// skipped) when the register sources cannot be converted.
bool convert_sources(benchmark::State& state, const bench::ScratchRegister& scratch) {
  std::vector<bx::tools::SourceTable> tables;
  std::string error;
  if (bx::tools::convert_register(BLATTIX_REGISTER_SOURCES, scratch.root / "sources", tables, error)) return true;
  state.SkipWithError(("the register sources cannot be converted: " + error).c_str());
  return false;
}

void BM_MakeDatabaseFullRegister(benchmark::State& state) {
  bench::ScratchRegister scratch("blattix-bench");
  if (!convert_sources(state, scratch)) return;
  const bx::core::MaintenanceSettings settings{scratch.root / "sources", scratch.root / "register", "BLATTIX"};
  for (auto _ : state)
    if (!bx::core::MAKEDATABASE(settings)) state.SkipWithError("the maintenance run failed");
}
BENCHMARK(BM_MakeDatabaseFullRegister)->Unit(benchmark::kMillisecond);

// The nine source tables opened once; each iteration checks all of them.
void BM_SourceChecksFullRegister(benchmark::State& state) {
  bench::ScratchRegister scratch("blattix-bench-checks");
  if (!convert_sources(state, scratch)) return;
  std::vector<std::pair<bx::platform::Table, const bx::core::SourceTableLayout*>> sources;
  for (const bx::core::SourceTable source : bx::core::kSourceTables) {
    const bx::core::SourceTableLayout& layout = bx::core::source_layout(source);
    bx::platform::Table& t = sources.emplace_back(bx::platform::Table(), &layout).first;
    if (!t.open(scratch.root / "sources" / layout.name / (layout.name + ".DBF"))) {
      state.SkipWithError(t.error().c_str());
      return;
    }
  }
  for (auto _ : state)
    for (const auto& [table, layout] : sources)
      if (!bx::core::source_refusal(table, *layout).empty()) state.SkipWithError("a source table was refused");
}
BENCHMARK(BM_SourceChecksFullRegister)->Unit(benchmark::kMillisecond);

}  // namespace
