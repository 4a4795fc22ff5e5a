#pragma once
// Counts the system calls that the calling thread makes, through the kernel's tracepoint
// raw_syscalls:sys_enter (perf_event_open). The tracepoint needs tracefs (mounted at
// /sys/kernel/tracing, or under debugfs) and the right to trace (root, or perf_event_paranoid
// below 2); where either is missing the counter is not available and benchmarks report no count.
#include <benchmark/benchmark.h>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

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
  // The calls counted since start().
  std::uint64_t stop() {
    if (fd_ < 0) return 0;
    ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    std::uint64_t count = 0;
    return ::read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) ? count : 0;
  }

 private:
  int fd_ = -1;
};

// Runs the benchmark's loop body `work` for every iteration and reports the system calls per
// iteration as the counter "system_calls" where they can be counted.
template <class Work>
void count_system_calls(benchmark::State& state, Work&& work) {
  SystemCalls calls;
  calls.start();
  for (auto _ : state) work();
  const std::uint64_t counted = calls.stop();
  if (calls.available())
    state.counters["system_calls"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
}

}  // namespace bx::bench
