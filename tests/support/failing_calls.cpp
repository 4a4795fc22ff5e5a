/*
 * Builds a seccomp filter from the list of calls and installs it on a fresh thread, which then
 * runs the work. The filter tests one block of instructions after another; the first match returns
 * the error and a call that matches none is allowed. The caller waits for the thread, so the
 * captured references stay valid throughout.
 */
#include "support/failing_calls.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <thread>

namespace bx::test {

int on_a_thread_where(const std::vector<FailingCall>& calls, int error, const std::function<int()>& work) {
#if defined(__x86_64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
  return -1;
#endif
  const auto statement = [](std::uint16_t code, std::uint32_t k) { return sock_filter BPF_STMT(code, k); };
  const auto jump = [](std::uint16_t code, std::uint32_t k, std::uint8_t on_true, std::uint8_t on_false) {
    return sock_filter BPF_JUMP(code, k, on_true, on_false);
  };
  // The low 16 bits of the filter's result carry the errno value.
  const auto fails = static_cast<std::uint32_t>(SECCOMP_RET_ERRNO) | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA);
  // Another architecture's calls go through; each call of the list fails where it matches; the
  // rest go through. The argument's low half is the first word of its 64 bits on both machines.
  std::vector<sock_filter> program{
      statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      jump(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  for (const FailingCall& call : calls) {
    // Loaded anew for each block, since an argument check before it may have replaced the
    // accumulator.
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    if (call.argument) {
      // Jumps count the instructions to skip. A different number skips 3 (load, compare, return)
      // to reach the next block; a different value below skips only the return. Changing a block's
      // length means changing these offsets.
      program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call.number), 0, 3));
      // Arguments are 8 bytes each: argument 2 lies 16 bytes into args.
      program.push_back(statement(BPF_LD | BPF_W | BPF_ABS,
                                  static_cast<std::uint32_t>(offsetof(seccomp_data, args) + *call.argument * 8)));
      program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, call.value, 0, 1));
    } else {
      program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call.number), 0, 1));
    }
    program.push_back(statement(BPF_RET | BPF_K, fails));
  }
  program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  int result = -1;
  std::thread([&] {
    // Without no_new_privs an unprivileged thread may not install a filter. Flags of 0 confine it
    // to this thread and the threads it starts later.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0)
      return;
    result = work();
  }).join();
  return result;
}

}  // namespace bx::test
