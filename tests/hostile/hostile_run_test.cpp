// The maintenance run on hostile ground: a member of the group that may write the register folder
// moves folders to the names of the run's folders, before a run and while it works (paced by the
// run's own hook). A run takes for its own only what it can show it made: nothing of another
// user's, nor of the runner's own that the run did not make, is changed, moved or removed, and
// what stands at one of its names without that proof is named and left as it is. Every case needs
// root (folders of four users, runs as each victim).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "core/maintenance/makedatabase.h"
#include "core/register/open_close.h"
#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"
#include "support/fake_services.h"
#include "support/hostile_ground.h"
#include "support/maintenance_runs.h"
#include "support/paths.h"
#include "support/processes.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace hostile;

// A user who is neither victim nor attacker (need not exist).
constexpr uid_t kThirdUser = 4244;
// A register folder that the group shares with the sticky bit as well.
constexpr SharedFolder kStickyGroupFolder{"Group3775", 03775, kSharedGroup};
constexpr SharedFolder kRegisterFolders[] = {kStickyGroupFolder, kStickyFolder, kGroupFolder};
constexpr const char* kTables[] = {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"};

// What a run said at its end, and whether it succeeded.
struct RunOutcome {
  bool done = false;
  std::string said;
};

RunOutcome run_maintenance(const fs::path& sources, const fs::path& target,
                           const std::function<void()>& before_change = {}) {
  FakeServices services;
  core::MaintenanceSettings settings{sources, target, "BLATTIX"};
  settings.lock_wait = 300ms;
  settings.before_install_change = before_change;
  RunOutcome outcome;
  outcome.done = core::MAKEDATABASE(settings);
  if (!services.boxes.empty()) outcome.said = services.boxes.back().text;
  return outcome;
}

// Everything below a folder, by path relative to it: kind, inode, owner, group, mode and bytes.
std::map<std::string, std::string> tree_of(const fs::path& folder) {
  std::map<std::string, std::string> relative;
  for (const auto& [path, state] : snapshot(folder)) relative[fs::relative(path, folder).string()] = state;
  struct stat st {};
  relative["."] = ::lstat(folder.c_str(), &st) == 0 ? std::to_string(st.st_ino) + " " + std::to_string(st.st_uid) +
                                                          " " + std::to_string(st.st_mode)
                                                    : "fehlt";
  return relative;
}

// The name in `folder` (not below) that leads to the inode `ino`; empty where none does.
fs::path find_inode(const fs::path& folder, ino_t ino) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) == 0 && st.st_ino == ino) return entry.path();
  }
  return {};
}

