#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sys/fs_path.h"
#include "support/change_lock.h"
#include "platform/sys/file_lock.h"
#include "support/deadline.h"
#include "support/paths.h"
#include "support/processes.h"

using namespace bx::platform;
using Mode = FileLock::Mode;
using namespace std::chrono_literals;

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

// A lock file's mode follows its folder, whatever the umask of the user who made it: whoever may
// replace files in the folder (its group, or everyone, without the sticky bit) may write the lock
// file and so lock it, and no one else may even read it (a reader could hold a shared lock against
// every writer). Another user who may not write it is refused, naming the lock file, its owner
// and mode; one who may waits for the holder and then takes it. A lock file of the caller's that
// an older version made readable by everyone, in a folder that no one else may write, is set
// right by the next lock.
TEST(FileLock, ALockFileIsWritableAndReadableOnlyByThoseWhoMayReplaceItsFile) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    mode_t folder;
    gid_t folder_group;
    mode_t made_before;  // 0: made by the first lock
    mode_t lock_file;
    bool other_may_lock;
  } cases[] = {
      {"folder everyone may write", 0777, 0, 0, 0666, true},
      {"folder its group may write", 02775, bx::test::kOtherUser, 0, 0660, true},
      {"group folder without the set-group-ID bit", 0775, bx::test::kOtherUser, 0, 0660, true},
      {"sticky folder everyone may write", 01777, 0, 0, 0600, false},
      {"folder only its owner may write", 0755, 0, 0, 0600, false},
      {"older lock file readable by everyone", 0755, 0, 0644, 0600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bx::test::TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), 0, c.folder_group), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), c.folder), 0);
    const auto file = dir.path() / "blattix.ini";
    const auto lock_file = bx::test::lock_path_of(file);
    if (c.made_before != 0) {
      std::ofstream(lock_file).close();
      ASSERT_EQ(::chmod(lock_file.c_str(), c.made_before), 0);
    }
    // The other user's try: 0 when it took the lock, 1 while another holds it, 2 on any other
    // failure (its reason on stderr), 3 on a refusal that does not name the owner and mode.
    const auto other_user_takes = [&] {
      return bx::test::run_as_other_user([&] {
        FileLock::Failure failure;
        const auto lock = bx::test::change_lock(file, failure, 100ms);
        if (lock) return 0;
        if (failure.busy) return 1;
        const std::string named = "Sperrfehler " + lock_file.string() +
                                  ": die Sperrdatei geh\xF6rt Benutzer \x84root\x93 (Rechte 0600) und ist f\xFCr";
        if (failure.reason.starts_with(named)) return 3;
        std::fprintf(stderr, "%s\n", failure.reason.c_str());
        return 2;
      });
    };
    const mode_t before = ::umask(002);
    std::string error;
    std::optional<FileLock> mine = bx::test::change_lock(file, error);
    ::umask(before);
    ASSERT_TRUE(mine) << error;
    struct stat st {};
    ASSERT_EQ(::stat(lock_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.lock_file);
    if (c.lock_file & S_IWGRP) {
      EXPECT_EQ(st.st_gid, c.folder_group) << "the folder's group shares the lock";
    }
    EXPECT_EQ(other_user_takes(), c.other_may_lock ? 1 : 3) << "the other user waits for the holder, or is refused";
    mine.reset();
    EXPECT_EQ(other_user_takes(), c.other_may_lock ? 0 : 3) << "and takes the lock after it, or is refused";
  }
}

