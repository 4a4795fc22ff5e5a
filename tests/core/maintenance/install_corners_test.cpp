// The corners of the register install: what a failed run holds while its box waits, aside folders
// and state names that the recovery cannot take as its own, and the messages of the steps that
// remove what an earlier run left.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/time.h>
#include <string>
#include <thread>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "core/maintenance/table_install.h"
#include "core/register/open_close.h"
#include "core/services.h"
#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/flush.h"
#include "platform/text/cp1252.h"
#include "support/fake_services.h"
#include "support/paths.h"
#include "support/maintenance_runs.h"
#include "support/unremovable.h"

namespace bx::core {
namespace {

namespace fs = std::filesystem;
using namespace platform::literals;

const std::vector<std::string> kTables = {"ORT.DBF", "KREIS.DBF", "REGBEZ.DBF", "LAND.DBF", "TKME.DBF", "TKKL.DBF"};
const std::string kClosing = "\r\nDas Programm wird beendet!";
// The first line of the message on what a run found at `folder`, the place of a runs folder
// `state`: the step that stops there removes the old work folder, or checks a cut exchange.
std::string found_heading(const std::string& state, const fs::path& folder) {
  return state == ".makedatabase" ? folder.string() + std::string(": Fehler beim Löschen des alten Arbeitsordners!\n"_cp)
                                  : state + std::string(": Fehler beim Prüfen des abgebrochenen Austauschs!\n"_cp);
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Names and contents of everything below a folder (folders as "<folder>", links as their target),
// but for the lock file, which a run leaves once it made it.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = e.path().lexically_relative(folder).string();
    if (name == std::string(kRegisterLock)) continue;
    if (e.is_symlink())
      files[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_fifo())
      files[name] = "<pipe>";
    else if (e.is_directory())
      files[name] = "<folder>";
    else
      files[name] = test::file_bytes(e.path());
  }
  return files;
}

// A target folder with its marker and a source folder without tables: a run there gets as far as
// its work folder and then fails at its first source table.
class InstallCorners : public ::testing::Test {
 protected:
  // Notes at each box whether the register's lock is free and the run's work folder gone, as a
  // program started while the box waits finds them.
  InstallCorners() {
    write(target("BLATTIX.AEF"), "");
    ui_.at_box = [this] {
      platform::FileLock::Failure failure;
      lock_free_.push_back(static_cast<bool>(
          platform::FileLock::try_lock(target(std::string(kRegisterLock)), platform::FileLock::Mode::Exclusive, failure)));
      work_folder_left_.push_back(fs::exists(fs::symlink_status(target(".makedatabase"))));
    };
  }
  fs::path target(const std::string& name = {}) const { return name.empty() ? target_.path() : target_.path() / name; }
  bool run() { return MAKEDATABASE({source_.path(), target_.path(), "BLATTIX"}); }
  // The tables of a register, each with contents of its own.
  void write_tables(const std::string& kind) {
    for (const std::string& t : kTables) write(target(t), kind + " " + t);
  }

  test::TempDir source_, target_;
  test::FakeServices ui_;
  std::vector<bool> lock_free_;
  std::vector<bool> work_folder_left_;
};

// A failed run shows its box only once it let go of the register's lock and removed its work
// folder: a program started while the box waits opens the register that stands.
TEST_F(InstallCorners, AFailedRunsBoxWaitsWithoutLockOrWorkFolder) {
  const struct {
    const char* name;
    void (*prepare)(const fs::path& target);
    const char* message_begins;
  } cases[] = {
      {"a source missing once the work folder is made", [](const fs::path&) {}, "ORTREF: Fehler beim Öffnen!"},
      {"the recovery of an earlier run refused", [](const fs::path& t) { write(t / ".makedatabase-done", ""); },
       ".makedatabase-done: Fehler beim Prüfen des abgebrochenen Austauschs!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(target());
    ui_.boxes.clear();
    lock_free_.clear();
    work_folder_left_.clear();
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_TRUE(ui_.boxes[0].text.starts_with(platform::utf8_to_cp1252(c.message_begins))) << ui_.boxes[0].text;
    EXPECT_TRUE(lock_free_[0]) << "the box waits while the run holds the lock";
    EXPECT_FALSE(work_folder_left_[0]) << "the box waits beside the run's work folder";
  }
}

// A state name of the install that is no folder (a file, a pipe, a link) is named with what it
// is, its owner and mode and what to do, and left as it is, by every run: the recovery neither
// removes it nor takes the tables for new ones, nor follows a link to a folder, nor waits on a pipe.
TEST_F(InstallCorners, AStateNameThatIsNoFolderIsReportedAndLeftAlone) {
  enum class Kind { File, Pipe, Link };  // a link to a folder that holds old tables
  const struct {
    const char* state;
    Kind kind;
    const char* is;
  } cases[] = {{".makedatabase-old-complete", Kind::File, "eine gewöhnliche Datei"},
               {".makedatabase-old", Kind::File, "eine gewöhnliche Datei"},
               {".makedatabase-done", Kind::File, "eine gewöhnliche Datei"},
               {".makedatabase-done", Kind::Pipe, "eine Pipe"},
               {".makedatabase", Kind::Pipe, "eine Pipe"},
               {".makedatabase-old-complete", Kind::Link, "eine symbolische Verknüpfung"},
               {".makedatabase-old", Kind::Link, "eine symbolische Verknüpfung"}};
  const test::TempDir elsewhere;
  for (const std::string& t : kTables) write(elsewhere.path() / t, "fremd " + t);
  write_tables("alt");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " as " + c.is);
    const fs::path state = target(c.state);
    switch (c.kind) {
      case Kind::File:
        write(state, "kein Ordner");
        break;
      case Kind::Pipe:
        ASSERT_EQ(::mkfifo(state.c_str(), 0644), 0);
        break;
      case Kind::Link:
        fs::create_directory_symlink(elsewhere.path(), state);
        break;
    }
    struct stat st {};
    ASSERT_EQ(::lstat(state.c_str(), &st), 0);
    const std::string owner = platform::user_text(st.st_uid);
    const std::string message = found_heading(c.state, state) +
                                state.string() + ": ist kein Ordner, sondern " + platform::utf8_to_cp1252(c.is) +
                                std::string(" (gehört "_cp) + owner + ", Rechte " + platform::mode_text(st.st_mode) +
                                std::string("). Es bleibt, wie es ist; der Lauf ändert nichts. Abhilfe: es aus dem "
                                            "Zielordner nehmen ("_cp) +
                                (st.st_uid == 0 ? "" : owner + " oder ") + "root), dann den Lauf erneut starten.";
    const auto before = snapshot(target());
    const auto linked = snapshot(elsewhere.path());
    for (int again = 0; again < 2; ++again) {
      ui_.boxes.clear();
      EXPECT_FALSE(run());
      ASSERT_EQ(ui_.boxes.size(), 1u);
      EXPECT_EQ(ui_.boxes[0].text, message + kClosing);
      EXPECT_EQ(snapshot(target()), before);
      EXPECT_EQ(snapshot(elsewhere.path()), linked);
    }
    fs::remove(state);
  }
}

