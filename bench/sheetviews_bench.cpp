// A full repaint of each sheet drawing on a 1000 x 1000 memory canvas for sheet 5025: the paint
// frame with its background, the geometry computed anew from the current position, and the
// drawing. A window repaints this way on every size change, so it must stay well below a frame
// of user feedback (target: under 20 ms each).
//
// The overview map reads the border shapefile on its canvas's first full repaint (target: under
// 50 ms with the file read) and keeps the layer open for later repaints (under 20 ms); after a
// change of position it moves only the sheet rectangle.
//
// Needs the register of this build folder: run scripts/register <build folder> first. Runs
// offscreen.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "build_register.h"
#include "qt_benchmark_main.h"
#include "core/position/berechnen.h"
#include "graphics/devices/memory_device.h"
#include "shell/globals.h"
#include "sheetviews/frame/paint_frame.h"
#include "sheetviews/windows/blattschnitt.h"
#include "sheetviews/windows/blattwerke.h"
#include "sheetviews/windows/grundkarten.h"
#include "sheetviews/windows/neunblatt.h"
#include "sheetviews/windows/ortschaften.h"
#include "sheetviews/windows/uebersicht.h"
#include "sheetviews/windows/vierblatt.h"

namespace {

using namespace bx::sheetviews;

bool ready() {
  static const bool ok = [] {
    if (!bench::open_build_register()) return false;
    bx::shell::PROFIL.aFarben[3] = QColor(255, 255, 224);
    bx::shell::PROFIL.aFarben[4] = QColor(135, 206, 250);
    bx::shell::PFADE.cDaten = std::string(BLATTIX_REGISTER_SOURCES) + "/";
    return bx::core::BERECHNEN("BLATTNUMMER", "5025");
  }();
  return ok;
}

template <class Drawing>
void BM_FullRepaint(benchmark::State& state) {
  if (!ready()) return state.SkipWithError("the register did not open or sheet 5025 was not found");
  bx::graphics::GMEMORY memory(bx::graphics::PictureSource{2.0}, 1000, 1000, false);
  Drawing drawing;
  for (auto _ : state) benchmark::DoNotOptimize(paint_in_frame(*memory.graphics(), drawing));
}

BENCHMARK(BM_FullRepaint<BlattschnittDrawing>)->Name("Blattschnitt_5025")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint<VierblattDrawing>)->Name("Vierblatt_5025")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint<NeunblattDrawing>)->Name("Neunblatt_5025")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint<GrundkartenDrawing>)->Name("Grundkarten_5025")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint<BlattwerkeDrawing>)->Name("Blattwerke_5025")->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FullRepaint<OrtschaftenDrawing>)->Name("Ortschaften_5025")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint<UebersichtDrawing>)->Name("Uebersicht_repaint")->Unit(benchmark::kMillisecond);

// The first paint of a new overview window: a new canvas, the shapefile opened and read.
void BM_UebersichtFirstPaint(benchmark::State& state) {
  if (!ready()) return state.SkipWithError("the register did not open or sheet 5025 was not found");
  for (auto _ : state) {
    bx::graphics::GMEMORY memory(bx::graphics::PictureSource{2.0}, 350, 350, false);
    UebersichtDrawing drawing;
    benchmark::DoNotOptimize(paint_in_frame(*memory.graphics(), drawing));
  }
}
BENCHMARK(BM_UebersichtFirstPaint)->Name("Uebersicht_first_paint")->Unit(benchmark::kMillisecond);

// A change of position: the rectangle moved between two sheets and the title box redrawn.
void BM_UebersichtSheetOnly(benchmark::State& state) {
  if (!ready()) return state.SkipWithError("the register did not open or sheet 5025 was not found");
  bx::graphics::GMEMORY memory(bx::graphics::PictureSource{2.0}, 1000, 1000, false);
  UebersichtDrawing drawing;
  paint_in_frame(*memory.graphics(), drawing);
  for (auto _ : state) {
    drawing.position_changed();
    benchmark::DoNotOptimize(paint_in_frame(*memory.graphics(), drawing));
  }
}
BENCHMARK(BM_UebersichtSheetOnly)->Name("Uebersicht_sheet_only")->Unit(benchmark::kMillisecond);

}  // namespace

BLATTIX_QT_BENCHMARK_MAIN()
