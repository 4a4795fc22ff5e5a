// The program's own writes in a folder that a group or everyone shares: a member plants a file of
// his own (set-user-ID, writable for all) or a hard link to another file of the victim's at a name
// that the program writes, and the victim (root or an ordinary user) writes there. The new file
// never takes the member's ownership, a set-ID bit or a wider mode; no file of the victim's other
// than the one written changes (content, owner, mode, links); and a development tree whose user
// folder the group may write is passed over as every such user folder is. Every case needs root
// (files of three users, work run as each of them).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "batch/output/output_file.h"
#include "graphics/pictures/bmp_writer.h"
#include "graphics/pictures/gif_writer.h"
#include "library/logfile/gcslogfile.h"
#include "mask/mapservice/map_addresses.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/atomic_file.h"
#include "platform/table/ntx.h"
#include "shell/globals.h"
#include "shell/maplist/map_list.h"
#include "shell/start/getpfade.h"
#include "support/hostile_ground.h"
#include "support/paths.h"
#include "support/processes.h"
#include "support/scoped_env.h"
#include "support/scoped_umask.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace hostile;

constexpr auto kLockWait = 300ms;

// ---- The writers --------------------------------------------------------------------------------

// What a write gave: whether it was done, and why not.
struct Written {
  bool done = false;
  std::string error;
};

struct Writer {
  const char* name;
  const char* file;
  // Whether it writes an existing file in place (appends to it); else it replaces the file whole.
  bool in_place;
  std::function<Written(const fs::path& folder)> write;
};

Written from(const platform::WriteStatus& status) { return {status.ok(), status.error()}; }

QImage picture() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(0x2040ffu);
  return image;
}

const Writer kWriters[] = {
    {"Settings", "blattix.ini", false,
     [](const fs::path& f) {
       return from(platform::ini::write_value(f / "blattix.ini", "s", "k", "wert", platform::ini::NewSection::Adjoin,
                                              kLockWait));
     }},
    {"Kml", "blattix.kml", false,
     [](const fs::path& f) {
       return from(platform::write_file_atomically(f / "blattix.kml", mask::kml_text(11.0, 51.0, "Ort")));
     }},
    {"Bitmap", "bild.bmp", false,
     [](const fs::path& f) { return Written{graphics::write_bmp_file((f / "bild.bmp").string(), picture()), {}}; }},
    {"Gif", "bild.gif", false,
     [](const fs::path& f) { return Written{graphics::SAVEIMAGEGIF((f / "bild.gif").string(), picture()), {}}; }},
    {"BatchOutput", "ausgabe.txt", false,
     [](const fs::path& f) {
       batch::OutputFile output;
       const bool done = output.create(f / "ausgabe.txt") && output.write_line("Zeile") && output.commit();
       return Written{done, output.error()};
     }},
    {"IndexFile", "ORT.NTX", false,
     [](const fs::path& f) {
       std::string error;
       auto index = platform::NtxIndex::build("NAME", 10, {{"Ort", 1}, {"Dorf", 2}}, false, error);
       return Written{index && index->save(f / "ORT.NTX", error), error};
     }},
    {"MapList", "blattix.lst", true,
     [](const fs::path& f) {
       shell::MapListFile list((f / "blattix.lst").string(), kLockWait);
       const bool done = list.BESTELLOEFFNEN() && list.append(shell::map_list_record("TK25", "5025", "Ort", "Amt"));
       return Written{done, list.error()};
     }},
    {"Log", "protokoll.log", true,
     [](const fs::path& f) {
       library::GCSLOGFILE log((f / "protokoll.log").string());
       return Written{log.ISOPEN() && log.WRITELINE("Eintrag") && log.CLOSE(), {}};
     }},
};

std::vector<Writer> replacing_writers() {
  std::vector<Writer> replacing;
  for (const Writer& writer : kWriters)
    if (!writer.in_place) replacing.push_back(writer);
  return replacing;
}

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

// A file as the checks compare it: inode, owner, group, mode, links and bytes.
struct FileNow {
  ino_t inode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  nlink_t links = 0;
  std::string bytes;
  bool operator==(const FileNow&) const = default;
};

std::optional<FileNow> file_now(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return std::nullopt;
  return FileNow{st.st_ino, st.st_uid, st.st_gid, st.st_mode, st.st_nlink, S_ISREG(st.st_mode) ? file_bytes(file) : ""};
}

