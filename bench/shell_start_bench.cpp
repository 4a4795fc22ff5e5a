// The program's start up to a usable main window, on the full register with all index files
// present: folders and INI files, the coordinate library, the main window with its menu, tool
// bar and status bar, the short greeting time (0.5 s, greeting switched off) and the opening
// of the register tables. Runs offscreen.
//
// The register opens on a worker thread while the window's thread handles events, so the start
// is measured as a whole process: wall-clock time to the usable window with the register open,
// the CPU time of every thread of the process, and through the loop's marks the instructions and
// system calls of every thread (bench/instructions_per_call <program> BM_StartToUsableMainWindow
// --all-threads, bench/system_calls_per_iteration).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "library/functions/ini_func.h"
#include "shell/globals.h"
#include "shell/start/app_start.h"
#include "measured_loop.h"
#include "qt_benchmark_main.h"
#include "scratch_register.h"
#include "source_writer.h"

namespace {

void BM_StartToUsableMainWindow(benchmark::State& state) {
  bench::ScratchRegister scratch("blattix-start-bench");
  std::filesystem::create_directories(scratch.root / "home");
  std::vector<bx::tools::SourceTable> tables;
  std::string error;
  if (!bx::tools::convert_register(BLATTIX_REGISTER_SOURCES, scratch.root / "sources", tables, error) ||
      !bx::core::MAKEDATABASE({scratch.root / "sources", scratch.root / "register", "BLATTIX"})) {
    state.SkipWithError(("the register cannot be built: " + error).c_str());
    return;
  }
  ::setenv("HOME", (scratch.root / "home").c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");

  bx::shell::StartOptions options;
  options.installation = {std::string(BLATTIX_SOURCE_DIR) + "/data/", (scratch.root / "register").string()};
  options.command_line = {"blattix"};
  options.run_event_loop = false;
  // The first start creates the user's folder, the INI file and all index files.
  if (bx::shell::APP_START(options) != 0) {
    state.SkipWithError("the first start failed");
    return;
  }
  const std::string ini = (scratch.root / "home" / ".local/share/blattix/blattix.ini").string();
  bx::library::WRITEINISTRING("Config", "Begruessung", "F", ini);
  bx::bench::measured_loop(state, [&] {
    if (bx::shell::APP_START(options) != 0) state.SkipWithError("the start failed");
  });
}
BENCHMARK(BM_StartToUsableMainWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

BLATTIX_QT_BENCHMARK_MAIN()
