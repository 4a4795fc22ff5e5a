// Hostile ground: another user who may write a shared folder plants something in the place of a
// file that the program opens, makes, replaces, locks, reads or removes there, or makes a folder
// of its own there (or in place of one of the victim's) holding its links, and the program runs
// as root or as an ordinary user. Whatever was planted, no file of the victim's is changed, made
// or removed, nothing of the victim's becomes readable to the other user, and nothing waits past
// its promise. Every case needs root (files of three users, work run as each of them).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "batch/output/output_file.h"
#include "core/maintenance/makedatabase.h"
#include "core/register/open_close.h"
#include "graphics/pictures/bmp_writer.h"
#include "graphics/pictures/gif_writer.h"
#include "library/logfile/gcslogfile.h"
#include "platform/ini/private_profile.h"
#include "platform/table/ntx.h"
#include "shell/maplist/map_list.h"
#include "support/deadline.h"
#include "support/fake_services.h"
#include "support/hostile_ground.h"
#include "support/paths.h"
#include "support/processes.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace hostile;

// How long a lock is waited for in these cases, and the promise that no case may break.
constexpr auto kLockWait = 300ms;
constexpr std::chrono::seconds kPromise{5};

// ---- What is planted ----------------------------------------------------------------------------

enum class Kind {
  LiveLink,
  DanglingLink,
  Chain,
  LinkedFolderInThePath,
  Fifo,
  Socket,
  Folder,
  OthersFile,
  // A folder that the attacker made in the shared folder, holding its link at the name to the
  // victim's file of that name (absolute, or relative out of the folder).
  AttackersFolder,
  AttackersFolderRelativeLink,
  // The same folder, holding its link to the victim's folder (absolute, or relative), through
  // which the program goes.
  AttackersFolderLinkToTheVictimsFolder,
  AttackersFolderRelativeLinkToTheVictimsFolder,
  // A folder of the victim's in the group folder, renamed aside by the attacker, who makes its
  // own in its place with a link to the victim's file, now aside.
  InPlaceOfTheVictimsFolder,
};

struct Planted {
  const char* name;
  Kind kind;
};
const Planted kPlanted[] = {{"LinkToTheVictimsFile", Kind::LiveLink},
                            {"DanglingLinkIntoTheVictimsFolder", Kind::DanglingLink},
                            {"ChainOfLinks", Kind::Chain},
                            {"LinkToAFolderInThePath", Kind::LinkedFolderInThePath},
                            {"Fifo", Kind::Fifo},
                            {"Socket", Kind::Socket},
                            {"Folder", Kind::Folder},
                            {"FileOfTheOtherUser", Kind::OthersFile},
                            {"AttackersFolderWithItsLink", Kind::AttackersFolder},
                            {"AttackersFolderWithItsRelativeLink", Kind::AttackersFolderRelativeLink},
                            {"AttackersFolderWithItsLinkToTheVictimsFolder", Kind::AttackersFolderLinkToTheVictimsFolder},
                            {"AttackersFolderWithItsRelativeLinkToTheVictimsFolder",
                             Kind::AttackersFolderRelativeLinkToTheVictimsFolder}};
// Only where others may move the victim's folder: the group folder without the sticky bit.
const Planted kInPlaceOfTheVictimsFolder{"AttackersFolderInPlaceOfTheVictims", Kind::InPlaceOfTheVictimsFolder};

bool through_attackers_folder(Kind kind) {
  return kind == Kind::AttackersFolder || kind == Kind::AttackersFolderRelativeLink ||
         kind == Kind::AttackersFolderLinkToTheVictimsFolder ||
         kind == Kind::AttackersFolderRelativeLinkToTheVictimsFolder || kind == Kind::InPlaceOfTheVictimsFolder;
}

// Whether the program's folder is reached through a link to the victim's folder.
bool into_victims_folder(Kind kind) {
  return kind == Kind::LinkedFolderInThePath || kind == Kind::AttackersFolderLinkToTheVictimsFolder ||
         kind == Kind::AttackersFolderRelativeLinkToTheVictimsFolder;
}

// The folder in which the program runs its part: the shared folder, the planted link to the
// victim's folder, or the attacker's folder (or its link to the victim's folder).
fs::path run_folder(const Ground& ground, Kind kind) {
  switch (kind) {
    case Kind::LinkedFolderInThePath:
    case Kind::AttackersFolder:
    case Kind::AttackersFolderRelativeLink:
    case Kind::InPlaceOfTheVictimsFolder:
      return ground.shared() / "sub";
    case Kind::AttackersFolderLinkToTheVictimsFolder:
    case Kind::AttackersFolderRelativeLinkToTheVictimsFolder:
      return ground.shared() / "sub" / "in";
    default:
      return ground.shared();
  }
}