void PrintTo(const FileNow& f, std::ostream* out) {
  *out << "inode " << f.inode << ", owner " << f.owner << ":" << f.group << ", mode " << std::oct << f.mode << std::dec
       << ", links " << f.links << ", " << f.bytes.size() << " bytes";
}

// Runs the write as the victim; nothing where the victim's ids could not be taken.
std::optional<Written> write_as(const Victim& victim, const Writer& writer, const fs::path& folder) {
  Written written;
  if (!as_victim(victim, [&] { written = writer.write(folder); })) return std::nullopt;
  return written;
}

// ---- A member's file at the name -------------------------------------------------------------

struct PlantedMode {
  const char* name;
  mode_t mode;
};
const PlantedMode kPlantedModes[] = {{"SetUserIdAndWritableForAll", 04777}, {"WritableForAll", 0666}};
void PrintTo(const PlantedMode& planted, std::ostream* out) { *out << planted.name; }

class HostileWrites : public ::testing::TestWithParam<std::tuple<Writer, Victim, PlantedMode, SharedFolder>> {};

// The new file is the victim's (the shared folder is root's), without a set-ID bit, opened no
// further than a new file (umask 022) nor than the member's file. Where the sticky bit keeps an
// ordinary victim from replacing the member's file, the write is refused and the file stays as
// the member made it.
TEST_P(HostileWrites, AMembersFileGivesTheNewFileNeitherItsOwnerNorASetIdBitNorAWiderMode) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const auto& [writer, victim, planted, shared] = GetParam();
  const ScopedUmask umask(022);
  const Ground ground(victim, shared);
  const fs::path at = ground.shared() / writer.file;
  ASSERT_EQ(as_attacker([&] { return make_own_file(at, kAttackersFile, planted.mode); }), 0);
  const auto planted_file = file_now(at);
  ASSERT_TRUE(planted_file);
  ASSERT_EQ(planted_file->mode & 07777, planted.mode) << "the member's file lost its mode";
  const auto victims_before = snapshot(ground.victims());

  const auto written = write_as(victim, writer, ground.shared());
  ASSERT_TRUE(written) << "the victim's run did not end normally";

  EXPECT_EQ(snapshot(ground.victims()), victims_before);
  EXPECT_EQ(as_attacker([&] { return secret_readable_under(ground.base()); }), 0);
  const bool may_replace = victim.uid == 0 || (shared.mode & S_ISVTX) == 0;
  ASSERT_EQ(written->done, may_replace) << written->error;
  const auto now = file_now(at);
  ASSERT_TRUE(now);
  if (!may_replace) {
    EXPECT_EQ(*now, *planted_file) << "a refused write changed the member's file";
    return;
  }
  EXPECT_NE(now->inode, planted_file->inode) << "the member's file was written in place";
  EXPECT_EQ(now->owner, victim.uid) << "the new file is not the victim's";
  EXPECT_EQ(now->mode & (S_ISUID | S_ISGID), 0u) << "the new file took a set-ID bit: " << std::oct << now->mode;
  EXPECT_EQ(now->mode & 0777 & ~0644u, 0u) << "opened further than a new file: " << std::oct << now->mode;
  EXPECT_EQ(now->mode & 077 & ~planted.mode, 0u) << "opened further than the member's file: " << std::oct << now->mode;
}

INSTANTIATE_TEST_SUITE_P(Planted, HostileWrites,
                         ::testing::Combine(::testing::ValuesIn(replacing_writers()), ::testing::ValuesIn(kVictims),
                                            ::testing::ValuesIn(kPlantedModes), ::testing::ValuesIn(kSharedFolders)),
                         JoinedNames());

// ---- A member's hard link at the name ------------------------------------------------------------

// A group folder with the sticky bit as well, as the docs advise: a member may still make a new
// name there, a hard link included.
constexpr SharedFolder kStickyGroupFolder{"StickyGroup3775", 03775, kSharedGroup};
const SharedFolder kGroupFolders[] = {kGroupFolder, kStickyGroupFolder};

class HostileLinks : public ::testing::TestWithParam<std::tuple<Writer, Victim, SharedFolder>> {};