// Tables copied by hand into a folder whose first install was cut off before its first new table
// came in (an empty "-old-complete" left) are no new tables of that install: the run stops before
// it changes anything and names the folder, where it once removed all six and put nothing back.
TEST_F(InstallCorners, TablesCopiedInByHandAfterACutAreNotTakenOut) {
  test::make_runs_folder(target(), ".makedatabase-old-complete");
  write_tables("von Hand");
  const auto before = snapshot(target());
  EXPECT_FALSE(run());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, std::string(".makedatabase-old-complete: Fehler beim Prüfen des abgebrochenen Austauschs!\n"_cp) +
                              target(".makedatabase-old-complete").string() +
                              std::string(": enthält für KREIS.DBF, LAND.DBF, ORT.DBF, REGBEZ.DBF, TKKL.DBF, TKME.DBF im "
                                          "Zielordner weder die alte Fassung noch einen Vermerk als neue Tabelle"_cp) +
                              kClosing);
  EXPECT_EQ(snapshot(target()), before);
}

// An install cut off while its new tables came in, in a folder whose old register lacked tables:
// the record of the new tables lets the recovery take out just those, whichever of them came in
// (the folder then is as before the install). A table that is not the one recorded (changed or
// copied in since) stops the recovery before it changes anything.
class CutInstall : public InstallCorners {
 protected:
  // A work folder with the six new tables; the folder's old register is ORT and LAND only.
  CutInstall() { write_old_register(); }
  void write_old_register() {
    write(target("ORT.DBF"), "alt ORT.DBF");
    write(target("LAND.DBF"), "alt LAND.DBF");
    write(target("ortort.ntx"), "Index");
  }
  // The target with its marker only, and with the old register unless `first_install`.
  void reset_target(bool first_install) {
    for (const fs::directory_entry& e : fs::directory_iterator(target()))
      if (e.path().filename() != "BLATTIX.AEF") fs::remove_all(e.path());
    if (!first_install) write_old_register();
  }
  // Installs the six new tables of a work folder, cut off once `tables_in` of them are in (before
  // the next comes in, or before the install records that all are in); true when the cut came.
  bool install_cut_after(std::size_t tables_in) {
    write_new_tables();
    struct Cut {};
    TableInstall install(target(), kTables, {"TEMP.DBF"}, {}, [this, tables_in] {
      if (!fs::exists(target(".makedatabase-old-complete"))) return;
      const auto in = std::count_if(kTables.begin(), kTables.end(),
                                    [this](const std::string& t) { return fs::exists(target(t)); });
      if (static_cast<std::size_t>(in) == tables_in) throw Cut{};
    });
    try {
      install.install(work_.path());
    } catch (const Cut&) {
      return true;
    }
    return false;
  }
  void write_new_tables() {
    for (const std::string& t : kTables) write(work_.path() / t, "neu " + t);
  }
  // The folder as an install of the six new tables leaves it: the marker and the tables.
  std::map<std::string, std::string> new_register() const {
    std::map<std::string, std::string> files = {{"BLATTIX.AEF", ""}};
    for (const std::string& t : kTables) files[t] = "neu " + t;
    return files;
  }
  std::optional<InstallFailure> recover() { return TableInstall(target(), kTables, {"TEMP.DBF"}).recover(); }
  fs::path record() const { return target(".makedatabase-old-complete/.new-tables"); }
  // The record as it is written, before the old files go aside.
  fs::path record_written() const { return target(".makedatabase-old/.new-tables"); }
  // Writes the record anew, each line as `change` makes it of the line's words (name, size,
  // checksum, device, inode, birth mark).
  void rewrite_record(const std::function<std::string(std::vector<std::string>)>& change) {
    std::string text;
    std::istringstream lines(test::file_bytes(record()));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::vector<std::string> words;
      for (std::string w; fields >> w;) words.push_back(w);
      ASSERT_EQ(words.size(), 6u) << line;
      text += change(words) + "\n";
    }
    write(record(), text);
  }
  std::string unproven(const std::string& tables, const std::string& why) const {
    return target(".makedatabase-old-complete").string() +
           platform::utf8_to_cp1252(": enthält für " + tables + " im Zielordner " + why);
  }

  test::TempDir work_;
};

TEST_F(CutInstall, TheRecordedNewTablesAreTakenOutAndOthersStopTheRecovery) {
  const auto old_register = snapshot(target());
  for (std::size_t in = 0; in <= kTables.size(); ++in) {
    SCOPED_TRACE(std::to_string(in) + " new tables in");
    ASSERT_TRUE(install_cut_after(in));
    EXPECT_EQ(snapshot(target(".makedatabase-old-complete")).size(), 5u) << "the old files, the record and the mark";
    if (in > 0) {
      const auto f = recover();
      EXPECT_FALSE(f) << f->reason;
      EXPECT_EQ(snapshot(target()), old_register);
    } else {
      // Nothing came in: a table copied in meanwhile is not the install's.
      write(target("KREIS.DBF"), "von Hand");
      auto cut = snapshot(target());
      const auto f = recover();
      ASSERT_TRUE(f);
      EXPECT_EQ(f->step, InstallFailure::Step::State);
      EXPECT_EQ(f->reason, target(".makedatabase-old-complete").string() +
                               std::string(": enthält für KREIS.DBF im Zielordner keinen Vermerk als neue Tabelle "
                                           "(Datei oder Inhalt anders als vermerkt)"_cp));
      EXPECT_EQ(snapshot(target()), cut);
      fs::remove(target("KREIS.DBF"));
      EXPECT_FALSE(recover());
      EXPECT_EQ(snapshot(target()), old_register);
    }
  }
}

TEST_F(CutInstall, ANewTableChangedSinceItCameInStopsTheRecovery) {
  ASSERT_TRUE(install_cut_after(3));  // ORT, KREIS and REGBEZ in
  write(target("REGBEZ.DBF"), "neu REGBEZ.DBF, geändert");
  const auto cut = snapshot(target());
  const auto f = recover();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->file, ".makedatabase-old-complete");
  EXPECT_NE(f->reason.find("REGBEZ.DBF im Zielordner"), std::string::npos) << f->reason;
  EXPECT_EQ(f->reason.find("KREIS.DBF"), std::string::npos) << "KREIS is recorded as it is";
  EXPECT_EQ(snapshot(target()), cut);
}

