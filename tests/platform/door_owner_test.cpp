// The door's owner rule (a walk never steps from another user's folder or link into a third
// owner's things), the user's own folders judged from "/" down, a private group that another user
// shares as primary group, paths that end in "/", and a system without /proc. Cases with other
// owners need root (chown to other uids, work run as another user, namespaces); they skip
// otherwise.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ini/private_profile.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "support/access_lists.h"
#include "support/mount_namespace.h"
#include "support/owned_files.h"
#include "support/paths.h"
#include "support/processes.h"
#include "support/user_database.h"

using namespace bx::platform;
using namespace bx::platform::literals;
namespace fs = std::filesystem;

namespace {

using bx::test::kStranger;
using bx::test::kStrangerGroup;
// An ordinary user who walks through the stranger's folders and links.
constexpr uid_t kVictim = 4240;
constexpr gid_t kVictimGroup = 4240;

bool is_root() { return ::geteuid() == 0; }

using bx::test::give;
using bx::test::own_mounts;
using bx::test::write_bytes;

// A folder of `owner` and `group` with `mode` (no missing folders above it are made).
void make_folder(const fs::path& folder, mode_t mode, uid_t owner = 0, gid_t group = 0) {
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder << ": " << std::strerror(errno);
  give(folder, owner, group);
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0) << folder;
}

// A link of `owner`'s.
void make_link(const fs::path& target, const fs::path& link, uid_t owner) {
  bx::test::make_link(target, link);
  give(link, owner, static_cast<gid_t>(-1));
}

std::string text(std::string_view cp1252) { return std::string(cp1252); }

std::string stepped(const fs::path& into, uid_t owner, const char* over) {
  return path_text(into) + text(": gehört "_cp) + user_text(owner) + text(", erreicht über "_cp) + utf8_to_cp1252(over) +
         " von Benutzer Nr. 4242";
}

// Runs work in a child process (exit status 0 when it holds); a child needs no threads of the
// test's, and what it changes (namespaces, ids) dies with it. -1 when it did not end normally.
int in_child(const std::function<int()>& work) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  // _exit: no handlers of the parent's (the leak check needs /proc, which some children hide).
  if (pid == 0) ::_exit(work());
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// ---- The owner rule ---------------------------------------------------------------------------

// base (the caller's) holds the caller's secret and the stranger's open folder s, in which the
// stranger keeps a file of its own, a link to it, a link out of the folder, and in which lie a
// file and a folder of the caller's (as the stranger could have moved them there).
class OwnerWorld {
 public:
  OwnerWorld() {
    write_bytes(secret(), "geheim", 0600);
    make_folder(strangers(), 0777, kStranger, kStrangerGroup);
    write_bytes(strangers() / "mine", "fremd");
    give(strangers() / "mine", kStranger, kStrangerGroup);
    write_bytes(strangers() / "callers", "geheim", 0600);
    make_folder(strangers() / "callers_folder", 0755);
    write_bytes(strangers() / "callers_folder" / "f", "geheim", 0600);
    make_link("mine", strangers() / "to_mine", kStranger);
    make_link("../secret", strangers() / "out", kStranger);
    make_link(secret(), strangers() / "out_absolute", kStranger);
  }
  const fs::path& base() const { return base_.path(); }
  fs::path secret() const { return base() / "secret"; }
  fs::path strangers() const { return base() / "s"; }

 private:
  bx::test::TempDir base_;
};

struct OwnerCase {
  const char* name;
  const char* path;  // in base
  // Empty where the walk may go: the file read holds "fremd". Else where the refused step goes
  // ("." for base, "/" for the root) and what it comes from.
  const char* into;
  const char* over;
};

