// Printing a text file (the printout of a control file) to a PDF file in two copies, collated
// ("Sortieren": 1, 2, …, 1, 2, …) and not collated (1, 1, 2, 2, …). Not collated, the second copy
// of a page starts from where the page's first copy began, so both orders print the same number
// of pages in about the same time, and the time grows with the pages, not with their square.
//
//     ./scripts/bench print

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>

#include "batch/print/prndatei.h"
#include "platform/qt/print/printing_device.h"
#include "qt_benchmark_main.h"

namespace {

// Lines of a control file: 58 fill the first upright page, 63 each further page.
std::string control_file(int pages) {
  std::string text;
  const int lines = 58 + 63 * (pages - 1);
  for (int i = 1; i <= lines; ++i) text += "Zeile " + std::to_string(i) + "  3544123.45  5654321.09  5025 Erfurt\r\n";
  return text;
}

void BM_TextFileTwoCopies(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const bool collate = state.range(1) != 0;
  QTemporaryDir dir;
  if (!dir.isValid()) return state.SkipWithError("no temporary folder");
  const std::string path = dir.filePath(QStringLiteral("steuer.dat")).toStdString();
  std::ofstream(path, std::ios::binary) << control_file(pages);
  std::ifstream file(path, std::ios::binary);
  int run = 0;
  for (auto _ : state) {
    auto device = std::make_shared<bx::platform::PrintingDevice>();
    device->print_to_file = true;  // never a printer of the machine
    device->copies = 2;
    device->collate = collate;
    device->pdf_file = dir.filePath(QStringLiteral("druck%1.pdf").arg(++run)).toStdString();
    bx::batch::PRNDATEI job(file, "Steuerdatei", path, device);
    if (!job.Start()) return state.SkipWithError("not printed");
  }
  state.counters["pages"] = 2.0 * pages;
}
BENCHMARK(BM_TextFileTwoCopies)
    ->ArgNames({"pages", "collated"})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Args({400, 1})
    ->Args({400, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BLATTIX_QT_BENCHMARK_MAIN();
