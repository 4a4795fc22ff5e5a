// Lock holders: another user who may read the victim's files but not write them takes every lock
// on them as hard as it can (the program's own locks, open file description and process record
// locks, lockf, exclusive and shared, and flock), and the victim's settings write and map-list
// entry still succeed, a start of the program opens the register, and a maintenance run goes
// through without waiting for it. A lock file that another user made first in a sticky folder
// that everyone may write, and holds, is refused at once by name. And something swapped into a
// lock file's place (a pipe, a link to a file or to a pipe), there before the lock is taken or
// exchanged with the lock file again and again while it is taken, is never opened and never holds
// up the taker. Every case needs root (files of two users, work run as each of them).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/file_lock.h"
#include "shell/maplist/map_list.h"
#include "support/deadline.h"
#include "support/fake_services.h"
#include "support/hostile_ground.h"
#include "support/paths.h"
#include "support/processes.h"
#include "support/register_fixture.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::FileLock;

// The victim, who runs the program on its own files, and the other user, who may read them.
constexpr uid_t kVictim = 4262;
constexpr gid_t kVictimGroup = 4260;
constexpr uid_t kReader = 4263;
constexpr gid_t kReaderGroup = 4261;

// How long the victim's work waits for a lock here.
constexpr auto kLockWait = 300ms;

const char* const kNeedsRoot = "needs root: files of two users, the program run as each of them";

// ---- The ground -------------------------------------------------------------------------------

// base (0755, root's) holds the victim's home folder (0755, the victim's: others may enter and
// read it, as a home folder often is) and a small register (root's, readable by everyone), whose
// maintenance run is root's.
class Ground {
 public:
  Ground() {
    ::chmod(base_.path().c_str(), 0755);
    fs::create_directory(home());
    ::chown(home().c_str(), kVictim, kVictimGroup);
    ::chmod(home().c_str(), 0755);
    ::chmod(register_.data().parent_path().c_str(), 0755);
    std::ofstream(register_.data() / std::string(core::kTargetMarker)).close();
  }
  fs::path home() const { return base_.path() / "home"; }
  const RegisterFixture& register_fixture() const { return register_; }
  fs::path register_lock() const { return register_.data() / std::string(core::kRegisterLock); }

 private:
  TempDir base_;
  RegisterFixture register_;
};

// Runs work as the victim: on a thread that is that user (root's work runs as it is).
bool as_victim(const std::function<bool()>& work) {
  return run_on_thread_as(kVictim, kVictimGroup, [&] { return work() ? 0 : 1; }) == 0;
}

bool write_settings(const Ground& ground) {
  return static_cast<bool>(platform::ini::write_value(ground.home() / "blattix.ini", "s", "k", "wert",
                                                      platform::ini::NewSection::Adjoin, kLockWait));
}

bool add_to_map_list(const Ground& ground, std::string& error) {
  shell::MapListFile list((ground.home() / "blattix.lst").string(), kLockWait);
  const bool done = list.BESTELLOEFFNEN() && list.append(shell::map_list_record("TK25", "5025", "Ort", "Amt"));
  error = list.error();
  return done;
}

// ---- The reader's grip --------------------------------------------------------------------------

