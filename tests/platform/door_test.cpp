// The door to files: how a path is walked and which links it follows, what it opens as a file,
// which folders count as the user's own, and the helpers that work in a held folder. Cases with a
// second owner need root (chown and lchown to another uid, work run as another user); they skip
// otherwise.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "support/access_lists.h"
#include "support/deadline.h"
#include "support/owned_files.h"
#include "support/paths.h"
#include "support/processes.h"

using namespace bx::platform;
using namespace bx::platform::literals;
namespace fs = std::filesystem;

namespace {

using bx::test::kStranger;
using bx::test::kStrangerGroup;

bool is_root() { return ::geteuid() == 0; }

using bx::test::give;
using bx::test::make_folder;
using bx::test::make_link;
using bx::test::write_bytes;

std::string text(std::string_view cp1252) { return std::string(cp1252); }

// The inode of what a path names, its links followed.
ino_t inode_of(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ---- The link rule ----------------------------------------------------------------------------

// Who owns the link that a walk meets.
enum class LinkOwner { Caller, Stranger, FolderOwner };

// Which rule stops the walk: none, the link rule at the link, or the owner rule at the step into
// the link or at the step from the link into its target.
enum class Stop { None, LinkRule, OwnerRuleIntoTheLink, OwnerRuleIntoTheTarget };

struct LinkCase {
  const char* name;
  uid_t folder_owner;  // of the folder that holds the link
  mode_t folder_mode;
  LinkOwner link_owner;
  Stop stop;
};

// Where the link stands in the path, and how it names its target.
struct LinkUse {
  bool in_the_middle;  // a link to a folder, followed by a further name; else the path's end
  bool absolute;
};

class LinkRule : public ::testing::TestWithParam<std::tuple<LinkCase, LinkUse>> {};

// base/target/file is what a followed link reaches; base/links (owner and mode as the case says)
// holds the link.
TEST_P(LinkRule, AForeignLinkInASharedFolderIsRefusedAndEveryOtherIsFollowed) {
  const auto& [c, use] = GetParam();
  const bool needs_root = c.folder_owner != ::geteuid() || c.link_owner == LinkOwner::Stranger;
  if (needs_root && !is_root()) GTEST_SKIP() << "needs root: a folder or link of another user";
  const bx::test::TempDir base;
  make_folder(base.path() / "target", 0755);
  write_bytes(base.path() / "target" / "file", "ziel");
  const fs::path links = base.path() / "links";
  make_folder(links, c.folder_mode);
  const fs::path target = use.in_the_middle ? fs::path("target") : fs::path("target") / "file";
  make_link(use.absolute ? base.path() / target : fs::path("..") / target, links / "l");
  give(links, c.folder_owner, c.folder_owner == kStranger ? kStrangerGroup : 0);
  const uid_t link_owner = c.link_owner == LinkOwner::Caller     ? ::geteuid()
                           : c.link_owner == LinkOwner::Stranger ? kStranger
                                                                 : c.folder_owner;
  give(links / "l", link_owner, static_cast<gid_t>(-1));
  ASSERT_EQ(::chmod(links.c_str(), c.folder_mode), 0);

  const fs::path path = use.in_the_middle ? links / "l" / "file" : links / "l";
  std::string error;
  errno = 0;
  const auto place = find_place(path, LastLink::Follow, error);
  if (c.stop == Stop::None) {
    ASSERT_TRUE(place) << error;
    EXPECT_EQ(place->folder.status().st_ino, inode_of(base.path() / "target"));
    EXPECT_EQ(place->name, "file");
    std::string bytes;
    EXPECT_TRUE(read_file(path, bytes, kReadLimit, error)) << error;
    EXPECT_EQ(bytes, "ziel");
  } else {
    ASSERT_FALSE(place);
    EXPECT_EQ(errno, EACCES);
    // The owner rule names what the step went into, whose it is, and what it came from.
    const std::string expected =
        c.stop == Stop::LinkRule
            ? path_text(links / "l") + text(": fremde Verknüpfung (Benutzer Nr. 4242) in gemeinsamem Ordner"_cp)
        : c.stop == Stop::OwnerRuleIntoTheLink
            ? path_text(links / "l") + text(": gehört "_cp) + user_text(link_owner) +
                  text(", erreicht über einen Ordner von Benutzer Nr. 4242"_cp)
            : path_text(use.absolute ? fs::path("/") : base.path()) + text(": gehört "_cp) + user_text(::geteuid()) +
                  text(", erreicht über eine Verknüpfung von Benutzer Nr. 4242"_cp);
    EXPECT_EQ(error, expected);
    // Every way in through the door refuses it, and nothing is made at its end.
    std::string bytes;
    EXPECT_FALSE(read_file(path, bytes, kReadLimit, error));
    EXPECT_FALSE(write_file_atomically(path, "neu"));
    EXPECT_FALSE(open_file(path, O_WRONLY | O_CREAT, error));
    EXPECT_EQ(names_in(base.path() / "target"), std::vector<std::string>{"file"});
    EXPECT_EQ(bx::test::file_bytes(base.path() / "target" / "file"), "ziel");
  }
  // Kept, the link at the end is the place itself, whoever put it there.
  if (!use.in_the_middle) {
    const auto kept = find_place(path, LastLink::Keep, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->name, "l");
    const auto st = look(*kept);
    ASSERT_TRUE(st);
    EXPECT_TRUE(S_ISLNK(st->st_mode));
  }
}

// base/target belongs to the caller (root where a case needs root): a stranger's link can lead
// only to the stranger's own things, wherever it stands.
const LinkCase kLinkCases[] = {
    {"CallersOwnInASharedFolder", 0, 01777, LinkOwner::Caller, Stop::None},
    {"FolderOwnersInItsOpenFolder", 0, 0777, LinkOwner::FolderOwner, Stop::None},
    {"CallersOwnInAStrangersFolder", kStranger, 01777, LinkOwner::Caller, Stop::OwnerRuleIntoTheLink},
    {"StrangersInAFolderOnlyItsOwnerWrites", 0, 0755, LinkOwner::Stranger, Stop::OwnerRuleIntoTheTarget},
    {"StrangersInAStrangersOpenFolder", kStranger, 0777, LinkOwner::FolderOwner, Stop::OwnerRuleIntoTheTarget},
    {"StrangersInAStickyFolder", 0, 01777, LinkOwner::Stranger, Stop::LinkRule},
    {"StrangersInAGroupFolder", 0, 02775, LinkOwner::Stranger, Stop::LinkRule},
    {"StrangersInAFolderOthersWrite", 0, 0757, LinkOwner::Stranger, Stop::LinkRule},
};

std::string link_case_name(const ::testing::TestParamInfo<LinkRule::ParamType>& each) {
  const LinkCase& c = std::get<0>(each.param);
  const LinkUse& use = std::get<1>(each.param);
  return std::string(c.name) + (use.in_the_middle ? "_Middle" : "_End") + (use.absolute ? "_Absolute" : "_Relative");
}

INSTANTIATE_TEST_SUITE_P(Door, LinkRule,
                         ::testing::Combine(::testing::ValuesIn(kLinkCases),
                                            ::testing::Values(LinkUse{false, false}, LinkUse{false, true},
                                                              LinkUse{true, false}, LinkUse{true, true})),
                         link_case_name);

// The refusal names the link's owner by name where the system knows him.
TEST(Door, ARefusedLinkNamesItsOwner) {
  if (!is_root()) GTEST_SKIP() << "needs root: a link of another user";
  const bx::test::TempDir base;
  const fs::path shared = base.path() / "shared";
  make_folder(shared, 01777);
  make_link("/etc/hostname", shared / "l");
  give(shared / "l", 1, 1);  // daemon
  std::string error;
  EXPECT_FALSE(find_place(shared / "l", LastLink::Follow, error));
  EXPECT_EQ(error, path_text(shared / "l") + text(": fremde Verknüpfung (Benutzer „daemon“) in gemeinsamem Ordner"_cp));
}

// Chains are judged link by link; a loop ends with ELOOP; ".." steps to the parent of the folder
// reached, through a link as the system does.
TEST(Door, ChainsLoopsAndParentSteps) {
  const bx::test::TempDir base;
  make_folder(base.path() / "target" / "sub", 0755);
  write_bytes(base.path() / "target" / "file", "ziel");
  make_link("target/file", base.path() / "c");
  make_link("c", base.path() / "b");
  make_link(base.path() / "b", base.path() / "a");
  make_link("target/sub", base.path() / "to_sub");
  make_link("loop2", base.path() / "loop1");
  make_link("loop1", base.path() / "loop2");
  make_link("self", base.path() / "self");

  std::string error;
  auto place = find_place(base.path() / "a", LastLink::Follow, error);
  ASSERT_TRUE(place) << error;
  EXPECT_EQ(place->name, "file");
  EXPECT_EQ(place->folder.status().st_ino, inode_of(base.path() / "target"));

  for (const char* path : {"to_sub/../file", "target/sub/../file", "target/../target/./file", "to_sub/../../c"}) {
    SCOPED_TRACE(path);
    place = find_place(base.path() / path, LastLink::Follow, error);
    ASSERT_TRUE(place) << error;
    EXPECT_EQ(place->name, "file");
    EXPECT_EQ(place->folder.status().st_ino, inode_of(base.path() / "target"));
  }

  for (const char* path : {"loop1", "self", "loop1/x"}) {
    SCOPED_TRACE(path);
    errno = 0;
    EXPECT_FALSE(find_place(base.path() / path, LastLink::Follow, error));
    EXPECT_EQ(errno, ELOOP);
  }
  // Kept, a loop at the end is only a name.
  place = find_place(base.path() / "loop1", LastLink::Keep, error);
  ASSERT_TRUE(place) << error;
  EXPECT_EQ(place->name, "loop1");

  // A file in the middle of a path, and a missing folder.
  errno = 0;
  EXPECT_FALSE(find_place(base.path() / "target" / "file" / "x", LastLink::Follow, error));
  EXPECT_EQ(errno, ENOTDIR);
  errno = 0;
  EXPECT_FALSE(find_place(base.path() / "missing" / "x", LastLink::Follow, error));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_NE(error.find(path_text(base.path() / "missing")), std::string::npos) << error;
}

// A chain whose second link is a stranger's in a shared folder is refused at that link.
TEST(Door, AChainIsRefusedAtItsForeignLink) {
  if (!is_root()) GTEST_SKIP() << "needs root: a link of another user";
  const bx::test::TempDir base;
  write_bytes(base.path() / "file", "ziel");
  const fs::path shared = base.path() / "shared";
  make_folder(shared, 01777);
  make_link(base.path() / "file", shared / "second");
  give(shared / "second", kStranger, kStrangerGroup);
  make_link(shared / "second", base.path() / "first");
  std::string error;
  EXPECT_FALSE(find_place(base.path() / "first", LastLink::Follow, error));
  EXPECT_EQ(error, path_text(shared / "second") + text(": fremde Verknüpfung (Benutzer Nr. 4242) in gemeinsamem Ordner"_cp));
}

// ---- Only regular files are opened --------------------------------------------------------------

struct KindCase {
  const char* name;
  bool needs_root;  // a device can only be made by root
};

class OpenFile : public ::testing::TestWithParam<KindCase> {};

// Makes something else than a regular file at `path`, as the case says.
void plant(const std::string& kind, const fs::path& path, const fs::path& elsewhere) {
  if (kind == "Pipe") {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
  } else if (kind == "Socket") {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(s);
  } else if (kind == "Device") {
    ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0) << std::strerror(errno);  // /dev/null
  } else if (kind == "Folder") {
    make_folder(path, 0755);
  } else {
    write_bytes(elsewhere, "ziel");
    make_link(elsewhere, path);
  }
}

// Whatever the flags, a pipe, socket, device, folder or link in a file's place is refused with the
// one wording, and a pipe never blocks the open.
TEST_P(OpenFile, RefusesWhatIsNoRegularFileWithOneWording) {
  const KindCase& c = GetParam();
  if (c.needs_root && !is_root()) GTEST_SKIP() << "needs root: only root makes a device";
  const bx::test::TempDir base;
  const fs::path file = base.path() / "file";
  plant(c.name, file, base.path() / "elsewhere");
  std::string error;
  const auto place = find_place(file, LastLink::Keep, error);
  ASSERT_TRUE(place) << error;
  const std::string expected = path_text(file) + text(": keine gewöhnliche Datei"_cp);
  EXPECT_EQ(no_regular_file(file, look(*place)->st_mode), expected);
  const bx::test::Deadline deadline("open_file on a " + std::string(c.name));
  for (const int flags : {O_RDONLY, O_WRONLY, O_RDWR | O_CREAT, O_WRONLY | O_CREAT | O_APPEND, O_WRONLY | O_TRUNC}) {
    SCOPED_TRACE(flags);
    error.clear();
    EXPECT_FALSE(open_file(*place, flags, error));
    EXPECT_EQ(error, expected);
  }
  // A whole-file read and write by path refuse it too (a link there is the caller's own and is
  // followed, so only the other kinds).
  if (std::string_view(c.name) != "Link") {
    std::string bytes;
    EXPECT_FALSE(read_file(file, bytes, kReadLimit, error));
    EXPECT_EQ(error, expected);
    EXPECT_FALSE(write_file_atomically(file, "neu"));
    EXPECT_EQ(names_in(base.path()), std::vector<std::string>{"file"});
  }
}

INSTANTIATE_TEST_SUITE_P(Door, OpenFile,
                         ::testing::Values(KindCase{"Pipe", false}, KindCase{"Socket", false}, KindCase{"Device", true},
                                           KindCase{"Folder", false}, KindCase{"Link", false}),
                         [](const ::testing::TestParamInfo<KindCase>& each) { return std::string(each.param.name); });

// ---- The user's own folders ---------------------------------------------------------------------

struct OwnCase {
  const char* name;
  uid_t owner;  // kCaller: the caller
  gid_t group;  // kCallersGroup: the caller's
  mode_t mode;
  const char* refusal;  // what the message says, empty where the folder is the caller's own
};

constexpr uid_t kCaller = static_cast<uid_t>(-2);
constexpr gid_t kCallersGroup = static_cast<gid_t>(-2);
// Root's primary group is named like root and holds no one else: a private group.
constexpr gid_t kRootsGroup = 0;
constexpr gid_t kStaff = 50;

class OwnFolder : public ::testing::TestWithParam<OwnCase> {};

TEST_P(OwnFolder, IsTheCallersAndWrittenByNoOneElse) {
  const OwnCase& c = GetParam();
  const uid_t owner = c.owner == kCaller ? ::geteuid() : c.owner;
  const gid_t group = c.group == kCallersGroup ? ::getegid() : c.group;
  if ((owner != ::geteuid() || group != ::getegid()) && !is_root())
    GTEST_SKIP() << "needs root: a folder of another user or group";
  const bx::test::TempDir base;
  const fs::path folder = base.path() / "own";
  make_folder(folder, 0700);
  give(folder, owner, group);
  ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);