class OwnerRule : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(OwnerRule, AStrangersFolderOrLinkLeadsOnlyToTheStrangersOwn) {
  if (!is_root()) GTEST_SKIP() << "needs root: a folder and links of another user";
  const OwnerCase& c = GetParam();
  const OwnerWorld world;
  const fs::path path = world.base() / c.path;
  std::string error;
  std::string bytes;
  if (*c.into == '\0') {
    EXPECT_TRUE(read_file(path, bytes, kReadLimit, error)) << error;
    EXPECT_EQ(bytes, "fremd");
    return;
  }
  const fs::path into = std::string_view(c.into) == "/" ? fs::path("/")
                        : std::string_view(c.into) == "." ? world.base()
                                                          : world.base() / c.into;
  const std::string expected = stepped(into, ::geteuid(), c.over);
  errno = 0;
  EXPECT_FALSE(read_file(path, bytes, kReadLimit, error));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(error, expected);
  EXPECT_FALSE(open_file(path, O_WRONLY | O_CREAT | O_TRUNC, error));
  EXPECT_EQ(error, expected);
  const auto written = write_file_atomically(path, "neu");
  EXPECT_FALSE(written);
  EXPECT_EQ(written.error(), expected);
  EXPECT_FALSE(ini::write_value(path, "s", "k", "neu"));
  // Nothing of the caller's changed, and nothing was made beside it.
  EXPECT_EQ(bx::test::file_bytes(world.secret()), "geheim");
  EXPECT_EQ(bx::test::file_bytes(world.strangers() / "callers"), "geheim");
  EXPECT_EQ(bx::test::file_bytes(world.strangers() / "callers_folder" / "f"), "geheim");
  EXPECT_FALSE(fs::exists(world.base() / "secret.lock"));
}

INSTANTIATE_TEST_SUITE_P(
    Door, OwnerRule,
    ::testing::Values(OwnerCase{"TheStrangersOwnFile", "s/mine", "", ""},
                      OwnerCase{"TheStrangersLinkToItsOwnFile", "s/to_mine", "", ""},
                      OwnerCase{"TheCallersFileInTheStrangersFolder", "s/callers", "s/callers", "einen Ordner"},
                      OwnerCase{"TheCallersFolderInTheStrangersFolder", "s/callers_folder/f", "s/callers_folder",
                                "einen Ordner"},
                      OwnerCase{"TheParentOfTheStrangersFolder", "s/../secret", ".", "einen Ordner"},
                      OwnerCase{"TheStrangersLinkOutOfItsFolder", "s/out", ".", "eine Verknüpfung"},
                      OwnerCase{"TheStrangersAbsoluteLink", "s/out_absolute", "/", "eine Verknüpfung"}),
    [](const ::testing::TestParamInfo<OwnerCase>& each) { return std::string(each.param.name); });

// An ordinary user: the stranger's link to the user's file is refused, the user's own link into
// the stranger's data is followed (the caller's own steps are free).
TEST(Door, TheCallersOwnLinksLeadAnywhereAndAStrangersNeverToTheCaller) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of two users, work run as one of them";
  const OwnerWorld world;
  make_folder(world.base() / "v", 0755, kVictim, kVictimGroup);
  write_bytes(world.base() / "v" / "secret", "geheim", 0600);
  give(world.base() / "v" / "secret", kVictim, kVictimGroup);
  make_link(world.strangers() / "mine", world.base() / "v" / "to_strangers", kVictim);
  make_link(world.base() / "v" / "secret", world.strangers() / "to_victim", kStranger);
  make_link("../v/secret", world.strangers() / "to_victim_relative", kStranger);
  const auto before = bx::test::file_bytes(world.base() / "v" / "secret");

  EXPECT_EQ(bx::test::run_on_thread_as(kVictim, kVictimGroup,
                                       [&] {
                                         std::string bytes, error;
                                         const bool own_link = read_file(world.base() / "v" / "to_strangers", bytes,
                                                                         kReadLimit, error) &&
                                                               bytes == "fremd";
                                         const bool absolute = !write_file_atomically(
                                             world.strangers() / "to_victim", "neu");
                                         const bool relative = !write_file_atomically(
                                             world.strangers() / "to_victim_relative", "neu");
                                         const bool read = !read_file(world.strangers() / "to_victim", bytes,
                                                                      kReadLimit, error);
                                         return own_link && absolute && relative && read ? 0 : 1;
                                       }),
            0);
  EXPECT_EQ(bx::test::file_bytes(world.base() / "v" / "secret"), before);
}

// ---- A walk remembered ------------------------------------------------------------------------

// What a read through the door gave: the bytes, or the refusal and errno.
struct Read {
  bool read = false;
  std::string text;
  int errnum = 0;
};

