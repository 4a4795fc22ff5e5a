// The maintenance mode on the full register: the source tables are converted once from the
// public register sources, then every iteration builds and scrambles the six register tables.
// The checks of the source tables, which every run makes before it builds anything, are measured
// on their own as well, to show their share of a run, and so is the recovery of an install cut
// off once its six new tables were in. The run and the checks mark their loops
// (bench/measured_loop.h), so that the checks' share of a run's instructions can be counted.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "core/maintenance/table_install.h"
#include "core/maintenance/source_check.h"
#include "measured_loop.h"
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
  bx::bench::measured_loop(state, [&] {
    if (!bx::core::MAKEDATABASE(settings)) state.SkipWithError("the maintenance run failed");
  });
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
  bx::bench::measured_loop(state, [&] {
    for (const auto& [table, layout] : sources)
      if (!bx::core::source_refusal(table, *layout).empty()) state.SkipWithError("a source table was refused");
  });
}
BENCHMARK(BM_SourceChecksFullRegister)->Unit(benchmark::kMillisecond);

const std::vector<std::string> kTables = {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"};

// A register folder whose install of the full register's six tables was cut off once all six
// were in (before it recorded so): the recovery takes them out by its record and puts the old
// ones back. `hand_copy` replaces the new ORT by a copy of it, made by hand: the recovery refuses
// it and changes nothing.
struct CutInstall {
  explicit CutInstall(const std::filesystem::path& root) : folder(root / "cut"), work(root / "work") {}
  // False when the install was not cut off as meant.
  bool make(const std::filesystem::path& register_folder, bool hand_copy) {
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    fs::remove_all(work);
    fs::create_directories(folder);
    fs::create_directories(work);
    for (const std::string& t : kTables) {
      fs::copy_file(register_folder / t, folder / t);
      fs::copy_file(register_folder / t, work / t);
    }
    struct Cut {};
    std::size_t in_place = 0;
    bx::core::TableInstall install(folder, kTables, {"TEMP.DBF"}, {}, [&] {
      if (!fs::exists(folder / ".makedatabase-old-complete")) return;
      if (++in_place > kTables.size()) throw Cut{};  // the six renames are in, the commit comes
    });
    try {
      install.install(work);
      return false;
    } catch (const Cut&) {
    }
    if (hand_copy) {
      fs::copy_file(folder / "ORT.DBF", folder / "ORT.kopie");
      fs::rename(folder / "ORT.kopie", folder / "ORT.DBF");
    }
    return true;
  }
  std::filesystem::path folder, work;
};

// The recovery of a cut install: each of the six new tables proven by the record, taken out, and
// the old ones put back (argument 0); or a hand copy in place of one, refused (argument 1).
void BM_InstallRecoveryFullRegister(benchmark::State& state) {
  bench::ScratchRegister scratch("blattix-bench-recovery");
  if (!convert_sources(state, scratch)) return;
  const bx::core::MaintenanceSettings settings{scratch.root / "sources", scratch.root / "register", "BLATTIX"};
  if (!bx::core::MAKEDATABASE(settings)) return state.SkipWithError("the maintenance run failed");
  const bool hand_copy = state.range(0) != 0;
  CutInstall cut(scratch.root);
  for (auto _ : state) {
    state.PauseTiming();
    if (!cut.make(settings.target, hand_copy)) return state.SkipWithError("the install was not cut off");
    state.ResumeTiming();
    const auto failure = bx::core::TableInstall(cut.folder, kTables, {"TEMP.DBF"}).recover();
    if (static_cast<bool>(failure) != hand_copy) return state.SkipWithError("the recovery ended otherwise");
  }
}
BENCHMARK(BM_InstallRecoveryFullRegister)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
