// The deadline on code that must not block: a test whose code blocks on a pipe ends within
// seconds, failing by its name, and the test support's child processes end with it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/deadline.h"
#include "support/paths.h"
#include "support/processes.h"

namespace bx::test {
namespace {

// Whether the process has ended: gone, or a zombie that no one has reaped yet.
bool ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string fields;
  if (!std::getline(stat, fields)) return true;
  const auto name_end = fields.rfind(')');
  return name_end != std::string::npos && fields.compare(name_end + 1, 3, " Z ") == 0;
}

TEST(SupportDeadline, EndsATestWhoseCodeBlocksAndItsChildren) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  const auto pipe = dir.path() / "pipe";
  const auto child_pid = dir.path() / "child";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The test waits for its child, which waits for a writer to the pipe that never comes.
  EXPECT_EXIT(
      {
        const Deadline deadline("the child reading a pipe", std::chrono::seconds(3));
        run_together({[&] {
          std::ofstream(child_pid) << ::getpid();
          return ::open(pipe.c_str(), O_RDONLY) >= 0 ? 0 : 1;
        }});
      },
      ::testing::ExitedWithCode(kHungExitCode),
      "FAILED: SupportDeadline\\.EndsATestWhoseCodeBlocksAndItsChildren: the child reading a pipe did not end "
      "within 3 seconds");

  // A child killed before it could write its number is gone anyway.
  pid_t pid = 0;
  std::ifstream(child_pid) >> pid;
  if (pid <= 0) return;
  const auto give_up = std::chrono::steady_clock::now() + kDeadline;
  while (!ended(pid) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(ended(pid)) << "the child " << pid << " outlived the test program";
}

}  // namespace
}  // namespace bx::test
