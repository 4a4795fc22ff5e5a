#pragma once
// A benchmark's loop marked, so that tools that watch the whole process can tell the loop from the
// work before and after it (scratch files made, a register built) and read what the loop alone
// cost, the work of threads that the loop hands work to included:
// - for system call traces (strace, bench/system_calls_per_iteration): a write of the text
//   "benchmark loop begins" to file descriptor -1 where the loop begins, and of "benchmark loop
//   ends, iterations <n>" where it ends; both fail at once (EBADF) and change nothing;
// - under callgrind (bench/instructions_per_call): the counts are set to zero where the loop
//   begins and dumped where it ends, the dump named "benchmark loop, iterations <n>". Where
//   valgrind's headers are missing at build time this mark is left out.
// A benchmark may run its loop more than once while it settles on its iterations; the last loop
// is the run that it reports. Outside the tools the marks cost two system calls per loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BLATTIX_BENCH_CALLGRIND 1
#endif

namespace bx::bench {

// A mark for system call traces: a write to no file, which fails at once.
inline void trace_mark(const std::string& text) {
  [[maybe_unused]] const ssize_t refused = ::write(-1, text.data(), text.size());
}

// Runs the benchmark's loop body `work` for every iteration, between the marks.
template <class Work>
void measured_loop(benchmark::State& state, Work&& work) {
  trace_mark("benchmark loop begins");
#ifdef BLATTIX_BENCH_CALLGRIND
  CALLGRIND_ZERO_STATS;
#endif
  for (auto _ : state) work();
  const std::string ends = "benchmark loop ends, iterations " + std::to_string(state.iterations());
#ifdef BLATTIX_BENCH_CALLGRIND
  const std::string dump = "benchmark loop, iterations " + std::to_string(state.iterations());
  CALLGRIND_DUMP_STATS_AT(dump.c_str());
#endif
  trace_mark(ends);
}

}  // namespace bx::bench
