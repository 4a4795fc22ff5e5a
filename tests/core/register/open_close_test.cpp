// The register's opening and the maintenance mode's lock: an opening holds no lock that a run would
// wait for, waits for a run that marks that it replaces the tables, and never ends with tables of
// two registers.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "platform/sys/door.h"
#include "platform/sys/file_lock.h"
#include "support/deadline.h"
#include "support/fake_services.h"
#include "support/processes.h"
#include "support/register_fixture.h"

namespace bx::core {
namespace {

namespace fs = std::filesystem;
using platform::FileLock;

const std::string kClosing = "\r\nDas Programm wird beendet!";

// The control text that the status bar shows after the texts the core gave it (none: "").
std::string control_text(const test::FakeServices& ui) {
  return ui.control_texts.empty() ? std::string() : ui.control_texts.back();
}

// Records what the fake records, and besides whether a maintenance run could take the register's
// lock (exclusive) while a box waits for the user and while the notice is shown, and the status
// bar's control text while a box waits.
class LockProbe {
 public:
  explicit LockProbe(fs::path lock_file) : lock_file_(std::move(lock_file)) {
    ui.at_notice = [this] { free_at_notice.push_back(run_could_lock()); };
    ui.at_box = [this] {
      free_at_box.push_back(run_could_lock());
      control_at_box.push_back(control_text(ui));
    };
  }
  LockProbe(const LockProbe&) = delete;
  LockProbe& operator=(const LockProbe&) = delete;

  test::FakeServices ui;
  std::vector<bool> free_at_notice;
  std::vector<bool> free_at_box;
  std::vector<std::string> control_at_box;

 private:
  bool run_could_lock() const {
    FileLock::Failure failure;
    return static_cast<bool>(FileLock::try_lock(lock_file_, FileLock::Mode::Exclusive, failure));
  }

  fs::path lock_file_;
};

// The register of the fixture ("old") and a second one whose every table differs ("new"), in a
// folder beside the data folder, as a maintenance run would build it.
class RegisterOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(fresh());
    fs::create_directory(kept());
    test::write_register_table(fresh(), RegisterTable::Tk25, {{"5025", "Neu Erfurt West", "16", "16051000"}});
    test::write_register_table(
        fresh(), RegisterTable::Land,
        {{"Neuland", "16", "Landesamt", "TLBG", "99086 Erfurt", "Hohenwindenstr. 13a", "0361 1", "0361 2"}});
    test::write_register_table(fresh(), RegisterTable::Lokal,
                               {{"Neustadt", "16051000", "110145.0", "505840.0", "99084", "1"}});
    test::write_register_table(fresh(), RegisterTable::TkKl, {{"L5130", "Neu Erfurt", "L "}});
    test::write_register_table(fresh(), RegisterTable::Kreis, {{"Neukreis", "16051", "EF"}});
    test::write_register_table(fresh(), RegisterTable::RegBez, {{"Neubezirk", "064"}});
    for (const RegisterTable t : kRegisterTables) fs::copy_file(reg.data() / file(t), kept() / file(t));
  }
  void TearDown() override { DBSCHLIESSEN(); }

  static std::string file(RegisterTable t) { return std::string(table_definition(t).file); }
  fs::path fresh() const { return reg.data().parent_path() / "neu"; }
  fs::path kept() const { return reg.data().parent_path() / "alt"; }
  fs::path lock_file() const { return reg.data() / std::string(kRegisterLock); }

  // Replaces one table of the data folder by that of a register folder, as a run does: by
  // renaming a copy onto its name.
  void replace_table(RegisterTable t, const fs::path& from) const {
    const fs::path copy = reg.data() / ".neu";
    fs::copy_file(from / file(t), copy, fs::copy_options::overwrite_existing);
    fs::rename(copy, reg.data() / file(t));
  }
  void replace_tables(const fs::path& from) const {
    for (const RegisterTable t : kRegisterTables) replace_table(t, from);
  }