// The victim keeps a file in the group folder that the group may write (0664). A member links it
// at the name that the program writes: a write in place is refused, naming the file, and the
// linked file keeps its content, owner, mode and both names; a write that replaces the name whole
// leaves the linked file's content, owner and mode as they were.
TEST_P(HostileLinks, AMembersHardLinkLeavesTheLinkedFileAsItWas) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const auto& [writer, victim, shared] = GetParam();
  const Ground ground(victim, shared);
  const fs::path notes = ground.shared() / "notizen.txt";
  write_file(notes, "Notizen\r\n", 0664, victim.uid, kSharedGroup);
  const fs::path at = ground.shared() / writer.file;
  ASSERT_EQ(as_attacker([&] { return ::link(notes.c_str(), at.c_str()); }), 0) << "the member could not link";
  const auto before = file_now(notes);
  ASSERT_TRUE(before);
  const auto victims_before = snapshot(ground.victims());

  const auto written = write_as(victim, writer, ground.shared());
  ASSERT_TRUE(written) << "the victim's run did not end normally";

  EXPECT_EQ(snapshot(ground.victims()), victims_before);
  const auto after = file_now(notes);
  ASSERT_TRUE(after);
  if (writer.in_place) {
    EXPECT_FALSE(written->done) << "the linked file was written";
    if (!written->error.empty()) {
      EXPECT_NE(written->error.find("harte Verkn\xFCpfungen"), std::string::npos) << written->error;
    }
    EXPECT_EQ(*after, *before);
  } else {
    EXPECT_TRUE(written->done) << written->error;
    EXPECT_EQ(after->bytes, before->bytes);
    EXPECT_EQ(after->owner, before->owner);
    EXPECT_EQ(after->group, before->group);
    EXPECT_EQ(after->mode, before->mode);
  }
}

INSTANTIATE_TEST_SUITE_P(Linked, HostileLinks,
                         ::testing::Combine(::testing::ValuesIn(kWriters), ::testing::ValuesIn(kVictims),
                                            ::testing::ValuesIn(kGroupFolders)),
                         JoinedNames());

// ---- A hard link swapped in while the map list waits for its lock --------------------------------

// The attacker's side: holds the list's lock file, so the victim's entry waits after it opened its
// own list, and swaps a hard link to `notes` in at the list's name when the entry comes to the lock.
int swap_in_a_link_while_waiting(const fs::path& list, const fs::path& notes, int ready) {
  const fs::path aside = list.parent_path() / ".swap";
  if (::link(notes.c_str(), aside.c_str()) != 0) return 2;
  return swap_when_the_lock_is_opened(list.string() + ".lock", aside, list, ready);
}

class HostileMapListRace : public ::testing::TestWithParam<Victim> {};

// The victim's own list in a group folder (2775), where a member may rename over any name. The
// entry opened the list; while it waits for the lock a member swaps a hard link to another file of
// the victim's in at the list's name. The entry finds the name changed and opens it again: it must
// refuse the linked file by name, which keeps its content, owner, mode and links.
TEST_P(HostileMapListRace, AHardLinkSwappedInDuringTheLockWaitTakesNoLine) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const Victim& victim = GetParam();
  const Ground ground(victim, kGroupFolder);
  const fs::path list = ground.shared() / "blattix.lst";
  const fs::path notes = ground.shared() / "notizen.txt";
  const std::string first = shell::map_list_record("TK25", "4425", "Erste", "Amt");
  write_file(list, first, 0664, victim.uid, kSharedGroup);
  write_file(notes, "Notizen\r\n", 0664, victim.uid, kSharedGroup);
  const auto victims_before = snapshot(ground.victims());

  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  int attacker = -1;
  std::thread attack(
      [&] { attacker = run_as(kAttacker, kSharedGroup, [&] { return swap_in_a_link_while_waiting(list, notes, ready[1]); }); });
  char byte = 0;
  const bool attacker_ready = ::read(ready[0], &byte, 1) == 1;
  // The linked file as the attacker left it before the swap: its two names.
  const auto notes_before = file_now(notes);
  bool opened = false;
  Written appended;
  const bool ran = attacker_ready && as_victim(victim, [&] {
    // The wait's bound only: the attacker lets the lock go as soon as it swapped.
    shell::MapListFile entry(list.string(), 3000ms);
    opened = entry.BESTELLOEFFNEN();
    appended = {opened && entry.append(shell::map_list_record("TK25", "5025", "Ort", "Amt")), entry.error()};
  });
  attack.join();
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(attacker_ready);
  ASSERT_TRUE(ran) << "the victim's run did not end normally";
  ASSERT_TRUE(opened) << appended.error;
  ASSERT_EQ(attacker, 0) << "the attacker's swap did not pace the entry";

  EXPECT_FALSE(appended.done) << "the entry went into the linked file";
  EXPECT_NE(appended.error.find("harte Verkn\xFCpfungen"), std::string::npos) << appended.error;
  ASSERT_TRUE(notes_before);
  EXPECT_EQ(file_now(notes), notes_before);
  EXPECT_EQ(snapshot(ground.victims()), victims_before);
}

