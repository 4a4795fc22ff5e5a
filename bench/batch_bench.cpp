// The geodata batch run on the full register: 100,000 Gauß-Krüger pairs spread over Germany with
// every value ticked, CSV, written to a file, beside BERECHNEN alone on the same pairs in the same
// program; and a mixed control file of all fourteen object types. The run's host pumps Qt events
// as the batch window does. Items per second are control-file lines per second. Beside them, the
// run's two parts alone: the computation per line and the writing of the records.
//
// Needs the register of this build folder: run scripts/register <build folder> first.

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "batch/geodata/formatberechnen.h"
#include "batch/geodata/geodata_columns.h"
#include "batch/output/output_file.h"
#include "batch/run/batch_run.h"
#include "batch/run/event_pump.h"
#include "batch/run/geodata_run.h"
#include "batch/window/dtadateiparageo.h"
#include "build_register.h"
#include "qt_benchmark_main.h"
#include "core/geodesy/conversions.h"
#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "scratch_register.h"

namespace {

namespace fs = std::filesystem;
constexpr int kLines = 100000;

// The window's way of running without the window: events at the window's pace, nothing shown.
class PumpHost final : public bx::batch::RunHost {
 public:
  void hint(std::string_view) override {}
  void error(std::string_view text) override { std::fprintf(stderr, "%.*s\n", int(text.size()), text.data()); }
  void status(std::string_view text) override { status_.assign(text); }
  void process_events() override {
    if (pump_.due()) pump_.run();
  }
  void open_output(const std::string&) override {}