// Someone who may make files in a folder can take a lock file's name there first and hold a lock
// on it. A lock file of another user than the caller and the folder's owner is taken only where
// that user may replace the guarded file too (a folder its group or everyone may write, without
// the sticky bit); anywhere else it is refused at once, naming the file, its owner and what to do,
// and never waited on. Another user's lock file that lets someone read who may not write it is
// refused for an exclusive lock: the caller cannot set it right, and a reader could hold it. The
// lock file is the other user's (read and write for everyone, as one who means harm makes it),
// who holds it exclusively; the caller is root.
TEST(FileLock, ALockFileThatAnotherUserMadeFirstIsTakenOnlyWhereThatUserMayReplaceItsFile) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  const std::string taken_first = " (Rechte 0666), weder Benutzer \x84root\x93 noch dem Eigent\xFCmer des Ordners";
  const std::string readable = " (Rechte 0664) und ist auch f\xFCr Benutzer lesbar, die sie nicht schreiben d\xFCrfen";
  const struct {
    const char* name;
    mode_t folder;
    uid_t folder_owner;
    mode_t lock_file;
    const std::string* refusal;  // nullptr: the lock file is taken (and waited for)
  } cases[] = {
      {"sticky folder everyone may write", 01777, 0, 0666, &taken_first},
      {"sticky folder its group may write", 01775, 0, 0666, &taken_first},
      {"folder only its owner may write", 0755, 0, 0666, &taken_first},
      {"folder everyone may write", 0777, 0, 0666, nullptr},
      {"folder its group may write", 02775, 0, 0666, nullptr},
      {"the folder's owner's lock file", 01777, bx::test::kOtherUser, 0666, nullptr},
      {"readable by those who may not write it", 0775, 0, 0664, &readable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bx::test::TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), c.folder_owner, bx::test::kOtherUser), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), c.folder), 0);
    const auto file = dir.path() / "blattix.ini";
    const auto lock_file = bx::test::lock_path_of(file);
    int report[2];
    int done[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
    // The lock file is the other user's, made before the program came (where that user may not
    // write the folder, as it once might), and that user holds it until told.
    {
      const int made = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      ASSERT_GE(made, 0);
      EXPECT_EQ(::fchown(made, bx::test::kOtherUser, bx::test::kOtherUser), 0);
      EXPECT_EQ(::fchmod(made, c.lock_file), 0);
      ::close(made);
    }
    const pid_t holder = fork();
    if (holder == 0) {
      if (::setgid(bx::test::kOtherUser) != 0 || ::setuid(bx::test::kOtherUser) != 0) _exit(2);
      const int fd = ::open(lock_file.c_str(), O_RDWR | O_CLOEXEC);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &whole) != 0) _exit(3);
      char byte = 0;
      if (::write(report[1], "h", 1) != 1 || ::read(done[0], &byte, 1) != 1) _exit(4);
      _exit(0);
    }
    // The holder's ends go here: a holder that fails ends the wait for its report.
    ::close(report[1]);
    ::close(done[0]);
    char byte = 0;
    const bool held = ::read(report[0], &byte, 1) == 1;
    FileLock::Failure failure;
    const auto lock = held ? bx::test::change_lock(file, failure, 200ms) : std::nullopt;
    if (held) {
      EXPECT_EQ(::write(done[1], "d", 1), 1);
    }
    int status = 0;
    ::waitpid(holder, &status, 0);
    ::close(report[0]);
    ::close(done[1]);
    ASSERT_TRUE(held && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user made and locked no lock file";
    EXPECT_FALSE(lock);
    if (!c.refusal) {
      EXPECT_TRUE(failure.busy) << "the lock file is taken and waited for: " << failure.reason;
      continue;
    }
    EXPECT_FALSE(failure.busy) << "waited on the other user's lock file";
    const std::string named =
        "Sperrfehler " + lock_file.string() + ": die Sperrdatei geh\xF6rt " + user_text(bx::test::kOtherUser);
    EXPECT_TRUE(failure.reason.starts_with(named)) << failure.reason;
    EXPECT_NE(failure.reason.find(*c.refusal), std::string::npos) << failure.reason;
    EXPECT_NE(failure.reason.find("Abhilfe: "), std::string::npos) << failure.reason;
  }
}