// Ways in which a table copied in by hand takes the place of a new table that came in: written
// into the new table's file (the same file, other contents of the same size), or a copy put
// over it by a rename, with other contents of the same size or byte for byte the new table's.
enum class HandCopy { WrittenIn, OtherCopyOver, IdenticalCopyOver };

void copy_by_hand(const fs::path& table, HandCopy how) {
  std::string bytes = test::file_bytes(table);
  if (how != HandCopy::IdenticalCopyOver) bytes.back() ^= 1;
  if (how == HandCopy::WrittenIn) return write(table, bytes);
  const fs::path copy = table.string() + ".kopie";  // made while the new table is there: another file
  write(copy, bytes);
  fs::rename(copy, table);
}

// A table copied in by hand in place of a new one is not taken out, even where the aside folder
// holds the folder's old copy of it (the usual case) or where the copy is byte for byte the new
// table: the run stops before it changes anything, a work folder that the cut run left included,
// and names the table. Once the copy is moved away, as the help says, the next run puts the old
// register back (a first install: leaves none of the six).
TEST_F(CutInstall, ATableCopiedInByHandInPlaceOfANewOneStopsTheRecovery) {
  const struct {
    const char* name;
    bool first_install;
    HandCopy how;
  } cases[] = {
      {"written into the new table", false, HandCopy::WrittenIn},
      {"another copy put over it", false, HandCopy::OtherCopyOver},
      {"an identical copy put over it", false, HandCopy::IdenticalCopyOver},
      {"an identical copy put over it in a first install", true, HandCopy::IdenticalCopyOver},
      {"another copy put over it in a first install", true, HandCopy::OtherCopyOver},
  };
  const test::TempDir elsewhere;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_target(c.first_install);
    const auto old_register = snapshot(target());
    ASSERT_TRUE(install_cut_after(2));  // ORT and KREIS in
    test::make_runs_folder(target(), ".makedatabase");
    write(target(".makedatabase/TKKL.DBF"), "neu TKKL.DBF");
    copy_by_hand(target("ORT.DBF"), c.how);
    const auto cut = snapshot(target());
    ui_.boxes.clear();
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text,
              std::string(".makedatabase-old-complete: Fehler beim Prüfen des abgebrochenen Austauschs!\n"_cp) +
                  target(".makedatabase-old-complete").string() +
                  std::string(": enthält für ORT.DBF im Zielordner keinen Vermerk als neue Tabelle (Datei oder Inhalt "
                              "anders als vermerkt)"_cp) +
                  kClosing);
    EXPECT_EQ(snapshot(target()), cut);

    fs::rename(target("ORT.DBF"), elsewhere.path() / "ORT.DBF");
    ui_.boxes.clear();
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_TRUE(ui_.boxes[0].text.starts_with("ORTREF: Fehler beim Öffnen!"_cp)) << ui_.boxes[0].text;
    EXPECT_EQ(snapshot(target()), old_register);
  }
}

// A record written by an earlier version holds each new table's size and checksum, and perhaps
// its device and inode, but no birth time: it cannot show that a table in the folder is the one
// the install moved in (a copy may share its contents, and a freed inode's number), so such a
// table stops the recovery, which changes nothing; where no new table came in, the old files go
// back as ever.
TEST_F(CutInstall, ARecordOfAnEarlierVersionTakesNoTableOut) {
  const struct {
    const char* name;
    std::size_t words;  // the line's first words that the version wrote
    const char* why;
  } versions[] = {
      {"size and checksum", 3, "nur einen Vermerk einer früheren Version, ohne Gerät und Inode der Dateien"},
      {"device and inode", 5, "nur einen Vermerk ohne Geburtszeit der Dateien"},
      {"no birth mark known", 6, "nur einen Vermerk ohne Geburtszeit der Dateien"},
  };
  for (const auto& v : versions) {
    for (const std::size_t in : {std::size_t{2}, std::size_t{0}}) {
      SCOPED_TRACE(std::string(v.name) + ", " + std::to_string(in) + " new tables in");
      reset_target(false);
      const auto old_register = snapshot(target());
      ASSERT_TRUE(install_cut_after(in));
      rewrite_record([&v](std::vector<std::string> words) {
        words.resize(v.words);
        if (v.words == 6) words[5] = "-";
        std::string line;
        for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
        return line;
      });
      const auto cut = snapshot(target());
      const auto f = recover();
      if (in == 0) {
        EXPECT_FALSE(f) << f->reason;
        EXPECT_EQ(snapshot(target()), old_register);
        continue;
      }
      ASSERT_TRUE(f);
      EXPECT_EQ(f->step, InstallFailure::Step::State);
      EXPECT_EQ(f->reason, unproven("KREIS.DBF, ORT.DBF", v.why));
      EXPECT_EQ(snapshot(target()), cut);
    }
  }
}

// ext4 gives a freed inode's number to the next new file: a byte-for-byte copy of a new table,
// made after the table was removed, may have the device and inode that the record names. Its
// birth time (or its inode's generation) tells it apart, and it is not taken out.
TEST_F(CutInstall, ACopyInAFreedInodeOfTheRecordedNumberIsNotTakenOut) {
  ASSERT_TRUE(install_cut_after(2));  // ORT and KREIS in
  const std::string bytes = test::file_bytes(target("ORT.DBF"));
  fs::remove(target("ORT.DBF"));
  write(target("ORT.DBF"), bytes);
  // The record names the copy's device and inode, as where the number came back, with the birth
  // time of the table that the install moved in.
  struct stat copy {};
  ASSERT_EQ(::stat(target("ORT.DBF").c_str(), &copy), 0);
  rewrite_record([&copy](std::vector<std::string> words) {
    if (words[0] == "ORT.DBF") {
      words[3] = std::to_string(copy.st_dev);
      words[4] = std::to_string(copy.st_ino);
    }
    return words[0] + " " + words[1] + " " + words[2] + " " + words[3] + " " + words[4] + " " + words[5];
  });
  const auto cut = snapshot(target());
  const auto f = recover();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->reason, unproven("ORT.DBF", "keinen Vermerk als neue Tabelle (Datei oder Inhalt anders als vermerkt)"));
  EXPECT_EQ(snapshot(target()), cut);
}