ino_t inode_of(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// ---- A folder moved to one of the run's names before the run -----------------------------------

constexpr const char* kRunsNames[] = {".makedatabase", ".makedatabase-old", ".makedatabase-old-complete",
                                      ".makedatabase-done"};

class HostileRunsName : public ::testing::TestWithParam<std::tuple<Victim, SharedFolder, const char*>> {};

// A member moves the victim's own group folder (which the group may move, but the member may not
// empty) from the group's project folder into the register folder, at one of the names of the
// run's folders; the sticky bit of a 3775 or 1777 register does not keep a folder from being moved
// in. The owner alone is no proof: the victim's run takes it for no leftover of its own, deletes
// nothing of it, names it with its owner and what to do, and changes nothing (exit code not 0).
TEST_P(HostileRunsName, AFolderOfTheVictimsOwnMovedInIsNamedAndKept) {
  if (!is_root()) GTEST_SKIP() << "needs root: folders of three users, the run as each victim";
  const auto& [victim, shared, name] = GetParam();
  const Ground ground(victim, shared);
  const fs::path projects = ground.base() / "gruppe";
  make_folder(projects, 02775, 0, kSharedGroup);
  const fs::path moved = projects / "projekt";
  movable_folder(moved, victim.uid);
  const auto before = tree_of(moved);
  const fs::path at = ground.shared() / name;
  ASSERT_EQ(as_attacker([&] { return ::rename(moved.c_str(), at.c_str()); }), 0) << "the member could not move it in";
  auto register_before = tree_of(ground.shared());

  RunOutcome outcome;
  ASSERT_TRUE(as_victim(victim, [&] { outcome = run_maintenance(ground.base() / "sources", ground.shared()); }));

  EXPECT_FALSE(outcome.done) << "the run took the folder for its own";
  EXPECT_NE(outcome.said.find(platform::path_text(at) + " (" + platform::user_text(victim.uid) + ", Rechte 2775)"),
            std::string::npos)
      << outcome.said;
  EXPECT_NE(outcome.said.find("Abhilfe"), std::string::npos) << outcome.said;
  // The register folder as it was, but for the lock file that the run made.
  auto register_after = tree_of(ground.shared());
  register_after.erase(".makedatabase.lock");
  register_before.erase(".makedatabase.lock");
  EXPECT_EQ(register_after, register_before) << "the run changed the register folder";
  EXPECT_EQ(tree_of(at), before) << "the run changed what was moved in";
}

INSTANTIATE_TEST_SUITE_P(Maintenance, HostileRunsName,
                         ::testing::Combine(::testing::ValuesIn(kVictims), ::testing::ValuesIn(kRegisterFolders),
                                            ::testing::ValuesIn(kRunsNames)),
                         [](const ::testing::TestParamInfo<HostileRunsName::ParamType>& each) {
                           std::string name = std::get<2>(each.param) + 1;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return std::string(std::get<0>(each.param).name) + "_" + std::get<1>(each.param).name +
                                  "_" + name;
                         });

// ---- Swaps while root's run works ------------------------------------------------------------------

// The register folders that root maintains and a member may write: the member's own, and root's
// group folder (2775).
struct Register {
  const char* name;
  uid_t owner;
  mode_t mode;
};
constexpr Register kAttackersRegister{"AttackersOwnRegister", kAttacker, 0755};
constexpr Register kRootsGroupRegister{"RootsGroupRegister", 0, 02775};
constexpr Register kRegisters[] = {kAttackersRegister, kRootsGroupRegister};
void PrintTo(const Register& r, std::ostream* out) { *out << r.name; }

// What the member does, and when: at the run's hook (before a change of the run's) once the
// folder `at` stands, the `nth` time it is met there.
struct Swap {
  const char* name;
  const char* at;
  int nth;
  // The folder that the member moves to `at` (the run's own goes aside first): a third user's
  // folder in the register folder, root's group folder, or an empty folder of the member's.
  enum class What { ThirdUsersFolder, RootsGroupFolder, EmptyFolder } what;
  // Whether the run still succeeds: the attack comes after its new tables are in.
  bool run_succeeds;
};
constexpr Swap kSwaps[] = {
    // Right after the run renamed its folder of old files to "-done", before it removes it.
    {"ThirdUsersFolderForTheOldFilesFolder", ".makedatabase-done", 1, Swap::What::ThirdUsersFolder, true},
    // Between the make of the aside folder and its hold, and once it is held.
    {"RootsFolderForTheAsideFolderJustMade", ".makedatabase-old", 1, Swap::What::RootsGroupFolder, false},
    {"RootsFolderForTheAsideFolderHeld", ".makedatabase-old", 2, Swap::What::RootsGroupFolder, false},
    // The work folder, just before the run removes it at its end.
    {"EmptyFolderForTheWorkFolder", ".makedatabase-done", 1, Swap::What::EmptyFolder, true},
};
void PrintTo(const Swap& s, std::ostream* out) { *out << s.name; }

class HostileRunSwap : public ::testing::TestWithParam<std::tuple<Swap, Register>> {};

// Root's run replaces the register that a first run built; the member swaps as the case says. The
// run works on the folders it holds, renames and removes only by names that lead to them, and
// leaves what the member put at its names as it is: the third user's and root's folders keep
// everything (mode and owner too), the member's empty folder stays, and the run's own folder,
// wherever the member moved it, is emptied. A run cut short by the swap leaves the old register
// whole; one that is through names what it left, with its new register in place.
TEST_P(HostileRunSwap, WhatTheMemberPutsAtTheRunsNamesIsKept) {
  if (!is_root()) GTEST_SKIP() << "needs root: folders of four users";
  const auto& [swap, reg] = GetParam();
  const TempDir base;
  ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
  const fs::path target = base.path() / "register";
  make_folder(target, reg.mode, reg.owner, kSharedGroup);
  write_file(target / std::string(core::kTargetMarker), "", 0644, reg.owner, kSharedGroup);
  const fs::path sources = base.path() / "sources";
  ASSERT_NO_FATAL_FAILURE(write_empty_sources(sources));
  const RunOutcome first = run_maintenance(sources, target);
  ASSERT_TRUE(first.done) << first.said;
  std::map<std::string, std::string> old_tables;
  for (const char* table : kTables) old_tables[table] = snapshot(target).at((target / table).string());

  // What the member moves in, and from where.
  const fs::path projects = base.path() / "gruppe";
  make_folder(projects, 02775, 0, kSharedGroup);
  fs::path moved;
  switch (swap.what) {
    case Swap::What::ThirdUsersFolder:
      moved = target / "dritter";
      make_folder(moved, 0755, kThirdUser, kSharedGroup);
      write_file(moved / "datei", kSecretFile, 0600, kThirdUser, kSharedGroup);
      break;
    case Swap::What::RootsGroupFolder:
      moved = projects / "root";
      movable_folder(moved, 0);
      break;
    case Swap::What::EmptyFolder:
      break;
  }
  const auto moved_before = moved.empty() ? std::map<std::string, std::string>{} : tree_of(moved);
  const ino_t moved_inode = moved.empty() ? 0 : inode_of(moved);
  const fs::path at = target / swap.at;
  const fs::path aside = target / "beiseite";
  const fs::path work = target / ".makedatabase";

  int met = 0;
  int swapped = -1;
  const RunOutcome outcome = run_maintenance(sources, target, [&] {
    if (swapped >= 0 || !fs::exists(fs::symlink_status(at)) || ++met < swap.nth) return;
    swapped = as_attacker([&] {
      if (swap.what == Swap::What::EmptyFolder)
        return ::rename(work.c_str(), aside.c_str()) | ::mkdir(work.c_str(), 0777) | ::chmod(work.c_str(), 0777);
      return ::rename(at.c_str(), aside.c_str()) | ::rename(moved.c_str(), at.c_str());
    });
  });
  ASSERT_EQ(swapped, 0) << "the member did not swap";

  EXPECT_EQ(outcome.done, swap.run_succeeds) << outcome.said;
  if (swap.what == Swap::What::EmptyFolder) {
    // The member's folder stays, as he made it, and the run's own is emptied where it went.
    struct stat st {};
    ASSERT_EQ(::lstat(work.c_str(), &st), 0) << "the member's folder was removed";
    EXPECT_EQ(st.st_uid, kAttacker);
    EXPECT_EQ(st.st_mode & 07777, 0777u);
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_NE(outcome.said.find(platform::path_text(work)), std::string::npos) << outcome.said;
  } else {
    // Found wherever the run left it, and put back for the comparison.
    const fs::path found = find_inode(target, moved_inode);
    ASSERT_FALSE(found.empty()) << "the member's folder is gone";
    EXPECT_EQ(found, at) << "the run moved what the member put at " << swap.at;
    ASSERT_EQ(::rename(found.c_str(), moved.c_str()), 0);
    EXPECT_EQ(tree_of(moved), moved_before) << "the run changed what the member put at " << swap.at;
    EXPECT_NE(outcome.said.find(platform::path_text(at)), std::string::npos) << outcome.said;
  }
  // The run's own folder, which the member moved aside, is emptied there (or was never filled).
  ASSERT_TRUE(fs::is_directory(fs::symlink_status(aside))) << "the run's own folder is gone from where it went";
  EXPECT_TRUE(fs::is_empty(aside)) << "the run's own folder was not emptied where it went";
  const auto register_now = snapshot(target);
  for (const char* table : kTables) {
    const auto it = register_now.find((target / table).string());
    ASSERT_NE(it, register_now.end()) << table << " is missing";
    if (swap.run_succeeds) {
      EXPECT_NE(it->second, old_tables.at(table)) << table << " is not the new one";
    } else {
      EXPECT_EQ(it->second, old_tables.at(table)) << table << " is not the old one";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Maintenance, HostileRunSwap,
                         ::testing::Combine(::testing::ValuesIn(kSwaps), ::testing::ValuesIn(kRegisters)),
                         JoinedNames());

// ---- Root's group register (2775) and what a member does there between and during runs -----------

// Root's register folder that the shared group may write (2775), with a register that root's first
// run built, its sources beside it.
class RootsGroupRegister : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!is_root()) GTEST_SKIP() << "needs root: root's register, a member's files and processes";
    ASSERT_EQ(::chmod(base_.path().c_str(), 0755), 0);
    make_folder(target(), 02775, 0, kSharedGroup);
    write_file(target() / std::string(core::kTargetMarker), "", 0644, 0, kSharedGroup);
    write_empty_sources(sources());
    const RunOutcome first = run_maintenance(sources(), target());
    ASSERT_TRUE(first.done) << first.said;
  }
  fs::path target() const { return base_.path() / "register"; }
  fs::path sources() const { return base_.path() / "sources"; }
  // The inodes of the six tables as they stand (0 for a missing one).
  std::vector<ino_t> tables() const {
    std::vector<ino_t> inodes;
    for (const char* table : kTables) inodes.push_back(inode_of(target() / table));
    return inodes;
  }

  TempDir base_;
};

