// The maintenance run and the program's start on file systems of their own, each mounted for the
// test: btrfs (a link count of 1 for every folder, and stat shows other device numbers than the
// system's list of held locks), xfs, overlayfs (its upper layer on a tmpfs, its lower one on ext4),
// tmpfs and ext4. On each: a whole run; a run cut off while it replaces the tables, a start after
// it (it says so at once) and the next run's recovery; a start while a run is at work (it waits
// and says so, naming who holds the run's lock), by the register's owner and by a user who may not
// open the run's lock file. And FAT through FUSE, which keeps no owners and modes: the run refuses
// at once, naming the file system. Only root may mount; elsewhere each skips with that reason.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "core/register/open_close.h"
#include "platform/sys/door.h"
#include "platform/sys/file_lock.h"
#include "platform/text/cp1252.h"
#include "support/fake_services.h"
#include "support/maintenance_runs.h"
#include "support/mounted_file_system.h"
#include "support/paths.h"
#include "support/processes.h"

namespace bx::core {
namespace {

namespace fs = std::filesystem;
using namespace platform::literals;
using test::FileSystem;

const std::vector<std::string> kTables = {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"};

// What a start said: whether the register opened, how often it paused to wait for a run, and its
// box (empty where none showed).
struct Start {
  bool opened = false;
  int pauses = 0;
  std::string box;
};

// What a start wrote into `file`: "1" or "0" (opened), its pauses, and on the next line its box.
Start said_by(const fs::path& file) {
  const std::string bytes = test::file_bytes(file);
  Start result;
  const std::size_t end = bytes.find('\n');
  if (end == std::string::npos) return result;
  result.opened = bytes.starts_with('1');
  result.pauses = std::atoi(bytes.c_str() + 2);
  result.box = bytes.substr(end + 1);
  return result;
}

// A start of the program on the register at `paths`, as this process's user or (other) as a user
// who may not open the run's lock file, which waits at most `wait` for a run at work; what it said,
// which it writes into `file` (in a folder that both users may write).
Start start_on(const RegisterPaths& paths, const fs::path& file, bool other, std::chrono::milliseconds wait) {
  fs::remove(file);
  const auto work = [&] {
    test::FakeServices ui;
    const bool opened = DBOEFFNEN(paths, {}, wait);
    DBSCHLIESSEN();
    std::ofstream(file) << (opened ? "1" : "0") << ' ' << ui.pauses << '\n'
                        << (ui.boxes.empty() ? "" : ui.boxes.back().text);
    return 0;
  };
  if (other) {
    EXPECT_EQ(test::run_as_other_user(work), 0) << "the other user's start did not end";
  } else {
    work();
  }
  return said_by(file);
}

class OnFileSystem : public ::testing::TestWithParam<FileSystem> {
 protected:
  void SetUp() override {
    mounted_.emplace(GetParam());
    if (!mounted_->unavailable().empty()) GTEST_SKIP() << "the file system cannot be mounted here: " << mounted_->unavailable();
    for (const fs::path& folder : {target(), index(), said()}) fs::create_directory(folder);
    // Other users build their index files and leave what they said here.
    fs::permissions(index(), fs::perms::all);
    fs::permissions(said(), fs::perms::all);
    std::ofstream(target() / std::string(kTargetMarker)).flush();
    test::write_empty_sources(sources());
  }

  fs::path target() const { return mounted_->root() / "register"; }
  fs::path sources() const { return mounted_->root() / "quellen"; }
  fs::path index() const { return mounted_->root() / "index"; }
  fs::path said() const { return mounted_->root() / "gesagt"; }
  RegisterPaths paths() const { return {target().string() + "/", index().string() + "/", "BLATTIX"}; }

  // A run of the maintenance mode; `before_change` is its hook before each change of the install.
  bool run(std::string* box = nullptr, std::function<void()> before_change = {}) const {
    test::FakeServices ui;
    MaintenanceSettings settings{sources(), target(), "BLATTIX"};
    settings.before_install_change = std::move(before_change);
    const bool done = MAKEDATABASE(settings);
    if (box != nullptr) *box = ui.boxes.empty() ? "" : ui.boxes.back().text;
    return done;
  }
  // How many of the six tables stand in the register folder.
  std::size_t tables_in() const {
    return static_cast<std::size_t>(
        std::count_if(kTables.begin(), kTables.end(), [this](const std::string& t) { return fs::exists(target() / t); }));
  }
  // Whether the install has begun to bring in its new tables and `in` of them are in.
  bool new_tables_in(std::size_t in) const {
    return fs::exists(target() / ".makedatabase-old-complete") && tables_in() == in;
  }

  // A start of the program on the register, as this process's user or (other) as a user who may
  // not open the run's lock file, which waits at most `wait` for a run at work.
  Start start(bool other, std::chrono::milliseconds wait) const {
    return start_on(paths(), said() / "start", other, wait);
  }

  std::string cut_off() const {
    return "Ein Lauf des Wartungsmodus in " + paths().cDaten +
           std::string("\nwurde abgebrochen, während er die Tabellen austauschte"_cp);
  }
  std::string busy() const { return "Das Register in " + paths().cDaten + "\nwird gerade vom Wartungsmodus neu aufgebaut!"; }

  std::optional<test::MountedFileSystem> mounted_;
};

// The state folders of an install, none of which a run that went through leaves.
bool no_state_folder(const fs::path& target) {
  for (const char* name : {".makedatabase", ".makedatabase-old", ".makedatabase-old-complete", ".makedatabase-done"})
    if (fs::exists(fs::symlink_status(target / name))) return false;
  return true;
}

// A run goes through; one cut off (killed) once two of its new tables are in leaves its mark, and
// a start then says at once, by either user, that a run was cut off and what is missing; the next
// run puts the old register back, says so, and goes through, and a start opens the register at
// once. (On btrfs, where every folder has the link count 1, the first run once stopped at the
// folder it had just made, and every later one at that folder, empty.)
TEST_P(OnFileSystem, ARunACutRunAndItsRecovery) {
  std::string box;
  ASSERT_TRUE(run(&box)) << box;
  EXPECT_EQ(tables_in(), kTables.size());
  EXPECT_TRUE(no_state_folder(target()));

  std::fflush(nullptr);
  const pid_t cut = ::fork();
  if (cut == 0) {
    run(nullptr, [this] {
      if (new_tables_in(2)) ::kill(::getpid(), SIGKILL);
    });
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(cut, &status, 0), cut);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not cut off: " << status;
  ASSERT_EQ(tables_in(), 2u);
  ASSERT_EQ(fs::file_size(target() / std::string(kRegisterLock)), 1u) << "the run left no mark";

  for (const bool other : {false, true}) {
    SCOPED_TRACE(other ? "a start of a user who may not open the lock file" : "a start of the register's owner");
    const Start after = start(other, kInstallWait);
    EXPECT_FALSE(after.opened);
    EXPECT_EQ(after.pauses, 0) << "the start waited for a run that was cut off";
    EXPECT_TRUE(after.box.starts_with(cut_off())) << after.box;
    EXPECT_NE(after.box.find("\nEs fehlen: "), std::string::npos) << after.box;
  }

  ASSERT_TRUE(run(&box)) << box;
  EXPECT_NE(box.find("Ein abgebrochener Lauf hatte den Austausch der Tabellen begonnen; die alten Tabellen sind "
                     "zurückgelegt."_cp),
            std::string::npos)
      << box;
  EXPECT_EQ(tables_in(), kTables.size());
  EXPECT_TRUE(no_state_folder(target()));
  const Start now = start(false, kInstallWait);
  EXPECT_TRUE(now.opened) << now.box;
  EXPECT_EQ(now.pauses, 0);
}

// A start while a run replaces the tables (held at its hook, two new tables in) waits for it and,
// where the run is still at work when the wait ends, says that the register is being rebuilt and
// who holds the run's lock, as far as the user may see: the run's process for its own user, and
// for a user who may not open the lock file, who may hold it. (On btrfs and overlayfs a start once
// took a run at work for one that was cut off, as stat's device number is not the one of the
// system's list of held locks.)
TEST_P(OnFileSystem, AStartWhileARunIsAtWorkWaitsAndSaysSo) {
  std::string box;
  ASSERT_TRUE(run(&box)) << box;
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::fflush(nullptr);
  const pid_t at_work = ::fork();
  if (at_work == 0) {
    ::close(ready[0]);
    ::close(go[1]);
    bool held = false;
    const bool done = run(nullptr, [&] {
      if (held || !new_tables_in(2)) return;
      held = true;
      char byte = 1;
      if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(4);
    });
    ::_exit(done && held ? 0 : 3);
  }
  ::close(ready[1]);
  ::close(go[0]);
  // The run goes on once this end is written or closed, also where the test stops early.
  struct Release {
    int go, ready;
    pid_t run;
    ~Release() {
      if (go >= 0) ::close(go);
      ::close(ready);
      if (run > 0) ::waitpid(run, nullptr, 0);
    }
  } release{go[1], ready[0], at_work};
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the run never came to its install";

  const struct {
    bool other;
    std::string holder;
  } starts[] = {
      {false, test::process_text(at_work, ::geteuid())},
      {true, platform::user_text(test::kOtherUser) + " nicht sehen kann (halten kann sie, wer sie schreiben darf: root)"},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.other ? "a start of a user who may not open the lock file" : "a start of the register's owner");
    const Start during = start(s.other, std::chrono::milliseconds{300});
    EXPECT_FALSE(during.opened);
    EXPECT_GT(during.pauses, 0) << "the start did not wait for the run at work";
    EXPECT_TRUE(during.box.starts_with(busy() + "\nDie Sperre .makedatabase.lock h\xE4lt ")) << during.box;
    EXPECT_NE(during.box.find(s.holder), std::string::npos) << during.box;
  }

  ASSERT_EQ(::write(go[1], &byte, 1), 1);
  ::close(std::exchange(release.go, -1));
  int status = 0;
  ASSERT_EQ(::waitpid(at_work, &status, 0), at_work);
  release.run = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run held at work did not go through: " << status;
  EXPECT_TRUE(start(false, kInstallWait).opened);
}

INSTANTIATE_TEST_SUITE_P(Maintenance, OnFileSystem,
                         ::testing::Values(FileSystem::Ext4, FileSystem::Btrfs, FileSystem::Xfs, FileSystem::Tmpfs,
                                           FileSystem::Overlay),
                         [](const ::testing::TestParamInfo<FileSystem>& each) { return test::name_of(each.param); });

// On FAT through FUSE every file and folder shows the owner and mode that the mount gives all and
// keeps no other: the run refuses at once, naming the folder, the file system and what to do, and
// makes nothing there, not even its lock file. (It once stopped at its own folder, or refused the
// lock file it had just made and advised a chmod that cannot work there.)
TEST(OnFatThroughFuse, TheRunRefusesAtOnceAndNamesTheFileSystem) {
  const test::MountedFileSystem fat(FileSystem::FuseVfat);
  if (!fat.unavailable().empty()) GTEST_SKIP() << "the file system cannot be mounted here: " << fat.unavailable();
  const fs::path target = fat.root() / "register";
  fs::create_directory(target);
  std::ofstream(target / std::string(kTargetMarker)).flush();
  const test::TempDir sources;
  test::write_empty_sources(sources.path());
  test::FakeServices ui;
  EXPECT_FALSE(MAKEDATABASE({sources.path(), target, "BLATTIX"}));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            std::string("Zielverzeichnis ohne Eigentümer und Rechte!\n"_cp) + target.string() +
                std::string(": liegt auf einem Dateisystem vom Typ „fuse.fusefat“ (eingehängt in "_cp) +
                fat.root().string() +
                std::string("), das keine Eigentümer und Rechte seiner Dateien kennt: jede zeigt, was das Einhängen "
                            "allen gibt, und ein Lauf des Wartungsmodus kann dort weder zeigen, dass seine Ordner und "
                            "Dateien die seinen sind, noch andere davon abhalten, in sie zu schreiben. Der Lauf ändert "
                            "nichts. Abhilfe: das Register in einem Ordner auf einem Linux-Dateisystem (ext4, btrfs, "
                            "xfs) bauen (BLATTIX_MAKEDATABASE_TARGET) und es von dort kopieren, oder diesen Datenträger "
                            "mit einem solchen Dateisystem formatieren.\r\nDas Programm wird beendet!"_cp));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(target)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{std::string(kTargetMarker)}) << "the run made something there";
}