// The recovery compares a table's file with the record before it reads it: a copy by hand is
// refused unread (its access time stays where a read would move it on).
TEST_F(CutInstall, ACopyByHandIsRefusedWithoutBeingRead) {
  ASSERT_TRUE(install_cut_after(2));
  copy_by_hand(target("ORT.DBF"), HandCopy::IdenticalCopyOver);
  // With relatime a read moves an access time that lies before the file's change on.
  const timespec long_ago[2] = {{1, 0}, {0, UTIME_OMIT}};
  const fs::path probe = target(".makedatabase-old-complete/probe");
  write(probe, "x");
  ASSERT_EQ(::utimensat(AT_FDCWD, probe.c_str(), long_ago, 0), 0);
  test::file_bytes(probe);
  struct stat st {};
  ASSERT_EQ(::stat(probe.c_str(), &st), 0);
  fs::remove(probe);
  if (st.st_atime == 1) GTEST_SKIP() << "this file system does not note reads (noatime)";

  ASSERT_EQ(::utimensat(AT_FDCWD, target("ORT.DBF").c_str(), long_ago, 0), 0);
  const auto f = recover();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->reason, unproven("ORT.DBF", "keinen Vermerk als neue Tabelle (Datei oder Inhalt anders als vermerkt)"));
  ASSERT_EQ(::stat(target("ORT.DBF").c_str(), &st), 0);
  EXPECT_EQ(st.st_atime, 1) << "the copy was read";
}

// An old index file whose name begins like the record's is an old file like any other: it goes
// back with the rest.
TEST_F(CutInstall, AnOldFileNamedLikeTheRecordGoesBack) {
  write(target(".new-tables.ntx"), "Index");
  write(target(".new-tables.tmpAB12cd"), "TEMP");  // no index file: stays where it is
  const auto old_register = snapshot(target());
  for (const std::size_t in : {std::size_t{0}, std::size_t{3}}) {
    SCOPED_TRACE(std::to_string(in) + " new tables in");
    ASSERT_TRUE(install_cut_after(in));
    EXPECT_TRUE(fs::exists(target(".makedatabase-old-complete/.new-tables.ntx")));
    const auto f = recover();
    EXPECT_FALSE(f) << f->reason;
    EXPECT_EQ(snapshot(target()), old_register);
  }
}

// Two state names at once are left by no install, as each state's folder is renamed into the
// next: the run names the later one beside the earlier and changes nothing, neither the new
// tables that came in nor the work folder that the cut run left. (It once took the new tables out
// and then named "-old-complete" as not empty.)
TEST_F(CutInstall, TwoStateFoldersAtOnceStopTheRecoveryBeforeAnyChange) {
  const struct {
    std::string first, second;
  } cases[] = {
      {".makedatabase-old-complete", ".makedatabase-old"},
      {".makedatabase-old-complete", ".makedatabase-done"},
      {".makedatabase-old", ".makedatabase-done"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + " and " + c.second);
    reset_target(false);
    ASSERT_TRUE(install_cut_after(2));
    if (c.first != ".makedatabase-old-complete") test::rename_runs_folder(target(), ".makedatabase-old-complete", c.first);
    test::make_runs_folder(target(), c.second);
    write(target(c.second) / "LAND.DBF", "alt LAND.DBF");
    test::make_runs_folder(target(), ".makedatabase");
    write(target(".makedatabase/TKKL.DBF"), "neu TKKL.DBF");
    const auto cut = snapshot(target());
    ui_.boxes.clear();
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, c.second + std::string(": Fehler beim Prüfen des abgebrochenen Austauschs!\n"_cp) +
                                    target(c.second).string() + ": liegt neben " + target(c.first).string() +
                                    kClosing);
    EXPECT_EQ(snapshot(target()), cut);
  }
}