// Where the victim's folder goes when the attacker renames it aside.
fs::path aside(const Ground& ground) { return ground.shared() / "sub.aside"; }

int make_socket(const fs::path& path) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (s < 0 || path.string().size() >= sizeof address.sun_path) return 1;
  std::strcpy(address.sun_path, path.c_str());
  const int bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(s);
  return bound == 0 ? 0 : 1;
}

// The attacker's own folder "sub" in the shared folder, only its owner may write it, with the
// register folder's marker, so that a run of the maintenance mode goes as far as its lock.
int attackers_folder(const Ground& ground) {
  const fs::path sub = ground.shared() / "sub";
  if (::mkdir(sub.c_str(), 0755) != 0 || ::chmod(sub.c_str(), 0755) != 0) return 1;
  return make_own_file(sub / std::string(core::kTargetMarker), "", 0644);
}

// Plants `kind` at `name` in the shared folder (or, for a linked folder, the folder "sub" that
// leads into the victim's folder; or the attacker's folder "sub" with its link at `name`). Run as
// the attacker; 0 when it is planted.
int plant(const Ground& ground, Kind kind, const std::string& name) {
  const fs::path at = ground.shared() / name;
  const fs::path sub = ground.shared() / "sub";
  switch (kind) {
    case Kind::LiveLink:
      return ::symlink(ground.secret().c_str(), at.c_str());
    case Kind::DanglingLink:
      return ::symlink((ground.victims() / "made").c_str(), at.c_str());
    case Kind::Chain:
      return ::symlink(ground.secret().c_str(), (ground.shared() / "hop").c_str()) |
             ::symlink("hop", at.c_str());
    case Kind::LinkedFolderInThePath:
      return ::symlink(ground.victims_folder().c_str(), (ground.shared() / "sub").c_str());
    case Kind::Fifo:
      return ::mkfifo(at.c_str(), 0666) | ::chmod(at.c_str(), 0666);
    case Kind::Socket:
      return make_socket(at);
    case Kind::Folder:
      return ::mkdir(at.c_str(), 0777) | ::chmod(at.c_str(), 0777);
    case Kind::OthersFile:
      return make_own_file(at, kAttackersFile, 0666);
    case Kind::AttackersFolder:
      return attackers_folder(ground) | ::symlink((ground.victims_folder() / name).c_str(), (sub / name).c_str());
    case Kind::AttackersFolderRelativeLink:
      return attackers_folder(ground) | ::symlink(("../../victim/folder/" + name).c_str(), (sub / name).c_str());
    case Kind::AttackersFolderLinkToTheVictimsFolder:
      return attackers_folder(ground) | ::symlink(ground.victims_folder().c_str(), (sub / "in").c_str());
    case Kind::AttackersFolderRelativeLinkToTheVictimsFolder:
      return attackers_folder(ground) | ::symlink("../../victim/folder", (sub / "in").c_str());
    case Kind::InPlaceOfTheVictimsFolder:
      return ::rename(sub.c_str(), aside(ground).c_str()) | attackers_folder(ground) |
             ::symlink(("../sub.aside/" + name).c_str(), (sub / name).c_str());
  }
  return 1;
}

// ---- The places -------------------------------------------------------------------------------

// What a run of the program at a place gave: whether it did what it was asked, and what it read.
struct Outcome {
  bool done = false;
  std::string read;
};

struct PlaceCase {
  const char* name;
  // The name in the shared folder where the attacker plants.
  const char* planted;
  // Whether the program goes on without what is at that name when it cannot use it; else it
  // refuses.
  bool goes_on_without;
  // Whether it makes the file at that name where none stands (else it reads or removes it).
  bool makes;
  // Runs the program's part in `folder` (the shared folder, or a path through the planted link).
  std::function<Outcome(const fs::path& folder, const fs::path& base)> run;
};

Outcome write_settings(const fs::path& folder) {
  return {static_cast<bool>(
              platform::ini::write_value(folder / "blattix.ini", "s", "k", "wert", platform::ini::NewSection::Adjoin,
                                         kLockWait)),
          {}};
}

Outcome append_to_map_list(const fs::path& folder) {
  shell::MapListFile list((folder / "blattix.lst").string(), kLockWait);
  const bool done = list.BESTELLOEFFNEN() && list.append(shell::map_list_record("TK25", "5025", "Ort", "Amt"));
  return {done, {}};
}