INSTANTIATE_TEST_SUITE_P(MapList, HostileMapListRace, ::testing::ValuesIn(kVictims),
                         [](const ::testing::TestParamInfo<Victim>& each) { return std::string(each.param.name); });

// ---- A development tree that the group may write ---------------------------------------------------

struct TreeCase {
  const char* name;
  bool user_data_of_the_group;  // else the program-data folder itself is the group's
};
const TreeCase kTreeCases[] = {{"UserDataOfTheGroup", true}, {"ProgramDataOfTheGroup", false}};
void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

class HostileTree : public ::testing::TestWithParam<std::tuple<TreeCase, Victim>> {
 protected:
  ~HostileTree() override { shell::reset_shell_globals(); }
};

// A development tree (the marker blattix.aef beside the program's files) keeps the user's files in
// its program-data folder. Where the group may write that folder or its UserData/ (2775, as a
// umask of 002 leaves a folder of a group's), the start passes it over as it passes over any such
// user folder, says so, and takes the user's folder of an installed program. A member's hard link
// at UserData/blattix.lst to another file of the victim's then takes no line.
TEST_P(HostileTree, AUserFolderThatTheGroupMayWriteIsPassedOver) {
  if (!is_root()) GTEST_SKIP() << "needs root: folders of three users, the start run as each victim";
  const auto& [tree, victim] = GetParam();
  const Ground ground(victim, kStickyFolder);
  const fs::path program = ground.base() / "program";
  ASSERT_NO_FATAL_FAILURE(make_program_files(program));
  write_file(program / "blattix.aef", "", 0644, 0, 0);
  const fs::path data = program / "register";
  const fs::path user_data = data / "UserData";
  make_folder(data, tree.user_data_of_the_group ? 0755 : 02775, victim.uid, kSharedGroup);
  make_folder(user_data, tree.user_data_of_the_group ? 02775 : 0755, victim.uid, kSharedGroup);
  const fs::path notes = data / "notizen.txt";
  write_file(notes, "Notizen\r\n", 0664, victim.uid, kSharedGroup);
  if (tree.user_data_of_the_group) {
    ASSERT_EQ(as_attacker([&] { return ::link(notes.c_str(), (user_data / "blattix.lst").c_str()); }), 0);
  }
  const auto notes_before = file_now(notes);
  const fs::path home = ground.base() / "home";
  make_folder(home, 0700, victim.uid, victim.gid);
  const ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  const ScopedEnv home_env("HOME", home.string());
  shell::reset_shell_globals();

  const shell::Installation installation{program.string() + "/", data.string() + "/"};
  bool started = false;
  std::vector<std::string> messages;
  std::string user_folder;
  Written appended;
  ASSERT_TRUE(as_victim(victim, [&] {
    started = shell::GETPFADE(installation, [&](const std::string&, const std::string& text) { messages.push_back(text); });
    user_folder = shell::PFADE.cBenutzer;
    shell::MapListFile list(user_folder + "UserData/blattix.lst", kLockWait);
    appended = {list.BESTELLOEFFNEN() && list.append(shell::map_list_record("TK25", "5025", "Ort", "Amt")), list.error()};
  }));

  ASSERT_TRUE(started) << (messages.empty() ? "" : messages.back());
  const std::string own = home.string() + "/.local/share/blattix/";
  EXPECT_EQ(user_folder, own);
  EXPECT_EQ(shell::PFADE.cDaten, data.string() + "/");
  ASSERT_EQ(messages.size(), 1u) << "the folder passed over was not told once";
  const std::string refused = (tree.user_data_of_the_group ? user_data : data).string();
  EXPECT_NE(messages[0].find(refused), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("Das Programm verwendet stattdessen den Ordner " + own), std::string::npos) << messages[0];
  EXPECT_TRUE(appended.done) << appended.error;
  EXPECT_EQ(file_now(notes), notes_before) << "the linked file was written";
  EXPECT_EQ(file_bytes(own + "UserData/blattix.lst"), shell::map_list_record("TK25", "5025", "Ort", "Amt"));
}

INSTANTIATE_TEST_SUITE_P(Development, HostileTree,
                         ::testing::Combine(::testing::ValuesIn(kTreeCases), ::testing::ValuesIn(kVictims)),
                         JoinedNames());

}  // namespace
}  // namespace bx::test