// A run's folder found under another of the run's names is refused and named with the name and
// the run that its mark gives: a member who may write the register folder can rename the run's
// folders among the run's names, and a run once took an "-old-complete" holding the old tables,
// renamed "-done", for a finished run's: it deleted the old tables and said the tables had been
// replaced. The run changes nothing; once the folder has its name back, the next run settles it.
TEST_F(CutInstall, ARunsFolderUnderAnotherOfTheRunsNamesIsRefused) {
  const struct {
    std::string made, found;
  } cases[] = {
      {".makedatabase-old-complete", ".makedatabase-done"},
      {".makedatabase-old-complete", ".makedatabase-old"},
      {".makedatabase-old-complete", ".makedatabase"},
      {".makedatabase", ".makedatabase-done"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.made + " found as " + c.found);
    reset_target(false);
    const auto old_register = snapshot(target());
    if (c.made == ".makedatabase") {
      test::make_runs_folder(target(), c.made);
      write(target(c.made) / "ORT.DBF", "Arbeitsdatei");
    } else {
      ASSERT_TRUE(install_cut_after(2));
    }
    fs::rename(target(c.made), target(c.found));
    const auto cut = snapshot(target());
    ui_.boxes.clear();
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    const std::string& said = ui_.boxes[0].text;
    EXPECT_TRUE(said.starts_with(found_heading(c.found, target(c.found)))) << said;
    const std::string me = platform::user_text(::geteuid());
    EXPECT_NE(said.find(target(c.found).string() + " (" + me +
                        ", Rechte 0755) ist unter diesem Namen kein Ordner eines Laufs des Wartungsmodus: der Lauf "
                        "von " +
                        me + ", Prozess " + std::to_string(::getpid()) + ", begonnen "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(" hat ihn als " + c.made + " angelegt, und jemand hat ihn umbenannt. Er bleibt"),
              std::string::npos)
        << said;
    EXPECT_TRUE(said.ends_with("und ihn wieder " + c.made + " nennen (" + me + " oder root), dann den Lauf erneut "
                               "starten." + kClosing))
        << said;
    EXPECT_EQ(snapshot(target()), cut) << "the run changed the folder";

    fs::rename(target(c.found), target(c.made));
    ui_.boxes.clear();
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_TRUE(ui_.boxes[0].text.starts_with("ORTREF: Fehler beim Öffnen!"_cp)) << ui_.boxes[0].text;
    EXPECT_EQ(snapshot(target()), old_register);
  }
}

// The install goes on after a rename of its aside folder only where the new name is seen to lead
// to the folder it holds: a folder that another put at the new name right after the rename (at
// the install's hook there) is left as it is, no new table comes in after it, a swap at "-done"
// makes no install done, and the old register is back.
TEST_F(CutInstall, AFolderSwappedInRightAfterARenameStopsTheInstall) {
  const struct {
    std::string at;
    InstallFailure::Step step;
  } cases[] = {{".makedatabase-old-complete", InstallFailure::Step::Aside},
               {".makedatabase-done", InstallFailure::Step::Commit}};
  for (const auto& c : cases) {
    SCOPED_TRACE("swapped at " + c.at);
    reset_target(false);
    auto expected = snapshot(target());
    write_new_tables();
    const auto new_in = [this] {
      return std::count_if(kTables.begin(), kTables.end(),
                           [this](const std::string& t) { return test::file_bytes(target(t)) == "neu " + t; });
    };
    bool swapped = false, new_after_swap = false;
    std::ptrdiff_t in_at_swap = 0;
    TableInstall install(target(), kTables, {"TEMP.DBF"}, {},
                         [&] { new_after_swap = new_after_swap || (swapped && new_in() > in_at_swap); });
    install.on_rename([&] {
      if (swapped || !fs::exists(target(c.at))) return;
      swapped = true;
      in_at_swap = new_in();
      fs::rename(target(c.at), target("beiseite"));
      fs::create_directory(target(c.at));
      write(target(c.at) / "fremd", "fremd");
    });
    const auto f = install.install(work_.path());
    ASSERT_TRUE(swapped);
    ASSERT_TRUE(f) << "the install went on past a folder swapped in at " << c.at;
    EXPECT_EQ(f->step, c.step) << f->reason;
    EXPECT_EQ(f->reason, target(c.at).string() +
                             std::string(": führt nicht mehr zu dem Ordner, den der Lauf dort angelegt hat; was dort "
                                         "jetzt steht ("_cp) +
                             platform::user_text(::geteuid()) + "), bleibt, wie es ist");
    EXPECT_FALSE(f->recovery) << f->recovery->reason;
    EXPECT_FALSE(new_after_swap) << "a new table came in after the swap";
    expected[c.at] = "<folder>";
    expected[c.at + "/fremd"] = "fremd";
    expected["beiseite"] = "<folder>";
    EXPECT_EQ(snapshot(target()), expected);
  }
}

// While the install renames its aside folder, the mark gives both names: a run cut off right after
// the rename, before the mark gives the new name alone, leaves a folder that the next run takes
// for its own and settles (the old register back, or the new one once "-done" was reached).
TEST_F(CutInstall, ARunCutRightAfterARenameOfItsFolderIsResumed) {
  const struct {
    std::string from, to;
  } cases[] = {{".makedatabase-old", ".makedatabase-old-complete"},
               {".makedatabase-old-complete", ".makedatabase-done"}};
  struct Cut {};
  for (const auto& c : cases) {
    SCOPED_TRACE("cut once renamed to " + c.to);
    reset_target(false);
    const auto old_register = snapshot(target());
    write_new_tables();
    TableInstall install(target(), kTables, {"TEMP.DBF"});
    install.on_rename([&] {
      if (fs::exists(target(c.to))) throw Cut{};
    });
    EXPECT_THROW(install.install(work_.path()), Cut);
    const std::string mark = test::file_bytes(target(c.to) / ".makedatabase-mark");
    EXPECT_NE(mark.find("\nName: " + c.from + "\nName: " + c.to + "\nLauf: "), std::string::npos) << mark;
    const auto f = recover();
    EXPECT_FALSE(f) << f->reason;
    EXPECT_EQ(snapshot(target()), c.to == ".makedatabase-done" ? new_register() : old_register);
  }
}

// The old files come back only where the folder holds no file of their names (in any case): one
// that is there (made by hand after a cut) is neither replaced nor joined by a second of another
// case, and the stop names it as the folder lists it. Every old file's way back is checked before
// the run changes anything: where the install was cut once all six new tables were in (the folder
// still "-old-complete"), the new tables and the cut run's work folder stay too. (The run once took
// the new tables out and renamed the aside folder first, then stopped at a work file or index file
// in the way, leaving a folder with no tables.) Once the file is moved away, the next run puts the
// old register back.
TEST_F(CutInstall, AnOldFileIsNotPutBackOverOneInTheFolder) {
  const struct {
    const char* old_file;  // an old file that goes aside
    const char* made;      // made by hand in the folder after the cut
    bool all_new_in;       // cut once the six new tables were in, else while the old files went aside
  } cases[] = {
      {"ORT.DBF", "ORT.DBF", false},       {"ORT.DBF", "ort.dbf", false},      {"TEMP.DBF", "TEMP.DBF", false},
      {"ortort.ntx", "ORTORT.NTX", false}, {"TEMP.DBF", "TEMP.DBF", true},     {"tkmenr.ntx", "tkmenr.ntx", true},
      {"alt.ntx", "ALT.NTX", true},
  };
  const test::TempDir elsewhere;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.old_file) + " aside, " + c.made + " made" + (c.all_new_in ? ", all new in" : ""));
    reset_target(false);
    write(target(c.old_file), "alt");
    const auto old_register = snapshot(target());
    const std::string state = c.all_new_in ? ".makedatabase-old-complete" : ".makedatabase-old";
    if (c.all_new_in) {
      ASSERT_TRUE(install_cut_after(kTables.size()));
      test::make_runs_folder(target(), ".makedatabase");
      write(target(".makedatabase/TEMP.DBF"), "Arbeitsdatei");
    } else {
      test::make_runs_folder(target(), state);
      fs::rename(target(c.old_file), target(state) / c.old_file);
    }
    write(target(c.made), "von Hand");
    const auto cut = snapshot(target());
    ui_.boxes.clear();
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, state + std::string(": Fehler beim Prüfen des abgebrochenen Austauschs!\n"_cp) +
                                    target(c.made).string() + ": liegt schon im Zielordner, die alte Fassung in " +
                                    target(state).string() + kClosing);
    EXPECT_EQ(snapshot(target()), cut);

    fs::rename(target(c.made), elsewhere.path() / c.made);
    ui_.boxes.clear();
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_TRUE(ui_.boxes[0].text.starts_with("ORTREF: Fehler beim Öffnen!"_cp)) << ui_.boxes[0].text;
    EXPECT_EQ(snapshot(target()), old_register);
    fs::remove(elsewhere.path() / c.made);
  }
}