  // Which register each open server read ("old", "new"), or "closed", in opening order.
  static std::vector<std::string> registers_read() {
    std::vector<std::string> out;
    const auto read = [&out](const auto& server, auto name) {
      if (!server) return out.push_back("closed");
      server->go_to(1);
      out.push_back(name(*server).starts_with("Neu") ? "new" : "old");
    };
    read(oDbTk25, [](const DBTK25& s) { return s.TK25NAME(); });
    read(oDbLand, [](const DBLAND& s) { return s.BUNDESLAND(); });
    read(oDbLokal, [](const DBLOKAL& s) { return s.ORT(); });
    read(oDbTkKl, [](const DBTKKL& s) { return s.TKKLNAME(); });
    read(oDbKreis, [](const DBKREIS& s) { return s.KREIS(); });
    read(oDbRegBez, [](const DBREGBEZ& s) { return s.REGBEZ(); });
    return out;
  }
  static std::vector<std::string> all(const std::string& which) { return std::vector<std::string>(6, which); }
  // The box of a register being rebuilt; `holder` names who holds the run's lock, where a run does.
  std::string busy_box(const std::string& holder = {}) const {
    return "Das Register in " + reg.paths().cDaten + "\nwird gerade vom Wartungsmodus neu aufgebaut!" +
           (holder.empty() ? "" : "\nDie Sperre .makedatabase.lock h\xE4lt " + holder + ".") + kClosing;
  }

  test::RegisterFixture reg;
};

