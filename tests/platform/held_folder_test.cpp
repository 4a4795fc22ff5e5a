// A folder made and held from its make on: it gets its mode whatever the umask, and anything that
// takes its name between the make and the hold is refused and left as it is; a held folder's name
// is taken for it only while it leads there.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "support/mounted_file_system.h"
#include "support/owned_files.h"
#include "support/paths.h"
#include "support/processes.h"
#include "support/scoped_umask.h"

using namespace bx::platform;
using namespace bx::platform::literals;
namespace fs = std::filesystem;

namespace {

using namespace bx::test;

struct stat status_of(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

class HeldFolder : public ::testing::Test {
 protected:
  Folder base() const {
    std::string error;
    auto folder = open_folder(base_.path(), error);
    EXPECT_TRUE(folder) << error;
    return *folder;
  }
  fs::path at(const std::string& name) const { return base_.path() / name; }

  TempDir base_;
};

// The mode asked for, whatever the umask and the set-group-ID folder it is made in (whose group it
// takes, without the folder's set-group-ID bit or its group's write).
TEST_F(HeldFolder, GetsItsModeWhateverTheUmask) {
  make_folder(at("gruppe"), 0755);
  ASSERT_EQ(::chmod(at("gruppe").c_str(), 02775), 0);
  for (const mode_t mask : {mode_t{0000}, mode_t{0022}, mode_t{0077}}) {
    for (const std::string parent : {"", "gruppe"}) {
      SCOPED_TRACE("umask " + mode_text(mask) + (parent.empty() ? "" : " in a set-group-ID folder"));
      const ScopedUmask umask(mask);
      std::string error;
      const auto folder = parent.empty() ? base() : *open_folder(at(parent), error);
      const auto made = make_held_folder(folder, "neu", 0755, error);
      ASSERT_TRUE(made) << error;
      const fs::path path = (parent.empty() ? base_.path() : at(parent)) / "neu";
      const struct stat st = status_of(path);
      EXPECT_EQ(st.st_mode & 07777, 0755u);
      EXPECT_EQ(st.st_uid, ::geteuid());
      EXPECT_EQ(st.st_gid, status_of(path.parent_path()).st_gid);
      EXPECT_TRUE(leads_to(Place{folder, "neu"}, *made));
      EXPECT_TRUE(same_file(made->status(), st));
      fs::remove(path);
    }
  }
}

// What another put at the name between the make and the hold (the run's own folder renamed
// aside): each is refused without a change and named with its owner and mode, the make fails with
// EEXIST, and the folder made stays empty where it went.
TEST_F(HeldFolder, WhatTookTheNameBeforeTheHoldIsLeftAsItIs) {
  const struct {
    const char* name;
    bool needs_root;
    std::function<void(const fs::path& at)> put;
  } cases[] = {
      {"an own folder with a file", false,
       [](const fs::path& p) {
         make_folder(p, 0700);
         write_bytes(p / "datei", "privat", 0600);
       }},
      {"an own empty folder that others may enter", false, [](const fs::path& p) { make_folder(p, 0755); }},
      {"an own folder holding an empty folder", false,
       [](const fs::path& p) {
         make_folder(p, 0700);
         make_folder(p / "leer", 0700);
       }},
      {"another user's empty folder", true,
       [](const fs::path& p) {
         make_folder(p, 0700);
         give(p, kStranger, kStrangerGroup);
       }},
      {"a link to an own empty folder", false,
       [this](const fs::path& p) {
         make_folder(at("leer"), 0700);
         make_link(at("leer"), p);
       }},
      {"a file", false, [](const fs::path& p) { write_bytes(p, "datei", 0600); }},
  };
  for (const auto& c : cases) {
    if (c.needs_root && ::geteuid() != 0) continue;  // files of another user: root only
    SCOPED_TRACE(c.name);
    const fs::path name = at("neu"), aside = at("beiseite");
    const Folder folder = base();
    std::string put_there;
    std::string error;
    errno = 0;
    const auto made = make_held_folder(folder, "neu", 0755, error, [&] {
      ASSERT_EQ(::rename(name.c_str(), aside.c_str()), 0);
      c.put(name);
      put_there = std::to_string(status_of(name).st_ino) + " " + std::to_string(status_of(name).st_mode);
    });
    EXPECT_FALSE(made);
    EXPECT_EQ(errno, EEXIST);
    const struct stat st = status_of(name);
    EXPECT_EQ(std::to_string(st.st_ino) + " " + std::to_string(st.st_mode), put_there) << "it was changed";
    EXPECT_EQ(error, path_text(name) + std::string(": etwas anderes trat nach dem Anlegen an seine Stelle (gehört "_cp) +
                         user_text(st.st_uid) + ", Rechte " + mode_text(st.st_mode) + "); es bleibt, wie es ist");
    EXPECT_TRUE(fs::is_empty(aside));
    fs::remove_all(name);
    fs::remove_all(aside);
    fs::remove_all(at("leer"));
  }
}

// A name in the way of the make is named, and nothing is held.
TEST_F(HeldFolder, ANameInTheWayFailsTheMake) {
  write_bytes(at("neu"), "da", 0644);
  std::string error;
  errno = 0;
  EXPECT_FALSE(make_held_folder(base(), "neu", 0755, error));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(error, path_text(at("neu")) + ": " + error_text(EEXIST));
  EXPECT_EQ(file_bytes(at("neu")), "da");
}

// After a rename, the new name leads to the held folder, the old one to nothing; a folder put at
// the name in its place is not the one held.
TEST_F(HeldFolder, ANameLeadsToTheHeldFolderOnlyWhileItIsItsName) {
  std::string error;
  const Folder folder = base();
  const auto made = make_held_folder(folder, "neu", 0755, error);
  ASSERT_TRUE(made) << error;
  ASSERT_EQ(::rename(at("neu").c_str(), at("anders").c_str()), 0);
  EXPECT_TRUE(leads_to(Place{folder, "anders"}, *made));
  EXPECT_FALSE(leads_to(Place{folder, "neu"}, *made));
  make_folder(at("neu"), 0755);
  EXPECT_FALSE(leads_to(Place{folder, "neu"}, *made));
}

// An own empty folder of mode 0700 made before the make (a run's folder that a cut left so, which
// a member who may write the register folder renamed aside) is not the folder made: it was born
// before the make began. The test waits until the clock is past that birth by more than the
// second of grace the proof gives the clock, so the proof alone decides, every time.
TEST_F(HeldFolder, AnOwnEmptyFolderBornBeforeTheMakeIsNotTheOneMade) {
  make_folder(at("alt"), 0700);
  struct statx born {};
  ASSERT_EQ(::statx(AT_FDCWD, at("alt").c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_INO, &born), 0);
  if ((born.stx_mask & STATX_BTIME) == 0) GTEST_SKIP() << "the file system notes no birth time: " << at("alt");
  for (timespec now{}; ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 && now.tv_sec < born.stx_btime.tv_sec + 2;)
    std::this_thread::sleep_for(std::chrono::milliseconds{100});
  const fs::path name = at("neu"), aside = at("beiseite");
  std::string error;
  errno = 0;
  const auto made = make_held_folder(base(), "neu", 0755, error, [&] {
    ASSERT_EQ(::rename(name.c_str(), aside.c_str()), 0);
    ASSERT_EQ(::rename(at("alt").c_str(), name.c_str()), 0);
  });
  EXPECT_FALSE(made) << "a folder born before the make was taken for the one made";
  EXPECT_EQ(errno, EEXIST);
  const struct stat st = status_of(name);
  EXPECT_EQ(st.st_ino, born.stx_ino);
  EXPECT_EQ(st.st_mode & 07777, 0700u) << "it was changed";
  EXPECT_EQ(error, path_text(name) + std::string(": etwas anderes trat nach dem Anlegen an seine Stelle (gehört "_cp) +
                       user_text(st.st_uid) + ", Rechte 0700); es bleibt, wie es ist");
  EXPECT_TRUE(fs::is_empty(aside));
}

// On btrfs each subvolume numbers its inodes anew, so a folder of another subvolume (here a
// snapshot of the one the held folder lies in) can show the held folder's inode number, on another
// device: its name does not lead to the held folder.
TEST(HeldFolderOnBtrfs, AFolderOfTheSameInodeNumberInAnotherSubvolumeIsNotTheHeldOne) {
  const MountedFileSystem btrfs(FileSystem::Btrfs);
  if (!btrfs.unavailable().empty()) GTEST_SKIP() << "the file system cannot be mounted here: " << btrfs.unavailable();
  const fs::path volume = btrfs.root() / "register", snapshot = btrfs.root() / "kopie";
  std::string said;
  ASSERT_EQ(run_program({"btrfs", "subvolume", "create", volume.string()}, &said), 0) << said;
  std::string error;
  const auto folder = open_folder(volume, error);
  ASSERT_TRUE(folder) << error;
  const auto made = make_held_folder(*folder, "neu", 0755, error);
  ASSERT_TRUE(made) << error;
  ASSERT_EQ(run_program({"btrfs", "subvolume", "snapshot", volume.string(), snapshot.string()}, &said), 0)
      << said;
  const struct stat copy = status_of(snapshot / "neu");
  ASSERT_EQ(copy.st_ino, made->status().st_ino) << "the snapshot's folder has another inode number";
  ASSERT_NE(copy.st_dev, made->status().st_dev);
  const auto copies = open_folder(snapshot, error);
  ASSERT_TRUE(copies) << error;
  EXPECT_FALSE(leads_to(Place{*copies, "neu"}, *made)) << "the snapshot's folder was taken for the held one";
  EXPECT_TRUE(leads_to(Place{*folder, "neu"}, *made));
}

}  // namespace