// What a run finds at one of its folders' names (a state folder, the work folder) it takes for an
// earlier run's only on a proof that no other user can forge: the user the run makes its folders
// for owns it, no one else may write it, it holds no folder, and it holds the run's mark, of that
// user's, with one name, writable by no one else. Anything else, however like a run's folder, stops
// the run before it changes anything, named with its owner and mode and what to do, and stays as
// it is. (A folder of the runner's own, or one that others may write, moved in by another user
// once had a run delete its files.) A record of another user's in a proven folder is named too.
TEST_F(CutInstall, AFolderAtARunsNameIsTakenOnlyOnProof) {
  constexpr uid_t kOther = 4242;
  const struct {
    const char* name;
    bool needs_root;
    const char* why;  // what the box says of the folder (ending in the runner's name where it names
                      // him); empty: the box names the record
    std::function<void(const fs::path& folder)> forge;
  } forgeries[] = {
      {"another user's folder", true, "er gehört nicht ",
       [](const fs::path& f) { ASSERT_EQ(::lchown(f.c_str(), kOther, kOther), 0); }},
      {"a folder that the group may write", false, "auch andere dürfen in ihn schreiben",
       [](const fs::path& f) { fs::permissions(f, fs::perms::group_write, fs::perm_options::add); }},
      {"a folder holding a folder", false, "er enthält einen Ordner",
       [](const fs::path& f) { fs::create_directory(f / "Ordner"); }},
      {"a folder without the mark", false, "ihm fehlt die Marke, die ein Lauf in seine Ordner schreibt",
       [](const fs::path& f) { fs::remove(f / ".makedatabase-mark"); }},
      {"a mark of another user's", true, "ihm fehlt die Marke, die ein Lauf in seine Ordner schreibt",
       [](const fs::path& f) { ASSERT_EQ(::lchown((f / ".makedatabase-mark").c_str(), kOther, kOther), 0); }},
      {"a mark with a second name", false, "ihm fehlt die Marke, die ein Lauf in seine Ordner schreibt",
       [](const fs::path& f) { fs::create_hard_link(f / ".makedatabase-mark", f.parent_path() / "zweiter Name"); }},
      {"a mark that others may write", false, "ihm fehlt die Marke, die ein Lauf in seine Ordner schreibt",
       [](const fs::path& f) { fs::permissions(f / ".makedatabase-mark", fs::perms::others_write, fs::perm_options::add); }},
      {"a mark of other contents", false, "ihm fehlt die Marke, die ein Lauf in seine Ordner schreibt",
       [](const fs::path& f) { write(f / ".makedatabase-mark", "von Hand"); }},
      {"a record of another user's", true, "",
       [](const fs::path& f) {
         ASSERT_EQ(::lchown((f / ".new-tables").c_str(), kOther, kOther), 0);
       }},
  };
  const std::string states[] = {".makedatabase-old-complete", ".makedatabase-old", ".makedatabase-done",
                                ".makedatabase"};
  // Others may write the register folder: anyone could have put something there.
  ASSERT_EQ(::chmod(target().c_str(), 0777), 0);
  for (const auto& forgery : forgeries) {
    if (forgery.needs_root && ::geteuid() != 0) continue;  // files of another user: root only
    for (const std::string& state : states) {
      const bool work = state == ".makedatabase";
      if (std::string_view(forgery.why).empty() && (work || state == ".makedatabase-done")) continue;  // no record
      SCOPED_TRACE(std::string(forgery.name) + " as " + state);
      reset_target(false);
      if (work) {
        test::make_runs_folder(target(), state);
        write(target(state) / "ORT.DBF", "Arbeitsdatei");
      } else {
        ASSERT_TRUE(install_cut_after(0));
        if (state != ".makedatabase-old-complete") test::rename_runs_folder(target(), ".makedatabase-old-complete", state);
      }
      const fs::path folder = target(state);
      ASSERT_NO_FATAL_FAILURE(forgery.forge(folder));
      const auto cut = snapshot(target());
      ui_.boxes.clear();
      EXPECT_FALSE(run());
      ASSERT_EQ(ui_.boxes.size(), 1u);
      const std::string& said = ui_.boxes[0].text;
      EXPECT_EQ(snapshot(target()), cut) << "the run changed the folder";
      EXPECT_TRUE(said.starts_with(found_heading(state, folder))) << said;
      if (std::string_view(forgery.why).empty()) {
        EXPECT_NE(said.find((folder / ".new-tables").string() + std::string(" gehört "_cp) + platform::user_text(kOther)),
                  std::string::npos)
            << said;
        continue;
      }
      struct stat st {};
      ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
      const std::string owner = platform::user_text(st.st_uid);
      EXPECT_NE(said.find(folder.string() + " (" + owner + ", Rechte " + platform::mode_text(st.st_mode) +
                          ") ist kein Ordner eines Laufs des Wartungsmodus: " + platform::utf8_to_cp1252(forgery.why) +
                          (std::string_view(forgery.why).ends_with(' ') ? platform::user_text(::geteuid()) : "") +
                          std::string(". Er bleibt, wie er ist; der Lauf ändert nichts."_cp)),
                std::string::npos)
          << said;
      EXPECT_TRUE(said.ends_with("(" + owner + " oder root), dann den Lauf erneut starten." + kClosing)) << said;
    }
  }
}

// A folder that an earlier run left and that cannot be removed is named with the removal's own
// reason and the file it stopped at, in the message of the step that removes it.
TEST_F(InstallCorners, AFolderLeftThatCannotBeRemovedIsNamedWithItsReason) {
  const struct {
    const char* folder;
    std::string (*message)(const fs::path& folder, int error);
  } cases[] = {
      {".makedatabase",
       [](const fs::path& folder, int error) {
         return folder.string() + std::string(": Fehler beim Löschen des alten Arbeitsordners!\n"_cp) +
                (folder / "ORT.DBF").string() + ": " + platform::error_text(error) +
                std::string("\nEin früherer Lauf hatte seinen Arbeitsordner hinterlassen. Das Register im Zielordner "
                            "bleibt, wie es ist."_cp);
       }},
      {".makedatabase-done",
       [](const fs::path& folder, int error) {
         return std::string(".makedatabase-done: Fehler beim Löschen der alten Dateien!\n"_cp) +
                (folder / "ORT.DBF").string() + ": " + platform::error_text(error);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const fs::path folder = target(c.folder);
    test::make_runs_folder(target(), c.folder);
    write(folder / "ORT.DBF", "alt");
    std::string message;
    {
      const test::Unremovable stays(folder / "ORT.DBF");
      if (stays.error() == 0) GTEST_SKIP() << "no file can be made unremovable here";
      ui_.boxes.clear();
      EXPECT_FALSE(run());
      message = c.message(folder, stays.error());
    }
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, message + kClosing);
    EXPECT_TRUE(fs::exists(folder / "ORT.DBF"));
    fs::remove_all(folder);
  }
}

// A disk whose `nth` flush of a file (or, where `folder`, of a folder) fails with `error`, every
// other one going to the system's fsync. `seen` counts the flushes of that kind.
platform::FlushStandIn::Fsync failing_flush(bool folder, int nth, int error, int& seen) {
  return [folder, nth, error, &seen](int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    if (S_ISDIR(st.st_mode) == folder && ++seen == nth) {
      errno = error;
      return -1;
    }
    return ::fsync(fd);
  };
}

// A disk that fails a flush of the install's (a table's or the record's, or a folder's after a
// step), with EIO or with ENOSPC: the install fails with the flush's reason, naming what was
// flushed, and the folder is as before, whichever flush it was, the one after the install was
// recorded as done included (the install goes back from "-done"). It once went on and left the
// new tables.
TEST_F(CutInstall, AFailedFlushFailsTheInstallAndLeavesTheOldRegister) {
  const struct {
    const char* name;
    bool folder;
    int error;
  } cases[] = {
      {"a table's flush with EIO", false, EIO},
      {"a folder's flush with EIO", true, EIO},
      {"a table's flush with ENOSPC", false, ENOSPC},
      {"a folder's flush with ENOSPC", true, ENOSPC},
  };
  const auto old_register = snapshot(target());
  for (const auto& c : cases) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(std::string(c.name) + ", flush " + std::to_string(nth));
      reset_target(false);
      write_new_tables();
      int seen = 0;
      const platform::FlushStandIn disk(failing_flush(c.folder, nth, c.error, seen));
      const auto f = TableInstall(target(), kTables, {"TEMP.DBF"}).install(work_.path());
      if (seen < nth) {
        // No further flush of this kind: the install went through.
        EXPECT_FALSE(f) << f->reason;
        EXPECT_GT(nth, 1) << "the install flushed nothing of this kind";
        EXPECT_EQ(snapshot(target()), new_register());
        break;
      }
      ASSERT_TRUE(f);
      EXPECT_FALSE(f->recovery) << f->recovery->reason;
      const std::string reason = std::string(" kann nicht auf den Datenträger geschrieben werden: "_cp) +
                                 platform::error_text(c.error);
      EXPECT_TRUE(f->reason.ends_with(reason)) << f->reason;
      // A folder, or a new table in the work folder, the record of them or the aside folder's mark
      // (written as it is made, and at each of its renames).
      const auto a_mark = [&f, this] {
        for (const char* state : {".makedatabase-old", ".makedatabase-old-complete", ".makedatabase-done"})
          if (f->reason.starts_with((target(state) / ".makedatabase-mark").string())) return true;
        return false;
      };
      EXPECT_TRUE(c.folder ? f->reason.starts_with(target().string())
                           : f->reason.starts_with(work_.path().string()) ||
                                 f->reason.starts_with(record_written().string()) || a_mark())
          << f->reason;
      EXPECT_EQ(snapshot(target()), old_register);
      if (HasFailure()) return;
    }
  }
}

