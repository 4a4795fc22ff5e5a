#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/sys/file_lock.h"
#include "support/paths.h"

using namespace bx::platform;
using Mode = FileLock::Mode;

namespace {

// Whether a child process can take the lock at once (a lock of this process is a lock of another
// holder to it).
bool child_can_take(const std::filesystem::path& file, Mode mode) {
  const pid_t pid = fork();
  if (pid == 0) {
    FileLock::Failure failure;
    const FileLock lock = FileLock::try_lock(file, mode, failure);
    _exit(lock ? 0 : failure.busy ? 1 : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 2) << "the child could not open the lock file";
  return WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(FileLock, ModesExcludeEachOtherAcrossHoldersAndProcesses) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "run.lock";
  const struct {
    Mode held, wanted;
    bool granted;
  } cases[] = {
      {Mode::Exclusive, Mode::Exclusive, false},
      {Mode::Exclusive, Mode::Shared, false},
      {Mode::Shared, Mode::Exclusive, false},
      {Mode::Shared, Mode::Shared, true},
  };
  for (const auto& c : cases) {
    FileLock::Failure failure;
    const FileLock held = FileLock::lock(file, c.held, failure);
    ASSERT_TRUE(held) << failure.reason;
    // A second holder in this process counts like another process.
    const FileLock second = FileLock::try_lock(file, c.wanted, failure);
    EXPECT_EQ(static_cast<bool>(second), c.granted);
    EXPECT_EQ(failure.busy, !c.granted);
    if (!c.granted) {
      EXPECT_NE(failure.reason.find("run.lock"), std::string::npos) << failure.reason;
    }
    EXPECT_EQ(child_can_take(file, c.wanted), c.granted);
  }
}

TEST(FileLock, EndsWithItsObjectAndMovesWithIt) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "run.lock";
  FileLock::Failure failure;
  {
    FileLock first = FileLock::lock(file, Mode::Exclusive, failure);
    FileLock moved = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(child_can_take(file, Mode::Exclusive));
  }
  EXPECT_TRUE(child_can_take(file, Mode::Exclusive));
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(FileLock, AnUnopenableLockFileIsNamedWithTheReason) {
  bx::test::TempDir dir;
  FileLock::Failure failure;
  const FileLock lock = FileLock::lock(dir.path() / "missing" / "run.lock", Mode::Exclusive, failure);
  EXPECT_FALSE(lock);
  EXPECT_FALSE(failure.busy);
  EXPECT_NE(failure.reason.find("missing/run.lock"), std::string::npos) << failure.reason;
}

TEST(FileLock, ASharedLockMakesNoLockFile) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "run.lock";
  FileLock::Failure failure;
  EXPECT_FALSE(FileLock::try_lock(file, Mode::Shared, failure));
  EXPECT_FALSE(failure.busy);
  EXPECT_NE(failure.reason.find("run.lock"), std::string::npos) << failure.reason;
  EXPECT_FALSE(std::filesystem::exists(file));
}
