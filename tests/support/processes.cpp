#include "support/processes.h"

#include "platform/sys/door.h"
#include "support/paths.h"

#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace bx::test {

namespace {

// The exit status of a child that ended normally; nothing when it did not, or when waiting for it
// failed (other than by a signal that broke the wait off).
std::optional<int> exit_status(pid_t pid) {
  int status = 0;
  pid_t waited = -1;
  do waited = ::waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (waited != pid || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

// The exit status of a child that could not become the other user.
constexpr int kNotSwitched = 125;

// A child ends with the test program that made it: one that a deadline ended while the child hung
// (support/deadline.h) leaves no process behind. A change of user clears the setting, so a child
// makes it after that change.
void end_with_parent(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);
}

}  // namespace

bool run_together(const std::vector<std::function<int()>>& work) {
  // Every child waits for the end of this pipe, which comes when the parent closes its end after
  // the last child has been made.
  int start[2];
  if (::pipe(start) != 0) return false;
  std::fflush(nullptr);  // what is buffered is written once, not once more by every child
  std::vector<pid_t> children;
  bool ok = true;
  const pid_t parent = ::getpid();
  for (const auto& each : work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      end_with_parent(parent);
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
  for (const pid_t pid : children) ok = exit_status(pid) == 0 && ok;
  return ok;
}

bool can_switch_user() { return ::geteuid() == 0; }

namespace {

// Runs work in a child as uid/gid where this process may switch; as itself where it may not and
// without_root allows it.
int run_switched(uid_t uid, gid_t gid, const std::function<int()>& work, WithoutRoot without_root) {
  std::fflush(nullptr);
  // The user database is read here first, so that a child that names a user finds its modules
  // loaded: loading them in a child forked while other threads run (a deadline's watchdog) can
  // wait for ever on an allocator lock that one of them held at the fork.
  static_cast<void>(::getpwuid(uid));
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (can_switch_user()) {
      if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
        ::_exit(kNotSwitched);
      ::prctl(PR_SET_DUMPABLE, 1);  // the sanitizers read the process's own /proc files
    } else if (without_root == WithoutRoot::Fail) {
      ::_exit(kNotSwitched);
    }
    end_with_parent(parent);
    ::_exit(work());
  }
  if (pid < 0) return -1;
  const std::optional<int> status = exit_status(pid);
  return status && *status != kNotSwitched ? *status : -1;
}

}  // namespace

int run_as_other_user(const std::function<int()>& work, WithoutRoot without_root) {
  return run_switched(kOtherUser, kOtherUser, work, without_root);
}

int run_as(uid_t uid, gid_t gid, const std::function<int()>& work) {
  return run_switched(uid, gid, work, WithoutRoot::Fail);
}

}  // namespace bx::test

namespace bx::test {

int run_on_thread_as(uid_t uid, gid_t gid, const std::function<int()>& work) {
  if (!can_switch_user()) return -1;
  int result = -1;
  // The system calls themselves: the C library's would change the ids of every thread.
  std::thread([&] {
    if (::syscall(SYS_setgroups, 0, nullptr) != 0 || ::syscall(SYS_setresgid, gid, gid, gid) != 0 ||
        ::syscall(SYS_setresuid, uid, uid, uid) != 0)
      return;
    result = work();
  }).join();
  return result;
}

int with_files_as(uid_t uid, gid_t gid, const std::function<int()>& work) {
  if (!can_switch_user()) return -1;
  // The system call itself: the C library's setgroups would change every thread's groups.
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  if (::getgroups(static_cast<int>(groups.size()), groups.data()) < 0) return -1;
  if (::syscall(SYS_setgroups, 0, nullptr) != 0) return -1;
  ::setfsgid(gid);
  ::setfsuid(uid);
  // setfsuid and setfsgid report no failure: the ids in force are asked for.
  const bool switched = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == uid &&
                        static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1))) == gid;
  const int result = switched ? work() : -1;
  ::setfsuid(::geteuid());
  ::setfsgid(::getegid());
  ::syscall(SYS_setgroups, groups.size(), groups.data());
  return result;
}

int run_program(const std::vector<std::string>& command, std::string* output, Heard heard) {
  int out[2];
  if (command.empty() || ::pipe2(out, O_CLOEXEC) != 0) return -1;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return -1;
  }
  if (child == 0) {
    ::dup2(out[1], 1);
    if (heard == Heard::OutputAndErrors) ::dup2(out[1], 2);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = ::read(out[0], chunk, sizeof chunk)) != 0;) {
    if (got > 0)
      text.append(chunk, static_cast<std::size_t>(got));
    else if (errno != EINTR)
      break;
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (output != nullptr) *output = std::move(text);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string process_text(pid_t pid, uid_t uid) {
  std::string name = file_bytes("/proc/" + std::to_string(pid) + "/comm");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return platform::user_text(uid) + " (Prozess " + std::to_string(pid) + " \x84" + name + "\x93)";
}

}  // namespace bx::test