// A root's run cut off (killed) once three of its new tables are in leaves the old tables in its
// "-old-complete"; a member renames that folder to "-done". Root's next run takes it for no
// finished run's (its mark names the name the run gave it): it names the folder, the name and the
// run, and deletes nothing. (A run once deleted the old tables there as a finished run's left-overs,
// said that the tables had been replaced, and a failed run then left 3 of 6 tables, or none.) With
// its name back, the next run puts the old register back.
TEST_F(RootsGroupRegister, AMemberRenamingACutRunsFolderAmongTheRunsNamesIsStopped) {
  const auto old_tables = tables();
  std::fflush(nullptr);
  const pid_t cut = ::fork();
  if (cut == 0) {
    run_maintenance(sources(), target(), [this] {
      if (!fs::exists(target() / ".makedatabase-old-complete")) return;
      const std::vector<ino_t> now = tables();
      if (std::count_if(now.begin(), now.end(), [](ino_t inode) { return inode != 0; }) == 3) ::kill(::getpid(), SIGKILL);
    });
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(cut, &status, 0), cut);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not cut off: " << status;
  const fs::path complete = target() / ".makedatabase-old-complete", done = target() / ".makedatabase-done";
  ASSERT_EQ(as_attacker([&] { return ::rename(complete.c_str(), done.c_str()); }), 0) << "the member could not rename";
  auto before = tree_of(target());

  const RunOutcome refused = run_maintenance(sources(), target());
  EXPECT_FALSE(refused.done) << "the run took the renamed folder for a finished run's";
  EXPECT_NE(refused.said.find(platform::path_text(done) + " (" + platform::user_text(0) +
                              ", Rechte 0755) ist unter diesem Namen kein Ordner eines Laufs des Wartungsmodus: der "
                              "Lauf von " +
                              platform::user_text(0) + ", Prozess " + std::to_string(cut) + ", begonnen "),
            std::string::npos)
      << refused.said;
  EXPECT_NE(refused.said.find(" hat ihn als .makedatabase-old-complete angelegt"), std::string::npos) << refused.said;
  EXPECT_EQ(refused.said.find("schon ausgetauscht"), std::string::npos) << refused.said;
  auto after = tree_of(target());
  before.erase(".makedatabase.lock");
  after.erase(".makedatabase.lock");
  EXPECT_EQ(after, before) << "the run changed the register folder";

  ASSERT_EQ(::rename(done.c_str(), complete.c_str()), 0);
  const RunOutcome back = run_maintenance(sources(), target());
  EXPECT_TRUE(back.done) << back.said;
  EXPECT_NE(back.said.find("die alten Tabellen sind zur\xFC" "ckgelegt."), std::string::npos) << back.said;
  const auto now = tables();
  EXPECT_EQ(std::count(now.begin(), now.end(), ino_t{0}), 0) << "a table is missing";
}

