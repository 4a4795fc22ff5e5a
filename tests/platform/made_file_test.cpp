// The folder that the program makes for its users to share: the sticky bit, so that no user can
// move another's folder aside, and the group's or everyone's right to write, whatever the umask.
// The files that the program opens where they are: which of them it writes in place.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/made_file.h"
#include "platform/text/cp1252.h"
#include "support/access_lists.h"
#include "support/owned_files.h"
#include "support/paths.h"
#include "support/scoped_umask.h"

using namespace bx::platform;
namespace fs = std::filesystem;

namespace {

using bx::test::ScopedUmask;

struct SharedCase {
  const char* name;
  mode_t parent;  // the mode of the folder it is made in
  bool stands;    // a folder (0755) stands at the name already
  mode_t expected;
};

class SharedFolder : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedFolder, IsMadeWithTheStickyBitAndTakenAsItStands) {
  const SharedCase& c = GetParam();
  const bx::test::TempDir base;
  const fs::path parent = base.path() / "program";
  bx::test::make_folder(parent, c.parent);
  if (c.stands) bx::test::make_folder(parent / "user", 0755);
  const ScopedUmask umask(077);
  std::string error;
  const auto held = open_folder(parent, error);
  ASSERT_TRUE(held) << error;
  const auto shared = shared_folder_at(*held, "user", error);
  ASSERT_TRUE(shared) << error;
  struct stat st {};
  ASSERT_EQ(::lstat((parent / "user").c_str(), &st), 0);
  EXPECT_EQ(mode_text(st.st_mode), mode_text(c.expected));
  EXPECT_EQ(shared->status().st_ino, st.st_ino);
}

INSTANTIATE_TEST_SUITE_P(MadeFile, SharedFolder,
                         ::testing::Values(SharedCase{"InAFolderOfOneOwner", 0755, false, 01777},
                                           SharedCase{"InAGroupFolder", 02775, false, 03775},
                                           SharedCase{"InAStickyGroupFolder", 03775, false, 03775},
                                           SharedCase{"InAGroupFolderWithoutSetGroupId", 0775, false, 01777},
                                           SharedCase{"StandingAlready", 0755, true, 0755}),
                         [](const ::testing::TestParamInfo<SharedCase>& each) { return std::string(each.param.name); });

// Something that is no folder at the name is named, and left as it is.
TEST(MadeFile, ASharedFolderIsNotMadeOverAFile) {
  const bx::test::TempDir base;
  bx::test::write_bytes(base.path() / "user", "datei");
  std::string error;
  const auto held = open_folder(base.path(), error);
  ASSERT_TRUE(held) << error;
  EXPECT_FALSE(shared_folder_at(*held, "user", error));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_EQ(bx::test::file_bytes(base.path() / "user"), "datei");
}

}  // namespace

