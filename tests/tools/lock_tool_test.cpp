// blattix-lock, the lock tool of scripts/register and the shell tests: it takes the program's kind
// of lock on a descriptor that the calling shell holds, and the lock stays with that open file; and
// it judges the folders in which the script changes files by their names.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/door.h"
#include "platform/sys/file_lock.h"
#include "platform/text/cp1252.h"
#include "support/access_lists.h"
#include "support/deadline.h"
#include "support/hostile_ground.h"
#include "support/paths.h"
#include "support/processes.h"
#include "support/user_database.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;
using platform::FileLock;
using namespace std::chrono_literals;

const fs::path kTool = fs::path(BLATTIX_BINARY_DIR) / "tools" / "lockfile" / "blattix-lock";

// What a command printed and how it ended.
struct Ran {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Runs `argv` with `keep` open in it under the same number (the way a shell passes {fd}), under
// `mask` where given, after `prepare` (in the child; it ends with 126 where that fails), and its
// output read until it ends.
Ran run(const std::vector<std::string>& argv, int keep, std::optional<mode_t> mask = std::nullopt,
        const std::function<bool()>& prepare = {}) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    if (keep >= 0) ::fcntl(keep, F_SETFD, 0);
    if (mask) ::umask(*mask);
    if (prepare && !prepare()) ::_exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  ::close(out[1]);
  Ran ran;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) ran.output.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// Whether another open file of `file` can take `mode` at once.