// A member's process that holds the register's lock file (open for writing, as the group may) and
// marks it (its size 1), as a run at work does, until the object goes.
class MembersLock {
 public:
  explicit MembersLock(const fs::path& lock_file) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      const gid_t group = kSharedGroup;
      if (::setgroups(1, &group) != 0 || ::setresgid(group, group, group) != 0 ||
          ::setresuid(kAttacker, kAttacker, kAttacker) != 0)
        ::_exit(2);
      const int fd = ::open(lock_file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &whole) != 0 || ::ftruncate(fd, 1) != 0) ::_exit(3);
      char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(4);
      static_cast<void>(::read(go[0], &byte, 1));
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char byte = 0;
    holds_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~MembersLock() {
    if (go_ >= 0) ::close(go_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  MembersLock(const MembersLock&) = delete;
  MembersLock& operator=(const MembersLock&) = delete;
  bool holds() const { return holds_; }
  // The process as a message names the holder of a lock.
  std::string named() const { return process_text(pid_, kAttacker); }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool holds_ = false;
};

// A member holds the group's lock on root's register and marks it. Root's run waits for it and is
// then refused, naming the member's process, not "another run of the maintenance mode"; every
// start waits for it and says who holds the lock while it waits: root's names the process, a user
// who may see neither the process nor the lock file names who may hold it.
TEST_F(RootsGroupRegister, AMemberHoldingTheLockIsNamed) {
  const fs::path lock_file = target() / std::string(core::kRegisterLock);
  const MembersLock member(lock_file);
  ASSERT_TRUE(member.holds()) << "the member could not hold the lock file";

  FakeServices services;
  core::MaintenanceSettings settings{sources(), target(), "BLATTIX"};
  settings.lock_wait = 300ms;
  EXPECT_FALSE(core::MAKEDATABASE(settings));
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].text.starts_with("Zielverzeichnis wird gerade bearbeitet!\n" +
                                                 platform::path_text(target()) +
                                                 ": die Sperre .makedatabase.lock h\xE4lt " + member.named() +
                                                 ", ein anderer Lauf"))
      << services.boxes[0].text;
  EXPECT_NE(std::find(services.permanent_texts.begin(), services.permanent_texts.end(),
                      "Zielverzeichnis wird gerade bearbeitet: bis zu 1 Sekunde warten (die Sperre h\xE4lt " +
                          member.named() + ")"),
            services.permanent_texts.end());

  const core::RegisterPaths paths{platform::path_text(target()) + "/", platform::path_text(base_.path() / "index") + "/",
                                  "BLATTIX"};
  make_folder(base_.path() / "index", 0777, 0, 0);
  const std::string waits = "Der Wartungsmodus tauscht die Tabellen in " + paths.cDaten + " aus (die Sperre h\xE4lt ";
  const fs::path said = base_.path() / "gesagt";
  make_folder(said, 0777, 0, 0);
  // What a start shows in its status bar when it first waits, as a file of `said`.
  const auto start = [&] {
    FakeServices ui;
    std::string first;
    ui.at_wait = [&] {
      if (first.empty() && !ui.control_texts.empty()) first = ui.control_texts.back();
    };
    const bool opened = core::DBOEFFNEN(paths, {}, 300ms);
    core::DBSCHLIESSEN();
    std::ofstream(said / "status") << first;
    return opened ? 0 : 1;
  };
  const auto status_of_start = [&](const std::function<int(const std::function<int()>&)>& as) {
    fs::remove(said / "status");
    EXPECT_EQ(as(start), 0) << "the register did not open once the wait was over";
    return file_bytes(said / "status");
  };
  EXPECT_EQ(status_of_start([](const std::function<int()>& work) { return work(); }),
            waits + member.named() + "): bis zu 1 Sekunde warten");
  EXPECT_EQ(status_of_start([](const std::function<int()>& work) { return run_as_other_user(work); }),
            waits + "ein Prozess, den " + platform::user_text(kOtherUser) +
                " nicht sehen kann (halten kann sie, wer sie schreiben darf: die Mitglieder der " +
                platform::group_text(kSharedGroup) + " und root)): bis zu 1 Sekunde warten");
}