// Returns once the file system stamps a change later than the last change of `file` (where its
// clock moves in ticks, a change within the same tick would not show in the file's times).
void until_a_change_shows(const fs::path& file) {
  const fs::path clock = file.parent_path() / ".uhr";
  std::ofstream(clock).flush();
  const auto changed = [](const fs::path& f) {
    struct stat st {};
    ::stat(f.c_str(), &st);
    return std::pair(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  };
  const auto last = changed(file);
  do fs::permissions(clock, fs::perms::owner_read | fs::perms::owner_write);
  while (changed(clock) == last);
  fs::remove(clock);
}

// An opening takes no lock: a run of the maintenance mode started while the notice stands, or
// while a box that refuses the register waits for the user, is not held off. The status bar no
// longer says that an index is built while the box says that the opening failed.
TEST_F(RegisterOpening, NoLockIsHeldWhileABoxWaits) {
  const struct {
    const char* name;
    std::function<void(const fs::path& data, const fs::path& index)> spoil;
    std::string box_begins;
  } cases[] = {
      {"a table missing", [](const fs::path& data, const fs::path&) { fs::remove(data / "KREIS.DBF"); },
       "Die Datenbank KREIS.DBF\nkonnte nicht gefunden werden!\n"},
      {"a table cut", [](const fs::path& data, const fs::path&) { fs::resize_file(data / "ORT.DBF", 300); },
       "Die Datenbank ORT.DBF\n"},
      {"an index that cannot be built",
       [](const fs::path&, const fs::path& index) {
         fs::create_directory(index / "KRKREIS.ntx");  // a folder in the file's place
         std::ofstream(index / "KRKREIS.ntx" / "keep") << "x";
       },
       "Die Indexdatei "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::RegisterFixture folder;
    // The lock file of an earlier run, as a run leaves it (so the probe's lock changes nothing).
    std::ofstream(folder.data() / std::string(kRegisterLock)).flush();
    fs::permissions(folder.data() / std::string(kRegisterLock), fs::perms::owner_read | fs::perms::owner_write);
    c.spoil(folder.data(), folder.index());
    LockProbe probe(folder.data() / std::string(kRegisterLock));
    EXPECT_FALSE(DBOEFFNEN(folder.paths()));
    ASSERT_EQ(probe.ui.boxes.size(), 1u);
    EXPECT_TRUE(probe.ui.boxes[0].text.starts_with(c.box_begins)) << probe.ui.boxes[0].text;
    EXPECT_EQ(probe.free_at_box, std::vector<bool>{true});
    EXPECT_EQ(probe.free_at_notice, std::vector<bool>{true});
    ASSERT_FALSE(probe.ui.control_texts.empty()) << "no index was built";
    EXPECT_EQ(probe.control_at_box, std::vector<std::string>{""});
    DBSCHLIESSEN();
  }
}

// The tables are read and the index files built as one work run aside (beside the shell's event
// loop, see Services::run_aside), behind the notice, and no server takes its place in the globals
// before the opening is over: what the user's side reads meanwhile is never a half-open register.
// Each index's progress text comes from the work; the one that takes the last away comes after
// it. What was read meanwhile is out of date afterwards (the register's number changes). Where a
// table is missing, the servers opened before it still take their places.
TEST_F(RegisterOpening, TheServersOpenAsideAndTakeTheirPlacesTogether) {
  const auto globals_set = [] {
    return std::vector<bool>{!!oDbTk25, !!oDbLand, !!oDbLokal, !!oDbTkKl, !!oDbKreis, !!oDbRegBez};
  };
  for (const bool kreis_missing : {false, true}) {
    SCOPED_TRACE(kreis_missing ? "KREIS.DBF missing" : "every table there");
    test::RegisterFixture folder;  // an empty index folder: every index file is built
    if (kreis_missing) fs::remove(folder.data() / "KREIS.DBF");
    test::FakeServices ui;
    std::vector<std::string> opened;  // each table opened: where, and what stood then
    std::vector<std::uint64_t> generations;  // the register's number then
    const auto note = [&](RegisterTable t) {
      generations.push_back(register_generation());
      const auto set = globals_set();
      opened.push_back(file(t) + (ui.in_aside ? " aside" : " here") + (ui.open_notices == 1 ? ", notice" : "") +
                       (std::find(set.begin(), set.end(), true) != set.end() ? ", a server in its global" : ""));
    };
    std::vector<std::string> texts;  // each control text, and where it came from
    ui.at_status = [&](std::string_view text) { texts.push_back(std::string(text) + (ui.in_aside ? " aside" : "")); };

    EXPECT_EQ(DBOEFFNEN(folder.paths(), note), !kreis_missing);
    EXPECT_EQ(ui.asides, 1);
    std::vector<std::string> expected;
    for (const RegisterTable t : kRegisterTables) {
      if (kreis_missing && t == RegisterTable::Kreis) break;
      expected.push_back(file(t) + " aside, notice");
    }
    EXPECT_EQ(opened, expected);
    const std::vector<bool> open_after =
        kreis_missing ? std::vector<bool>{true, true, true, true, false, false} : std::vector<bool>(6, true);
    EXPECT_EQ(globals_set(), open_after);
    // What was read while the opening went on is out of date once it is over.
    EXPECT_EQ(std::count(generations.begin(), generations.end(), register_generation()), 0);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.back(), "") << "the last progress text stays";
    for (const std::string& text : texts)
      EXPECT_TRUE(text.empty() || (text.starts_with("Index ") && text.ends_with(" wird erzeugt... aside"))) << text;
    EXPECT_EQ(ui.open_notices, 0);
    DBSCHLIESSEN();
  }
}

// A run that changes the register while the program opens it without the lock (the folder has no
// lock file, or one the program may not read) never leaves the program with tables of both
// registers: the opening starts again and reads one register whole. A run replaces the tables
// one after the other, with or without making the lock file first (a lock file that the program
// cannot read stays as it was); one that lays a new table in and takes it out again leaves the
// old table in its place, but what was read meanwhile was the new one.
TEST_F(RegisterOpening, RunDuringAnOpeningWithoutTheLockLeavesNoMixedRegister) {
  struct Case {
    std::string name;
    RegisterTable after;  // the table after whose opening the run changes the folder
    bool makes_lock_file;
  };
  std::vector<Case> cases;
  for (const RegisterTable t : {RegisterTable::Tk25, RegisterTable::Land, RegisterTable::Lokal, RegisterTable::TkKl,
                                RegisterTable::Kreis})
    for (const bool lock : {true, false})
      cases.push_back({"after " + file(t) + (lock ? ", lock file made" : ", no lock file"), t, lock});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replace_tables(kept());
    fs::remove(lock_file());
    test::FakeServices ui;
    int openings = 0;  // how often the table after which the run works opened
    const auto run = [&](RegisterTable t) {
      if (t != c.after || openings++ > 0) return;
      if (c.makes_lock_file) std::ofstream(lock_file()).flush();
      replace_tables(fresh());
    };
    EXPECT_TRUE(DBOEFFNEN(reg.paths(), run));
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(registers_read(), all("new"));
    EXPECT_TRUE(ui.boxes.empty());
    DBSCHLIESSEN();
  }

  SCOPED_TRACE("a new table laid in and taken out again");
  replace_tables(kept());
  fs::remove(lock_file());
  const fs::path aside = reg.data() / ".alt";
  until_a_change_shows(reg.data() / "LAND.DBF");
  test::FakeServices ui;
  int calls = 0;
  const auto run = [&](RegisterTable t) {
    ++calls;
    if (calls == 1 && t == RegisterTable::Tk25) {
      fs::rename(reg.data() / "LAND.DBF", aside);
      replace_table(RegisterTable::Land, fresh());
    } else if (calls == 2 && t == RegisterTable::Land) {
      fs::rename(aside, reg.data() / "LAND.DBF");
    }
  };
  EXPECT_TRUE(DBOEFFNEN(reg.paths(), run));
  EXPECT_EQ(registers_read(), all("old"));
  EXPECT_TRUE(ui.boxes.empty());
}

