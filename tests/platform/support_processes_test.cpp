// The test support's child processes: a child's result counts only when the child could be waited
// for and ended normally, so that a test never passes on a child whose end it did not see.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "support/processes.h"

namespace bx::test {
namespace {

// Ignores SIGCHLD for its lifetime: the system then reaps the children itself, and waiting for one
// fails (ECHILD) instead of giving its exit status.
class ChildrenReapedBySystem {
 public:
  ChildrenReapedBySystem() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGCHLD, &ignore, &previous_);
  }
  ~ChildrenReapedBySystem() { ::sigaction(SIGCHLD, &previous_, nullptr); }
  ChildrenReapedBySystem(const ChildrenReapedBySystem&) = delete;
  ChildrenReapedBySystem& operator=(const ChildrenReapedBySystem&) = delete;

 private:
  struct sigaction previous_ {};
};

TEST(SupportProcesses, ResultsCountOnlyForChildrenThatWereWaitedFor) {
  EXPECT_TRUE(run_together({[] { return 0; }, [] { return 0; }}));
  EXPECT_FALSE(run_together({[] { return 0; }, [] { return 3; }}));
  EXPECT_EQ(run_as_other_user([] { return 7; }, WithoutRoot::RunAsSelf), 7);

  ChildrenReapedBySystem reaped;
  EXPECT_FALSE(run_together({[] { return 0; }}));
  EXPECT_EQ(run_as_other_user([] { return 0; }, WithoutRoot::RunAsSelf), -1);
}

// As root the work runs as the other user; otherwise it fails, or runs as the caller when asked to.
TEST(SupportProcesses, WorkRunsAsTheOtherUserOrAsTheCallerWhereAsked) {
  const auto as_other_user = [] { return ::getuid() == kOtherUser && ::getgid() == kOtherUser ? 0 : 1; };
  const auto as_caller = [caller = ::getuid()] { return ::getuid() == caller ? 0 : 1; };
  if (can_switch_user()) {
    EXPECT_EQ(run_as_other_user(as_other_user), 0);
    EXPECT_EQ(run_as_other_user(as_other_user, WithoutRoot::RunAsSelf), 0);
  } else {
    EXPECT_EQ(run_as_other_user(as_caller), -1);
    EXPECT_EQ(run_as_other_user(as_caller, WithoutRoot::RunAsSelf), 0);
  }
}

// run_as switches every user and group id of the child, to ids that no user has; only root may.
TEST(SupportProcesses, RunAsSwitchesAllIdsOfTheChild) {
  const auto switched = [] {
    uid_t ruid, euid, suid;
    gid_t rgid, egid, sgid;
    ::getresuid(&ruid, &euid, &suid);
    ::getresgid(&rgid, &egid, &sgid);
    const bool users = ruid == 4242 && euid == 4242 && suid == 4242;
    const bool groups = rgid == 4200 && egid == 4200 && sgid == 4200 && ::getgroups(0, nullptr) == 0;
    return users && groups ? 0 : 1;
  };
  EXPECT_EQ(run_as(4242, 4200, switched), can_switch_user() ? 0 : -1);
}

}  // namespace
}  // namespace bx::test
