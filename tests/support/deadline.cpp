/*
 * Runs a watchdog thread beside the code under test, which either hears that the scope has ended
 * or ends the whole process. The mutex guards the flag that both threads share.
 */
#include "support/deadline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace bx::test {

namespace {

std::string current_test() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "(outside a test)";
}

}  // namespace

// The test's name is taken here, on the constructing thread, before the watchdog starts.
Deadline::Deadline(std::string what, std::chrono::seconds limit)
    : watchdog_(&Deadline::watch, this, current_test(), std::move(what), limit) {}

Deadline::~Deadline() {
  {
    // Set under the mutex, so the watchdog cannot miss the notification between testing the flag
    // and going to sleep.
    const std::lock_guard lock(mutex_);
    done_ = true;
  }
  ended_.notify_one();
  watchdog_.join();
}

void Deadline::watch(std::string test, std::string what, std::chrono::seconds limit) {
  std::unique_lock lock(mutex_);
  if (ended_.wait_for(lock, limit, [this] { return done_; })) return;
  std::fflush(stdout);  // what the test printed so far comes first
  std::fprintf(stderr, "FAILED: %s: %s did not end within %lld seconds: it blocks; the test program ends here\n",
               test.c_str(), what.c_str(), static_cast<long long>(limit.count()));
  // Runs no destructors or exit handlers, which could themselves wait for the blocked thread.
  std::_Exit(kHungExitCode);
}

}  // namespace bx::test
