#pragma once
// A benchmark's loop measured beyond its times:
// - the system calls per iteration of the calling thread and of the threads it starts in the loop,
//   through the kernel's tracepoint raw_syscalls:sys_enter (perf_event_open). The tracepoint
//   needs tracefs (mounted at /sys/kernel/tracing, or under debugfs) and the right to trace
//   (root, or perf_event_paranoid below 2); where either is missing no count is reported;
// - under callgrind, the instructions of every thread in the loop: the counts are set to zero
//   where the loop begins and dumped where it ends, the dump named "benchmark loop, iterations
//   <n>", so that bench/instructions_per_call reads what the loop alone cost, the work of threads
//   that the loop hands work to included (it runs one benchmark at a time; the last such dump
//   is the run that the benchmark reports). Outside valgrind each mark costs a few instructions; where
//   valgrind's headers are missing at build time the loop is not marked.
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BLATTIX_BENCH_CALLGRIND 1
#endif

namespace bx::bench {

class SystemCalls {
 public:
  SystemCalls() {
    for (const char* tracing : {"/sys/kernel/tracing", "/sys/kernel/debug/tracing"}) {
      std::ifstream id_file(std::string(tracing) + "/events/raw_syscalls/sys_enter/id");
      std::uint64_t id = 0;
      if (!(id_file >> id)) continue;
      perf_event_attr attr{};
      attr.type = PERF_TYPE_TRACEPOINT;
      attr.size = sizeof attr;
      attr.config = id;
      attr.disabled = 1;
      attr.inherit = 1;  // threads started after the counter are counted with it
      attr.exclude_hv = 1;
      fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, PERF_FLAG_FD_CLOEXEC));
      if (fd_ >= 0) return;
    }
  }
  ~SystemCalls() {
    if (fd_ >= 0) ::close(fd_);
  }
  SystemCalls(const SystemCalls&) = delete;
  SystemCalls& operator=(const SystemCalls&) = delete;

  bool available() const { return fd_ >= 0; }
  void start() {
    if (fd_ < 0) return;
    ::ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ::ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  // The calls counted since start(), those of the threads started since then included.
  std::uint64_t stop() {
    if (fd_ < 0) return 0;
    ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    std::uint64_t count = 0;
    return ::read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) ? count : 0;
  }

 private:
  int fd_ = -1;
};

// Runs the benchmark's loop body `work` for every iteration, marks the loop for callgrind and
// reports the system calls per iteration as the counter "system_calls" where they can be counted.
template <class Work>
void measured_loop(benchmark::State& state, Work&& work) {
  SystemCalls calls;
#ifdef BLATTIX_BENCH_CALLGRIND
  CALLGRIND_ZERO_STATS;
#endif
  calls.start();
  for (auto _ : state) work();
  const std::uint64_t counted = calls.stop();
#ifdef BLATTIX_BENCH_CALLGRIND
  const std::string mark = "benchmark loop, iterations " + std::to_string(state.iterations());
  CALLGRIND_DUMP_STATS_AT(mark.c_str());
#endif
  if (calls.available())
    state.counters["system_calls"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
}

}  // namespace bx::bench