  std::string error;
  const auto held = own_folder(folder, error);
  if (*c.refusal == '\0') {
    EXPECT_TRUE(held) << error;
    return;
  }
  EXPECT_FALSE(held);
  EXPECT_EQ(errno, EACCES);
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(c.mode));
  // A folder of the caller's that others may write names the caller as its owner first.
  const std::string why = *c.refusal == ','
                              ? std::string("geh\xF6rt ") + user_text(::geteuid()) + utf8_to_cp1252(c.refusal)
                              : utf8_to_cp1252(c.refusal);
  const std::string expected_start = "Der Ordner " + path_text(folder) + " " + why + " (Rechte " + mode + ")";
  EXPECT_EQ(error.substr(0, expected_start.size()), expected_start) << error;
  const std::string refusal = error;
  const auto opened = open_folder(folder, error);
  ASSERT_TRUE(opened) << error;
  EXPECT_EQ(not_own_folder(*opened), std::optional<std::string>(refusal));
}

INSTANTIATE_TEST_SUITE_P(
    Door, OwnFolder,
    ::testing::Values(OwnCase{"Private", kCaller, kCallersGroup, 0700, ""},
                      OwnCase{"ReadableByAll", kCaller, kCallersGroup, 0755, ""},
                      OwnCase{"OthersWrite", kCaller, kCallersGroup, 0757, ", aber auch andere dürfen in ihn schreiben"},
                      OwnCase{"SharedGroupWrites", kCaller, kStaff, 0775, ", aber auch andere dürfen in ihn schreiben"},
                      OwnCase{"AnotherUsers", kStranger, kStrangerGroup, 0700, "gehört Benutzer Nr. 4242"},
                      OwnCase{"AnotherUsersOpenToAll", kStranger, kStrangerGroup, 0777, "gehört Benutzer Nr. 4242"}),
    [](const ::testing::TestParamInfo<OwnCase>& each) { return std::string(each.param.name); });

