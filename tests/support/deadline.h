#pragma once
// A deadline on code that must not block. Tests that put a pipe where the code expects a lock
// file (or another file that it opens) would hang until ctest's time-out if the code blocked on
// the pipe. While a Deadline lives, a watchdog thread waits for its end; when it has not ended
// within the deadline, the watchdog ends the test program at once with a message that names the
// test and what blocked, and with kHungExitCode. A blocked call cannot be taken back, so ending
// the program is the only way out; ctest runs each suite in a program of its own, so only that
// suite's entry fails, and the message names the test. The code itself runs on the test's own
// thread, as it would without the deadline.
// Child processes of the test support (run_as_other_user, run_together) end with the program.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace bx::test {

// Far above what any such call takes on a busy machine, far below ctest's time-out.
inline constexpr std::chrono::seconds kDeadline{10};
// The exit status of a test program ended by a deadline (that of timeout(1)).
inline constexpr int kHungExitCode = 124;

class Deadline {
 public:
  // `what` names the code under the deadline in the message.
  explicit Deadline(std::string what, std::chrono::seconds limit = kDeadline);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  void watch(std::string test, std::string what, std::chrono::seconds limit);

  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watchdog_;  // last: started once the members it uses are made
};

}  // namespace bx::test