// Where the system's list of held locks may not name a file's locks (FUSE may leave them to its
// server), a start tells a run at work from a cut one by asking the system through the lock file,
// where it may open it: it waits while the lock is held, and says at once that a run was cut off
// once it is not. A user who may not open the lock file there cannot tell: the start waits and
// says so, naming the file system, and takes no mark for a cut run's.
TEST(OnFatThroughFuse, AStartAsksThroughTheLockFileOrWaitsAndSaysItCannotSee) {
  const test::MountedFileSystem fat(FileSystem::FuseVfat);
  if (!fat.unavailable().empty()) GTEST_SKIP() << "the file system cannot be mounted here: " << fat.unavailable();
  const fs::path data = fat.root() / "register";
  fs::create_directory(data);
  const test::TempDir index, said;
  fs::permissions(index.path(), fs::perms::all);
  fs::permissions(said.path(), fs::perms::all);
  const RegisterPaths paths{data.string() + "/", index.path().string() + "/", "BLATTIX"};
  // A run's lock, held, and its mark (fusefat cannot change a file's size but by writing it).
  std::ofstream(data / std::string(kRegisterLock)) << '1';
  std::optional<platform::FileLock> run;
  platform::FileLock::Failure failure;
  run.emplace(platform::FileLock::try_lock(data / std::string(kRegisterLock), platform::FileLock::Mode::Exclusive,
                                           failure));
  ASSERT_TRUE(*run) << failure.reason;
  ASSERT_EQ(fs::file_size(data / std::string(kRegisterLock)), 1u);
  // A start of root's (who may open the lock file) or of the other user: whether the register
  // opened, how often it paused, and its box.
  const auto start = [&](bool other) {
    return start_on(paths, said.path() / "start", other, std::chrono::milliseconds{300});
  };
  const std::string folder = paths.cDaten;
  const std::string cannot_see =
      "Das Register in " + folder +
      "\nwird vielleicht gerade vom Wartungsmodus neu aufgebaut: ein Lauf hat auf .makedatabase.lock vermerkt, dass er "
      "die Tabellen austauscht, und ob ein Lauf die Sperre noch h\xE4lt, kann " +
      platform::user_text(test::kOtherUser) +
      " nicht sehen: er darf die Sperrdatei nicht \xF6" "ffnen, und die Liste der gehaltenen Sperren nennt auf diesem "
      "Dateisystem (fuse.fusefat) nicht jede. Er kann auch abgebrochen worden sein.\nAbhilfe: ";

  {
    SCOPED_TRACE("the run at work");
    const Start own = start(false);
    EXPECT_FALSE(own.opened);
    EXPECT_GT(own.pauses, 0) << "root's start did not wait for the run at work";
    EXPECT_TRUE(own.box.starts_with("Das Register in " + folder +
                                    "\nwird gerade vom Wartungsmodus neu aufgebaut!\nDie Sperre .makedatabase.lock h\xE4lt " +
                                    platform::user_text(0) + " (Prozess " + std::to_string(::getpid())))
        << own.box;
    const Start other = start(true);
    EXPECT_FALSE(other.opened);
    EXPECT_GT(other.pauses, 0) << "the other user's start did not wait";
    EXPECT_TRUE(other.box.starts_with(cannot_see)) << other.box;
  }
  run.reset();
  {
    SCOPED_TRACE("the run cut off");
    const Start own = start(false);
    EXPECT_EQ(own.pauses, 0) << "root's start waited for a run that was cut off";
    EXPECT_TRUE(own.box.starts_with("Ein Lauf des Wartungsmodus in " + folder + "\nwurde abgebrochen")) << own.box;
    const Start other = start(true);
    EXPECT_GT(other.pauses, 0) << "the other user's start took the mark for a cut run's";
    EXPECT_TRUE(other.box.starts_with(cannot_see)) << other.box;
  }
}

}  // namespace
}  // namespace bx::core