// Only a lock file that the caller can show is its own is ever changed. One with a second name (a
// file of the caller's, or root's, hard-linked at the lock file's name by whoever may write it) is
// refused at once for every way of locking, named, wherever it lies, and its mode, owner, group,
// size and content stay as they were. A file of the caller's that stands at the name with one name
// but in a folder that others may write (moved in from elsewhere) is not set right either: it is
// refused as readable by those who may not write it, and stays as it was.
TEST(FileLock, ALockFileThatTheCallerCannotShowIsItsOwnIsRefusedAndLeftAsItIs) {
  namespace fs = std::filesystem;
  const std::string second_name = " (Rechte 0664) und hat noch 1 weiteren Namen (harte Verkn\xFCpfung)";
  const std::string readable = " (Rechte 0664) und ist auch f\xFCr Benutzer lesbar, die sie nicht schreiben d\xFCrfen";
  const struct {
    const char* name;
    mode_t folder;
    bool linked;  // else moved in
    const std::string* refusal;
  } cases[] = {
      {"linked, in the caller's own folder", 0755, true, &second_name},
      {"linked, in a folder everyone may write", 0777, true, &second_name},
      {"linked, in a sticky folder everyone may write", 01777, true, &second_name},
      {"linked, in a folder its group may write", 02775, true, &second_name},
      {"moved in, in a folder everyone may write", 0777, false, &readable},
      {"moved in, in a folder its group may write", 02775, false, &readable},
  };
  const struct {
    const char* name;
    bool exclusive;
    std::optional<FileLock> (*take)(const fs::path& file, FileLock::Failure& failure);
    const char* prefix;
  } ways[] = {
      {"exclusive",
       true,
       [](const fs::path& f, FileLock::Failure& r) {
         return bx::test::held_only(FileLock::try_lock(bx::test::lock_path_of(f), Mode::Exclusive, r));
       },
       ""},
      {"shared",
       false,
       [](const fs::path& f, FileLock::Failure& r) {
         return bx::test::held_only(FileLock::try_lock(bx::test::lock_path_of(f), Mode::Shared, r));
       },
       ""},
      {"change", true, [](const fs::path& f, FileLock::Failure& r) { return bx::test::change_lock(f, r, 100ms); },
       "Sperrfehler "},
  };
  for (const auto& c : cases) {
    bx::test::TempDir dir;
    const fs::path folder = dir.path() / "gemeinsam";
    const fs::path elsewhere = dir.path() / "anderswo";
    fs::create_directory(folder);
    fs::create_directory(elsewhere);
    ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
    const fs::path file = folder / "blattix.ini";
    const fs::path lock_file = bx::test::lock_path_of(file);
    // The caller's file elsewhere, read and written by its group, read by everyone.
    const fs::path precious = elsewhere / "liste.txt";
    std::ofstream(precious) << "nicht zu ver\xE4ndern";
    ASSERT_EQ(::chmod(precious.c_str(), 0664), 0);
    if (c.linked) {
      ASSERT_EQ(::link(precious.c_str(), lock_file.c_str()), 0);
    } else {
      fs::rename(precious, lock_file);
    }
    const fs::path kept = c.linked ? precious : lock_file;
    struct stat before {};
    ASSERT_EQ(::stat(kept.c_str(), &before), 0);
    for (const auto& way : ways) {
      // A shared lock changes nothing of the file, and a file of one name is the caller's to lock.
      if (!c.linked && !way.exclusive) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + way.name);
      const bx::test::Deadline deadline(std::string(way.name) + " on a lock file " + c.name);
      FileLock::Failure failure;
      EXPECT_FALSE(way.take(file, failure));
      EXPECT_FALSE(failure.busy) << failure.reason;
      const std::string named = way.prefix + lock_file.string() + ": die Sperrdatei geh\xF6rt " + user_text(::geteuid());
      EXPECT_TRUE(failure.reason.starts_with(named + *c.refusal)) << failure.reason;
      EXPECT_NE(failure.reason.find("Abhilfe: "), std::string::npos) << failure.reason;
    }
    struct stat after {};
    ASSERT_EQ(::stat(kept.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
    EXPECT_EQ(after.st_gid, before.st_gid) << c.name;
    EXPECT_EQ(bx::test::file_bytes(kept), "nicht zu ver\xE4ndern") << c.name;
  }
}

// A lock file that root makes in a folder of another user belongs to that user and the folder's
// group, who could not open root's file there otherwise. One that root made there before (an
// older version did) is root's in the user's folder: no walk steps from the user's folder into
// it, root's neither, so it is refused by name and left as it is (giving it away could give away
// whatever root file a hard link of that name leads to).
TEST(FileLock, ALockFileThatRootMakesInAnotherUsersFolderIsThatUsers) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "needs root, who makes the lock file, and a second user";
  {
    SCOPED_TRACE("made before by root");
    bx::test::TempDir dir;
    const auto folder = dir.path() / "home";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), bx::test::kOtherUser, bx::test::kOtherUser), 0);
    const auto lock_file = bx::test::lock_path_of(folder / "blattix.ini");
    std::ofstream(lock_file).close();
    std::string error;
    EXPECT_FALSE(bx::test::change_lock(folder / "blattix.ini", error));
    EXPECT_NE(error.find(bx::platform::path_text(lock_file) + ": geh\xF6rt Benutzer \x84root\x93"), std::string::npos)
        << error;
    struct stat st {};
    ASSERT_EQ(::stat(lock_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
  }
  {
    SCOPED_TRACE("made by the lock");
    bx::test::TempDir dir;
    const auto folder = dir.path() / "home";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), bx::test::kOtherUser, bx::test::kOtherUser), 0);
    const auto file = folder / "blattix.ini";
    const auto lock_file = bx::test::lock_path_of(file);
    {
      std::string error;
      const auto lock = bx::test::change_lock(file, error);
      ASSERT_TRUE(lock) << error;
    }
    struct stat st {};
    ASSERT_EQ(::stat(lock_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, bx::test::kOtherUser);
    EXPECT_EQ(st.st_gid, bx::test::kOtherUser);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(bx::test::run_as_other_user([&] {
                std::string error;
                return bx::test::change_lock(file, error, 100ms) ? 0 : 1;
              }),
              0);
  }
}