// A run that is still replacing the tables when the opening's wait for it ends (it marks so, a
// table of the register aside), or that changes the folder at every opening, leaves the register
// closed with the message for a register being rebuilt; the indexes built meanwhile leave no text
// in the status bar behind the box.
TEST_F(RegisterOpening, RunThatGoesOnIsRefusedAsBusy) {
  std::vector<std::string> control_at_box;
  const auto note_control_text = [&control_at_box](const test::FakeServices& ui) {
    return [&control_at_box, &ui] { control_at_box.push_back(control_text(ui)); };
  };
  {
    SCOPED_TRACE("the run marks that it replaces the tables");
    test::FakeServices ui;
    ui.at_box = note_control_text(ui);
    std::optional<FileLock> held;
    std::optional<InstallMark> mark;
    const auto run = [&](RegisterTable t) {
      if (t != RegisterTable::Land || held) return;
      FileLock::Failure failure;
      held.emplace(FileLock::try_lock(lock_file(), FileLock::Mode::Exclusive, failure));
      ASSERT_TRUE(*held) << failure.reason;
      mark.emplace(*held);
      fs::rename(reg.data() / "KREIS.DBF", kept() / "KREIS.aside");
    };
    EXPECT_FALSE(DBOEFFNEN(reg.paths(), run, std::chrono::milliseconds{1}));
    EXPECT_EQ(registers_read(), all("closed"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, busy_box(test::process_text(::getpid(), ::geteuid())));
  }
  {
    SCOPED_TRACE("the run changes the folder at every opening");
    fs::rename(kept() / "KREIS.aside", reg.data() / "KREIS.DBF");
    replace_tables(kept());
    fs::remove(lock_file());
    test::FakeServices ui;
    ui.at_box = note_control_text(ui);
    int runs = 0;
    const auto run = [&](RegisterTable t) {
      if (t == RegisterTable::Lokal) replace_tables(++runs % 2 == 1 ? fresh() : kept());
    };
    EXPECT_FALSE(DBOEFFNEN(reg.paths(), run));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(registers_read(), all("closed"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, busy_box());
    EXPECT_FALSE(ui.control_texts.empty()) << "no index was built";
  }
  EXPECT_EQ(control_at_box, (std::vector<std::string>{"", ""}));
}

// An opening that finds a run marking that it replaces the tables (its lock held, a table aside)
// waits for it, with the user's side answering in the pauses, and opens the new register whole
// once the run is done (here in the opening's first pause). A run that marks its install on a
// whole register holds the opening up only for its wait: it then opens that register.
TEST_F(RegisterOpening, AnOpeningWaitsForARunThatMarksItsInstall) {
  const struct {
    const char* name;
    bool run_ends;  // in the first pause
    std::chrono::milliseconds wait;
    const char* read;
  } cases[] = {
      {"the run ends in the wait", true, kInstallWait, "new"},
      {"the wait ends first, the register whole", false, std::chrono::milliseconds{1}, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replace_tables(kept());
    std::optional<FileLock> held;
    FileLock::Failure failure;
    held.emplace(FileLock::try_lock(lock_file(), FileLock::Mode::Exclusive, failure));
    ASSERT_TRUE(*held) << failure.reason;
    std::optional<InstallMark> mark(std::in_place, *held);
    if (c.run_ends) fs::rename(reg.data() / "KREIS.DBF", kept() / "KREIS.aside");
    test::FakeServices ui;
    std::vector<std::string> said_at_wait;
    ui.at_wait = [&] {
      said_at_wait.push_back(control_text(ui));
      if (!c.run_ends || !mark) return;
      replace_tables(fresh());
      fs::remove(kept() / "KREIS.aside");
      mark.reset();
      held.reset();
    };
    EXPECT_TRUE(DBOEFFNEN(reg.paths(), {}, c.wait)) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
    EXPECT_EQ(registers_read(), all(c.read));
    if (c.run_ends) {
      EXPECT_FALSE(mark) << "the opening did not wait for the run";
      // While it waits, the status bar says for what, and who holds the run's lock.
      ASSERT_FALSE(said_at_wait.empty());
      EXPECT_EQ(said_at_wait.front(), "Der Wartungsmodus tauscht die Tabellen in " + reg.paths().cDaten +
                                          " aus (die Sperre h\xE4lt " + test::process_text(::getpid(), ::geteuid()) +
                                          "): bis zu 10 Sekunden warten");
      EXPECT_EQ(control_text(ui), "") << "the text stayed after the wait";
    }
    DBSCHLIESSEN();
  }
}

// A run that was cut off while it replaced the tables leaves its mark (the lock file's size), but
// not its lock, which went with it. A start then waits for nothing: it opens the register where
// its six tables stand whole, and otherwise says at once that a maintenance run was cut off, what
// is missing or failed, and what to do (run the maintenance mode again, and who may), before it
// builds any index file.
TEST_F(RegisterOpening, AStartAfterACutSaysSoAtOnceOrOpensTheRegisterWhole) {
  const struct {
    const char* name;
    std::function<void(const fs::path& data)> cut;
    const char* says;  // nullptr: the register opens
  } cases[] = {
      {"the register whole", [](const fs::path&) {}, nullptr},
      {"one table aside", [](const fs::path& data) { fs::remove(data / "TKKL.DBF"); }, "\nEs fehlt: TKKL.DBF\n"},
      {"two tables aside",
       [](const fs::path& data) {
         fs::remove(data / "KREIS.DBF");
         fs::remove(data / "ORT.DBF");
       },
       "\nEs fehlen: ORT.DBF, KREIS.DBF\n"},
      {"a table cut short", [](const fs::path& data) { fs::resize_file(data / "REGBEZ.DBF", 300); },
       "\nDie Datenbank REGBEZ.DBF"},
  };
  const std::string cut_off =
      "Ein Lauf des Wartungsmodus in " + reg.paths().cDaten + "\nwurde abgebrochen, w\xE4hrend er die Tabellen austauschte";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replace_tables(kept());
    // The run, in a process of its own: it takes its lock, marks its install, changes the folder
    // and is killed there. Its lock goes with it, its mark stays.
    std::fflush(nullptr);
    const pid_t run = ::fork();
    if (run == 0) {
      FileLock::Failure failure;
      const FileLock lock = FileLock::try_lock(lock_file(), FileLock::Mode::Exclusive, failure);
      if (!lock) ::_exit(2);
      const InstallMark mark(lock);
      c.cut(reg.data());
      ::kill(::getpid(), SIGKILL);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not cut off: " << status;
    ASSERT_EQ(fs::file_size(lock_file()), 1u) << "the run left no mark";
    test::FakeServices ui;
    EXPECT_EQ(DBOEFFNEN(reg.paths(), {}, kInstallWait), c.says == nullptr);
    EXPECT_EQ(ui.pauses, 0) << "the start waited for a run that was cut off";
    if (c.says == nullptr) {
      EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
      EXPECT_EQ(registers_read(), all("old"));
    } else {
      ASSERT_EQ(ui.boxes.size(), 1u);
      const std::string& box = ui.boxes[0].text;
      EXPECT_TRUE(box.starts_with(cut_off)) << box;
      EXPECT_NE(box.find(c.says), std::string::npos) << box;
      EXPECT_NE(box.find("\nAbhilfe: den Wartungsmodus noch einmal laufen lassen; er bringt das Register wieder in "
                         "Ordnung. Der Befehl dazu:\nblattix service:makedatabase\nDas darf, wer in " +
                         reg.data().string() + " schreiben darf: "),
                std::string::npos)
          << box;
      EXPECT_TRUE(box.ends_with(kClosing)) << box;
    }
    if (std::string_view(c.name) == "two tables aside") {
      EXPECT_TRUE(ui.notices.empty()) << "index files were built for a register that cannot open";
      EXPECT_EQ(registers_read(), all("closed"));
    }
    DBSCHLIESSEN();
  }
}

// The mark stands only while the run replaces the tables: once its scope ends, a start opens the
// register at once, though the run still holds its lock (it goes on, e.g. removing its work
// folder).
TEST_F(RegisterOpening, AMarkEndsWithItsInstallWhileTheRunGoesOn) {
  FileLock::Failure failure;
  const FileLock lock = FileLock::try_lock(lock_file(), FileLock::Mode::Exclusive, failure);
  ASSERT_TRUE(lock) << failure.reason;
  { const InstallMark mark(lock); }
  test::FakeServices ui;
  // A wait that a mark left standing would fill, short enough to end.
  EXPECT_TRUE(DBOEFFNEN(reg.paths(), {}, std::chrono::milliseconds{300}));
  EXPECT_EQ(ui.pauses, 0) << "the start waited for a mark that its run had ended";
  EXPECT_EQ(registers_read(), all("old"));
}

// A user who may not open the run's lock file (root's run, its lock file 0600) still tells a run
// at work from one that was cut off: the start waits while the run holds its lock and marks, and
// not once the run is gone and only its mark is left.
TEST_F(RegisterOpening, AnotherUsersStartTellsARunAtWorkFromACutOne) {
  if (!test::can_switch_user()) GTEST_SKIP() << "needs root, whose run's lock file the other user may not open";
  std::optional<FileLock> lock;
  FileLock::Failure failure;
  lock.emplace(FileLock::try_lock(lock_file(), FileLock::Mode::Exclusive, failure));
  ASSERT_TRUE(*lock) << failure.reason;
  ASSERT_TRUE(lock->set_size(1));
  ASSERT_EQ(fs::status(lock_file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // The other user reaches the folders and builds the index files.
  for (const fs::path& p : {reg.data().parent_path(), reg.data(), reg.index()}) fs::permissions(p, fs::perms::all);
  // 0: the start opened without a pause, 1: it opened after pausing, 2: it did not open, 3: the
  // lock file was readable after all.
  const auto start = [this] {
    return test::run_as_other_user([this] {
      if (::access(lock_file().c_str(), R_OK) == 0) return 3;
      test::FakeServices ui;
      if (!DBOEFFNEN(reg.paths(), {}, std::chrono::milliseconds{300})) return 2;
      return ui.pauses == 0 ? 0 : 1;
    });
  };
  EXPECT_EQ(start(), 1) << "the start did not wait for the run at work";
  lock.reset();  // the run is cut off: its mark stays
  EXPECT_EQ(fs::file_size(lock_file()), 1u);
  EXPECT_EQ(start(), 0) << "the start waited for a run that was cut off";
}

// A start on a folder that holds no register yet (no table in it, or the folder itself missing)
// says so, with the command that builds one on a line of its own and who may run it: whoever may
// write the folder (or, where it is missing, the nearest folder above it that is there), by its
// owner, its group or everyone as its mode lets them. No index notice shows first.
TEST(RegisterOpeningWithoutARegister, SaysThatNoneIsThereAndHowToBuildOne) {
  const uid_t me = ::geteuid();
  const std::string and_root = me == 0 ? "" : " und root";
  const std::string group = platform::group_text(::getegid());
  const struct {
    const char* name;
    bool folder_missing;
    mode_t mode;
    std::string who;
  } cases[] = {
      {"an empty folder, only its owner writes", false, 0755, platform::user_text(me) + and_root + " (Rechte 0755)"},
      {"an empty folder, its group writes", false, 02775,
       platform::user_text(me) + ", die Mitglieder der " + group + and_root + " (Rechte 2775)"},
      {"an empty folder, everyone writes", false, 0777, "jeder Benutzer (Rechte 0777)"},
      {"the folder missing", true, 0755, platform::user_text(me) + and_root + " (Rechte 0755)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::RegisterFixture folder;
    for (const RegisterTable t : kRegisterTables) fs::remove(folder.data() / std::string(table_definition(t).file));
    RegisterPaths paths = folder.paths();
    fs::path writable = folder.data();
    if (c.folder_missing) {
      paths.cDaten += "register/";
    }
    ASSERT_EQ(::chmod(writable.c_str(), c.mode), 0);
    test::FakeServices ui;
    EXPECT_FALSE(DBOEFFNEN(paths));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& box = ui.boxes[0].text;
    const std::string first = c.folder_missing ? "Noch kein Register: der Ordner " + paths.cDaten + " fehlt.\n"
                                               : "In " + paths.cDaten + " ist noch kein Register: keine seiner "
                                                 "Tabellen ist da.\n";
    EXPECT_TRUE(box.starts_with(first)) << box;
    EXPECT_NE(box.find("\nAbhilfe: das Register mit dem Wartungsmodus aufbauen. Der Befehl dazu:\nblattix "
                       "service:makedatabase\nDas darf, wer in " +
                       writable.string() + " schreiben darf: " + c.who + ".\r\n"),
              std::string::npos)
        << box;
    EXPECT_TRUE(box.ends_with(kClosing)) << box;
    EXPECT_TRUE(ui.notices.empty()) << "an index notice showed for a folder without a register";
    DBSCHLIESSEN();
  }
}

// The command that the opening was given is the one its box advises, on a line of its own; the
// box keeps whole the folders and the command it names, whatever blanks they hold. To a user who
// may not write the folder it says what he can do instead.
TEST(RegisterOpeningWithoutARegister, AdvisesTheCommandItWasGivenAndToOthersWhatTheyCanDo) {
  test::TempDir scratch;
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
  const fs::path folder = scratch.path() / "Meine alten Karten der Kartenstelle";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  const std::string command = "'/opt/Meine Programme/blattix' service:makedatabase";
  const RegisterPaths paths{folder.string() + "/", folder.string() + "/", "BLATTIX", command};
  const std::string instead = std::string("\nWer das nicht darf, bittet einen von ihnen darum oder baut sich ein "
                                          "eigenes Register in einem Ordner, in den er schreiben darf:");
  {
    test::FakeServices ui;
    EXPECT_FALSE(DBOEFFNEN(paths));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& box = ui.boxes[0].text;
    EXPECT_NE(box.find("aufbauen. Der Befehl dazu:\n" + command + "\nDas darf, wer in " + folder.string()), std::string::npos)
        << box;
    EXPECT_EQ(box.find(instead) == std::string::npos, ::geteuid() == 0 || ::access(folder.c_str(), W_OK) == 0) << box;
    EXPECT_EQ(ui.boxes[0].paths, (std::vector<std::string>{paths.cDaten, paths.cIndex, command}));
    DBSCHLIESSEN();
  }
  // Another user, who may only read the folder.
  if (!test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  const int code = test::run_as_other_user([&] {
    test::FakeServices ui;
    if (DBOEFFNEN(paths) || ui.boxes.size() != 1) return 2;
    const std::string& box = ui.boxes[0].text;
    return box.find(instead) != std::string::npos && box.find("BLATTIX_REGISTER_DIR=<eigener Ordner> scripts/register") !=
                                                         std::string::npos
               ? 0
               : 1;
  });
  EXPECT_EQ(code, 0) << "the box to a user who may not write the folder says nothing of what he can do instead";
}

// A pipe or a symbolic link in the lock file's place (planted in a folder that others may write)
// is never opened as the lock: the program opens the register without it, at once, and still
// never reads tables of two registers.
TEST_F(RegisterOpening, APipeOrLinkInTheLockFilesPlaceHoldsUpNoOpening) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
      {"a link to a pipe",
       [](const fs::path& at) {
         ASSERT_EQ(::mkfifo((at.string() + ".pipe").c_str(), 0666), 0);
         fs::create_symlink(at.filename().string() + ".pipe", at);
       }},
      {"a link to a file",
       [](const fs::path& at) {
         std::ofstream(at.string() + ".file").flush();
         fs::create_symlink(at.filename().string() + ".file", at);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant(lock_file());
    test::FakeServices ui;
    bool replaced = false;
    const auto run = [&](RegisterTable t) {
      if (t == RegisterTable::Kreis && !std::exchange(replaced, true)) replace_tables(fresh());
    };
    const test::Deadline deadline(std::string("the opening with ") + c.name + " as lock file");
    EXPECT_TRUE(DBOEFFNEN(reg.paths(), run));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(registers_read(), all("new")) << "the opening read a mixed register";
    DBSCHLIESSEN();
    replace_tables(kept());
    for (const char* leftover : {"", ".pipe", ".file"}) fs::remove(lock_file().string() + leftover);
  }
}

// A lock file that the program may not read (a run of another user made it) is opened without,
// and a run that replaces the tables meanwhile (without changing the lock file) leaves the
// program with the new register whole.
TEST_F(RegisterOpening, UnreadableLockFileLeavesNoMixedRegister) {
  std::ofstream(lock_file()).flush();
  fs::permissions(lock_file(), fs::perms::none);
  // The child's user reaches and changes the folders of the test.
  const auto everyone = fs::perms::all;
  for (const fs::path& p : {reg.data().parent_path(), reg.data(), reg.index(), fresh(), kept()})
    fs::permissions(p, everyone);
  // As root (for whom no read permission is ever missing) the child runs as the other user.
  const int code = test::run_as_other_user(
      [this] {
        if (::access(lock_file().c_str(), R_OK) == 0) return 2;  // the lock file is readable after all
        test::FakeServices ui;
        bool replaced = false;
        const auto run = [&](RegisterTable t) {
          if (t == RegisterTable::Land && !std::exchange(replaced, true)) replace_tables(fresh());
        };
        if (!DBOEFFNEN(reg.paths(), run)) return 3;
        return replaced && registers_read() == all("new") ? 0 : 1;
      },
      test::WithoutRoot::RunAsSelf);
  ASSERT_NE(code, -1) << "the child could not become the other user, or did not end normally";
  ASSERT_NE(code, 2) << "the lock file was readable";
  EXPECT_EQ(code, 0) << "3: the register was refused, 1: the program read a mixed register";
}

}  // namespace
}  // namespace bx::core