// Reads `file` through the door as `uid` (root on this thread, another user on a thread of its
// own with that user's ids).
Read read_as(uid_t uid, gid_t gid, const fs::path& file) {
  Read result;
  const auto work = [&] {
    std::string bytes, error;
    errno = 0;
    result.read = read_file(file, bytes, kReadLimit, error);
    result.errnum = errno;
    result.text = result.read ? bytes : error;
    return 0;
  };
  if (uid == 0) work();
  else if (bx::test::run_on_thread_as(uid, gid, work) != 0) return {false, "the ids were not taken", -1};
  return result;
}

gid_t group_of(uid_t uid) { return uid == kStranger ? kStrangerGroup : uid == kVictim ? kVictimGroup : 0; }

struct RememberCase {
  const char* name;
  // Lays out base/d/x/f, which `first` reads; then `change` changes it, and `second` reads it
  // again: refused with the text that `refusal` gives for base.
  std::function<void(const fs::path& base)> build;
  uid_t first;
  std::function<void(const fs::path& base)> change;
  uid_t second;
  std::function<std::string(const fs::path& base)> refusal;
};

class RememberedWalk : public ::testing::TestWithParam<RememberCase> {};

// A walk remembers the folder d/x that it judged for the one who walked; a later walk goes on from
// there only where the path leads to that very folder without a link, for the same user: else it
// walks and judges anew, and is refused as a first walk would be.
TEST_P(RememberedWalk, StandsInOnlyForTheSameFolderReachedWithoutALinkByTheSameUser) {
  if (!is_root()) GTEST_SKIP() << "needs root: folders and links of other users, work run as them";
  const RememberCase& c = GetParam();
  const bx::test::TempDir base;
  ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
  ASSERT_NO_FATAL_FAILURE(c.build(base.path()));
  const fs::path file = base.path() / "d" / "x" / "f";
  const Read first = read_as(c.first, group_of(c.first), file);
  ASSERT_TRUE(first.read) << first.text;
  ASSERT_NO_FATAL_FAILURE(c.change(base.path()));
  const Read second = read_as(c.second, group_of(c.second), file);
  EXPECT_FALSE(second.read) << "read through what the first walk remembered: " << second.text;
  EXPECT_EQ(second.errnum, EACCES);
  EXPECT_EQ(second.text, c.refusal(base.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Door, RememberedWalk,
    ::testing::Values(
        // The stranger puts another folder, one of root's, in place of its own at the path.
        RememberCase{"AnotherFolderAtThePath",
                     [](const fs::path& b) {
                       make_folder(b / "d", 0777, kStranger, kStrangerGroup);
                       make_folder(b / "d" / "x", 0755, kStranger, kStrangerGroup);
                       write_bytes(b / "d" / "x" / "f", "fremd");
                       give(b / "d" / "x" / "f", kStranger, kStrangerGroup);
                     },
                     0,
                     [](const fs::path& b) {
                       ASSERT_EQ(::rename((b / "d" / "x").c_str(), (b / "d" / "x.aside").c_str()), 0);
                       make_folder(b / "d" / "x", 0755);
                       write_bytes(b / "d" / "x" / "f", "geheim", 0600);
                     },
                     0, [](const fs::path& b) { return stepped(b / "d" / "x", 0, "einen Ordner"); }},
        // The stranger may step from its folder into the victim's; the victim may not.
        RememberCase{"RememberedForAnotherUser",
                     [](const fs::path& b) {
                       make_folder(b / "d", 0755, kStranger, kStrangerGroup);
                       make_folder(b / "d" / "x", 0755, kVictim, kVictimGroup);
                       write_bytes(b / "d" / "x" / "f", "geheim");
                       give(b / "d" / "x" / "f", kVictim, kVictimGroup);
                     },
                     kStranger, [](const fs::path&) {}, kVictim,
                     [](const fs::path& b) { return stepped(b / "d" / "x", kVictim, "einen Ordner"); }},
        // The stranger renames root's folder aside in the shared folder and puts its link to it at
        // the path: the very folder remembered, reached through the stranger's link.
        RememberCase{"AStrangersLinkToTheRememberedFolder",
                     [](const fs::path& b) {
                       make_folder(b / "d", 0777);
                       make_folder(b / "d" / "x", 0755);
                       write_bytes(b / "d" / "x" / "f", "geheim", 0600);
                     },
                     0,
                     [](const fs::path& b) {
                       ASSERT_EQ(::rename((b / "d" / "x").c_str(), (b / "d" / "x.aside").c_str()), 0);
                       make_link("x.aside", b / "d" / "x", kStranger);
                     },
                     0,
                     [](const fs::path& b) {
                       return path_text(b / "d" / "x") +
                              text(": fremde Verknüpfung (Benutzer Nr. 4242) in gemeinsamem Ordner"_cp);
                     }}),
    [](const ::testing::TestParamInfo<RememberCase>& each) { return std::string(each.param.name); });

// ---- The user's own folder, judged from "/" down ------------------------------------------------

struct WayCase {
  const char* name;
  // Builds base/way, through which base/<under>/mine is reached, as the case says.
  std::function<void(const fs::path& base)> build;
  // Empty where the folder may be the user's; else the start of the refusal, with "{way}" for the
  // path of base/way and "{given}" for the path asked for.
  const char* refusal;
  // The folder in base that holds the user's folder: base/way itself, or a folder below it.
  const char* under = "way";
};

std::string replaced(std::string pattern, const std::string& what, const std::string& with) {
  for (std::size_t at = pattern.find(what); at != std::string::npos; at = pattern.find(what, at + with.size()))
    pattern.replace(at, what.size(), with);
  return pattern;
}

class OwnWay : public ::testing::TestWithParam<WayCase> {};

TEST_P(OwnWay, EveryFolderAndLinkOnTheWayIsRootsOrTheUsersAndOthersCannotMoveIt) {
  if (!is_root()) GTEST_SKIP() << "needs root: folders and links of other users and groups";
  const WayCase& c = GetParam();
  const bx::test::TempDir base;
  c.build(base.path());
  const fs::path given = base.path() / c.under / "mine";
  std::string error;
  // A plain walk through the same folders first (as the program reads a file there): what it
  // remembers of them never stands in for the judgement of the way to the user's own folder.
  static_cast<void>(find_place(given, LastLink::Follow, error));
  bool refused = false;
  const auto folder = own_folder(given, error, 0755, &refused);
  if (*c.refusal == '\0') {
    ASSERT_TRUE(folder) << error;
    EXPECT_FALSE(refused);
    return;
  }
  EXPECT_FALSE(folder);
  EXPECT_TRUE(refused);
  EXPECT_EQ(errno, EACCES);
  const std::string start = replaced(replaced(utf8_to_cp1252(c.refusal), "{way}", path_text(base.path() / "way")),
                                     "{given}", path_text(given));
  EXPECT_EQ(error.substr(0, start.size()), start) << error;
  // Nothing was made behind a refused folder.
  struct stat st {};
  EXPECT_NE(::lstat((base.path() / "real" / "mine").c_str(), &st), 0);
  EXPECT_NE(::lstat(given.c_str(), &st), 0);
}

constexpr gid_t kStaff = 50;

INSTANTIATE_TEST_SUITE_P(
    Door, OwnWay,
    ::testing::Values(
        WayCase{"UnderAStickyFolder", [](const fs::path& b) { make_folder(b / "way", 01777); }, ""},
        WayCase{"UnderTheCallersFolder", [](const fs::path& b) { make_folder(b / "way", 0755); }, ""},
        WayCase{"ThroughTheCallersLink",
                [](const fs::path& b) {
                  make_folder(b / "real", 0755);
                  make_link(b / "real", b / "way", 0);
                },
                ""},
        WayCase{"UnderAStrangersFolder", [](const fs::path& b) { make_folder(b / "way", 0755, kStranger, kStrangerGroup); },
                "Der Ordner {way} auf dem Weg zu {given} gehört Benutzer Nr. 4242 (Rechte 0755)"},
        WayCase{"UnderAFolderOthersMayWrite", [](const fs::path& b) { make_folder(b / "way", 0777); },
                "Der Ordner {way} auf dem Weg zu {given} gehört Benutzer „root“ (Rechte 0777)"},
        WayCase{"UnderASharedGroupsFolder", [](const fs::path& b) { make_folder(b / "way", 0775, 0, kStaff); },
                "Der Ordner {way} auf dem Weg zu {given} gehört Benutzer „root“ (Rechte 0775)"},
        WayCase{"ThroughAStrangersLink",
                [](const fs::path& b) {
                  make_folder(b / "real", 0755);
                  make_link(b / "real", b / "way", kStranger);
                },
                "Die Verknüpfung {way} auf dem Weg zu {given} gehört Benutzer Nr. 4242;"},
        // Every folder on the way counts, not only the one that holds the user's folder.
        WayCase{"AboveTheParentAFolderOthersMayWrite",
                [](const fs::path& b) {
                  make_folder(b / "way", 0777);
                  make_folder(b / "way" / "inner", 0755);
                },
                "Der Ordner {way} auf dem Weg zu {given} gehört Benutzer „root“ (Rechte 0777)", "way/inner"},
        WayCase{"AboveTheParentASharedGroupsFolder",
                [](const fs::path& b) {
                  make_folder(b / "way", 0775, 0, kStaff);
                  make_folder(b / "way" / "inner", 0755);
                },
                "Der Ordner {way} auf dem Weg zu {given} gehört Benutzer „root“ (Rechte 0775)", "way/inner"},
        WayCase{"AboveTheParentAStickyFolder",
                [](const fs::path& b) {
                  make_folder(b / "way", 01777);
                  make_folder(b / "way" / "inner", 0755);
                },
                "", "way/inner"}),
    [](const ::testing::TestParamInfo<WayCase>& each) { return std::string(each.param.name); });

// An ordinary user whose home lies in another user's folder (as sudo may leave HOME) is refused
// there; under a folder of the user's own the folder is made and used.
TEST(Door, AnOrdinaryUsersOwnFolderUnderAnotherUsersFolderIsRefused) {
  if (!is_root()) GTEST_SKIP() << "needs root: folders of two users, work run as one of them";
  const bx::test::TempDir base;
  make_folder(base.path() / "strangers_home", 0777, kStranger, kStrangerGroup);
  make_folder(base.path() / "victims_home", 0755, kVictim, kVictimGroup);
  EXPECT_EQ(bx::test::run_on_thread_as(kVictim, kVictimGroup,
                                       [&] {
                                         std::string error;
                                         bool refused = false;
                                         const bool own = own_folder(base.path() / "victims_home" / "blattix", error,
                                                                     0755, &refused)
                                                              .has_value();
                                         const bool strangers = own_folder(base.path() / "strangers_home" / "blattix",
                                                                           error, 0755, &refused)
                                                                    .has_value();
                                         return own && !strangers && refused ? 0 : 1;
                                       }),
            0);
  EXPECT_FALSE(fs::exists(base.path() / "strangers_home" / "blattix"));
}

// ---- A private group ----------------------------------------------------------------------------

// The test below runs itself anew in a child (exec: nothing of the test program's process, such
// as a cache of nscd's mapped by an earlier look-up, answers for the user database there); this
// variable names alice's folder to the run in the child, and the next what it should find.
constexpr const char* kAlicesFolder = "BLATTIX_TEST_ALICES_FOLDER";
constexpr const char* kAliceExpects = "BLATTIX_TEST_ALICE_EXPECTS";

// In a mount namespace of its own, a child sees the user database `passwd` and `group` (texts,
// written into base) and no nscd, and runs the test anew, which asks as alice (4242) whether
// alice's group-writable folder is her own: `expects` "own" or "shared".
int folder_is_alices(const fs::path& base, const fs::path& folder, const std::string& passwd,
                     const std::string& group, const char* expects) {
  if (!bx::test::see_user_database(base, passwd, group)) return 2;
  if (::setenv(kAlicesFolder, folder.c_str(), 1) != 0 || ::setenv(kAliceExpects, expects, 1) != 0) return 2;
  std::string program = "test_platform";
  std::string filter = "--gtest_filter=Door.APrivateGroupHoldsNoOtherMemberAndIsNoOtherUsersPrimaryGroup";
  char* args[] = {program.data(), filter.data(), nullptr};
  ::execv("/proc/self/exe", args);
  return 2;
}

// alice's group (4242, named alice) counts as hers only while no one else is in it: bob may be
// in it as a named member, or have it as his primary group. Where nscd runs it is kept out.
TEST(Door, APrivateGroupHoldsNoOtherMemberAndIsNoOtherUsersPrimaryGroup) {
  if (!is_root()) GTEST_SKIP() << "needs root: a mount namespace with a user database of its own";
  if (const char* folder = std::getenv(kAlicesFolder)) {
    // The run in the child: the question asked as alice.
    std::string error;
    int own = -1;
    EXPECT_EQ(bx::test::run_on_thread_as(4242, 4242,
                                         [&] {
                                           const auto opened = open_folder(folder, error);
                                           if (opened) own = not_own_folder(*opened) ? 0 : 1;
                                           return 0;
                                         }),
              0);
    ASSERT_NE(own, -1) << error;
    EXPECT_EQ(own == 1 ? "own" : "shared", std::string(std::getenv(kAliceExpects)));
    return;
  }
  const bx::test::TempDir base;
  ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
  const std::string users = "root:x:0:0:root:/root:/bin/sh\nalice:x:4242:4242::/nonexistent:/bin/sh\n";
  const std::string bob = "bob:x:4243:4243::/nonexistent:/bin/sh\n";
  const std::string groups = "root:x:0:\nalice:x:4242:\nbob:x:4243:\n";
  const fs::path folder = base.path() / "alice";
  make_folder(folder, 0775, 4242, 4242);
  const struct {
    const char* name;
    std::string passwd, group;
    const char* expects;
  } cases[] = {
      {"a group that holds alice alone is hers", users + bob, groups, "own"},
      {"bob has alice's group as his primary group, so he may write her folder",
       users + "bob:x:4243:4242::/nonexistent:/bin/sh\n", groups, "shared"},
      {"bob is a member of alice's group, so he may write her folder", users + bob,
       "root:x:0:\nalice:x:4242:alice,bob\nbob:x:4243:\n", "shared"},
      // The system gives a user every group whose entries name him, not only the first entry's.
      {"a second entry of alice's group number names bob", users + bob, groups + "alice2:x:4242:bob\n", "shared"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bx::test::TempDir database;
    ASSERT_EQ(::chmod(database.path().c_str(), 0755), 0);
    EXPECT_EQ(in_child([&] { return folder_is_alices(database.path(), folder, c.passwd, c.group, c.expects); }), 0);
  }
}

// ---- Paths that end in "/" ----------------------------------------------------------------------

// A name followed by "/" is a folder: a file there is refused with ENOTDIR, a file is never made
// there (EISDIR), as the system does; folders are found and made through it.
TEST(Door, APathThatEndsInASlashNamesAFolder) {
  const bx::test::TempDir base;
  write_bytes(base.path() / "plain", "inhalt");
  ASSERT_EQ(::mkdir((base.path() / "dir").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("plain", (base.path() / "to_plain").c_str()), 0);
  ASSERT_EQ(::symlink("dir", (base.path() / "to_dir").c_str()), 0);
  const std::string at = base.path().string() + "/";
  std::string bytes, error;

  for (const char* name : {"plain/", "to_plain/"}) {
    SCOPED_TRACE(name);
    errno = 0;
    EXPECT_FALSE(read_file(at + name, bytes, kReadLimit, error));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(write_file_atomically(at + name, "neu"));
  }
  EXPECT_EQ(bx::test::file_bytes(base.path() / "plain"), "inhalt");

  errno = 0;
  EXPECT_FALSE(open_file(at + "made/", O_WRONLY | O_CREAT, error));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(write_file_atomically(at + "made/", "neu"));
  EXPECT_FALSE(fs::exists(base.path() / "made"));

  errno = 0;
  EXPECT_FALSE(open_file(at + "dir/", O_RDONLY, error));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(open_folder(at + "dir/", error)) << error;
  const auto kept = find_place(at + "to_dir/", LastLink::Keep, error);
  ASSERT_TRUE(kept) << error;
  EXPECT_EQ(kept->name, "dir");
  EXPECT_TRUE(make_folders(at + "new/", 0755, error)) << error;
  EXPECT_TRUE(fs::is_directory(base.path() / "new"));
}

// ---- Without /proc ------------------------------------------------------------------------------

// In a mount namespace whose /proc is an empty folder (a container or chroot without it), files
// are read and written as with it, a pipe is still refused without waiting, also one swapped in
// between the look and the open by name, and settings keep what was written; a folder's access
// list is read through the folder itself.
TEST(Door, FilesAreReadAndWrittenWithoutProc) {
  if (!is_root()) GTEST_SKIP() << "needs root: a mount namespace without /proc";
  const bx::test::TempDir base;
  write_bytes(base.path() / "file", "alt");
  ASSERT_EQ(::mkfifo((base.path() / "pipe").c_str(), 0666), 0);
  const bool lists = bx::test::access_lists_missing(base.path()) == nullptr;
  if (lists) {
    ASSERT_EQ(::mkdir((base.path() / "listed").c_str(), 0755), 0);
    ASSERT_NO_FATAL_FAILURE(bx::test::setfacl(base.path() / "listed", {"-m", "u:4243:rwx"}));
  }
  const int result = in_child([&] {
    if (!own_mounts() || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) return 2;
    if (fs::exists("/proc/self")) return 3;
    std::string bytes, error;
    if (lists && (own_folder(base.path() / "listed", error) ||
                  error.find("ACL-Eintrag user:4243:rwx") == std::string::npos))
      return 11;
    if (!read_file(base.path() / "file", bytes, kReadLimit, error) || bytes != "alt") return 4;
    UniqueFd fd = open_file(base.path() / "file", O_WRONLY | O_TRUNC, error);
    if (!fd || ::write(fd.get(), "neu", 3) != 3) return 5;
    fd.reset();
    if (!read_file(base.path() / "file", bytes, kReadLimit, error) || bytes != "neu") return 6;
    if (read_file(base.path() / "pipe", bytes, kReadLimit, error) || errno != EINVAL) return 7;
    const fs::path ini = base.path() / "blattix.ini";
    if (!ini::write_value(ini, "a", "eins", "1") || !ini::write_value(ini, "a", "zwei", "2")) return 8;
    if (ini::read_value(ini, "a", "eins") != std::optional<std::string>("1")) return 9;
    // The file and the pipe swapped over and over: every read gives the file's bytes or a
    // refusal, and none waits on the pipe (a child that hangs is ended by its alarm).
    ::alarm(60);
    std::atomic<bool> done{false};
    std::thread swapper([&] {
      const int at = ::open(base.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      while (!done) ::syscall(SYS_renameat2, at, "file", at, "pipe", 2 /* RENAME_EXCHANGE */);
      ::close(at);
    });
    bool only_the_file = true;
    for (int round = 0; round < 3000; ++round)
      if (read_file(base.path() / "file", bytes, kReadLimit, error) && bytes != "neu") only_the_file = false;
    done = true;
    swapper.join();
    return only_the_file ? 0 : 10;
  });
  EXPECT_EQ(result, 0) << "2: no namespace, 3: /proc still there, 4-11: the step that failed, -1: it hung";
}

// What comes into a held file's name before the file is opened: another file renamed over it, or,
// with the held file renamed aside, a link to another file or a pipe.
struct Newcomer {
  const char* name;
  void (*bring)(const fs::path& base);
};

void rename_aside(const fs::path& base) { ::rename((base / "file").c_str(), (base / "file.aside").c_str()); }

const Newcomer kNewcomers[] = {
    {"AnotherFileRenamedOverIt", [](const fs::path& b) { ::rename((b / "other").c_str(), (b / "file").c_str()); }},
    {"ALinkToAnotherFile",
     [](const fs::path& b) {
       rename_aside(b);
       static_cast<void>(::symlink("other", (b / "file").c_str()));
     }},
    {"APipe",
     [](const fs::path& b) {
       rename_aside(b);
       ::mkfifo((b / "file").c_str(), 0666);
     }},
};

struct ReopenFlags {
  const char* name;
  int flags;
};
const ReopenFlags kReopenFlags[] = {
    {"Read", O_RDONLY}, {"WriteTruncated", O_WRONLY | O_TRUNC}, {"Append", O_RDWR | O_APPEND}};

// base/file ("alt") is held and judged, then `newcomer` comes into its name, and the held file is
// opened with `flags`: with /proc the very file held is opened; without it nothing is (EAGAIN).
// Either way the other file keeps its bytes. 0 when that holds, else the step that failed.
int reopen_after(const fs::path& base, const Newcomer& newcomer, int flags, bool with_proc) {
  { std::ofstream(base / "file", std::ios::binary) << "alt"; }
  { std::ofstream(base / "other", std::ios::binary) << "anders"; }
  const UniqueFd other(::open((base / "other").c_str(), O_RDONLY | O_CLOEXEC));
  std::string error;
  const auto place = find_place(base / "file", LastLink::Keep, error);
  if (!other || !place) return 2;
  const UniqueFd held(::openat(place->folder.fd(), "file", O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat judged {};
  if (!held || ::fstat(held.get(), &judged) != 0) return 2;
  newcomer.bring(base);
  errno = 0;
  const UniqueFd fd = reopen_held(held.get(), judged, *place, flags);
  const int e = errno;
  char bytes[16] = {};
  if (::pread(other.get(), bytes, sizeof bytes, 0) != 6 || std::string_view(bytes) != "anders") return 3;
  struct stat opened {};
  if (with_proc) return fd && ::fstat(fd.get(), &opened) == 0 && opened.st_ino == judged.st_ino ? 0 : 4;
  return !fd && e == EAGAIN ? 0 : 5;
}

class ReopenHeld : public ::testing::TestWithParam<std::tuple<Newcomer, ReopenFlags>> {};

// Without /proc the name is opened again, and only the file held is kept: whatever came into the
// name is neither kept nor changed (no O_TRUNC before it is shown to be the file held).
TEST_P(ReopenHeld, OpensTheFileHeldOrNothingAndChangesNoNewcomer) {
  const auto& [newcomer, flags] = GetParam();
  {
    const bx::test::TempDir base;
    EXPECT_EQ(reopen_after(base.path(), newcomer, flags.flags, true), 0)
        << "with /proc; 2: no hold, 3: the newcomer changed, 4: not the file held";
  }
  if (!is_root()) GTEST_SKIP() << "needs root: a mount namespace without /proc";
  const bx::test::TempDir base;
  EXPECT_EQ(in_child([&] {
              if (!own_mounts() || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) return 1;
              return reopen_after(base.path(), newcomer, flags.flags, false);
            }),
            0)
      << "without /proc; 1: no namespace, 2: no hold, 3: the newcomer changed, 5: something was opened";
}

INSTANTIATE_TEST_SUITE_P(Door, ReopenHeld,
                         ::testing::Combine(::testing::ValuesIn(kNewcomers), ::testing::ValuesIn(kReopenFlags)),
                         [](const ::testing::TestParamInfo<ReopenHeld::ParamType>& each) {
                           return std::string(std::get<0>(each.param).name) + "_" + std::get<1>(each.param).name;
                         });

// ---- A name that changes while it is walked -----------------------------------------------------

// While another thread swaps a link and a file of one name over and over, every read through that
// name gives one of the two contents or fails with a reason, never with a stale one.
TEST(Door, ANameSwappedBetweenALinkAndAFileReadsOneOfThemOrFailsWithAReason) {
  const bx::test::TempDir base;
  write_bytes(base.path() / "a", "datei");
  write_bytes(base.path() / "target", "ziel");
  ASSERT_EQ(::symlink("target", (base.path() / "b").c_str()), 0);
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    const int at = ::open(base.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (!done) ::syscall(SYS_renameat2, at, "a", at, "b", 2 /* RENAME_EXCHANGE */);
    ::close(at);
  });
  int reads = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string bytes, error;
    if (read_file(base.path() / "a", bytes, kReadLimit, error)) {
      ++reads;
      EXPECT_TRUE(bytes == "datei" || bytes == "ziel") << bytes;
    } else {
      EXPECT_EQ(error.find("Systemfehler"), std::string::npos) << error;
      EXPECT_FALSE(error.empty());
    }
  }
  done = true;
  swapper.join();
  EXPECT_GT(reads, 0);
}

}  // namespace
