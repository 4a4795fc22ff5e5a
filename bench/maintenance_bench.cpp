// The maintenance mode on the full register: the source tables are converted once from the
// public register sources, then every iteration builds and scrambles the six register tables.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "scratch_register.h"
#include "source_writer.h"

namespace {


void BM_MakeDatabaseFullRegister(benchmark::State& state) {
  bench::ScratchRegister scratch("blattix-bench");
  std::vector<bx::tools::SourceTable> tables;
  std::string error;
  if (!bx::tools::convert_register(BLATTIX_REGISTER_SOURCES, scratch.root / "sources", tables, error)) {
    state.SkipWithError(("the register sources cannot be converted: " + error).c_str());
    return;
  }
  const bx::core::MaintenanceSettings settings{scratch.root / "sources", scratch.root / "register", "BLATTIX"};
  for (auto _ : state)
    if (!bx::core::MAKEDATABASE(settings)) state.SkipWithError("the maintenance run failed");
}
BENCHMARK(BM_MakeDatabaseFullRegister)->Unit(benchmark::kMillisecond);

}  // namespace