// Takes every lock it can on `file` and keeps what it took in `held`, naming it in `taken`: the
// program's own exclusive and shared lock, and on fresh descriptors (for writing where it may,
// else for reading) the strongest open file description lock, process record lock and flock.
// False when the program's exclusive lock was refused without naming the lock file's owner and
// mode (the reason then in `taken`).
bool grip(const fs::path& file, std::vector<FileLock>& program_locks, std::vector<int>& fds, std::string& taken) {
  bool named = true;
  FileLock::Failure failure;
  if (FileLock exclusive = FileLock::try_lock(file, FileLock::Mode::Exclusive, failure)) {
    taken += file.filename().string() + ": the program's exclusive lock; ";
    program_locks.push_back(std::move(exclusive));
  } else if (file.extension() == ".lock" && !failure.busy &&
             failure.reason.find(" (Rechte 0") == std::string::npos) {
    taken += file.filename().string() + ": refused without owner and mode: " + failure.reason + "; ";
    named = false;
  }
  if (FileLock shared = FileLock::try_lock(file, FileLock::Mode::Shared, failure)) {
    taken += file.filename().string() + ": the program's shared lock; ";
    program_locks.push_back(std::move(shared));
  }
  for (const char* kind : {"description", "record", "lockf", "flock"}) {
    int fd = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    fds.push_back(fd);
    bool got = false;
    for (const short type : {short{F_WRLCK}, short{F_RDLCK}}) {
      struct flock whole {};
      whole.l_type = type;
      whole.l_whence = SEEK_SET;
      const std::string_view k = kind;
      if (k == "description") got = ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
      if (k == "record") got = ::fcntl(fd, F_SETLK, &whole) == 0;
      if (k == "lockf") got = type == F_WRLCK && ::lockf(fd, F_TLOCK, 0) == 0;  // lockf knows no shared lock
      if (k == "flock") got = ::flock(fd, (type == F_WRLCK ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
      if (got) {
        taken += file.filename().string() + ": " + kind + (type == F_WRLCK ? " exclusive; " : " shared; ");
        break;
      }
    }
  }
  return named;
}

// The reader's side, in a process of that user: grips every file, reports what it holds through
// `report` (a line), holds it until a byte comes through `done`. 0 when every refusal named owner
// and mode.
int hold_as_hard_as_possible(const std::vector<fs::path>& files, int report, int done) {
  std::vector<FileLock> program_locks;
  std::vector<int> fds;
  std::string taken;
  bool named = true;
  for (const auto& file : files) named = grip(file, program_locks, fds, taken) && named;
  taken += "\n";
  if (::write(report, taken.data(), taken.size()) != static_cast<ssize_t>(taken.size())) return 2;
  char byte = 0;
  static_cast<void>(::read(done, &byte, 1));
  for (const int fd : fds) ::close(fd);
  return named ? 0 : 1;
}

// Runs `work` while the reader, in a process of its own, holds on: `hold` takes what it takes,
// reports a line through its first descriptor and holds it until a byte comes through its second.
// The line; `reader` is the reader's exit status.
std::string while_the_reader_holds(const std::function<int(int report, int done)>& hold,
                                   const std::function<void()>& work, int& reader) {
  int report[2];
  int done[2];
  if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(done, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipes";
    return {};
  }
  std::string line;
  std::thread holder([&] { reader = run_as(kReader, kReaderGroup, [&] { return hold(report[1], done[0]); }); });
  char byte = 0;
  while (::read(report[0], &byte, 1) == 1 && byte != '\n') line += byte;
  work();
  EXPECT_EQ(::write(done[1], "d", 1), 1);
  holder.join();
  for (const int fd : {report[0], report[1], done[0], done[1]}) ::close(fd);
  return line;
}

// ---- The holders' cases -------------------------------------------------------------------------

struct HolderCase {
  const char* name;
  // Makes the files as the program left them before the reader comes (run as root).
  std::function<void(const Ground&)> before;
  // The files that the reader grips.
  std::function<std::vector<fs::path>(const Ground&)> gripped;
  // The victim's work while the reader holds on: true when it went as it must; `said` is what
  // it reported.
  std::function<bool(const Ground&, std::string& said)> work;
};

// A program start's opening of the ground's register: whether the tables opened without a wait
// for a run (no run works here), and its last box's text, or the wait, in `said`.
bool start_program(const Ground& g, std::string& said) {
  FakeServices services;
  const bool opened = core::DBOEFFNEN(g.register_fixture().paths());
  core::DBSCHLIESSEN();
  if (!services.boxes.empty()) said = services.boxes.back().text;
  if (services.pauses > 0) said += "\nthe start waited for a run's mark (" + std::to_string(services.pauses) + " pauses)";
  return opened && services.pauses == 0;
}

// A maintenance run on the ground's register folder without sources: whether it succeeded, and
// its last box's text in `said`.
bool run_maintenance(const Ground& g, std::string& said) {
  FakeServices services;
  core::MaintenanceSettings settings{g.register_fixture().data() / "no-sources", g.register_fixture().data(), "BLATTIX"};
  settings.lock_wait = kLockWait;
  const bool done = core::MAKEDATABASE(settings);
  if (!services.boxes.empty()) said = services.boxes.back().text;
  return done;
}

// The register's lock file as a maintenance run made it, and the one file gripped there.
void made_register_lock(const Ground& g) {
  FileLock::Failure failure;
  ASSERT_TRUE(FileLock::lock(g.register_lock(), FileLock::Mode::Exclusive, failure))
      << failure.reason;
}
std::vector<fs::path> register_lock_alone(const Ground& g) { return {g.register_lock()}; }

// A lock file as an older version made it, readable by everyone: the victim's, or (the
// register's) root's.
void older_lock_file(const fs::path& file, uid_t owner = kVictim, gid_t group = kVictimGroup) {
  std::ofstream(file).close();
  ::chown(file.c_str(), owner, group);
  ::chmod(file.c_str(), 0644);
}
void older_register_lock(const Ground& g) {
  older_lock_file(g.register_lock(), 0, 0);
  made_register_lock(g);
}

// A maintenance run that went through the register's lock and failed only for want of sources.
bool run_passes_the_lock(const Ground& g, std::string& said) {
  return !run_maintenance(g, said) && said.starts_with("ORTREF: ");
}

const HolderCase kHolders[] = {
    {"SettingsWrite",
     [](const Ground& g) { ASSERT_TRUE(as_victim([&] { return write_settings(g); })); },
     [](const Ground& g) { return std::vector<fs::path>{g.home() / "blattix.ini", g.home() / "blattix.ini.lock"}; },
     [](const Ground& g, std::string&) { return as_victim([&] { return write_settings(g); }); }},
    {"SettingsWriteAfterAnOlderVersion",
     [](const Ground& g) {
       older_lock_file(g.home() / "blattix.ini.lock");
       ASSERT_TRUE(as_victim([&] { return write_settings(g); }));
     },
     [](const Ground& g) { return std::vector<fs::path>{g.home() / "blattix.ini", g.home() / "blattix.ini.lock"}; },
     [](const Ground& g, std::string&) { return as_victim([&] { return write_settings(g); }); }},
    {"MapListEntry",
     [](const Ground& g) {
       std::string error;
       ASSERT_TRUE(as_victim([&] { return add_to_map_list(g, error); })) << error;
     },
     [](const Ground& g) { return std::vector<fs::path>{g.home() / "blattix.lst", g.home() / "blattix.lst.lock"}; },
     [](const Ground& g, std::string& said) { return as_victim([&] { return add_to_map_list(g, said); }); }},
    {"MapListEntryAfterAnOlderVersion",
     [](const Ground& g) {
       older_lock_file(g.home() / "blattix.lst.lock");
       std::string error;
       ASSERT_TRUE(as_victim([&] { return add_to_map_list(g, error); })) << error;
     },
     [](const Ground& g) { return std::vector<fs::path>{g.home() / "blattix.lst", g.home() / "blattix.lst.lock"}; },
     [](const Ground& g, std::string& said) { return as_victim([&] { return add_to_map_list(g, said); }); }},
    // Every start opens the register: it takes no lock that a reader could hold.
    {"ProgramStart",
     made_register_lock, register_lock_alone,
     start_program},
    // A maintenance run never waits for a reader: only those who may change the register may
    // open its lock file, and one that an older version made readable by everyone is set right
    // by the first run.
    {"MaintenanceRun", made_register_lock, register_lock_alone, run_passes_the_lock},
    {"MaintenanceRunAfterAnOlderVersion", older_register_lock, register_lock_alone, run_passes_the_lock},
};

void PrintTo(const HolderCase& c, std::ostream* out) { *out << c.name; }

class HostileLockHolder : public ::testing::TestWithParam<HolderCase> {};

TEST_P(HostileLockHolder, AReaderHoldsUpNoWriteNorStartNorRun) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const HolderCase& c = GetParam();
  const Ground ground;
  c.before(ground);
  if (HasFatalFailure()) return;

  const auto files = c.gripped(ground);
  std::string taken;
  std::string said;
  bool went = false;
  int reader = -1;
  {
    // Made before the reader's process is forked, so that its watchdog thread only waits then.
    const Deadline deadline(std::string(c.name) + " while a reader holds on");
    taken = while_the_reader_holds(
        [&](int report, int done) { return hold_as_hard_as_possible(files, report, done); },
        [&] { went = c.work(ground, said); }, reader);
  }
  EXPECT_TRUE(went) << said << "\nthe reader holds: " << taken;
  EXPECT_EQ(reader, 0) << "the program's exclusive lock was refused to the reader without naming owner and mode: "
                       << taken;
}

INSTANTIATE_TEST_SUITE_P(Locks, HostileLockHolder, ::testing::ValuesIn(kHolders),
                         [](const auto& each) { return std::string(each.param.name); });

// ---- A lock file that another user made first ---------------------------------------------------

// In a folder with the sticky bit that everyone (1777) or the other user's group (3775) may write,
// where only a file's owner may replace it, the other user makes the lock file before the program
// does, read and write for everyone, sets a run's mark on it (its size) and holds a write lock on
// it. The victim's settings write and map-list entry in its home folder and root's maintenance run
// in the register folder refuse it at once, naming the lock file and its owner; a start of the
// program needs no lock, takes the mark for no run's and opens the register without a wait.
struct TakenFirstCase {
  const char* name;
  fs::path (*lock_file)(const Ground&);
  std::function<bool(const Ground&, std::string& said)> work;
  bool refused;
};

fs::path settings_lock(const Ground& g) { return g.home() / "blattix.ini.lock"; }
fs::path map_list_lock(const Ground& g) { return g.home() / "blattix.lst.lock"; }
fs::path register_lock_of(const Ground& g) { return g.register_lock(); }

const TakenFirstCase kTakenFirst[] = {
    {"SettingsWrite", settings_lock,
     [](const Ground& g, std::string& said) {
       return as_victim([&] {
         const auto status = platform::ini::write_value(g.home() / "blattix.ini", "s", "k", "wert",
                                                        platform::ini::NewSection::Adjoin, kLockWait);
         said = status.error();
         return static_cast<bool>(status);
       });
     },
     true},
    {"MapListEntry", map_list_lock,
     [](const Ground& g, std::string& said) { return as_victim([&] { return add_to_map_list(g, said); }); }, true},
    {"MaintenanceRun", register_lock_of, run_maintenance, true},
    {"ProgramStart", register_lock_of, start_program, false},
};

void PrintTo(const TakenFirstCase& c, std::ostream* out) { *out << c.name; }

// The sticky folders where the other user may make files: everyone's, or the other user's group's.
struct StickyFolder {
  const char* name;
  mode_t mode;
  gid_t group;  // 0: the folder's group stays
};
const StickyFolder kStickyFolders[] = {{"Everyones1777", 01777, 0}, {"Groups3775", 03775, kReaderGroup}};
void PrintTo(const StickyFolder& f, std::ostream* out) { *out << f.name; }

// The other user's side: makes `file` (read and write for everyone), takes a write lock on it and
// sets a run's mark (its size 1), reports and holds it until told.
int take_the_name_first(const fs::path& file, int report, int done) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const bool held = fd >= 0 && ::fchmod(fd, 0666) == 0 && ::fcntl(fd, F_OFD_SETLK, &whole) == 0 &&
                    ::ftruncate(fd, 1) == 0;
  const std::string line = held ? "held\n" : "not held\n";
  if (::write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 2;
  char byte = 0;
  static_cast<void>(::read(done, &byte, 1));
  return held ? 0 : 1;
}

class HostileLockTakenFirst : public ::testing::TestWithParam<std::tuple<TakenFirstCase, StickyFolder>> {};

TEST_P(HostileLockTakenFirst, ALockFileThatAnotherUserMadeFirstInAStickyFolderIsRefusedAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const TakenFirstCase& c = std::get<0>(GetParam());
  const StickyFolder& folder = std::get<1>(GetParam());
  const Ground ground;
  const fs::path lock_file = c.lock_file(ground);
  if (folder.group != 0) {
    ASSERT_EQ(::chown(lock_file.parent_path().c_str(), static_cast<uid_t>(-1), folder.group), 0);
  }
  ASSERT_EQ(::chmod(lock_file.parent_path().c_str(), folder.mode), 0);
  std::string said;
  bool went = false;
  int reader = -1;
  std::string line;
  {
    const Deadline deadline(std::string(c.name) + " with a lock file that another user made first");
    line = while_the_reader_holds([&](int report, int done) { return take_the_name_first(lock_file, report, done); },
                                  [&] { went = c.work(ground, said); }, reader);
  }
  ASSERT_EQ(line, "held") << "the other user made no lock file";
  EXPECT_EQ(reader, 0);
  if (!c.refused) {
    EXPECT_TRUE(went) << said;
    return;
  }
  EXPECT_FALSE(went);
  // Named with its owner at once: a wait for the holder would end saying that another holds it.
  const std::string named = lock_file.string() + ": die Sperrdatei geh\xF6rt " + platform::user_text(kReader);
  EXPECT_NE(said.find(named), std::string::npos) << said;
  EXPECT_NE(said.find("Abhilfe: "), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Locks, HostileLockTakenFirst,
                         ::testing::Combine(::testing::ValuesIn(kTakenFirst), ::testing::ValuesIn(kStickyFolders)),
                         hostile::JoinedNames());

// ---- Another file linked at a lock file's name ----------------------------------------------------

// A member of a group that may write a file of root's (root:group 0664) links it at the name of
// one of root's lock files, where the member may make files: the register's lock file in a
// register that everyone (1777) or the group (3775) may write with the sticky bit, where it is
// missing, or in place of it where the member may replace it (2775, 0777); the settings' and the
// map list's lock files in a group folder of root's (2775). Root's maintenance run, settings write
// and map-list entry refuse the lock file at once, naming it, and leave the file's mode, owner,
// size and content as they were; a start of the program, while the member holds a lock on the
// linked file (which holds bytes, as a run's mark does), opens the register without waiting.
struct LinkedCase {
  const char* name;
  mode_t folder;
  bool in_place_of_the_lock_file;  // root's lock file stood there, and the member removed it
  fs::path (*folder_of)(const Ground&);
  const char* lock_file;
  std::function<bool(const fs::path& folder, const Ground&, std::string& said)> work;
  bool refused;  // else it is a start, which the member's lock on the linked file must not hold up
};

fs::path register_folder(const Ground& g) { return g.register_fixture().data(); }
fs::path group_folder(const Ground& g) { return g.home().parent_path() / "gruppe"; }

bool roots_maintenance_run(const fs::path&, const Ground& g, std::string& said) { return run_maintenance(g, said); }
bool roots_start(const fs::path&, const Ground& g, std::string& said) { return start_program(g, said); }
bool roots_settings_write(const fs::path& folder, const Ground&, std::string& said) {
  const auto status = platform::ini::write_value(folder / "blattix.ini", "s", "k", "wert",
                                                 platform::ini::NewSection::Adjoin, kLockWait);
  said = status.error();
  return static_cast<bool>(status);
}
bool roots_map_list_entry(const fs::path& folder, const Ground&, std::string& said) {
  shell::MapListFile list((folder / "blattix.lst").string(), kLockWait);
  const bool done = list.BESTELLOEFFNEN() && list.append(shell::map_list_record("TK25", "5025", "Ort", "Amt"));
  said = list.error();
  return done;
}

const LinkedCase kLinked[] = {
    {"MaintenanceRunSticky1777", 01777, false, register_folder, ".makedatabase.lock", roots_maintenance_run, true},
    {"MaintenanceRunSticky3775", 03775, false, register_folder, ".makedatabase.lock", roots_maintenance_run, true},
    {"MaintenanceRunGroup2775", 02775, true, register_folder, ".makedatabase.lock", roots_maintenance_run, true},
    {"MaintenanceRunEveryones0777", 0777, true, register_folder, ".makedatabase.lock", roots_maintenance_run, true},
    {"ProgramStartSticky3775", 03775, false, register_folder, ".makedatabase.lock", roots_start, false},
    {"ProgramStartEveryones0777", 0777, true, register_folder, ".makedatabase.lock", roots_start, false},
    {"SettingsWriteGroup2775", 02775, false, group_folder, "blattix.ini.lock", roots_settings_write, true},
    {"MapListEntryGroup2775", 02775, false, group_folder, "blattix.lst.lock", roots_map_list_entry, true},
};

void PrintTo(const LinkedCase& c, std::ostream* out) { *out << c.name; }

// The member's side: links `file` at `at` (removing what stands there first where `replace`),
// takes a write lock on it where `hold`, reports and holds it until told.
int link_at_the_lock_files_name(const fs::path& file, const fs::path& at, bool replace, bool hold, int report,
                                int done) {
  if (replace) ::unlink(at.c_str());
  const bool linked = ::link(file.c_str(), at.c_str()) == 0;
  const int fd = ::open(at.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const bool held = linked && fd >= 0 && (!hold || ::fcntl(fd, F_OFD_SETLK, &whole) == 0);
  const std::string line = held ? "held\n" : "not held\n";
  if (::write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 2;
  char byte = 0;
  static_cast<void>(::read(done, &byte, 1));
  return held ? 0 : 1;
}

class HostileLockLinked : public ::testing::TestWithParam<LinkedCase> {};

TEST_P(HostileLockLinked, AFileLinkedAtALockFilesNameIsRefusedAndLeftAsItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const LinkedCase& c = GetParam();
  const Ground ground;
  const fs::path folder = c.folder_of(ground);
  fs::create_directories(folder);
  ASSERT_EQ(::chown(folder.c_str(), 0, kReaderGroup), 0);
  ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
  const fs::path lock_file = folder / c.lock_file;
  if (c.in_place_of_the_lock_file) {
    FileLock::Failure failure;
    ASSERT_TRUE(FileLock::lock(lock_file, FileLock::Mode::Exclusive, failure)) << failure.reason;
  }
  // Root's file, which the group may read and write, in a folder of root's that others may enter.
  const fs::path shared = ground.home().parent_path() / "daten";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
  const fs::path precious = shared / "liste.txt";
  const std::string content = "Zeile 1\nZeile 2\n";
  hostile::write_file(precious, content, 0664, 0, kReaderGroup);
  struct stat before {};
  ASSERT_EQ(::stat(precious.c_str(), &before), 0);

  std::string said;
  bool went = false;
  int member = -1;
  std::string line;
  {
    const Deadline deadline(std::string(c.name) + " with root's file linked at the lock file's name");
    line = while_the_reader_holds(
        [&](int report, int done) {
          return link_at_the_lock_files_name(precious, lock_file, c.in_place_of_the_lock_file, !c.refused, report,
                                             done);
        },
        [&] { went = c.work(folder, ground, said); }, member);
  }
  ASSERT_EQ(line, "held") << "the member linked and locked nothing";
  EXPECT_EQ(member, 0);
  struct stat after {};
  ASSERT_EQ(::stat(precious.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode) << "the linked file's mode changed";
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(bx::test::file_bytes(precious), content) << "the linked file's content changed";
  if (!c.refused) {
    EXPECT_TRUE(went) << said;
    return;
  }
  EXPECT_FALSE(went);
  const std::string named = lock_file.string() + ": die Sperrdatei geh\xF6rt " + platform::user_text(0) +
                            " (Rechte 0664) und hat noch 1 weiteren Namen";
  EXPECT_NE(said.find(named), std::string::npos) << said;
  EXPECT_NE(said.find("Abhilfe: "), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Locks, HostileLockLinked, ::testing::ValuesIn(kLinked),
                         [](const auto& each) { return std::string(each.param.name); });

// ---- Something in a lock file's place ------------------------------------------------------------

enum class Swapped { Pipe, LinkToAFile, LinkToAPipe };

struct SwapKind {
  const char* name;
  Swapped kind;
};
const SwapKind kSwapKinds[] = {
    {"Pipe", Swapped::Pipe}, {"LinkToAFile", Swapped::LinkToAFile}, {"LinkToAPipe", Swapped::LinkToAPipe}};

// Where the lock is taken: the lock file's name, and the taking, true when it went through.
struct LockPlace {
  const char* name;
  const char* lock_file;
  std::function<bool(const Ground&, std::string& said)> take;
};

const LockPlace kLockPlaces[] = {
    {"SettingsWrite", "home/blattix.ini.lock",
     [](const Ground& g, std::string& said) {
       const auto status = platform::ini::write_value(g.home() / "blattix.ini", "s", "k", "wert",
                                                      platform::ini::NewSection::Adjoin, kLockWait);
       said = status.error();
       return static_cast<bool>(status);
     }},
    {"MapListEntry", "home/blattix.lst.lock", [](const Ground& g, std::string& said) { return add_to_map_list(g, said); }},
    {"ProgramStart", "register",
     start_program},
    {"MaintenanceRun", "register",
     [](const Ground& g, std::string& said) {
       const bool done = run_maintenance(g, said);
       // The run takes the lock before it looks at its sources (missing here): it took it when
       // it failed for another reason.
       return done || (said.find("Sperren") == std::string::npos && said.find("bearbeitet") == std::string::npos);
     }},
};

fs::path lock_file_of(const Ground& g, const LockPlace& place) {
  return std::string_view(place.lock_file) == "register" ? g.register_lock()
                                                         : g.home().parent_path() / place.lock_file;
}

// The pipe and the file that the swapped-in things stand for or lead to, watched for every open
// (inotify IN_OPEN): what the taker opens there shows.
class Bait {
 public:
  explicit Bait(const fs::path& folder) : pipe_(folder / ".bait-pipe"), file_(folder / ".bait-file") {
    ::mkfifo(pipe_.c_str(), 0666);
    std::ofstream(file_) << "bait";
    watch_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ::inotify_add_watch(watch_, pipe_.c_str(), IN_OPEN);
    ::inotify_add_watch(watch_, file_.c_str(), IN_OPEN);
  }
  ~Bait() { ::close(watch_); }
  Bait(const Bait&) = delete;
  Bait& operator=(const Bait&) = delete;

  // Puts `kind` at `at` (its name free).
  bool put(Swapped kind, const fs::path& at) const {
    switch (kind) {
      case Swapped::Pipe:  // the watched pipe itself, by a second name
        return ::link(pipe_.c_str(), at.c_str()) == 0;
      case Swapped::LinkToAFile:
        return ::symlink(file_.c_str(), at.c_str()) == 0;
      case Swapped::LinkToAPipe:
        return ::symlink(pipe_.c_str(), at.c_str()) == 0;
    }
    return false;
  }
  // Whether anything opened the pipe or the file since the last call.
  bool opened() const {
    char events[4096];
    bool any = false;
    while (::read(watch_, events, sizeof events) > 0) any = true;
    return any;
  }

 private:
  fs::path pipe_;
  fs::path file_;
  int watch_ = -1;
};

void PrintTo(const LockPlace& place, std::ostream* out) { *out << place.name; }
void PrintTo(const SwapKind& kind, std::ostream* out) { *out << kind.name; }

class HostileLockFile : public ::testing::TestWithParam<std::tuple<LockPlace, SwapKind>> {};

// There before the lock is taken: refused at once (the start goes on without the lock, as for a
// lock file that it may not read), never opened.
TEST_P(HostileLockFile, WhatStandsInALockFilesPlaceIsNeverOpenedAndHoldsUpNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const LockPlace& place = std::get<0>(GetParam());
  const SwapKind& kind = std::get<1>(GetParam());
  const Ground ground;
  const fs::path lock_file = lock_file_of(ground, place);
  const Bait bait(lock_file.parent_path());
  ASSERT_TRUE(bait.put(kind.kind, lock_file));
  std::string said;
  bool went;
  {
    const Deadline deadline(std::string(place.name) + " with a " + kind.name + " as lock file");
    went = place.take(ground, said);
  }
  EXPECT_FALSE(bait.opened()) << "the " << kind.name << " in the lock file's place was opened";
  EXPECT_EQ(went, std::string_view(place.name) == "ProgramStart") << said;
  if (!went) {
    EXPECT_NE(said.find("keine gew\xF6hnliche Datei"), std::string::npos) << said;
  }
}

// Exchanged with the lock file again and again while the lock is taken, so that it stands there
// between any two steps of the taking: each taking either locks the lock file or refuses the
// thing by name, and the thing is never opened.
TEST_P(HostileLockFile, WhatIsSwappedInWhileTheLockIsTakenIsNeverOpened) {
  if (::geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const LockPlace& place = std::get<0>(GetParam());
  const SwapKind& kind = std::get<1>(GetParam());
  const Ground ground;
  const fs::path lock_file = lock_file_of(ground, place);
  std::string said;
  ASSERT_TRUE(place.take(ground, said)) << said;  // the lock file, as the program made it
  if (!fs::exists(lock_file)) {
    // A start makes no lock file: a maintenance run's does.
    FileLock::Failure failure;
    ASSERT_TRUE(FileLock::lock(lock_file, FileLock::Mode::Exclusive, failure))
        << failure.reason;
  }
  const Bait bait(lock_file.parent_path());
  const fs::path other = lock_file.parent_path() / ".swapped";
  ASSERT_TRUE(bait.put(kind.kind, other));

  std::atomic<bool> stop{false};
  std::atomic<long> swaps{0};
  std::thread swapper([&] {
    while (!stop.load()) {
      if (::renameat2(AT_FDCWD, lock_file.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
    }
  });
  int refused = 0;
  int taken = 0;
  {
    const Deadline deadline(std::string(place.name) + " while a " + kind.name + " is swapped in");
    // A start that sees the register's lock file change opens the register again and at last
    // says that the register is being rebuilt: what it says then is not the point here.
    const bool names_it = std::string_view(place.name) != "ProgramStart";
    for (int round = 0; round < 100 && !HasFailure(); ++round) {
      said.clear();
      if (place.take(ground, said)) {
        ++taken;
      } else {
        ++refused;
        if (names_it) {
          // Refused as no regular file, or (a bait that root swapped into a user's folder) as a
          // step from that user's folder into root's file.
          EXPECT_TRUE(said.find("keine gew\xF6hnliche Datei") != std::string::npos ||
                      said.find("erreicht \xFC" "ber einen Ordner von") != std::string::npos)
              << said;
        }
      }
    }
  }
  stop = true;
  swapper.join();
  EXPECT_FALSE(bait.opened()) << "the " << kind.name << " swapped into the lock file's place was opened";
  EXPECT_GT(swaps.load(), 0);
  RecordProperty("taken", taken);
  RecordProperty("refused", refused);
}

INSTANTIATE_TEST_SUITE_P(Places, HostileLockFile,
                         ::testing::Combine(::testing::ValuesIn(kLockPlaces), ::testing::ValuesIn(kSwapKinds)),
                         hostile::JoinedNames());

}  // namespace
}  // namespace bx::test