// The system grants an exclusive lock only on a descriptor open for writing and a shared one only
// on a descriptor open for reading; the refusal says so, with the file's name.
TEST(FileLock, ALockNeedsTheDescriptorThatItsModeNeeds) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "run.lock";
  std::ofstream(file).close();
  const struct {
    int access;
    Mode mode;
    const char* refusal;  // nullptr: taken
  } cases[] = {
      {O_RDONLY, Mode::Exclusive, ": nicht zum Schreiben ge\xF6" "ffnet, eine ausschlie\xDF" "ende Sperre braucht Schreibrecht"},
      {O_WRONLY, Mode::Shared, ": nicht zum Lesen ge\xF6" "ffnet"},
      {O_RDWR, Mode::Exclusive, nullptr},
      {O_RDONLY, Mode::Shared, nullptr},
  };
  for (const auto& c : cases) {
    const int fd = ::open(file.c_str(), c.access | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileLock::Failure failure;
    EXPECT_EQ(lock_descriptor(fd, c.mode, 0ms, file, failure), c.refusal == nullptr);
    EXPECT_FALSE(failure.busy);
    if (c.refusal) {
      EXPECT_EQ(failure.reason, file.string() + c.refusal);
    }
    ::close(fd);
  }
}

// Whether a file may be locked through itself: only where each class that may read it may also
// write it.
TEST(FileLock, OnlyAFileThatOnlyItsWritersReadMayBeLockedThroughItself) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.lst";
  std::ofstream(file).close();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const struct {
    mode_t mode;
    bool only_writers;
  } cases[] = {{0600, true}, {0660, true}, {0666, true}, {0200, true}, {0644, false},
               {0640, false}, {0604, false}, {0664, false}, {0400, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(::fchmod(fd, c.mode), 0);
    EXPECT_EQ(only_writers_read(fd), c.only_writers) << std::oct << c.mode;
  }
  ::close(fd);
}

// A holder that never lets go (a program stopped in a debugger) keeps a bounded wait only for its
// time: the wait then fails with the lock file and the reason. The lock goes with the holder.
TEST(FileLock, ABoundedWaitEndsAndNamesTheFile) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.ini";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    std::string error;
    const auto lock = bx::test::change_lock(file, error);
    const char byte = lock ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) _exit(1);
    for (;;) ::pause();
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(byte, 'y');

  FileLock::Failure failure;
  EXPECT_FALSE(FileLock::lock(bx::test::lock_path_of(file), Mode::Exclusive, failure, 100ms));
  EXPECT_TRUE(failure.busy);
  EXPECT_EQ(failure.reason, bx::test::lock_path_of(file).string() + ": ein anderes Programm h\xE4lt die Sperre");
  std::string error;
  EXPECT_FALSE(bx::test::change_lock(file, error, 100ms));
  EXPECT_EQ(error, "Sperrfehler " + bx::test::lock_path_of(file).string() + ": ein anderes Programm h\xE4lt die Sperre");

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(bx::test::change_lock(file, error, 100ms)) << error;
}