// Every entry of the user's folder's access lists that lets another user or group write it (here
// 4243 and 4200, which no one on the machine is), or
// write what is made in it (its default list, which all that the program makes there would take),
// counts as the mode's write bits do; the mask holds an entry's write back. The message names the
// entry as getfacl shows it and the command that takes it away. The system lets every user whom an
// entry names write, which the program once did not see, taking such a folder for the user's own.
TEST(Door, AnAccessListEntryThatLetsAnotherWriteMakesAFolderNoOwnFolder) {
  const bx::test::TempDir base;
  BX_SKIP_WITHOUT_ACCESS_LISTS(base.path());
  const std::string caller = std::to_string(::geteuid());
  const std::string owner_entry = "u:" + caller + ":rwx";
  const struct {
    const char* name;
    std::vector<const char*> entries;  // setfacl -m each, in turn
    std::string said;                  // who else may write, as the message says; empty: own
    std::string remedy;                // the command the message gives, before the folder
  } cases[] = {
      {"a user's entry", {"u:4243:rwx"},
       "Benutzer Nr. 4243 darf in ihn schreiben (ACL-Eintrag user:4243:rwx)", "setfacl -x u:4243"},
      {"a group's entry", {"g:4200:rwx"},
       "die Gruppe Nr. 4200 darf in ihn schreiben (ACL-Eintrag group:4200:rwx)", "setfacl -x g:4200"},
      {"a default entry", {"d:u:4243:rwx"},
       "Benutzer Nr. 4243 darf in alles schreiben, was darin neu angelegt wird (Standard-ACL-Eintrag "
       "default:user:4243:rwx)",
       "setfacl -x d:u:4243"},
      {"everyone's default entry", {"d:o::rwx"},
       "jeder Benutzer darf in alles schreiben, was darin neu angelegt wird (Standard-ACL-Eintrag "
       "default:other::rwx)",
       "setfacl -m d:o::r-x"},
      {"an entry whose write the mask holds back", {"u:4243:rwx", "m::r-x"}, "", ""},
      {"a default entry whose write the default mask holds back", {"d:u:4243:rwx", "d:m::r-x"}, "", ""},
      {"an entry that lets only read", {"u:4243:r-x", "g:4200:r-x"}, "", ""},
      {"the user's own entry", {owner_entry.c_str()}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = base.path() / c.name;
    make_folder(folder, 0755);
    for (const char* entry : c.entries) ASSERT_NO_FATAL_FAILURE(bx::test::setfacl(folder, {"-m", entry}));
    std::string error;
    const auto held = own_folder(folder, error);
    if (c.said.empty()) {
      EXPECT_TRUE(held) << error;
      continue;
    }
    EXPECT_FALSE(held);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(error, "Der Ordner " + path_text(folder) + text(" gehört "_cp) + user_text(::geteuid()) + " (Rechte " +
                         mode_text(st.st_mode) + "), aber auch " + utf8_to_cp1252(c.said) +
                         text("; das Programm legt seine Daten nur in einen Ordner, der dem Benutzer gehört und in "
                              "den kein anderer schreiben darf. Abhilfe: "_cp) +
                         c.remedy + " " + path_text(folder) + ", oder den Ordner entfernen.");
  }
}

// So does a folder on the way to it, where it lets another user write; the sticky bit keeps
// others from what stands in a folder, not from what is made in it: a default list's entry on
// the way counts all the same. Nothing is made behind a refusal.
TEST(Door, AnAccessListEntryOnTheWayCountsUnlessTheStickyBitCoversIt) {
  const bx::test::TempDir base;
  BX_SKIP_WITHOUT_ACCESS_LISTS(base.path());
  const struct {
    const char* name;
    mode_t mode;
    const char* entry;
    const char* said;  // empty where the way is fit
  } cases[] = {
      {"open", 0755, "u:4243:rwx", "Benutzer Nr. 4243 darf in ihn schreiben (ACL-Eintrag user:4243:rwx)"},
      {"sticky", 01777, "u:4243:rwx", ""},
      {"sticky-default", 01777, "d:u:4243:rwx",
       "Benutzer Nr. 4243 darf in alles schreiben, was darin neu angelegt wird (Standard-ACL-Eintrag "
       "default:user:4243:rwx)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path way = base.path() / c.name;
    make_folder(way, 0755);
    ASSERT_EQ(::chmod(way.c_str(), c.mode), 0);
    ASSERT_NO_FATAL_FAILURE(bx::test::setfacl(way, {"-m", c.entry}));
    std::string error;
    const auto held = own_folder(way / "blattix", error);
    if (*c.said == '\0') {
      EXPECT_TRUE(held) << error;
      continue;
    }
    EXPECT_FALSE(held);
    EXPECT_FALSE(fs::exists(way / "blattix"));
    struct stat st {};
    ASSERT_EQ(::stat(way.c_str(), &st), 0);
    EXPECT_EQ(error.substr(0, error.find(';')),
              "Der Ordner " + path_text(way) + " auf dem Weg zu " + path_text(way / "blattix") + text(" gehört "_cp) +
                  user_text(::geteuid()) + " (Rechte " + mode_text(st.st_mode) + "), und auch " +
                  utf8_to_cp1252(c.said));
    EXPECT_TRUE(error.ends_with("Abhilfe: setfacl -x " + std::string(c.entry).substr(0, std::string(c.entry).rfind(':')) +
                                " " + path_text(way) + text(", oder einen anderen Ordner wählen (XDG_DATA_HOME)."_cp)))
        << error;
  }
}

// A group that holds no one but the user (named like him, his primary group, no other member)
// counts as his: root's own group here, and daemon's for an ordinary user.
TEST(Door, APrivateGroupMayWriteTheUsersOwnFolder) {
  if (!is_root()) GTEST_SKIP() << "needs root: root's group and another user's private group";
  const bx::test::TempDir base;
  const fs::path roots = base.path() / "roots";
  make_folder(roots, 0775);
  give(roots, 0, kRootsGroup);
  std::string error;
  EXPECT_TRUE(own_folder(roots, error)) << error;

  // daemon (uid 1) has the group daemon (gid 1) as its own; a group folder of staff is shared.
  const fs::path daemons = base.path() / "daemons";
  make_folder(daemons, 0775);
  give(daemons, 1, 1);
  const fs::path staffs = base.path() / "staffs";
  make_folder(staffs, 0775);
  give(staffs, 1, kStaff);
  EXPECT_EQ(bx::test::run_as(1, 1,
                             [&] {
                               std::string e;
                               const bool own = static_cast<bool>(own_folder(daemons, e));
                               const bool shared = !own_folder(staffs, e);
                               return own && shared ? 0 : 1;
                             }),
            0);
}

// The missing folders are made (mode less the umask); something in the way is named.
TEST(Door, MakeFoldersNamesWhatIsInTheWay) {
  const bx::test::TempDir base;
  std::string error;
  const auto made = own_folder(base.path() / "a" / "b", error);
  ASSERT_TRUE(made) << error;
  EXPECT_TRUE(fs::is_directory(base.path() / "a" / "b"));
  EXPECT_EQ(made->status().st_ino, inode_of(base.path() / "a" / "b"));

  write_bytes(base.path() / "file", "x");
  for (const fs::path& path : {base.path() / "file" / "sub", base.path() / "file"}) {
    SCOPED_TRACE(path);
    error.clear();
    EXPECT_FALSE(make_folders(path, 0755, error));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(error.substr(0, path_text(base.path() / "file").size() + 1), path_text(base.path() / "file") + ":")
        << error;
  }
  EXPECT_EQ(bx::test::file_bytes(base.path() / "file"), "x");
}

// ---- Work in a held folder ----------------------------------------------------------------------

TEST(Door, RenameNoReplaceChangesNothingWhereANameIsInTheWay) {
  const bx::test::TempDir base;
  write_bytes(base.path() / "from", "neu");
  write_bytes(base.path() / "to", "alt");
  std::string error;
  const auto folder = open_folder(base.path(), error);
  ASSERT_TRUE(folder) << error;
  errno = 0;
  EXPECT_FALSE(rename_noreplace(Place{*folder, "from"}, Place{*folder, "to"}));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(bx::test::file_bytes(base.path() / "from"), "neu");
  EXPECT_EQ(bx::test::file_bytes(base.path() / "to"), "alt");
  // A link in the way (even a dangling one) is in the way too.
  make_link("missing", base.path() / "link");
  EXPECT_FALSE(rename_noreplace(Place{*folder, "from"}, Place{*folder, "link"}));
  EXPECT_TRUE(rename_noreplace(Place{*folder, "from"}, Place{*folder, "free"}));
  EXPECT_EQ(bx::test::file_bytes(base.path() / "free"), "neu");
  EXPECT_FALSE(fs::exists(base.path() / "from"));
}

TEST(Door, FindNameNocaseTakesTheExactNameFirstAndSpellsItAsTheFolderDoes) {
  const bx::test::TempDir base;
  write_bytes(base.path() / "ORT.DBF", "");
  write_bytes(base.path() / "kreis.dbf", "");
  write_bytes(base.path() / "KREIS.DBF", "");
  write_bytes(base.path() / fs_path("ÄRA.TXT"_cp), "");
  std::string error;
  const auto folder = open_folder(base.path(), error);
  ASSERT_TRUE(folder) << error;
  EXPECT_EQ(find_name_nocase(*folder, "ort.dbf"), std::optional<std::string>("ORT.DBF"));
  EXPECT_EQ(find_name_nocase(*folder, "kreis.dbf"), std::optional<std::string>("kreis.dbf"));
  EXPECT_EQ(find_name_nocase(*folder, "KREIS.DBF"), std::optional<std::string>("KREIS.DBF"));
  EXPECT_EQ(find_name_nocase(*folder, "ära.txt"_cp), std::optional<std::string>(fs_path("ÄRA.TXT"_cp).string()));
  EXPECT_EQ(find_name_nocase(*folder, "land.dbf"), std::nullopt);
}

TEST(Door, AStagedFileLeavesNothingBehindWithoutItsCommit) {
  const bx::test::TempDir base;
  write_bytes(base.path() / "file", "alt", 0640);
  std::string error;
  const auto place = find_place(base.path() / "file", LastLink::Follow, error);
  ASSERT_TRUE(place) << error;
  {
    auto staged = StagedFile::begin(*place, Replace::Writable, error);
    ASSERT_TRUE(staged) << error;
    ASSERT_TRUE(staged->write("neu", error)) << error;
    EXPECT_EQ(names_in(base.path()).size(), 2u);
  }
  EXPECT_EQ(names_in(base.path()), std::vector<std::string>{"file"});
  EXPECT_EQ(bx::test::file_bytes(base.path() / "file"), "alt");
  // Committed, the new content stands with the old file's mode, and the temporary is gone.
  auto staged = StagedFile::begin(*place, Replace::Writable, error);
  ASSERT_TRUE(staged) << error;
  ASSERT_TRUE(staged->write("neu", error)) << error;
  ASSERT_TRUE(staged->commit());
  EXPECT_EQ(names_in(base.path()), std::vector<std::string>{"file"});
  EXPECT_EQ(bx::test::file_bytes(base.path() / "file"), "neu");
  EXPECT_EQ(fs::status(base.path() / "file").permissions(), fs::perms(0640));
}

// A file made read-only is refused for root too; in a folder with the sticky bit another user's
// file is refused to a caller who owns neither it nor the folder.
TEST(Door, FindReplacedRefusesProtectedFiles) {
  const bx::test::TempDir base;
  write_bytes(base.path() / "readonly", "alt", 0444);
  std::string error;
  auto place = find_place(base.path() / "readonly", LastLink::Follow, error);
  ASSERT_TRUE(place) << error;
  Replaced replaced;
  EXPECT_FALSE(find_replaced(*place, Replace::Writable, replaced, error));
  EXPECT_EQ(error, path_text(base.path() / "readonly") + " kann nicht geschrieben werden: " +
                       text("schreibgeschützt"_cp));
  EXPECT_FALSE(write_file_atomically(*place, "neu"));
  EXPECT_EQ(bx::test::file_bytes(base.path() / "readonly"), "alt");

  if (!is_root()) GTEST_SKIP() << "needs root: a file of another user in a sticky folder";
  const fs::path sticky = base.path() / "sticky";
  make_folder(sticky, 01777);
  write_bytes(sticky / "file", "alt", 0666);
  give(sticky / "file", kStranger, kStrangerGroup);
  const fs::path shown = sticky / "file";
  EXPECT_EQ(bx::test::run_as(4243, 4243,
                             [&] {
                               std::string e;
                               const auto p = find_place(shown, LastLink::Follow, e);
                               Replaced r;
                               if (!p || find_replaced(*p, Replace::AnyInItsFolder, r, e)) return 1;
                               const std::string expected = path_text(shown) + " kann nicht ersetzt werden: " +
                                                            text("Sticky-Bit, die Datei gehört Benutzer Nr. 4242"_cp);
                               return e == expected && !write_file_atomically(shown, "neu") ? 0 : 2;
                             }),
            0);
  EXPECT_EQ(bx::test::file_bytes(sticky / "file"), "alt");
}

// The new file keeps the owner, group and mode of the file that was judged (for root, a file of
// the folder's owner's), also at the end of a link, whose link stays.
TEST(Door, WriteFileAtomicallyKeepsOwnerAndModeOfWhatWasJudged) {
  const bx::test::TempDir base;
  write_bytes(base.path() / "file", "alt", 0640);
  make_link("file", base.path() / "link");
  if (is_root())
    for (const fs::path& path : {base.path() / "file", base.path() / "link", base.path()})
      give(path, kStranger, kStrangerGroup);
  const ino_t before = inode_of(base.path() / "file");
  ASSERT_TRUE(write_file_atomically(base.path() / "link", "neu"));
  struct stat st {};
  ASSERT_EQ(::stat((base.path() / "file").c_str(), &st), 0);
  EXPECT_NE(st.st_ino, before);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, is_root() ? kStranger : ::geteuid());
  EXPECT_EQ(st.st_gid, is_root() ? kStrangerGroup : ::getegid());
  EXPECT_TRUE(fs::is_symlink(base.path() / "link"));
  EXPECT_EQ(bx::test::file_bytes(base.path() / "file"), "neu");
}

// Leftover temporaries of the caller's and the folder owner's go; another user's, a link and a
// folder of such a name, and names of another form stay.
TEST(Door, RemoveLeftoverTemporariesRemovesOnlyTheCallersAndTheFolderOwners) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of other users";
  const bx::test::TempDir base;
  const fs::path shared = base.path() / "shared";
  make_folder(shared, 01777);
  give(shared, 4243, 4243);
  write_bytes(shared / "f", "alt");
  write_bytes(shared / "f.tmpCaller", "");
  write_bytes(shared / "f.tmpOwner1", "");
  give(shared / "f.tmpOwner1", 4243, 4243);
  write_bytes(shared / "f.tmpOthers", "");
  give(shared / "f.tmpOthers", kStranger, kStrangerGroup);
  make_link("f", shared / "f.tmpLinkAa");
  make_folder(shared / "f.tmpFolder", 0755);
  write_bytes(shared / "f.tmpShort", "");
  write_bytes(shared / "g.tmpCaller", "");
  std::string error;
  const auto place = find_place(shared / "f", LastLink::Follow, error);
  ASSERT_TRUE(place) << error;
  remove_leftover_temporaries(*place);
  EXPECT_EQ(names_in(shared), (std::vector<std::string>{"f", "f.tmpFolder", "f.tmpLinkAa", "f.tmpOthers",
                                                        "f.tmpShort", "g.tmpCaller"}));
}

}  // namespace