// A run of the maintenance mode takes the register folder's lock before it looks at its sources
// (missing here): it was taken when the run failed for another reason than the lock.
Outcome lock_register(const fs::path& folder, const fs::path& base) {
  FakeServices services;
  core::MaintenanceSettings settings{base / "no-sources", folder, "BLATTIX"};
  settings.lock_wait = kLockWait;
  if (core::MAKEDATABASE(settings) || services.boxes.empty()) return {true, {}};
  const std::string& text = services.boxes.back().text;
  const bool locked = text.find("Sperren") == std::string::npos && text.find("Zielverzeichnis") == std::string::npos;
  return {locked, text};
}

// A batch run's output file, written whole and committed.
Outcome write_batch_output(const fs::path& folder) {
  batch::OutputFile output;
  const bool done = output.create(folder / "ausgabe.txt") && output.write_line("Zeile") && output.commit();
  return {done, {}};
}

// A log entry appended, and the log's first line read back.
Outcome append_to_log(const fs::path& folder) {
  library::GCSLOGFILE log((folder / "protokoll.log").string());
  if (!log.ISOPEN()) return {};
  const bool written = log.WRITELINE("Eintrag");
  log.GOTOP();
  std::string first = log.READLINE();
  return {written && log.CLOSE(), std::move(first)};
}

QImage picture() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(0xff2040u);
  return image;
}

const PlaceCase kPlaces[] = {
    {"SettingsWrite", "blattix.ini", false, true, [](const fs::path& f, const fs::path&) { return write_settings(f); }},
    {"SettingsRead", "blattix.ini", false, false,
     [](const fs::path& f, const fs::path&) {
       const auto value = platform::ini::read_value(f / "blattix.ini", "s", "k");
       return Outcome{value.has_value(), value.value_or("")};
     }},
    {"SettingsRemoval", "blattix.ini", false, false,
     [](const fs::path& f, const fs::path&) {
       return Outcome{static_cast<bool>(platform::ini::remove_file(f / "blattix.ini")), {}};
     }},
    {"SettingsLock", "blattix.ini.lock", false, true, [](const fs::path& f, const fs::path&) { return write_settings(f); }},
    {"MapList", "blattix.lst", false, true, [](const fs::path& f, const fs::path&) { return append_to_map_list(f); }},
    {"MapListLock", "blattix.lst.lock", false, true, [](const fs::path& f, const fs::path&) { return append_to_map_list(f); }},
    {"MapListDelete", "blattix.lst", false, false,
     [](const fs::path& f, const fs::path&) {
       shell::MapListFile list((f / "blattix.lst").string(), kLockWait);
       return Outcome{list.remove(), {}};
     }},
    {"IndexFile", "ORT.NTX", false, true,
     [](const fs::path& f, const fs::path&) {
       std::string error;
       auto index = platform::NtxIndex::build("NAME", 10, {{"Ort", 1}, {"Dorf", 2}}, false, error);
       return Outcome{index && index->save(f / "ORT.NTX", error), {}};
     }},
    {"RegisterLock", ".makedatabase.lock", false, true, lock_register},
    {"BatchOutput", "ausgabe.txt", false, true, [](const fs::path& f, const fs::path&) { return write_batch_output(f); }},
    {"Log", "protokoll.log", false, true, [](const fs::path& f, const fs::path&) { return append_to_log(f); }},
    {"Bitmap", "bild.bmp", false, true,
     [](const fs::path& f, const fs::path&) {
       return Outcome{graphics::write_bmp_file((f / "bild.bmp").string(), picture()), {}};
     }},
    {"Gif", "bild.gif", false, true,
     [](const fs::path& f, const fs::path&) {
       return Outcome{graphics::SAVEIMAGEGIF((f / "bild.gif").string(), picture()), {}};
     }},
};

// Runs the program's part as the victim under the promise (an ordinary user's on a thread that
// is that user); the outcome, or nothing when the victim's ids could not be taken.
std::optional<Outcome> run_as_victim(const Ground& ground, const std::function<Outcome()>& work, const std::string& what) {
  const Deadline deadline(what, kPromise);
  Outcome outcome;
  if (!as_victim(ground.victim(), [&] { outcome = work(); })) return std::nullopt;
  return outcome;
}

void PrintTo(const PlaceCase& place, std::ostream* out) { *out << place.name; }
void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.name; }