// A symbolic link and the file it leads to are two names of one file and take one lock: the one
// beside the file at the end of the links, which a dangling link gets too.
TEST(FileLock, TwoNamesOfOneFileTakeOneLock) {
  bx::test::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.path() / "dotfiles");
  fs::create_directories(dir.path() / "home");
  const auto target = dir.path() / "dotfiles" / "blattix.ini";
  const auto link = dir.path() / "home" / "blattix.ini";
  const auto second_link = dir.path() / "home" / "settings.ini";
  fs::create_symlink("../dotfiles/blattix.ini", link);
  fs::create_symlink("blattix.ini", second_link);
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    if (!dangling) std::ofstream(target) << "[Config]\r\n";
    std::string error;
    const auto held = bx::test::change_lock(second_link, error);
    ASSERT_TRUE(held) << error;
    EXPECT_TRUE(fs::exists(bx::test::lock_path_of(target)));
    EXPECT_FALSE(fs::exists(bx::test::lock_path_of(link)));
    EXPECT_FALSE(fs::exists(bx::test::lock_path_of(second_link)));
    for (const auto& name : {link, target}) {
      FileLock::Failure failure;
      EXPECT_FALSE(bx::test::change_lock(name, failure, 10ms)) << name;
      EXPECT_TRUE(failure.busy) << failure.reason;
    }
  }
  fs::remove(target);
  fs::create_symlink(second_link, target);  // a loop of links
  std::string error;
  EXPECT_FALSE(bx::test::change_lock(link, error));
  EXPECT_NE(error.find("zu viele symbolische Verkn\xFCpfungen"), std::string::npos) << error;
}

// What is no regular file gets no lock file beside it (a link to a device would put one among
// the devices).
TEST(FileLock, NoLockFileBesideWhatIsNoRegularFile) {
  bx::test::TempDir dir;
  namespace fs = std::filesystem;
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  fs::create_symlink("pipe", dir.path() / "link to a pipe");
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink("/dev/null", dir.path() / "device");
  // The device's folder is not the test's: it is only looked at, never changed.
  const bool device_lock_before = fs::exists("/dev/null.lock");
  for (const char* name : {"pipe", "link to a pipe", "folder", "device"}) {
    SCOPED_TRACE(name);
    const bx::test::Deadline deadline(std::string("locking the ") + name);
    std::string error;
    EXPECT_FALSE(bx::test::change_lock(dir.path() / name, error));
    EXPECT_NE(error.find("keine gew\xF6hnliche Datei"), std::string::npos) << error;
  }
  for (const char* lock : {"pipe.lock", "link to a pipe.lock", "folder.lock", "device.lock"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / lock))) << lock;
  EXPECT_EQ(fs::exists("/dev/null.lock"), device_lock_before);
}

// Something other than a regular file in the place of a lock file (a folder that others may
// write lets anyone put it there) is refused at once with its name, by every way of locking: a
// pipe does not hold up the opening (reading a pipe waits for a writer), and a symbolic link is
// not followed, whether it leads to a file or nowhere.
TEST(FileLock, ALockFileThatIsNoRegularFileIsRefusedAtOnce) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    void (*make)(const fs::path& lock_file);
    const char* reason;
  } kinds[] = {
      {"pipe", [](const fs::path& l) { ASSERT_EQ(::mkfifo(l.c_str(), 0644), 0); }, "keine gew\xF6hnliche Datei"},
      {"link to a file",
       [](const fs::path& l) {
         std::ofstream(l.string() + ".echt").close();
         fs::create_symlink(l.filename().string() + ".echt", l);
       },
       "keine gew\xF6hnliche Datei"},
      {"dangling link", [](const fs::path& l) { fs::create_symlink("nirgends", l); },
       "keine gew\xF6hnliche Datei"},
      {"folder", [](const fs::path& l) { fs::create_directory(l); }, "keine gew\xF6hnliche Datei"},
  };
  const struct {
    const char* name;
    std::optional<FileLock> (*take)(const fs::path& file, FileLock::Failure& failure);
    const char* prefix;  // before the lock file's name in the reason
  } ways[] = {
      {"shared lock", [](const fs::path& f, FileLock::Failure& r) { return bx::test::held_only(FileLock::lock(bx::test::lock_path_of(f), Mode::Shared, r)); }, ""},
      {"exclusive lock",
       [](const fs::path& f, FileLock::Failure& r) { return bx::test::held_only(FileLock::lock(bx::test::lock_path_of(f), Mode::Exclusive, r)); }, ""},
      {"bounded wait",
       [](const fs::path& f, FileLock::Failure& r) { return bx::test::held_only(FileLock::lock(bx::test::lock_path_of(f), Mode::Exclusive, r, 5000ms)); },
       ""},
      {"shared try",
       [](const fs::path& f, FileLock::Failure& r) { return bx::test::held_only(FileLock::try_lock(bx::test::lock_path_of(f), Mode::Shared, r)); }, ""},
      {"exclusive try",
       [](const fs::path& f, FileLock::Failure& r) { return bx::test::held_only(FileLock::try_lock(bx::test::lock_path_of(f), Mode::Exclusive, r)); }, ""},
      {"change", [](const fs::path& f, FileLock::Failure& r) { return bx::test::change_lock(f, r); }, "Sperrfehler "},
  };
  for (const auto& kind : kinds) {
    bx::test::TempDir dir;
    const fs::path file = dir.path() / "blattix.ini";
    kind.make(bx::test::lock_path_of(file));
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(kind.name) + ", " + way.name);
      const bx::test::Deadline deadline(std::string(way.name) + " with a " + kind.name + " as lock file");
      FileLock::Failure failure;
      EXPECT_FALSE(way.take(file, failure));
      EXPECT_FALSE(failure.busy);
      EXPECT_EQ(failure.reason, way.prefix + bx::test::lock_path_of(file).string() + ": " + kind.reason);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "nirgends")));
  }
}