// A file system that cannot flush at all (EINVAL, EOPNOTSUPP for every flush, the record's
// included) is no failure.
TEST_F(CutInstall, AFileSystemThatCannotFlushIsNoFailure) {
  for (const int error : {EINVAL, EOPNOTSUPP}) {
    SCOPED_TRACE(platform::error_text(error));
    reset_target(false);
    write_new_tables();
    const platform::FlushStandIn disk([error](int) {
      errno = error;
      return -1;
    });
    const auto f = TableInstall(target(), kTables, {"TEMP.DBF"}).install(work_.path());
    EXPECT_FALSE(f) << f->reason;
    EXPECT_EQ(snapshot(target()), new_register());
  }
}

// A failed flush while the next run puts back what a cut install left stops that recovery with
// its reason; the run after it goes on from there and puts the old register back.
TEST_F(CutInstall, AFailedFlushStopsTheRecoveryAndTheNextOneGoesOn) {
  const auto old_register = snapshot(target());
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("flush " + std::to_string(nth));
    reset_target(false);
    ASSERT_TRUE(install_cut_after(3));
    int seen = 0;
    std::optional<InstallFailure> f;
    {
      const platform::FlushStandIn disk(failing_flush(true, nth, EIO, seen));
      f = recover();
    }
    if (seen < nth) {
      EXPECT_FALSE(f) << f->reason;
      EXPECT_GT(nth, 1) << "the recovery flushed no folder";
      EXPECT_EQ(snapshot(target()), old_register);
      break;
    }
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->step == InstallFailure::Step::RemoveNew || f->step == InstallFailure::Step::PutBack) << f->reason;
    EXPECT_TRUE(f->reason.ends_with(" kann nicht auf den Datenträger geschrieben werden: Ein-/Ausgabefehler"_cp))
        << f->reason;
    const auto back = recover();
    EXPECT_FALSE(back) << back->reason;
    EXPECT_EQ(snapshot(target()), old_register);
    if (HasFailure()) return;
  }
}

// How renames are answered on a thread where a seccomp filter stands in a file system's kind: the
// kernel itself fails the program's own calls.
enum class Renames {
  WithoutNoReplace,  // renameat2 with RENAME_NOREPLACE fails with EINVAL (some network file systems)
  PlainOnesFail,     // a rename that may replace fails with EIO
  WithoutNoReplaceOrLinks,  // as WithoutNoReplace, and a hard link fails with EPERM (no links there)
  NoReplaceRefused,         // renameat2 with RENAME_NOREPLACE fails with EPERM (as for an immutable file)
};

// Runs `work` on a thread of its own whose renames are answered as `renames` says (the filter goes
// with the thread): work's result, or -1 where no filter can be set here.
int on_a_thread_where(Renames renames, const std::function<int()>& work) {
#if defined(__x86_64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
  return -1;
#endif
#ifdef __NR_rename
  constexpr std::uint32_t kRename = __NR_rename;
#else
  constexpr std::uint32_t kRename = __NR_renameat;
#endif
  constexpr std::uint32_t kArgFlags = offsetof(seccomp_data, args[4]);  // its low half
  // renameat2 with RENAME_NOREPLACE fails with `error`; every other call goes through.
  const auto noreplace_fails_with = [&](std::uint32_t error) {
    return std::array<sock_filter, 8>{{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArgFlags),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_NOREPLACE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    }};
  };
  const auto without_noreplace = noreplace_fails_with(EINVAL);
  const sock_filter plain_ones_fail[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 7),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 4, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kRename, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArgFlags),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_NOREPLACE | RENAME_EXCHANGE, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
#ifdef __NR_link
  constexpr std::uint32_t kLink = __NR_link;
#else
  constexpr std::uint32_t kLink = __NR_linkat;
#endif
  const sock_filter without_noreplace_or_links[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 7),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 6, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kLink, 5, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArgFlags),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_NOREPLACE, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
  };
  const auto noreplace_refused = noreplace_fails_with(EPERM);
  const auto program_of = [](const auto& filter) {
    return sock_fprog{static_cast<unsigned short>(std::size(filter)), const_cast<sock_filter*>(std::data(filter))};
  };
  sock_fprog program{};
  switch (renames) {
    case Renames::WithoutNoReplace:
      program = program_of(without_noreplace);
      break;
    case Renames::PlainOnesFail:
      program = program_of(plain_ones_fail);
      break;
    case Renames::WithoutNoReplaceOrLinks:
      program = program_of(without_noreplace_or_links);
      break;
    case Renames::NoReplaceRefused:
      program = program_of(noreplace_refused);
      break;
  }
  int result = -1;
  std::thread([&] {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
      return;
    result = work();
  }).join();
  return result;
}

constexpr const char* kNoSeccomp = "no seccomp filter can be set here to stand in a file system";