// Something other than a folder at one of the run's folder names, or other than a regular file at
// its lock file's name, that a member put into root's group register: the run changes nothing and
// names it with what it is, its owner and mode, and what to do.
TEST_F(RootsGroupRegister, WhatAMemberPutsAtARunsNameIsNamedWithItsOwner) {
  const struct {
    const char* name;
    bool link;  // a symbolic link to a folder, else a pipe
    const char* says;
    const char* remedy;  // what the remedy says before the member's name
  } cases[] = {
      {".makedatabase-done", false, ": ist kein Ordner, sondern eine Pipe (geh\xF6rt ",
       "Abhilfe: es aus dem Zielordner nehmen ("},
      {".makedatabase", true, ": ist kein Ordner, sondern eine symbolische Verkn\xFCpfung (geh\xF6rt ",
       "Abhilfe: es aus dem Zielordner nehmen ("},
      {".makedatabase.lock", false, ": keine gew\xF6hnliche Datei, sondern eine Pipe (geh\xF6rt ", "Abhilfe: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path at = target() / c.name;
    const fs::path aside = base_.path() / "beiseite";
    if (std::string_view(c.name) == ".makedatabase.lock") {
      ASSERT_EQ(::rename(at.c_str(), aside.c_str()), 0);
    }
    ASSERT_EQ(as_attacker([&] {
                return c.link ? ::symlink(base_.path().c_str(), at.c_str()) : ::mkfifo(at.c_str(), 0644);
              }),
              0);
    auto before = tree_of(target());
    const RunOutcome outcome = run_maintenance(sources(), target());
    EXPECT_FALSE(outcome.done);
    const std::string owner = platform::user_text(kAttacker);
    EXPECT_NE(outcome.said.find(platform::path_text(at) + c.says + owner + ", Rechte " + (c.link ? "0777" : "0644") + ")"),
              std::string::npos)
        << outcome.said;
    EXPECT_NE(outcome.said.find(c.remedy + owner), std::string::npos) << outcome.said;
    EXPECT_EQ(tree_of(target()), before) << "the run changed the register folder";
    ASSERT_EQ(::unlink(at.c_str()), 0);
    if (fs::exists(fs::symlink_status(aside))) {
      ASSERT_EQ(::rename(aside.c_str(), at.c_str()), 0);
    }
  }
}

}  // namespace
}  // namespace bx::test