bool free_for(const fs::path& file, FileLock::Mode mode) {
  const int fd = ::open(file.c_str(), (mode == FileLock::Mode::Exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  FileLock::Failure failure;
  const bool taken = platform::lock_descriptor(fd, mode, 0ms, file, failure);
  ::close(fd);
  return taken;
}

class LockTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_FAIL() << kTool << " is not built (target blattix-lock)";
    std::FILE* f = std::fopen(file_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  Ran tool(const std::vector<std::string>& args, int fd) {
    std::vector<std::string> argv{kTool.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(std::to_string(fd));
    return run(argv, fd);
  }
  TempDir dir_;
  fs::path file_ = dir_.path() / "register.lock";
};

// The lock belongs to the open file that the shell and the tool share: it stays after the tool
// has ended, until the shell lets go of it or closes its descriptor, as a shell script uses it.
TEST_F(LockTool, TheLockStaysWithTheShellsOpenFileUntilTheShellClosesIt) {
  const std::string script =
      "exec {fd}<>\"$1\" || exit 9\n"
      "\"$2\" --exclusive --nonblock \"$fd\" || exit 8\n"
      "echo locked >&3; read -r _\n"
      "exec {fd}>&-\n"
      "echo closed >&3; read -r _\n";
  int to_shell[2];
  int from_shell[2];
  ASSERT_EQ(::pipe(to_shell), 0);
  ASSERT_EQ(::pipe(from_shell), 0);
  const Deadline deadline("the shell holding the lock");
  const pid_t shell = ::fork();
  if (shell == 0) {
    ::dup2(to_shell[0], 0);
    ::dup2(from_shell[1], 3);
    ::execl("/bin/bash", "bash", "-c", script.c_str(), "bash", file_.c_str(), kTool.c_str(), nullptr);
    _exit(127);
  }
  ::close(to_shell[0]);
  ::close(from_shell[1]);
  const auto says = [&](const std::string& word) {
    std::string line;
    char c = 0;
    while (::read(from_shell[0], &c, 1) == 1 && c != '\n') line += c;
    return line == word;
  };
  ASSERT_TRUE(says("locked"));
  EXPECT_FALSE(free_for(file_, FileLock::Mode::Shared)) << "the lock went with the tool";
  ASSERT_EQ(::write(to_shell[1], "\n", 1), 1);
  ASSERT_TRUE(says("closed"));
  EXPECT_TRUE(free_for(file_, FileLock::Mode::Exclusive)) << "the lock stayed after the shell closed the file";
  ASSERT_EQ(::write(to_shell[1], "\n", 1), 1);
  ::close(to_shell[1]);
  ::close(from_shell[0]);
  int status = 0;
  ::waitpid(shell, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// --unlock lets go of the open file's lock, even where a program that the shell started holds
// the same open file.
TEST_F(LockTool, UnlockLetsGoWhileTheDescriptorStaysOpen) {
  const int fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(tool({"--exclusive"}, fd).status, 0);
  EXPECT_FALSE(free_for(file_, FileLock::Mode::Shared));
  ASSERT_EQ(tool({"--unlock"}, fd).status, 0);
  EXPECT_TRUE(free_for(file_, FileLock::Mode::Exclusive));
  ::close(fd);
}

// Against another holder: --nonblock fails at once with 1, --wait after its time, and a shared
// lock meets another shared one; the exit code 1 says only that the lock is taken.
TEST_F(LockTool, AnotherHolderGivesExitCodeOneWithinTheWait) {
  const struct {
    const char* name;
    FileLock::Mode held;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"exclusive, nonblock, against exclusive", FileLock::Mode::Exclusive, {"--exclusive", "--nonblock"}, 1},
      {"exclusive, nonblock, against shared", FileLock::Mode::Shared, {"-x", "-n"}, 1},
      {"shared, wait, against exclusive", FileLock::Mode::Exclusive, {"--shared", "--wait", "1"}, 1},
      {"shared, nonblock, against shared", FileLock::Mode::Shared, {"--shared", "--nonblock"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileLock::Failure failure;
    const FileLock held = FileLock::lock(file_, c.held, failure);
    ASSERT_TRUE(held) << failure.reason;
    const int fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const Deadline deadline(c.name);
    const Ran ran = tool(c.args, fd);
    EXPECT_EQ(ran.status, c.status) << ran.output;
    if (c.status == 1) {
      EXPECT_EQ(ran.output, "");
    }
    ::close(fd);
  }
}

// What cannot be locked as asked is refused with exit code 3 and the reason; wrong use with 2.
TEST_F(LockTool, WhatCannotBeLockedIsRefusedWithTheReason) {
  ASSERT_EQ(::mkfifo((dir_.path() / "pipe").c_str(), 0600), 0);
  const int read_only = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  const int write_only = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC);
  const int pipe = ::open((dir_.path() / "pipe").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(read_only, 0);
  ASSERT_GE(write_only, 0);
  ASSERT_GE(pipe, 0);
  const struct {
    const char* name;
    std::vector<std::string> args;
    int fd;
    int status;
    std::string said;
  } cases[] = {
      {"exclusive on a descriptor for reading", {"--exclusive"}, read_only, 3,
       file_.string() + ": nicht zum Schreiben geöffnet, eine ausschließende Sperre braucht Schreibrecht"},
      {"shared on a descriptor for writing", {"--shared"}, write_only, 3, file_.string() + ": nicht zum Lesen geöffnet"},
      {"a pipe", {"--shared", "--nonblock"}, pipe, 3, (dir_.path() / "pipe").string() + ": keine gewöhnliche Datei"},
      {"a closed descriptor", {"--shared"}, 99, 3, "Deskriptor 99 ist nicht offen"},
      {"wait without seconds", {"--wait", "x"}, read_only, 2, "Aufruf: blattix-lock"},
      {"an unknown option", {"--forever"}, read_only, 2, "Aufruf: blattix-lock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Deadline deadline(c.name);
    const Ran ran = tool(c.args, c.fd);
    EXPECT_EQ(ran.status, c.status) << ran.output;
    EXPECT_NE(ran.output.find(c.said), std::string::npos) << ran.output;
  }
  EXPECT_TRUE(free_for(file_, FileLock::Mode::Exclusive));
  ::close(read_only);
  ::close(write_only);
  ::close(pipe);
}

// The check of a folder that scripts/register works in, run by root: fit only where no user but
// root may change the folder and the folders on the way to it (the sticky bit is enough on the
// way, not in the folder itself), with the folder's path as the system names it on stdout (where
// the script goes on); else the reason, naming the folder, its owner and mode, and an exit code
// that tells others' rights (4) from a failure (3).
TEST(LockToolCheck, AFolderIsFitOnlyWhereNoOtherUserMayChangeItOrItsWay) {
  if (!hostile::is_root()) GTEST_SKIP() << "folders of other users and groups need a run as root";
  if (!fs::exists(kTool)) GTEST_FAIL() << kTool << " is not built (target blattix-lock)";
  TempDir dir;
  const fs::path base = fs::canonical(dir.path());
  const auto folder = [&](const fs::path& path, mode_t mode, uid_t uid = 0, gid_t gid = 0) {
    hostile::make_folder(base / path, mode, uid, gid);
  };
  folder("own", 0755);
  fs::create_directory_symlink(base / "own", base / "link");
  folder("group", 02775, 0, hostile::kSharedGroup);
  folder("sticky", 01777);
  folder("open", 0777);
  folder("open/register", 0755);
  folder("tmp", 01777);
  folder("tmp/register", 0755);
  folder("others", 0755, hostile::kOrdinaryVictim, hostile::kOrdinaryVictim);
  folder("made", 0755);
  hostile::make_link(base / "own", base / "sticky" / "planted", hostile::kAttacker, hostile::kSharedGroup);
  std::ofstream(base / "file") << "no folder";
  const std::string root = "Benutzer „root“";
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string said;  // the whole output where the folder is fit, else a part of it
  } cases[] = {
      {"root's own, through a link of root's", {(base / "link").string()}, 0, (base / "own").string() + "\n"},
      {"on a way through a sticky folder", {(base / "tmp/register").string()}, 0,
       (base / "tmp/register").string() + "\n"},
      {"missing, made", {"--make", (base / "made/new/register").string()}, 0,
       (base / "made/new/register").string() + "\n"},
      {"a group may write it", {(base / "group").string()}, 4,
       "Der Ordner " + (base / "group").string() + " gehört " + root +
           " (Rechte 2775), und außer root darf auch die Gruppe Nr. 4200 in ihn schreiben."},
      {"everyone may write it, with the sticky bit", {(base / "sticky").string()}, 4,
       "Der Ordner " + (base / "sticky").string() + " gehört " + root +
           " (Rechte 1777), und außer root darf auch jeder Benutzer in ihn schreiben: das Sticky-Bit schützt nur"},
      {"everyone may write a folder on the way", {"--make", (base / "open/register").string()}, 4,
       "Der Ordner " + (base / "open").string() + " auf dem Weg zu " + (base / "open/register").string() +
           " gehört " + root +
           " (Rechte 0777), und außer root darf auch jeder Benutzer in ihn schreiben (ohne Sticky-Bit)."},
      {"a group may write the folder a missing one is made in", {"--make", (base / "group/new").string()}, 4,
       "Der Ordner " + (base / "group").string() + " gehört"},
      {"another user's", {(base / "others").string()}, 4,
       "Der Ordner " + (base / "others").string() +
           " gehört Benutzer Nr. 4242 (Rechte 0755): außer root kann also auch Benutzer Nr. 4242 ändern, was darin "
           "steht."},
      {"another user's link in a folder everyone may write", {(base / "sticky/planted").string()}, 3,
       (base / "sticky/planted").string() + ": fremde Verknüpfung (Benutzer Nr. 4243)"},
      {"missing", {(base / "gone").string()}, 3, (base / "gone").string() + ": "},
      {"a file", {(base / "file").string()}, 3, (base / "file").string() + ": "},
      {"no folder named", {}, 2, "Aufruf: blattix-lock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv{kTool.string(), "check"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // A umask that would keep a new folder from everyone else.
    const Ran ran = run(argv, -1, 077);
    EXPECT_EQ(ran.status, c.status) << ran.output;
    if (c.status == 0) {
      EXPECT_EQ(ran.output, c.said);
    } else {
      EXPECT_NE(ran.output.find(c.said), std::string::npos) << ran.output;
    }
  }
  // What the check made, every user may read and no one else may change; it made nothing where it
  // refused.
  for (const char* made : {"made/new", "made/new/register"}) {
    struct stat st {};
    ASSERT_EQ(::stat((base / made).c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_mode & 07777, 0755u) << made;
    EXPECT_EQ(st.st_uid, 0u) << made;
  }
  EXPECT_FALSE(fs::exists(base / "group/new"));
}

// A group that holds no one but the caller is the caller's own (as a umask of 002 with a private
// group makes folders): a folder it may write is fit.
TEST(LockToolCheck, TheCallersPrivateGroupIsNoOtherUser) {
  if (!hostile::is_root()) GTEST_SKIP() << "root's folders with its group need a run as root";
  if (!platform::group_holds_only(0, 0)) GTEST_SKIP() << "root's group holds other users on this machine";
  TempDir dir;
  const fs::path folder = fs::canonical(dir.path()) / "private";
  hostile::make_folder(folder, 02775, 0, 0);
  const Ran ran = run({kTool.string(), "check", folder.string()}, -1);
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ran.output, folder.string() + "\n");
}

// Root's group is root's own only while no entry of the group database for its number names
// another user and no other user has it as primary group: a second entry of number 0 with a member
// ("rootx:x:0:member") gives that member root's group as well, so a folder that root's group may
// write is open to him. Each case in a child that sees a user database of its own.
TEST(LockToolCheck, EveryEntryOfTheGroupNumberAndEveryPrimaryGroupCounts) {
  if (!hostile::is_root()) GTEST_SKIP() << "a user database of its own needs a run as root";
  if (!fs::exists(kTool)) GTEST_FAIL() << kTool << " is not built (target blattix-lock)";
  TempDir dir;
  const fs::path folder = fs::canonical(dir.path()) / "roots";
  hostile::make_folder(folder, 02775, 0, 0);
  const std::string users = "root:x:0:0:root:/root:/bin/sh\nmember:x:4243:4243::/nonexistent:/bin/sh\n";
  const std::string groups = "root:x:0:\nmember:x:4243:\n";
  const std::string refused = "Der Ordner " + folder.string() +
                              " gehört Benutzer „root“ (Rechte 2775), und außer root darf auch die Gruppe „root“ in "
                              "ihn schreiben.\n";
  const struct {
    const char* name;
    std::string passwd, group;
    int status;
    std::string said;
  } cases[] = {
      {"root's group holds root alone", users, groups, 0, folder.string() + "\n"},
      {"a second entry of number 0 names a member", users, groups + "rootx:x:0:member\n", 4, refused},
      {"a member of the first entry", users, "root:x:0:member\nmember:x:4243:\n", 4, refused},
      {"another user has it as primary group", users + "other:x:4244:0::/nonexistent:/bin/sh\n", groups, 4, refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir database;
    const Ran ran = run({kTool.string(), "check", folder.string()}, -1, std::nullopt,
                        [&] { return see_user_database(database.path(), c.passwd, c.group); });
    EXPECT_EQ(ran.status, c.status) << ran.output;
    EXPECT_EQ(ran.output, c.said);
  }
}

// Every entry of an access list that lets another user or group write a folder counts as the
// mode's write bits do, and so does every such entry of a default list, which what the script
// makes there would take (on the way as well: the sticky bit does not cover it; `check --make`
// makes nothing below it); the mask holds an entry's write back. The message names the entry as
// getfacl shows it and the setfacl command that takes it away. Such a folder once passed.
TEST(LockToolCheck, AnAccessListEntryThatLetsAnotherWriteCounts) {
  if (!fs::exists(kTool)) GTEST_FAIL() << kTool << " is not built (target blattix-lock)";
  TempDir dir;
  const fs::path base = fs::canonical(dir.path());
  BX_SKIP_WITHOUT_ACCESS_LISTS(base);
  const auto folder = [&](const char* name, mode_t mode, std::initializer_list<const char*> entries) {
    fs::create_directory(base / name);
    ASSERT_EQ(::chmod((base / name).c_str(), mode), 0);
    for (const char* entry : entries) ASSERT_NO_FATAL_FAILURE(setfacl(base / name, {"-m", entry}));
  };
  ASSERT_NO_FATAL_FAILURE(folder("user", 0755, {"u:4243:rwx"}));
  ASSERT_NO_FATAL_FAILURE(folder("group", 0755, {"g:4200:rwx"}));
  ASSERT_NO_FATAL_FAILURE(folder("masked", 0755, {"u:4243:rwx", "m::r-x"}));
  ASSERT_NO_FATAL_FAILURE(folder("default", 0755, {"d:u:4243:rwx"}));
  ASSERT_NO_FATAL_FAILURE(folder("sticky", 01777, {"u:4243:rwx"}));
  ASSERT_NO_FATAL_FAILURE(folder("sticky/register", 0755, {}));
  ASSERT_NO_FATAL_FAILURE(folder("sticky-default", 01777, {"d:u:4243:rwx"}));
  ASSERT_NO_FATAL_FAILURE(folder("sticky-default/register", 0755, {}));
  const std::string caller = platform::cp1252_to_utf8(platform::user_text(::geteuid()));
  const auto owned = [&](const char* name, const char* mode) {
    return "Der Ordner " + (base / name).string() + " gehört " + caller + " (Rechte " + mode + ")";
  };
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string said;
  } cases[] = {
      {"a user's entry", {(base / "user").string()}, 4,
       owned("user", "0775") + ", und auch Benutzer Nr. 4243 darf in ihn schreiben (ACL-Eintrag user:4243:rwx). "
                               "Abhilfe: setfacl -x u:4243 " + (base / "user").string() + ".\n"},
      {"a group's entry", {(base / "group").string()}, 4,
       owned("group", "0775") + ", und auch die Gruppe Nr. 4200 darf in ihn schreiben (ACL-Eintrag "
                                "group:4200:rwx). Abhilfe: setfacl -x g:4200 " + (base / "group").string() + ".\n"},
      {"an entry whose write the mask holds back", {(base / "masked").string()}, 0, (base / "masked").string() + "\n"},
      {"a default entry", {(base / "default").string()}, 4,
       owned("default", "0755") + ", und auch Benutzer Nr. 4243 darf in alles schreiben, was darin neu angelegt wird "
                                  "(Standard-ACL-Eintrag default:user:4243:rwx). Abhilfe: setfacl -x d:u:4243 " +
           (base / "default").string() + ".\n"},
      {"a default entry above a folder to make", {"--make", (base / "default/new/register").string()}, 4,
       owned("default", "0755") + ", und auch Benutzer Nr. 4243 darf in alles schreiben"},
      {"an entry on a way with the sticky bit", {(base / "sticky/register").string()}, 0,
       (base / "sticky/register").string() + "\n"},
      {"a default entry on a way with the sticky bit", {(base / "sticky-default/register").string()}, 4,
       "Der Ordner " + (base / "sticky-default").string() + " auf dem Weg zu " +
           (base / "sticky-default/register").string() + " gehört " + caller +
           " (Rechte 1777), und auch Benutzer Nr. 4243 darf in alles schreiben, was darin neu angelegt wird"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv{kTool.string(), "check"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Ran ran = run(argv, -1);
    EXPECT_EQ(ran.status, c.status) << ran.output;
    if (c.said.ends_with("\n")) {
      EXPECT_EQ(ran.output, c.said);
    } else {
      EXPECT_TRUE(ran.output.starts_with(c.said)) << ran.output;
    }
  }
  EXPECT_FALSE(fs::exists(base / "default/new"));
}

// A user who may not write the folder is told so, with its owner and mode (5), and nothing is made.
TEST(LockToolCheck, AFolderTheCallerMayNotWriteIsNamedWithItsOwnerAndMode) {
  if (!can_switch_user()) GTEST_SKIP() << "the second user needs a run as root";
  if (!fs::exists(kTool)) GTEST_FAIL() << kTool << " is not built (target blattix-lock)";
  TempDir dir;
  const fs::path roots = fs::canonical(dir.path()) / "roots";
  hostile::make_folder(roots, 0755, 0, 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  for (const std::vector<std::string>& args : {std::vector<std::string>{roots.string()},
                                               std::vector<std::string>{"--make", (roots / "register").string()}}) {
    SCOPED_TRACE(args.back());
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const int status = run_as_other_user([&] {
      ::dup2(out[1], 2);
      std::vector<char*> argv{const_cast<char*>(kTool.c_str()), const_cast<char*>("check")};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      return 127;
    });
    ::close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    EXPECT_EQ(status, 5) << said;
    EXPECT_EQ(said, "Benutzer „nobody“ darf nicht in den Ordner " + roots.string() +
                        " schreiben: er gehört Benutzer „root“ (Rechte 0755).\n");
  }
  EXPECT_FALSE(fs::exists(roots / "register"));
}

}  // namespace
}  // namespace bx::test