// On a file system without RENAME_NOREPLACE (renameat2 with it fails with EINVAL, where every
// install once failed at the aside folder's rename with "Vorgang nicht erlaubt"), an install goes
// through, and one cut off at any of its changes is resumed by the next run's recovery there: the
// folder ends with the old register, or with the new one where the cut came once the install was
// recorded as done.
TEST_F(CutInstall, OnAFileSystemWithoutRenameNoReplaceInstallsGoThroughAndResume) {
  const auto old_register = snapshot(target());
  struct Cut {};
  for (int cut = 1;; ++cut) {
    SCOPED_TRACE("cut at change " + std::to_string(cut));
    reset_target(false);
    write_new_tables();
    bool was_cut = false, done = false;
    std::optional<InstallFailure> f, back;
    const int ran = on_a_thread_where(Renames::WithoutNoReplace, [&] {
      int changes = 0;
      TableInstall install(target(), kTables, {"TEMP.DBF"}, {}, [&] {
        if (++changes != cut) return;
        done = fs::exists(target(".makedatabase-done"));
        throw Cut{};
      });
      try {
        f = install.install(work_.path());
      } catch (const Cut&) {
        was_cut = true;
      }
      back = recover();
      return 0;
    });
    if (ran != 0) GTEST_SKIP() << kNoSeccomp;
    EXPECT_FALSE(f) << f->reason;
    EXPECT_FALSE(back) << back->reason;
    EXPECT_EQ(snapshot(target()), was_cut && !done ? old_register : new_register());
    if (!was_cut || HasFailure()) break;
  }
}

// There a state folder is renamed only once its new name is seen free: an empty folder of that
// name made by hand (which a plain rename would replace) is named and left, and the recovery stops
// at the two state folders until it is moved away.
TEST_F(CutInstall, OnAFileSystemWithoutRenameNoReplaceAStateRenameReplacesNoFolder) {
  const auto old_register = snapshot(target());
  write_new_tables();
  std::optional<InstallFailure> f;
  const int ran = on_a_thread_where(Renames::WithoutNoReplace, [&] {
    TableInstall install(target(), kTables, {"TEMP.DBF"}, {}, [this] {
      // Just before the aside folder, which holds all old files, is renamed "-old-complete".
      if (fs::exists(target(".makedatabase-old/ortort.ntx")) && !fs::exists(target("ORT.DBF")) &&
          !fs::exists(target("LAND.DBF")))
        fs::create_directory(target(".makedatabase-old-complete"));
    });
    f = install.install(work_.path());
    return 0;
  });
  if (ran != 0) GTEST_SKIP() << kNoSeccomp;
  ASSERT_TRUE(f);
  EXPECT_EQ(f->step, InstallFailure::Step::Aside);
  EXPECT_EQ(f->reason, target(".makedatabase-old-complete").string() + ": ist schon vorhanden");
  ASSERT_TRUE(f->recovery);
  EXPECT_EQ(f->recovery->reason,
            target(".makedatabase-old").string() + ": liegt neben " + target(".makedatabase-old-complete").string());
  EXPECT_TRUE(fs::is_empty(target(".makedatabase-old-complete")));
  fs::remove(target(".makedatabase-old-complete"));
  const auto back = recover();
  EXPECT_FALSE(back) << back->reason;
  EXPECT_EQ(snapshot(target()), old_register);
}

// A rename of a file on such a file system links it into its new place and then removes its old
// name; cut off between the two, the very file stands in the folder and aside. It is no file in the
// way: the recovery puts the old register back.
TEST_F(CutInstall, AnOldFileLinkedBackByACutRenameIsNotInTheWay) {
  const auto old_register = snapshot(target());
  test::make_runs_folder(target(), ".makedatabase-old");
  fs::rename(target("LAND.DBF"), target(".makedatabase-old/LAND.DBF"));
  fs::create_hard_link(target("ORT.DBF"), target(".makedatabase-old/ORT.DBF"));
  const auto f = recover();
  EXPECT_FALSE(f) << f->reason;
  EXPECT_EQ(snapshot(target()), old_register);
  EXPECT_EQ(fs::hard_link_count(target("ORT.DBF")), 1u);
}

// A file that the install has just written (its record) and cannot rename into its place is named
// as not made: nothing stood there to be replaced.
TEST_F(CutInstall, AFreshRecordThatCannotBeRenamedIsNamedAsNotMade) {
  const auto old_register = snapshot(target());
  write_new_tables();
  std::optional<InstallFailure> f;
  const int ran = on_a_thread_where(Renames::PlainOnesFail, [&] {
    f = TableInstall(target(), kTables, {"TEMP.DBF"}).install(work_.path());
    return 0;
  });
  if (ran != 0) GTEST_SKIP() << kNoSeccomp;
  ASSERT_TRUE(f);
  EXPECT_EQ(f->step, InstallFailure::Step::Record);
  EXPECT_EQ(f->reason, target(".makedatabase-old/.new-tables").string() + " kann nicht angelegt werden: " +
                           platform::error_text(EIO));
  EXPECT_FALSE(f->recovery) << f->recovery->reason;
  EXPECT_EQ(snapshot(target()), old_register);
}

// Where the file system can neither rename without replacing nor make hard links (the way around
// the first), the install stops at its first old file, and the refusal says that the file system
// lacks both; a rename refused for another reason ("Vorgang nicht erlaubt" of the rename itself)
// says only that. The old register stays either way.
TEST_F(CutInstall, ARenameRefusedWhereTheFileSystemLacksBothWaysSaysSo) {
  const auto old_register = snapshot(target());
  const std::string lacks(
      " (das Dateisystem kann weder umbenennen, ohne zu ersetzen, noch feste Verknüpfungen anlegen)"_cp);
  const struct {
    const char* name;
    Renames renames;
    std::string after_reason;
  } cases[] = {
      {"without RENAME_NOREPLACE and hard links", Renames::WithoutNoReplaceOrLinks, lacks},
      {"with the rename itself refused", Renames::NoReplaceRefused, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_target(false);
    write_new_tables();
    std::optional<InstallFailure> f;
    const int ran = on_a_thread_where(c.renames, [&] {
      f = TableInstall(target(), kTables, {"TEMP.DBF"}).install(work_.path());
      return 0;
    });
    if (ran != 0) GTEST_SKIP() << kNoSeccomp;
    ASSERT_TRUE(f);
    EXPECT_EQ(f->step, InstallFailure::Step::Aside);
    EXPECT_EQ(f->reason, target(f->file).string() + ": " + platform::error_text(EPERM) + c.after_reason);
    EXPECT_FALSE(f->recovery) << f->recovery->reason;
    EXPECT_EQ(snapshot(target()), old_register);
  }
}

}  // namespace
}  // namespace bx::core