// An existing file is written in place only where it has no other name and is the caller's, or,
// for root, the folder owner's that root's new files there go to. A hard link at the name (which
// a member may have made to another file of the caller's) and another user's file are refused
// by name and left as they were, not even cut; the caller's own file is opened and cut as asked.
TEST(MadeFile, OnlyTheCallersFileOfOneNameIsWrittenInPlace) {
  struct Case {
    const char* what;
    bool needs_root;
    // Lays out base / "ordner" / "datei"; the other file, where there is one, is base / "andere".
    std::function<void(const fs::path& base)> lay_out;
    const char* refusal;  // the reason after the path, nothing where the file is opened
  };
  const Case cases[] = {
      {"a hard link to another file of the caller's", false,
       [](const fs::path& base) {
         bx::test::write_bytes(base / "andere", "inhalt", 0644);
         fs::create_hard_link(base / "andere", base / "ordner" / "datei");
       },
       "die Datei hat weitere Namen (harte Verknüpfungen, 2 Namen) und wird daher nicht beschrieben. Abhilfe: diesen "
       "Namen entfernen; die Datei bleibt unter ihren anderen Namen erhalten"},
      {"another user's file", true,
       [](const fs::path& base) {
         bx::test::write_bytes(base / "ordner" / "datei", "inhalt", 0666);
         bx::test::give(base / "ordner" / "datei", bx::test::kStranger, bx::test::kStrangerGroup);
       },
       "die Datei gehört Benutzer Nr. 4242, nicht Benutzer „root“, und wird daher nicht beschrieben. Abhilfe: sie "
       "entfernen oder umbenennen"},
      {"the folder owner's file for root", true,
       [](const fs::path& base) {
         bx::test::write_bytes(base / "ordner" / "datei", "inhalt", 0644);
         bx::test::give(base / "ordner" / "datei", bx::test::kStranger, bx::test::kStrangerGroup);
         bx::test::give(base / "ordner", bx::test::kStranger, bx::test::kStrangerGroup);
       },
       nullptr},
      {"the caller's own file", false,
       [](const fs::path& base) { bx::test::write_bytes(base / "ordner" / "datei", "inhalt", 0644); }, nullptr},
  };
  for (const Case& c : cases) {
    if (c.needs_root && ::geteuid() != 0) continue;
    for (const int flags : {O_WRONLY | O_APPEND, O_RDWR | O_TRUNC}) {
      SCOPED_TRACE(std::string(c.what) + ((flags & O_TRUNC) != 0 ? ", cut" : ", appended"));
      const bx::test::TempDir base;
      bx::test::make_folder(base.path() / "ordner", 0755);
      ASSERT_NO_FATAL_FAILURE(c.lay_out(base.path()));
      const fs::path file = base.path() / "ordner" / "datei";
      std::string error;
      const auto place = find_place(file, LastLink::Keep, error);
      ASSERT_TRUE(place) << error;
      const UniqueFd fd = open_or_make(*place, flags, error);
      if (c.refusal != nullptr) {
        EXPECT_FALSE(fd);
        EXPECT_EQ(errno, EPERM);
        EXPECT_EQ(error, path_text(file) + ": " + utf8_to_cp1252(c.refusal));
        EXPECT_EQ(bx::test::file_bytes(file), "inhalt");
      } else {
        ASSERT_TRUE(fd) << error;
        EXPECT_EQ(bx::test::file_bytes(file), (flags & O_TRUNC) != 0 ? "" : "inhalt");
      }
    }
  }
}

namespace {

// What the program makes in a folder whose default access list lets another user write (4243, no
// one on the machine) carries no access list: its mode alone says who may use it, and the umask
// counts as elsewhere (a default list would set it aside). The system gives every new file and
// folder the default list as its own, and the program once kept it: another user could write a
// staged file, and a folder made there passed the list on to all made in it.
TEST(MadeFiles, WhatTheProgramMakesWhereADefaultListStandsCarriesOnlyItsMode) {
  const bx::test::TempDir base;
  BX_SKIP_WITHOUT_ACCESS_LISTS(base.path());
  const fs::path folder = base.path() / "shared";
  bx::test::make_folder(folder, 0755);
  ASSERT_NO_FATAL_FAILURE(bx::test::setfacl(folder, {"-m", "d:u:4243:rwx,d:g:4200:rwx,d:m::rwx"}));
  const ScopedUmask umask(022);
  std::string error;
  const auto held = open_folder(folder, error);
  ASSERT_TRUE(held) << error;
  const struct {
    const char* name;
    std::function<bool()> make;
    mode_t mode;
  } cases[] = {
      {"staged", [&] { return write_file_atomically(Place{*held, "staged"}, "inhalt").ok(); }, 0644},
      {"made", [&] { return static_cast<bool>(open_or_make(Place{*held, "made"}, O_WRONLY, error)); }, 0644},
      {"lock",
       [&] {
         FileLock::Failure failure;
         const bool locked = static_cast<bool>(FileLock::try_lock(Place{*held, "lock"}, FileLock::Mode::Exclusive, failure));
         error = failure.reason;
         return locked;
       },
       0600},
      {"held", [&] { return make_held_folder(*held, "held", 0755, error).has_value(); }, 0755},
      {"user", [&] { return make_folder_with_mode(*held, "user", 01777).has_value(); }, 01777},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.make()) << error;
    const fs::path made = folder / c.name;
    EXPECT_EQ(bx::test::access_list_of(made), "");
    EXPECT_EQ(bx::test::access_list_of(made, true), "");
    struct stat st {};
    ASSERT_EQ(::lstat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
}

}  // namespace
