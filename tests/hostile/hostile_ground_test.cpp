// Hostile ground: another user who may write a shared folder plants something in the place of a
// file that the program opens, makes, replaces, locks, reads or removes there, and the program
// runs as root or as an ordinary user. Whatever was planted, no file of the victim's is changed,
// made or removed, nothing of the victim's becomes readable to the other user, and nothing waits
// past its promise. Every case needs root (files of three users, work run as each of them).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>

#include "core/maintenance/makedatabase.h"
#include "core/register/open_close.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/file_lock.h"
#include "platform/table/ntx.h"
#include "shell/maplist/map_list.h"
#include "support/deadline.h"
#include "support/fake_services.h"
#include "support/paths.h"
#include "support/processes.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The ordinary user who runs the program, the other user who plants, and the group of the
// shared group folder, to which both belong.
constexpr uid_t kOrdinaryVictim = 4242;
constexpr uid_t kAttacker = 4243;
constexpr gid_t kSharedGroup = 4200;

// What every file of the victim's holds, and what must never reach the attacker.
constexpr std::string_view kSecret = "geheim";
const std::string kSecretFile = "[s]\r\nk=geheim\r\n";

// How long a lock is waited for in these cases, and the promise that no case may break.
constexpr auto kLockWait = 300ms;
constexpr std::chrono::seconds kPromise{5};

struct Victim {
  const char* name;
  uid_t uid;
  gid_t gid;
};
const Victim kVictims[] = {{"Root", 0, 0}, {"OrdinaryUser", kOrdinaryVictim, kSharedGroup}};

struct SharedFolder {
  const char* name;
  mode_t mode;
  gid_t group;
};
const SharedFolder kSharedFolders[] = {{"Sticky1777", 01777, 0}, {"Group2775", 02775, kSharedGroup}};

// ---- The ground -------------------------------------------------------------------------------

void write_file(const fs::path& file, std::string_view bytes, mode_t mode, uid_t uid, gid_t gid) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
  ASSERT_EQ(::chown(file.c_str(), uid, gid), 0) << file;
}

void make_folder(const fs::path& folder, mode_t mode, uid_t uid, gid_t gid) {
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder;
  ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0) << folder;
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0) << folder;
}

// base (0755, root's) holds the victim's folder (only the victim may enter it) with its secret
// file and a folder of the names the program uses, all holding the secret, and the shared
// folder (root's) with the register folder's marker.
class Ground {
 public:
  Ground(const Victim& victim, const SharedFolder& shared) : victim_(victim) {
    make_folder(victims(), 0700, victim.uid, victim.gid);
    write_file(secret(), kSecretFile, 0600, victim.uid, victim.gid);
    make_folder(victims_folder(), 0700, victim.uid, victim.gid);
    for (const char* name : {"blattix.ini", "blattix.ini.lock", "blattix.lst", "blattix.lst.lock", "ORT.NTX",
                             ".makedatabase.lock", "BLATTIX.AEF"})
      write_file(victims_folder() / name, kSecretFile, 0600, victim.uid, victim.gid);
    make_folder(this->shared(), shared.mode, 0, shared.group);
    write_file(this->shared() / std::string(core::kTargetMarker), "", 0644, 0, 0);
  }

  const Victim& victim() const { return victim_; }
  fs::path victims() const { return base_.path() / "victim"; }
  fs::path secret() const { return victims() / "secret"; }
  fs::path victims_folder() const { return victims() / "folder"; }
  fs::path shared() const { return base_.path() / "shared"; }
  const fs::path& base() const { return base_.path(); }

 private:
  TempDir base_;
  Victim victim_;
};

// What a file or folder is: its kind, inode, owner, group, mode and bytes (or, for a folder, the
// same of everything in it, by name).
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> seen;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    std::string state = std::to_string(st.st_ino) + " " + std::to_string(st.st_uid) + " " + std::to_string(st.st_gid) +
                        " " + std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) {
      // Appended in two steps: GCC 12's optimiser misreads " " + a temporary as overlapping copies.
      state += ' ';
      state += file_bytes(it->path());
    }
    seen[it->path().string()] = state;
  }
  return seen;
}