 private:
  std::string status_;
  bx::batch::EventPump pump_;
};

struct Inputs {
  bench::ScratchRegister folder{"batch_bench"};
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string gk_file, mixed_file, output;
};

// Packed degrees of a decimal value.
double packed(double d) {
  const int deg = static_cast<int>(d);
  const double m = (d - deg) * 60;
  const int min = static_cast<int>(m);
  return deg * 10000 + min * 100 + (m - min) * 60;
}

bool fill(Inputs& i) {
  std::mt19937 random(20231);
  std::uniform_real_distribution<double> lon(6.0, 15.0), lat(47.4, 54.9);
  std::string gk, mixed;
  const char* const other[] = {"5025", "l4316", "C5502", "CC5518", "Leipzig", "l_Leipzig", "c_Leipzig",
                               "cc_Leipzig", "#Bonn", "#05315000", "073000.0 503000.0", "7,5 50,25",
                               "32500000 5600000"};
  for (int n = 0; n < kLines; ++n) {
    double r = 0, h = 0;
    bx::core::GEOTOGK(packed(lon(random)), packed(lat(random)), r, h);
    i.pairs.emplace_back(bx::core::zahl_text(r, 7, 0), bx::core::zahl_text(h, 7, 0));
    const std::string line = i.pairs.back().first + " " + i.pairs.back().second + "\r\n";
    gk += line;
    mixed += n % 14 == 0 ? line : std::string(other[n % 14 - 1]) + "\r\n";
  }
  i.gk_file = (i.folder.root / "gk.dat").string();
  i.mixed_file = (i.folder.root / "gemischt.dat").string();
  i.output = (i.folder.root / "ausgabe.bxa").string();
  std::ofstream(i.gk_file, std::ios::binary) << gk;
  std::ofstream(i.mixed_file, std::ios::binary) << mixed;
  return true;
}

const Inputs& inputs() {
  static Inputs in;
  static const bool made = fill(in);
  (void)made;
  return in;
}

bx::batch::GeoOptions every_value() {
  bx::batch::GeoOptions o;
  for (int n = 1; n <= 18; ++n) o.wert.at(static_cast<std::size_t>(n)) = n != 8;
  for (int n = 1; n <= 5; ++n) o.weit.at(static_cast<std::size_t>(n)) = true;
  o.format = bx::batch::Format::csv;
  return o;
}

void run_file(benchmark::State& state, std::string Inputs::*file) {
  if (!bench::open_build_register()) return state.SkipWithError("the register did not open");
  const Inputs& in = inputs();
  const bx::batch::GeoOptions options = every_value();
  PumpHost host;
  for (auto _ : state) {
    bx::batch::GeoRun variant(options);
    bx::batch::BatchRun run(host, variant);
    if (run.SCHALTBERECHNEN({in.*file, in.output}) != bx::batch::RunOutcome::finished)
      return state.SkipWithError("the run did not finish");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  // The records written, so that a run that refuses its lines cannot pass for a fast one.
  std::ifstream written(in.output, std::ios::binary);
  state.counters["output_lines"] = static_cast<double>(
      std::count(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>(), '\n'));
}

void BM_GeodataRun_GaussKrueger(benchmark::State& state) { run_file(state, &Inputs::gk_file); }
void BM_GeodataRun_Mixed(benchmark::State& state) { run_file(state, &Inputs::mixed_file); }

// The same run started from the geodata window, with its event handling and status line.
class NullChildHost final : public bx::shell::ChildHost {
 public:
  NullChildHost& REGISTERCHILD(bx::shell::ChildWindow&, const std::string&, int) override { return *this; }
  NullChildHost& REMOVECHILD(bx::shell::ChildWindow&) override { return *this; }
  void tick_menu_item(const bx::library::Symbol&, bool) override {}
  NullChildHost& ALLEAKTUALISIEREN(const bx::shell::ChildWindow*) override { return *this; }
};

class NullBatchHost final : public bx::batch::BatchHost {
 public:
  explicit NullBatchHost(std::string folder) : folder_(std::move(folder)) {}
  bx::shell::ChildHost& child_host() override { return children_; }
  std::string user_ini() const override { return folder_ + "blattix.ini"; }
  void status_text(std::string_view) override {}
  void show_help(std::string_view) override {}
  void hint(std::string_view) override {}
  void error(std::string_view text) override { std::fprintf(stderr, "%.*s\n", int(text.size()), text.data()); }
  std::string user_folder() const override { return folder_; }
  void open_control_editor(const std::string&) override {}
  void open_output_editor(const std::string&) override {}
  void print(QWidget&, const std::string&, const std::string&) override {}

 private:
  std::string folder_;
  NullChildHost children_;
};

void BM_GeodataWindow_GaussKrueger(benchmark::State& state) {
  if (!bench::open_build_register()) return state.SkipWithError("the register did not open");
  const Inputs& in = inputs();
  NullBatchHost host((in.folder.root / "").string());
  bx::batch::DTADATEIPARAGEO window(host);
  for (int n = 1; n <= 18; ++n)
    if (n != 8) window.get<QAbstractButton>("WERT" + std::to_string(n))->setChecked(true);
  for (int n = 1; n <= 5; ++n) window.get<QAbstractButton>("WEIT" + std::to_string(n))->setChecked(true);
  window.get<QAbstractButton>("FORMAT3")->setChecked(true);
  window.show();
  window.UPDATESTEUER(in.gk_file);
  for (auto _ : state) {
    window.SCHALTBERECHNEN();
    if (window.status_text() != "Berechnung beendet!") return state.SkipWithError("the run did not finish");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_BERECHNEN_SameInputs(benchmark::State& state) {
  if (!bench::open_build_register()) return state.SkipWithError("the register did not open");
  const Inputs& in = inputs();
  for (auto _ : state) {
    for (const auto& [r, h] : in.pairs) benchmark::DoNotOptimize(bx::core::BERECHNEN("GKRECHTS", r, h));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The run's computation alone, without reading, classifying and writing: what the run costs
// beyond BERECHNEN is the difference of the run and this.
void BM_FORMATBERECHNEN_SameInputs(benchmark::State& state) {
  if (!bench::open_build_register()) return state.SkipWithError("the register did not open");
  const Inputs& in = inputs();
  const bx::batch::GeoOptions options = every_value();
  bx::batch::OutputFile refusals;
  if (!refusals.create(in.output)) return state.SkipWithError("the output file was not created");
  bx::batch::GeoComputation computation(options, refusals);
  for (auto _ : state) {
    for (const auto& [r, h] : in.pairs)
      benchmark::DoNotOptimize(computation.FORMATBERECHNEN("GKRECHTS", r, h));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The records alone: the output of one computed position written 100,000 times, in each layout.
void BM_GeodataRecords(benchmark::State& state) {
  if (!bench::open_build_register()) return state.SkipWithError("the register did not open");
  const Inputs& in = inputs();
  if (!bx::core::BERECHNEN("GKRECHTS", in.pairs.front().first, in.pairs.front().second))
    return state.SkipWithError("the position was not computed");
  bx::batch::GeoOptions options = every_value();
  options.format = static_cast<bx::batch::Format>(state.range(0));
  for (auto _ : state) {
    bx::batch::OutputFile out;
    if (!out.create(in.output)) return state.SkipWithError("the output file was not created");
    for (int n = 1; n <= kLines; ++n)
      bx::batch::write_geodata_record(out, options, bx::core::KARTENPARAMETER, {n, "Kirche", true});
    if (!out.commit()) return state.SkipWithError("the output file was not written");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The run and BERECHNEN alone in turns, their rates in wall-clock time (the run writes its file
// on a second thread).
BENCHMARK(BM_BERECHNEN_SameInputs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GeodataRun_GaussKrueger)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BERECHNEN_SameInputs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GeodataRun_GaussKrueger)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FORMATBERECHNEN_SameInputs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GeodataRun_Mixed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GeodataRecords)->Unit(benchmark::kMillisecond)->Iterations(3)->DenseRange(1, 3);
BENCHMARK(BM_GeodataWindow_GaussKrueger)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BLATTIX_QT_BENCHMARK_MAIN()
