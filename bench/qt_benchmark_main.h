#pragma once
// main() for benchmark programs that need a QApplication: the application lives on main's stack
// and is gone before the process's exit handlers run. A function-local static QApplication is
// destroyed among those handlers, after Qt's own globals, and crashes the exit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#define BLATTIX_QT_BENCHMARK_MAIN()                                   \
  int main(int argc, char** argv) {                                   \
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);                      \
    QApplication app(argc, argv);                                     \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
