#include "support/processes.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace bx::test {

bool run_together(const std::vector<std::function<int()>>& work) {
  // Every child waits for the end of this pipe, which comes when the parent closes its end after
  // the last child has been made.
  int start[2];
  if (::pipe(start) != 0) return false;
  std::vector<pid_t> children;
  bool ok = true;
  for (const auto& each : work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(start[1]);
      char byte;
      while (::read(start[0], &byte, 1) < 0 && errno == EINTR) {
      }
      ::_exit(each());
    }
    if (pid < 0) {
      ok = false;
      break;
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t pid : children) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

bool can_switch_user() { return ::geteuid() == 0; }

int run_as_other_user(const std::function<int()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool switched = ::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0;
    ::_exit(switched ? work() : 125);
  }
  if (pid < 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 125) return -1;
  return WEXITSTATUS(status);
}

}  // namespace bx::test
