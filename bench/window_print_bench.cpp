// The printouts of the window output ("Fenster und Datenblatt drucken"), each printed into a PDF
// file once per iteration, on the program as it starts (APP_START with its subsystems, on this
// build's register, offscreen): the main window as a picture of itself, the sheet-cut window
// (a graphic window, drawn anew on the page) and the data sheet, all at sheet 5025.
//
// The main window's printout should cost about what the graphic window's does: the picture of
// the window goes into the page at its own size, and the PDF scales it.
//
//     ./scripts/bench window_print
//
// Needs the register of this build folder: run scripts/register <build folder> first.

#include <benchmark/benchmark.h>

#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/position/berechnen.h"
#include "library/functions/ini_func.h"
#include "measured_loop.h"
#include "platform/qt/print/printer.h"
#include "program.h"
#include "qt_benchmark_main.h"
#include "scratch_register.h"
#include "sheetviews/frame/graphic_window.h"
#include "sheetviews/output/prngraphik.h"
#include "shell/main/winshell.h"
#include "shell/print/prnfenster.h"
#include "shell/registry/child_window.h"
#include "shell/start/app_start.h"

namespace {

namespace fs = std::filesystem;
using bx::shell::WINSHELL;

// A home folder of its own for the program's user files, made by one start of the program, with
// the greeting and the question at the end switched off.
struct ProgramHome {
  bench::ScratchRegister scratch{"blattix-window-print-bench"};
  fs::path home = scratch.root / "home";
  bool ready = false;

  // The program's start with its subsystems, on this build's program files and register
  // whatever the environment names.
  bx::shell::StartOptions options() const {
    bx::shell::StartOptions o = bx::app::start_options({"blattix"});
    o.installation = {std::string(BLATTIX_SOURCE_DIR) + "/data/", std::string(BLATTIX_BINARY_DIR) + "/register/"};
    return o;
  }

  ProgramHome() {
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    bx::shell::StartOptions first = options();
    first.run_event_loop = false;
    // The first start makes the user's folder, the INI file and the index files.
    if (bx::shell::APP_START(first) != 0) return;
    const std::string ini = (home / ".local/share/blattix/blattix.ini").string();
    bx::library::WRITEINISTRING("Config", "Begruessung", "F", ini);
    bx::library::WRITEINISTRING("Config", "EndeNachfrage", "F", ini);
    ready = true;
  }
};

// Starts the program and, once its event loop runs, hands its main window to `work`, then closes
// it; false when the program did not start.
bool with_main_window(const std::function<void(WINSHELL&)>& work) {
  static ProgramHome home;
  if (!home.ready) return false;
  bool worked = false;
  bx::shell::StartOptions options = home.options();
  options.installers.push_back([&](WINSHELL& shell) {
    QTimer::singleShot(0, &shell, [&] {
      work(shell);
      worked = true;
      shell.close();
    });
  });
  return bx::shell::APP_START(options) == 0 && worked;
}

enum class Printout { MainWindow, GraphicWindow, DataSheet };

// The printout of that kind on the main window, printing into a new file of the folder.
std::unique_ptr<bx::platform::Printer> printout(Printout kind, WINSHELL& shell, const std::string& file) {
  auto device = std::make_shared<bx::platform::PrintingDevice>();
  device->print_to_file = true;  // never a printer of the machine
  device->pdf_file = file;
  switch (kind) {
    case Printout::MainWindow: return std::make_unique<bx::shell::PRNFENSTER>(shell, device);
    case Printout::GraphicWindow:
      if (bx::shell::ChildWindow* w = shell.WINGET("BLATTSCHNITT"))
        if (auto* graphic = dynamic_cast<bx::sheetviews::GraphicWindow*>(&w->widget()))
          return std::make_unique<bx::sheetviews::PRNGRAPHIK>(*graphic, device);
      return nullptr;
    case Printout::DataSheet:
      if (const bx::shell::PrinterFactory* make = shell.printout("DATENBLATT")) return (*make)(device);
      return nullptr;
  }
  return nullptr;
}

void BM_Printout(benchmark::State& state, Printout kind) {
  const bool started = with_main_window([&](WINSHELL& shell) {
    if (!bx::core::BERECHNEN("BLATTNUMMER", "5025")) return state.SkipWithError("sheet 5025 was not found");
    shell.ALLEAKTUALISIEREN();
    shell.OEFBLATTSCHNITT();
    QCoreApplication::processEvents();
    const fs::path folder = fs::temp_directory_path() / ("blattix-window-print-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    int run = 0;
    bool printed = true;
    bx::bench::measured_loop(state, [&] {
      const std::unique_ptr<bx::platform::Printer> job =
          printout(kind, shell, (folder / ("druck" + std::to_string(++run) + ".pdf")).string());
      printed = printed && job != nullptr && job->Start();
    });
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!printed) return state.SkipWithError("not printed");
    // The size of the window printed (its picture's pixels for the main window).
    const QWidget* window = kind == Printout::MainWindow ? &shell
                            : kind == Printout::GraphicWindow && shell.WINGET("BLATTSCHNITT") != nullptr
                                ? &shell.WINGET("BLATTSCHNITT")->widget()
                                : nullptr;
    if (window != nullptr) {
      state.counters["width"] = window->width();
      state.counters["height"] = window->height();
    }
  });
  if (!started) state.SkipWithError("the program did not start on this build's register (scripts/register)");
}
BENCHMARK_CAPTURE(BM_Printout, main_window, Printout::MainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Printout, graphic_window, Printout::GraphicWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Printout, data_sheet, Printout::DataSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BLATTIX_QT_BENCHMARK_MAIN()