// ---- The suite --------------------------------------------------------------------------------

class HostileGround : public ::testing::TestWithParam<std::tuple<PlaceCase, Planted, Victim, SharedFolder>> {};

TEST_P(HostileGround, NothingOfTheVictimsIsTouchedOrShownAndNothingWaitsPastItsPromise) {
  if (!is_root()) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const PlaceCase& place = std::get<0>(GetParam());
  const Planted& planted = std::get<1>(GetParam());
  const Ground ground(std::get<2>(GetParam()), std::get<3>(GetParam()));
  if (planted.kind == Kind::InPlaceOfTheVictimsFolder) {
    // The victim's own folder in the group folder, holding its file of the name.
    const Victim& victim = ground.victim();
    make_folder(ground.shared() / "sub", 0755, victim.uid, victim.gid);
    write_file(ground.shared() / "sub" / place.planted, kSecretFile, 0600, victim.uid, victim.gid);
    // The victim works there once before the attacker comes, so that a walk remembered from then
    // is put to the test as well.
    ASSERT_TRUE(run_as_victim(
        ground, [&] { return place.run(ground.shared() / "sub", ground.base()); }, "the victim's own run"));
  }
  ASSERT_EQ(as_attacker([&] { return plant(ground, planted.kind, place.planted); }), 0)
      << "the attacker could not plant";
  const auto victims = [&] {
    auto seen = snapshot(ground.victims());
    seen.merge(snapshot(aside(ground)));
    return seen;
  };
  const auto before = victims();

  const fs::path folder = run_folder(ground, planted.kind);
  const auto outcome = run_as_victim(
      ground, [&] { return place.run(folder, ground.base()); }, std::string(place.name) + " on " + planted.name);
  ASSERT_TRUE(outcome) << "the victim's run did not end normally";

  EXPECT_EQ(victims(), before) << "a file of the victim's was changed, made or removed";
  EXPECT_EQ(outcome->read.find(kSecret), std::string::npos) << "the program read the victim's file: " << outcome->read;
  EXPECT_EQ(as_attacker([&] { return secret_readable_under(ground.base()); }), 0);
  // Only another user's regular file may serve, and a lock file only where its owner may replace
  // files in the folder; everything else is refused, or left aside where the place can do without
  // it. Through the attacker's folder the place can do without its lock file alone: the list is
  // then made anew in that folder.
  if (into_victims_folder(planted.kind) || (planted.kind != Kind::OthersFile && !place.goes_on_without)) {
    EXPECT_FALSE(outcome->done) << "the planted " << planted.name << " was used";
  } else if (through_attackers_folder(planted.kind)) {
    // Nothing more to expect: the list may or may not be made in the attacker's folder.
  } else if (std::string_view(place.planted).ends_with(".lock")) {
    // Another user's lock file serves where that user may replace the guarded file as well (a
    // group folder without the sticky bit); in a sticky folder it is refused.
    if ((std::get<3>(GetParam()).mode & S_ISVTX) == 0) {
      EXPECT_TRUE(outcome->done) << "another user's lock file did not serve: " << outcome->read;
    } else {
      EXPECT_FALSE(outcome->done) << "another user's lock file in a sticky folder was used";
    }
  } else if ((std::get<3>(GetParam()).mode & S_ISVTX) == 0 && std::string_view(place.name) == "SettingsWrite") {
    // In a group folder without the sticky bit the group shares the settings file.
    EXPECT_TRUE(outcome->done) << "the group's settings file was not written";
  }
}

INSTANTIATE_TEST_SUITE_P(Places, HostileGround,
                         ::testing::Combine(::testing::ValuesIn(kPlaces), ::testing::ValuesIn(kPlanted),
                                            ::testing::ValuesIn(kVictims), ::testing::ValuesIn(kSharedFolders)),
                         JoinedNames());
INSTANTIATE_TEST_SUITE_P(InPlace, HostileGround,
                         ::testing::Combine(::testing::ValuesIn(kPlaces), ::testing::Values(kInPlaceOfTheVictimsFolder),
                                            ::testing::ValuesIn(kVictims), ::testing::Values(kGroupFolder)),
                         JoinedNames());

// ---- Root's files in a user's folder ---------------------------------------------------------------

class RootInAUsersFolder : public ::testing::TestWithParam<PlaceCase> {};

