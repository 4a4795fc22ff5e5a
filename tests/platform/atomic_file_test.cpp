// What a file written whole takes from the file it replaces: the owner, group and mode of a file
// of the caller's or of its folder's owner's, nothing of another user's, never a set-ID bit and
// never more than the old file allowed; and a change of owner or mode that the system refuses
// fails the write, the old file left as it was. Cases of other users need root (chown, work run
// as another user); they skip otherwise.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "support/failing_calls.h"
#include "support/owned_files.h"
#include "support/paths.h"
#include "support/processes.h"
#include "support/scoped_umask.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;
using namespace platform::literals;

// An ordinary user who writes, and the group that it shares with the folder's owner.
constexpr uid_t kUser = 4243;
constexpr gid_t kUserGroup = 4243;
constexpr gid_t kSharedGroup = 4200;

bool is_root() { return ::geteuid() == 0; }

struct Ids {
  uid_t uid;
  gid_t gid;
};
constexpr Ids kRoot{0, 0};

// Makes a file with its owner, group and mode (the mode last: a change of owner clears set-ID bits).
void make_file(const fs::path& file, Ids owner, mode_t mode) {
  write_bytes(file, "alt", 0600);
  give(file, owner.uid, owner.gid);
  ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
}

struct TakeCase {
  const char* name;
  Ids caller;
  Ids folder_owner;
  mode_t folder_mode;
  Ids file_owner;
  mode_t file_mode;
  // What the new file is (made under the umask 022).
  Ids owner;
  mode_t mode;
};

void PrintTo(const TakeCase& c, std::ostream* out) { *out << c.name; }

class WhatANewFileTakes : public ::testing::TestWithParam<TakeCase> {};

TEST_P(WhatANewFileTakes, FromTheFileItReplaces) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of other users, work run as another user";
  const TakeCase& c = GetParam();
  const ScopedUmask umask(022);
  const TempDir base;
  const fs::path folder = base.path() / "ordner";
  make_folder(folder, 0700);
  give(folder, c.folder_owner.uid, c.folder_owner.gid);
  ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
  const fs::path file = folder / "datei";
  ASSERT_NO_FATAL_FAILURE(make_file(file, c.file_owner, c.file_mode));

  std::string error = "not run";
  const auto write = [&] {
    const auto written = platform::write_file_atomically(file, "neu");
    error = written.error();
    return written ? 0 : 1;
  };
  ASSERT_EQ(c.caller.uid == 0 ? write() : run_on_thread_as(c.caller.uid, c.caller.gid, write), 0) << error;

  struct stat st {};
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_EQ(file_bytes(file), "neu");
  EXPECT_EQ(st.st_uid, c.owner.uid);
  EXPECT_EQ(st.st_gid, c.owner.gid);
  EXPECT_EQ(platform::mode_text(st.st_mode), platform::mode_text(c.mode));
}

INSTANTIATE_TEST_SUITE_P(
    StagedFile, WhatANewFileTakes,
    ::testing::Values(
        // The caller's own file keeps its mode, without a set-ID bit.
        TakeCase{"TheCallersOwnFile", kRoot, kRoot, 0755, kRoot, 0640, kRoot, 0640},
        TakeCase{"TheCallersOwnFileWithSetIdBits", kRoot, kRoot, 0755, kRoot, 06755, kRoot, 0755},
        // Root keeps the owner of a file of the folder's owner's.
        TakeCase{"TheFolderOwnersFileForRoot", kRoot, {kStranger, kStrangerGroup}, 0755, {kStranger, kStrangerGroup}, 0640,
                 {kStranger, kStrangerGroup}, 0640},
        // Another user's file in a folder that others may write gives nothing: the new file is
        // root's, no wider than a new file and than the old one.
        TakeCase{"AnotherUsersSetUserIdFileForRoot", kRoot, kRoot, 0777, {kStranger, kStrangerGroup}, 04777, kRoot, 0644},
        TakeCase{"AnotherUsersPrivateFileForRoot", kRoot, kRoot, 0777, {kStranger, kStrangerGroup}, 0600, kRoot, 0600},
        TakeCase{"AnotherUsersFileWritableForAllForRoot", kRoot, kRoot, 01777, {kStranger, kStrangerGroup}, 0666, kRoot,
                 0644},
        // A member's file in a group folder: the new file is the user's, in the folder's group,
        // not writable by the group or everyone as the old one was.
        TakeCase{"AnotherMembersFileInAGroupFolder", {kUser, kSharedGroup}, {0, kSharedGroup}, 02775,
                 {kStranger, kSharedGroup}, 0666, {kUser, kSharedGroup}, 0644},
        // The folder owner's file keeps its mode for a member, who may keep the group.
        TakeCase{"TheFolderOwnersFileForAMember", {kUser, kSharedGroup}, {0, kSharedGroup}, 02775, {0, kSharedGroup}, 0664,
                 {kUser, kSharedGroup}, 0664},
        // The user's own file of a group that the user is not in: the new file is in the user's
        // group, which gets no more than everyone had.
        TakeCase{"TheUsersOwnFileOfAGroupNotTheirs", {kUser, kUserGroup}, {kUser, kUserGroup}, 0755,
                 {kUser, kStrangerGroup}, 0664, {kUser, kUserGroup}, 0644}),
    [](const ::testing::TestParamInfo<TakeCase>& each) { return std::string(each.param.name); });

// A change of the new file's owner or mode that the system refuses (a disk's error) fails the
// write, naming the file and the reason: a file left 0600 or in another owner's hands would lock
// out those who read it. The old file, or the empty place, stays as it was, and no temporary
// file is left. The new file's mode was once set without looking at the answer.
TEST(StagedFile, AnOwnerOrModeChangeThatFailsFailsTheWrite) {
  const ScopedUmask umask(022);
  struct Case {
    const char* what;
    long call;
    bool replaces;
    const char* reason;
  };
  const Case cases[] = {
      {"the mode of a new file", SYS_fchmod, false, "die Rechte der neuen Datei (0644) lassen sich nicht setzen"},
      {"the mode of a replacing file", SYS_fchmod, true, "die Rechte der neuen Datei (0640) lassen sich nicht setzen"},
      {"the owner of a replacing file", SYS_fchown, true, "der Eigentümer der neuen Datei lässt sich nicht setzen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir base;
    const fs::path file = base.path() / "datei";
    struct stat before {};
    if (c.replaces) {
      write_bytes(file, "alt", 0640);
      ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    }
    platform::WriteStatus written = platform::WriteStatus::success();
    const int ran = on_a_thread_where({{c.call}}, EIO, [&] {
      written = platform::write_file_atomically(file, "neu");
      return 0;
    });
    if (ran != 0) GTEST_SKIP() << kNoFailingCalls;
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error(), platform::path_text(file) + ": " + std::string(platform::utf8_to_cp1252(c.reason)) +
                                   ": Ein-/Ausgabefehler");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(base.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, c.replaces ? std::vector<std::string>{"datei"} : std::vector<std::string>{});
    if (c.replaces) {
      struct stat after {};
      ASSERT_EQ(::lstat(file.c_str(), &after), 0);
      EXPECT_TRUE(platform::same_file(after, before));
      EXPECT_EQ(file_bytes(file), "alt");
    }
  }
}

}  // namespace
}  // namespace bx::test