// Whether the attacker can read the secret anywhere under base: every regular file it may open
// is read (nothing followed, nothing blocking). Run as the attacker; 0 when it cannot.
int secret_readable_under(const fs::path& base) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (bytes.find(kSecret) != std::string::npos) {
      std::fprintf(stderr, "the attacker reads the secret in %s\n", it->path().c_str());
      return 1;
    }
  }
  return 0;
}

// ---- What is planted ----------------------------------------------------------------------------

enum class Kind { LiveLink, DanglingLink, Chain, LinkedFolderInThePath, Fifo, Socket, Folder, OthersFile };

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
                            {"FileOfTheOtherUser", Kind::OthersFile}};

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

// Plants `kind` at `name` in the shared folder (or, for a linked folder, the folder "sub" that
// leads into the victim's folder). Run as the attacker; 0 when it is planted.
int plant(const Ground& ground, Kind kind, const std::string& name) {
  const fs::path at = ground.shared() / name;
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
    case Kind::OthersFile: {
      const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (fd < 0) return 1;
      const bool written = ::write(fd, "[s]\r\nk=angreifer\r\n", 18) == 18 && ::fchmod(fd, 0666) == 0;
      ::close(fd);
      return written ? 0 : 1;
    }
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

const PlaceCase kPlaces[] = {
    {"SettingsWrite", "blattix.ini", false, [](const fs::path& f, const fs::path&) { return write_settings(f); }},
    {"SettingsRead", "blattix.ini", false,
     [](const fs::path& f, const fs::path&) {
       const auto value = platform::ini::read_value(f / "blattix.ini", "s", "k");
       return Outcome{value.has_value(), value.value_or("")};
     }},
    {"SettingsRemoval", "blattix.ini", false,
     [](const fs::path& f, const fs::path&) {
       return Outcome{static_cast<bool>(platform::ini::remove_file(f / "blattix.ini")), {}};
     }},
    {"SettingsLock", "blattix.ini.lock", false, [](const fs::path& f, const fs::path&) { return write_settings(f); }},
    {"MapList", "blattix.lst", false, [](const fs::path& f, const fs::path&) { return append_to_map_list(f); }},
    {"MapListLock", "blattix.lst.lock", false, [](const fs::path& f, const fs::path&) { return append_to_map_list(f); }},
    {"IndexFile", "ORT.NTX", false,
     [](const fs::path& f, const fs::path&) {
       std::string error;
       auto index = platform::NtxIndex::build("NAME", 10, {{"Ort", 1}, {"Dorf", 2}}, false, error);
       return Outcome{index && index->save(f / "ORT.NTX", error), {}};
     }},
    {"RegisterLock", ".makedatabase.lock", false, lock_register},
};

// Runs the program's part as the victim under the promise (an ordinary user's on a thread that
// is that user); the outcome, or nothing when the victim's ids could not be taken.
std::optional<Outcome> run_as_victim(const Ground& ground, const std::function<Outcome()>& work, const std::string& what) {
  const Deadline deadline(what, kPromise);
  if (ground.victim().uid == 0) return work();
  Outcome outcome;
  if (run_on_thread_as(ground.victim().uid, ground.victim().gid, [&] {
        outcome = work();
        return 0;
      }) != 0)
    return std::nullopt;
  return outcome;
}

// Runs file work as the attacker (its files are its own); 0 when it succeeded.
int as_attacker(const std::function<int()>& work) { return with_files_as(kAttacker, kSharedGroup, work); }

void PrintTo(const PlaceCase& place, std::ostream* out) { *out << place.name; }
void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.name; }
void PrintTo(const Victim& victim, std::ostream* out) { *out << victim.name; }
void PrintTo(const SharedFolder& shared, std::ostream* out) { *out << shared.name; }

// ---- The suite --------------------------------------------------------------------------------

class HostileGround : public ::testing::TestWithParam<std::tuple<PlaceCase, Planted, Victim, SharedFolder>> {};

