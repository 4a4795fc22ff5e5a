#pragma once
// Child processes that start a piece of work at the same moment, for tests of programs that share
// files.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace bx::test {

// Runs each piece of work in a child process of its own; the children wait until all of them are
// there and then start together. True when every child ended normally with 0 (its work's result).
bool run_together(const std::vector<std::function<int()>>& work);

// The second user of tests that need two: nobody, in its own group.
inline constexpr unsigned kOtherUser = 65534;
// Whether this process may switch a child to kOtherUser (only root may).
bool can_switch_user();
// What a child does where it cannot switch user because this process is no root: fail, or run the
// work as this process's user (for work that only needs a user without root's rights).
enum class WithoutRoot { Fail, RunAsSelf };
// Runs work in a child process as user and group kOtherUser: the child's exit status (the work's
// result), or -1 when the child could not switch (and may not run as itself), could not be made
// or waited for, or did not end normally.
int run_as_other_user(const std::function<int()>& work, WithoutRoot without_root = WithoutRoot::Fail);

// Runs work in a child process as user `uid` with group `gid` (real, effective and saved ids, no
// supplementary groups; the user need not exist): the child's exit status, or -1 as for
// run_as_other_user. Only root may switch; without root the child fails.
int run_as(uid_t uid, gid_t gid, const std::function<int()>& work);

// Runs work on a thread of its own as user `uid` and group `gid` (its real, effective and saved
// ids and no supplementary groups; the process's other threads keep theirs), as a child of
// run_as would, without the cost of a child of a large process. Only root may; -1 where the ids
// could not be switched, else work's result.
int run_on_thread_as(uid_t uid, gid_t gid, const std::function<int()>& work);

// Runs work on this thread with the file-system rights of user `uid` and group `gid` alone (the
// thread's file-system ids and no supplementary groups; root's rights over files are gone
// meanwhile), then takes the thread's own back: files made meanwhile are that user's. Cheaper
// than a child process where only file operations need another user. Only root may; -1 where
// the ids could not be switched, else work's result.
int with_files_as(uid_t uid, gid_t gid, const std::function<int()>& work);

// What run_program reads of a program: its standard output alone (its error output goes where
// this process's goes), or its error output as well.
enum class Heard { Output, OutputAndErrors };
// Runs a program found on PATH (command[0]) with its arguments, what it writes read whole into
// *output where given: its exit status, 127 where it could not be started, -1 where it did not end
// normally or could not be made or waited for.
int run_program(const std::vector<std::string>& command, std::string* output = nullptr,
                Heard heard = Heard::OutputAndErrors);

// Process `pid` of user `uid` as a message names the holder of a lock: its user, number and name
// (as /proc says it while the process runs).
std::string process_text(pid_t pid, uid_t uid);

}  // namespace bx::test