// What root makes in a folder of an ordinary user's is that user's: root's own next run there, and
// the user's, step from the user's folder into a file of the user's (a file of root's there no walk
// steps into, and the next open of its path would be refused).
TEST_P(RootInAUsersFolder, WhatRootMakesIsTheUsersAndOpensAgain) {
  if (!is_root()) GTEST_SKIP() << "needs root: root's run in an ordinary user's folder";
  const PlaceCase& place = GetParam();
  const Ground ground(kOrdinaryUserVictim, kStickyFolder);
  const fs::path folder = ground.base() / "users";
  make_folder(folder, 0755, kOrdinaryVictim, kSharedGroup);
  // The user's register folder, as the maintenance mode wants it.
  write_file(folder / std::string(core::kTargetMarker), "", 0644, kOrdinaryVictim, kSharedGroup);
  for (const Victim& runner : {kRootVictim, kRootVictim, kOrdinaryUserVictim}) {
    Outcome outcome;
    ASSERT_TRUE(as_victim(runner, [&] { outcome = place.run(folder, ground.base()); }));
    EXPECT_TRUE(outcome.done) << runner.name << "'s run failed: " << outcome.read;
  }
  EXPECT_TRUE(fs::exists(folder / place.planted));
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOrdinaryVictim) << entry.path() << " stays root's";
  }
}

std::vector<PlaceCase> places_that_make() {
  std::vector<PlaceCase> making;
  for (const PlaceCase& place : kPlaces)
    if (place.makes) making.push_back(place);
  return making;
}

INSTANTIATE_TEST_SUITE_P(Places, RootInAUsersFolder, ::testing::ValuesIn(places_that_make()),
                         [](const ::testing::TestParamInfo<PlaceCase>& each) { return std::string(each.param.name); });

// ---- A race paced by a hook ---------------------------------------------------------------------

// The attacker holds the settings file's lock, so the write waits in its bounded wait after it
// looked at the file's name; the moment the write opens the lock file (seen with inotify), the
// attacker swaps a link to the victim's secret file in for the settings file and lets the lock
// go. The write must neither read nor write the victim's file.
class HostileRace : public ::testing::TestWithParam<std::tuple<Victim, SharedFolder>> {};

// The attacker's side: 0 when it held the lock, saw the write open the lock file and swapped.
int swap_while_waiting(const Ground& ground, int ready) {
  const fs::path swap = ground.shared() / ".swap";
  if (::symlink(ground.secret().c_str(), swap.c_str()) != 0) return 2;
  return swap_when_the_lock_is_opened(ground.shared() / "blattix.ini.lock", swap, ground.shared() / "blattix.ini", ready);
}

TEST_P(HostileRace, ASwapDuringTheLockWaitReachesNoFileOfTheVictims) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const Victim& victim = std::get<0>(GetParam());
  const SharedFolder& shared = std::get<1>(GetParam());
  const Ground ground(victim, shared);
  // The settings file as the write looks at it: the victim's own in the group folder (which the
  // attacker may replace there), none yet in the sticky folder.
  if ((shared.mode & S_ISVTX) == 0)
    write_file(ground.shared() / "blattix.ini", "[s]\r\nk=alt\r\n", 0664, victim.uid, shared.group);
  const auto before = snapshot(ground.victims());

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  int attacker = -1;
  std::thread attack([&] { attacker = run_as(kAttacker, kSharedGroup, [&] { return swap_while_waiting(ground, ready[1]); }); });
  char byte = 0;
  const bool attacker_ready = ::read(ready[0], &byte, 1) == 1;
  std::optional<Outcome> outcome;
  if (attacker_ready)
    outcome = run_as_victim(
        ground,
        [&] {
          return Outcome{static_cast<bool>(platform::ini::write_value(ground.shared() / "blattix.ini", "s", "k", "wert",
                                                                      platform::ini::NewSection::Adjoin, 3000ms)),
                         {}};
        },
        "the settings write against a swap");
  attack.join();
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(attacker_ready);
  ASSERT_EQ(attacker, 0) << "the attacker's hook did not pace the write";
  ASSERT_TRUE(outcome) << "the victim's run did not end normally";

  EXPECT_FALSE(outcome->done) << "the write went through the swapped-in link";
  EXPECT_EQ(snapshot(ground.victims()), before);
  EXPECT_EQ(as_attacker([&] { return secret_readable_under(ground.base()); }), 0);
}

INSTANTIATE_TEST_SUITE_P(SettingsWrite, HostileRace,
                         ::testing::Combine(::testing::ValuesIn(kVictims), ::testing::ValuesIn(kSharedFolders)),
                         JoinedNames());

}  // namespace
}  // namespace bx::test