// The same for another user: a pipe that one user put in the place of a shared file's lock file
// (which the other may only read) does not hold up the other user's change.
TEST(FileLock, APipeAsLockFileDoesNotHoldUpAnotherUser) {
  if (!bx::test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  namespace fs = std::filesystem;
  bx::test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  const fs::path file = dir.path() / "blattix.ini";
  ASSERT_EQ(::mkfifo(bx::test::lock_path_of(file).c_str(), 0644), 0);
  const bx::test::Deadline deadline("another user's change with a pipe as lock file");
  EXPECT_EQ(bx::test::run_as_other_user([&file] {
              std::string error;
              const auto lock = bx::test::change_lock(file, error);
              const std::string expected = "Sperrfehler " + bx::test::lock_path_of(file).string() + ": keine gew\xF6hnliche Datei";
              if (!lock && error == expected) return 0;
              std::fprintf(stderr, "%s\n", lock ? "locked" : error.c_str());
              return 1;
            }),
            0);
}

// A lock file that cannot be made because the caller may not write its folder names the folder.
TEST(FileLock, ALockFileInAFolderThatTheCallerMayNotWriteNamesTheFolder) {
  namespace fs = std::filesystem;
  bx::test::TempDir dir;
  fs::permissions(dir.path(), fs::perms(0755));
  const fs::path folder = dir.path() / "nur lesbar";
  fs::create_directory(folder);
  const fs::path file = folder / "blattix.ini";
  const auto take = [&file, &folder] {
    std::string error;
    const auto lock = bx::test::change_lock(file, error);
    const std::string expected = "Sperrfehler " + bx::test::lock_path_of(file).string() + ": der Ordner " + folder.string() +
                                 " ist nicht beschreibbar (keine Berechtigung)";
    if (!lock && error == expected) return 0;
    std::fprintf(stderr, "%s\n", lock ? "locked" : error.c_str());
    return 1;
  };
  fs::permissions(folder, fs::perms(0555));
  // Root, whom no permission keeps from writing a folder, takes the other user's part.
  EXPECT_EQ(bx::test::can_switch_user() ? bx::test::run_as_other_user(take) : take(), 0);
  EXPECT_FALSE(fs::exists(bx::test::lock_path_of(file)));
  fs::permissions(folder, fs::perms(0755));
}

// A lock on an open file (two opens of one file are two holders) lets go without closing it.
TEST(FileLock, ALockOnAnOpenFileLeavesItOpen) {
  bx::test::TempDir dir;
  const auto file = dir.path() / "blattix.lst";
  const int first = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const int second = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  FileLock::Failure failure;
  {
    const FileLock lock = FileLock::lock_open_file(first, file, 10ms, failure);
    ASSERT_TRUE(lock) << failure.reason;
    EXPECT_FALSE(FileLock::lock_open_file(second, file, 10ms, failure));
    EXPECT_TRUE(failure.busy);
    EXPECT_NE(failure.reason.find("blattix.lst"), std::string::npos) << failure.reason;
  }
  EXPECT_TRUE(FileLock::lock_open_file(second, file, 10ms, failure)) << failure.reason;
  EXPECT_EQ(::write(first, "x", 1), 1) << "the first descriptor is still open";
  ::close(first);
  ::close(second);
}
