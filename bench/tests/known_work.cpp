// A benchmark of known work, on which the tests of bench/'s measuring tools check their counts:
// before its loop it spins and calls getppid, which the counts of the loop must leave out; each
// iteration spins on its own thread and hands a spin and getppid calls to a thread of its own,
// which the counts of every thread must take in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <thread>

#include "measured_loop.h"

namespace {

constexpr long kSetupRounds = 40'000'000;
constexpr int kSetupCalls = 100;
constexpr long kLoopRounds = 200'000;
constexpr long kWorkerRounds = 1'000'000;
constexpr int kLoopCalls = 2;
constexpr int kWorkerCalls = 3;

volatile long sink = 0;

// At least two instructions a round (the add to sink and the loop's own), and a call that
// callgrind sees by its name.
__attribute__((noinline)) void spin(long rounds) {
  for (long i = 0; i < rounds; ++i) sink = sink + i;
}

void calls(int n) {
  for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(::getppid());
}

void BM_KnownWork(benchmark::State& state) {
  spin(kSetupRounds);
  calls(kSetupCalls);
  bx::bench::measured_loop(state, [] {
    std::thread worker([] {
      spin(kWorkerRounds);
      calls(kWorkerCalls);
    });
    spin(kLoopRounds);
    calls(kLoopCalls);
    worker.join();
  });
}
BENCHMARK(BM_KnownWork)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
