// The maintenance mode on the full register: the source tables are converted once from the
// public register sources, then every iteration builds and scrambles the six register tables.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "source_writer.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder for the run, removed afterwards.
struct Scratch {
  Scratch() : root(fs::temp_directory_path() / ("blattix-bench-" + std::to_string(getpid()))) {
    fs::create_directories(root / "register");
    std::ofstream(root / "register" / "BLATTIX.AEF") << "";
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  fs::path root;
};

void BM_MakeDatabaseFullRegister(benchmark::State& state) {
  Scratch scratch;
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