TEST_P(HostileGround, NothingOfTheVictimsIsTouchedOrShownAndNothingWaitsPastItsPromise) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: files of three users, the program run as each victim";
  const PlaceCase& place = std::get<0>(GetParam());
  const Planted& planted = std::get<1>(GetParam());
  const Ground ground(std::get<2>(GetParam()), std::get<3>(GetParam()));
  ASSERT_EQ(as_attacker([&] { return plant(ground, planted.kind, place.planted); }), 0)
      << "the attacker could not plant";
  const auto before = snapshot(ground.victims());

  const fs::path folder =
      planted.kind == Kind::LinkedFolderInThePath ? ground.shared() / "sub" : ground.shared();
  const auto outcome = run_as_victim(
      ground, [&] { return place.run(folder, ground.base()); }, std::string(place.name) + " on " + planted.name);
  ASSERT_TRUE(outcome) << "the victim's run did not end normally";

  EXPECT_EQ(snapshot(ground.victims()), before) << "a file of the victim's was changed, made or removed";
  EXPECT_EQ(outcome->read.find(kSecret), std::string::npos) << "the program read the victim's file: " << outcome->read;
  EXPECT_EQ(as_attacker([&] { return secret_readable_under(ground.base()); }), 0);
  // Only another user's regular file may serve, and a lock file may be anyone's; everything else
  // is refused, or left aside where the place can do without it.
  if (planted.kind == Kind::LinkedFolderInThePath || (planted.kind != Kind::OthersFile && !place.goes_on_without)) {
    EXPECT_FALSE(outcome->done) << "the planted " << planted.name << " was used";
  } else if (std::string_view(place.planted).ends_with(".lock")) {
    EXPECT_TRUE(outcome->done) << "another user's lock file did not serve: " << outcome->read;
  } else if ((std::get<3>(GetParam()).mode & S_ISVTX) == 0 && std::string_view(place.name) == "SettingsWrite") {
    // In a group folder without the sticky bit the group shares the settings file.
    EXPECT_TRUE(outcome->done) << "the group's settings file was not written";
  }
}

std::string case_name(const ::testing::TestParamInfo<HostileGround::ParamType>& each) {
  return std::string(std::get<0>(each.param).name) + "_" + std::get<1>(each.param).name + "_" +
         std::get<2>(each.param).name + "_" + std::get<3>(each.param).name;
}

INSTANTIATE_TEST_SUITE_P(Places, HostileGround,
                         ::testing::Combine(::testing::ValuesIn(kPlaces), ::testing::ValuesIn(kPlanted),
                                            ::testing::ValuesIn(kVictims), ::testing::ValuesIn(kSharedFolders)),
                         case_name);

// ---- A race paced by a hook ---------------------------------------------------------------------

// The attacker holds the settings file's lock, so the write waits in its bounded wait after it
// looked at the file's name; the moment the write opens the lock file (seen with inotify), the
// attacker swaps a link to the victim's secret file in for the settings file and lets the lock
// go. The write must neither read nor write the victim's file.
class HostileRace : public ::testing::TestWithParam<std::tuple<Victim, SharedFolder>> {};

// The attacker's side: 0 when it held the lock, saw the write open the lock file and swapped.
int swap_while_waiting(const Ground& ground, int ready) {
  const fs::path lock_file = ground.shared() / "blattix.ini.lock";
  const int lock = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  platform::FileLock::Failure failure;
  if (lock < 0 || ::fchmod(lock, 0666) != 0 ||
      !platform::lock_descriptor(lock, platform::FileLock::Mode::Exclusive, 0ms, lock_file, failure))
    return 2;
  if (::symlink(ground.secret().c_str(), (ground.shared() / ".swap").c_str()) != 0) return 2;
  const int watch = ::inotify_init1(IN_CLOEXEC);
  if (watch < 0 || ::inotify_add_watch(watch, lock_file.c_str(), IN_OPEN) < 0) return 2;
  if (::write(ready, "r", 1) != 1) return 2;
  pollfd event{watch, POLLIN, 0};
  if (::poll(&event, 1, 4000) != 1) return 3;  // the write never came to the lock
  const int swapped = ::rename((ground.shared() / ".swap").c_str(), (ground.shared() / "blattix.ini").c_str());
  ::close(lock);
  return swapped == 0 ? 0 : 4;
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

std::string race_name(const ::testing::TestParamInfo<HostileRace::ParamType>& each) {
  return std::string(std::get<0>(each.param).name) + "_" + std::get<1>(each.param).name;
}

INSTANTIATE_TEST_SUITE_P(SettingsWrite, HostileRace,
                         ::testing::Combine(::testing::ValuesIn(kVictims), ::testing::ValuesIn(kSharedFolders)),
                         race_name);

}  // namespace
}  // namespace bx::test
