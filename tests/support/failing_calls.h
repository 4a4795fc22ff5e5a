#pragma once
// System calls that fail on purpose: a seccomp filter on a thread of its own makes the kernel
// answer chosen calls with an error, as a disk or a file system would, while the process's other
// threads go on as they were.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace bx::test {

// A system call (its number, __NR_...) that fails, always or only where its argument `argument`
// (0 for the first) has `value` in its low 32 bits.
struct FailingCall {
  long number;
  std::optional<unsigned> argument = std::nullopt;
  std::uint32_t value = 0;
};

// Runs `work` on a thread of its own where each of `calls` fails with `error` (the filter goes
// with the thread): work's result, or -1 where no filter can be set here (the caller skips).
int on_a_thread_where(const std::vector<FailingCall>& calls, int error, const std::function<int()>& work);

// Why a test skips where no filter can be set.
inline constexpr const char* kNoFailingCalls = "no seccomp filter can be set here to make system calls fail";

}  // namespace bx::test
