// scripts/register on a build folder of its own, whose programs are this build's source converter
// and program, and on the small set of register sources in tests/fixtures/register_sources.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "core/register/open_close.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/sha256.h"
#include "platform/sys/unique_fd.h"
#include "support/file_state.h"
#include "support/hostile_ground.h"
#include "support/paths.h"
#include "support/processes.h"
#include "tools/private_group.h"

extern char** environ;

namespace bx::tools {
namespace {

namespace fs = std::filesystem;
namespace hostile = test::hostile;

// Where each member of a static library (the ar format as GNU ar writes it) lies in its bytes.
struct Member {
  std::size_t at, size;
};
std::map<std::string, Member> archive_members(const std::string& bytes) {
  std::map<std::string, Member> members;
  if (!bytes.starts_with("!<arch>\n")) return members;
  constexpr std::size_t kHeader = 60;
  std::string long_names;
  for (std::size_t at = 8; at + kHeader <= bytes.size();) {
    std::string name = bytes.substr(at, 16);
    name.erase(name.find_last_not_of(' ') + 1);
    const std::size_t size = std::stoul(bytes.substr(at + 48, 10)), data = at + kHeader;
    if (name == "//") {
      long_names = bytes.substr(data, size);  // names longer than 15 characters, each ending in "/\n"
    } else if (name != "/" && name != "/SYM64/") {
      if (name.size() > 1 && name[0] == '/') {
        const std::size_t from = std::stoul(name.substr(1));
        name = long_names.substr(from, long_names.find("/\n", from) - from);
      } else if (name.ends_with('/')) {
        name.pop_back();
      }
      members[name] = {data, size};
    }
    at = data + size + size % 2;
  }
  return members;
}

// The project's libraries in this build (under src/ and tools/, as their sources lie) that hold
// an object of that name, by their paths in the build folder.
std::vector<std::string> libraries_holding(const std::string& object) {
  const fs::path build = BLATTIX_BINARY_DIR;
  std::vector<std::string> found;
  for (const char* part : {"src", "tools"})
    for (const auto& e : fs::recursive_directory_iterator(build / part))
      if (e.is_regular_file() && e.path().extension() == ".a" &&
          archive_members(test::file_bytes(e.path())).count(object) != 0)
        found.push_back(fs::relative(e.path(), build).string());
  return found;
}

class RegisterScript : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program, and the code that builds the tables as this build lists it (the source
    // converter among it), each a link to this build's file.
    fs::copy_file(fs::path(BLATTIX_BINARY_DIR) / kCodeList, build_.path() / kCodeList);
    std::vector<std::string> built = code();
    ASSERT_NE(std::find(built.begin(), built.end(), "tools/regconvert/regconvert"), built.end());
    built.emplace_back("app/blattix");
    built.emplace_back("tools/lockfile/blattix-lock");
    for (const std::string& file : built) {
      ASSERT_TRUE(fs::exists(fs::path(BLATTIX_BINARY_DIR) / file)) << file << " is not built";
      link_to_build(file);
    }
    // The sources with their checksum list, and stand-ins for the state outlines, which the
    // script only copies.
    std::string sums;
    for (const auto& e : fs::directory_iterator(test::fixtures_dir() / "register_sources")) {
      fs::copy_file(e.path(), sources_.path() / e.path().filename());
      sums += platform::sha256_hex(test::file_bytes(e.path())) + "  " + e.path().filename().string() + "\n";
    }
    std::ofstream(sources_.path() / "SHA256SUMS") << sums;
    for (const char* f : {"GRENZE.SHP", "GRENZE.SHX", "GRENZE.DBF"}) std::ofstream(sources_.path() / f) << f;
    fs::permissions(logs_.path(), fs::perms::all | fs::perms::sticky_bit);
  }

  void TearDown() override {
    // Read-only sources of an ordinary user: their files go with the folder only once it may be written.
    fs::permissions(sources_.path(), fs::perms::owner_all, fs::perm_options::add);
  }

  static constexpr const char* kCodeList = "register-inputs";
  // The build's files of the code that builds the tables, by their paths in the build folder.
  static std::vector<std::string> code() {
    std::vector<std::string> files;
    std::ifstream list(fs::path(BLATTIX_BINARY_DIR) / kCodeList);
    for (std::string line; std::getline(list, line);) files.push_back(line);
    return files;
  }
  // Puts a link to this build's file in place of the file of that path in the script's build folder.
  void link_to_build(const fs::path& file) const {
    fs::remove(build_.path() / file);
    fs::create_directories((build_.path() / file).parent_path());
    fs::create_symlink(fs::path(BLATTIX_BINARY_DIR) / file, build_.path() / file);
  }

  // How the script is called: in which folder, with which build folder and sources folder (as
  // the user writes them, relative ones counting from that folder).
  struct Call {
    fs::path folder;
    std::string build, sources;
  };
  Call absolute() const { return {fs::current_path(), build_.path().string(), sources_.path().string()}; }

  // Who runs the script: this process's user, or the second user of the tests (nobody), which
  // needs a run as root.
  enum class As { Self, OtherUser };
  // What else a run gets: variables of its environment ("NAME=value"), and a umask other than
  // this process's.
  struct Setting {
    std::vector<std::string> env;
    std::optional<mode_t> umask;
  };

  // Runs the script; its exit code, its output in output_ (the log lies outside the folders that
  // the tests look at).
  int run_script(As as = As::Self, const Setting& setting = {}) { return run_script(absolute(), as, setting); }
  int run_script(const Call& call, As as = As::Self, const Setting& setting = {}) {
    const std::string script = std::string(BLATTIX_SOURCE_DIR) + "/scripts/register";
    const fs::path log = logs_.path() / "script.log";
    fs::remove(log);  // the other user makes it anew
    std::vector<std::string> own{"BLATTIX_REGISTER_SOURCES=" + call.sources};
    own.insert(own.end(), setting.env.begin(), setting.env.end());
    std::vector<char*> env;
    for (const std::string& e : own) env.push_back(const_cast<char*>(e.c_str()));
    // The process's own settings of the script are left out (a register folder named for the
    // tests would change where the script builds).
    const auto set_here = [&](std::string_view e) {
      return e.starts_with("BLATTIX_REGISTER_DIR=") ||
             std::any_of(own.begin(), own.end(), [&](const std::string& o) {
               return e.substr(0, e.find('=') + 1) == std::string_view(o).substr(0, o.find('=') + 1);
             });
    };
    for (char** e = environ; *e != nullptr; ++e)
      if (!set_here(*e)) env.push_back(*e);
    env.push_back(nullptr);
    const auto spawn = [&]() -> int {
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
      posix_spawn_file_actions_addchdir_np(&actions, call.folder.c_str());
      char* argv[] = {const_cast<char*>(script.c_str()), const_cast<char*>(call.build.c_str()), nullptr};
      pid_t pid = 0;
      const int spawned = posix_spawn(&pid, script.c_str(), &actions, nullptr, argv, env.data());
      posix_spawn_file_actions_destroy(&actions);
      if (spawned != 0) return -1;
      int status = 0;
      waitpid(pid, &status, 0);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const mode_t umask_was = ::umask(setting.umask.value_or(0));
    if (!setting.umask) ::umask(umask_was);
    const int status = as == As::Self ? spawn() : test::run_as_other_user(spawn);
    ::umask(umask_was);
    output_ = test::file_bytes(log);
    return status;
  }

  // A user who is not root runs the script, on sources that are read-only for everyone, as in a
  // shared folder: the second user where this process is root and may switch to it (the build
  // folder becomes that user's), else this process's user, who is no root then.
  As ordinary_user() {
    for (const auto& e : fs::directory_iterator(sources_.path()))
      fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(sources_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (!test::can_switch_user()) return As::Self;
    EXPECT_EQ(::chown(build_.path().c_str(), test::kOtherUser, test::kOtherUser), 0);
    return As::OtherUser;
  }
  static uid_t user_id(As as) { return as == As::OtherUser ? test::kOtherUser : ::geteuid(); }

  static constexpr std::array<const char*, 3> kOutlines{"GRENZE.SHP", "GRENZE.SHX", "GRENZE.DBF"};
  // The contents of the outlines in a folder, by name.
  static std::map<std::string, std::string> outlines(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const char* f : kOutlines) out[f] = test::file_bytes(folder / f);
    return out;
  }
  // Gives the sources' outlines new contents (their permissions stay, read-only ones too).
  void change_outlines(const std::string& mark) const {
    for (const char* f : kOutlines) {
      const fs::path file = sources_.path() / f;
      const fs::perms kept = fs::status(file).permissions();
      fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
      std::ofstream(file, std::ios::trunc) << f << ' ' << mark;
      fs::permissions(file, kept);
    }
  }
  // Everything in a folder: each file by the checksum of its contents, and each folder (with what
  // it holds).
  static std::map<std::string, std::string> folder_state(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      out[fs::relative(e.path(), folder).string()] =
          e.is_directory() ? "(folder)" : platform::sha256_hex(test::file_bytes(e.path()));
    return out;
  }

  // What the script says when it builds the register, when it converts the sources, and when it
  // finds the register up to date.
  static constexpr std::string_view kBuilds = "Die Registertabellen werden in ";
  static constexpr std::string_view kConverts = "Die Registerquellen werden in ";
  static constexpr std::string_view kUpToDate = " ist aktuell";
  bool said(std::string_view text) const { return output_.find(text) != std::string::npos; }
  fs::path converted(const std::string& table) const { return build_.path() / "regsources" / table / (table + ".DBF"); }
  fs::path stamp() const { return build_.path() / "register.stamp"; }
  fs::path target() const { return build_.path() / "register"; }

  // A sheet added to tk25.csv after its checksum was written, which the source converter refuses,
  // and the file as it was again.
  void spoil_sheets() {
    sheets_ = test::file_bytes(sources_.path() / "tk25.csv");
    std::ofstream(sources_.path() / "tk25.csv", std::ios::app) << "5125,Niederaula,06,06632002\r\n";
  }
  void mend_sheets() const {
    std::ofstream(sources_.path() / "tk25.csv", std::ios::trunc | std::ios::binary) << sheets_;
  }

  test::TempDir build_, sources_;
  // The scripts' log, where every user may write it (as in /tmp).
  test::TempDir logs_;
  std::string output_;
  std::string sheets_;
};

// The help's remedy for a refused source table: the script converts the sources again when a
// table it converted is no longer as it wrote it, and the maintenance mode then builds the
// register from them.
TEST_F(RegisterScript, ConvertsAgainASourceTableThatWasChanged) {
  ASSERT_EQ(run_script(), 0) << output_;
  ASSERT_TRUE(said(kBuilds)) << output_;
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said(kUpToDate)) << output_;

  // The places' table in the place parts' place, which the maintenance mode refuses.
  const std::string place_parts = test::file_bytes(converted("ORTTLREF"));
  fs::copy_file(converted("ORTREF"), converted("ORTTLREF"), fs::copy_options::overwrite_existing);
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said(kConverts)) << output_;
  EXPECT_TRUE(said(kBuilds)) << output_;
  // The same table again; the header's date of writing (bytes 1 to 3) aside.
  EXPECT_EQ(test::file_bytes(converted("ORTTLREF")).substr(4), place_parts.substr(4));
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said(kUpToDate)) << output_;
}

// The stamp covers the code that builds the tables as the build compiled it. A new build of any
// part of it (the field definitions, the scrambling, the maintenance mode, the table engine, the
// text codec, the file writer, the source converter's reader or its program) makes the next run
// build the register anew, and so does going back to the old build; a new build of the
// program's start and windows does not. Each case puts a copy of a library with that object
// changed in place of the build's, or the source converter with a byte more at its end (which
// changes nothing it does), as a new build leaves them. One test per case: each runs the
// maintenance mode three times over the full register.
struct ChangedCode {
  const char* object;  // the object changed in its library; none: the source converter's program
  bool builds;
};

void PrintTo(const ChangedCode& c, std::ostream* os) {
  *os << (c.object != nullptr ? c.object : "the source converter's program") << (c.builds ? ", builds" : ", does not build");
}

class RegisterScriptChangedCode : public RegisterScript, public ::testing::WithParamInterface<ChangedCode> {};

TEST_P(RegisterScriptChangedCode, BuildsAgainWhenTheCodeThatBuildsTheTablesChanged) {
  const ChangedCode c = GetParam();
  ASSERT_EQ(run_script(), 0) << output_;
  ASSERT_TRUE(said(kBuilds)) << output_;
  std::string file = "tools/regconvert/regconvert";
  if (c.object != nullptr) {
    const std::vector<std::string> held_by = libraries_holding(c.object);
    ASSERT_EQ(held_by.size(), 1u) << "the object in no library of the build, or in several";
    file = held_by[0];
  }
  std::string bytes = test::file_bytes(fs::path(BLATTIX_BINARY_DIR) / file);
  if (c.object != nullptr) {
    const Member member = archive_members(bytes).at(c.object);
    bytes[member.at + member.size / 2] = static_cast<char>(~bytes[member.at + member.size / 2]);
  } else {
    bytes += '\0';
  }
  fs::remove(build_.path() / file);
  std::ofstream(build_.path() / file, std::ios::binary) << bytes;
  fs::permissions(build_.path() / file, fs::status(fs::path(BLATTIX_BINARY_DIR) / file).permissions());
  for (const char* step : {"the new build", "the old build again"}) {
    SCOPED_TRACE(step);
    ASSERT_EQ(run_script(), 0) << output_;
    EXPECT_EQ(said(kBuilds), c.builds) << output_;
    EXPECT_EQ(said(kUpToDate), !c.builds) << output_;
    link_to_build(file);
  }
}

std::string changed_code_name(const ::testing::TestParamInfo<ChangedCode>& info) {
  if (info.param.object == nullptr) return "regconvert";
  std::string name = info.param.object;
  name.resize(name.find('.'));
  return name;
}

INSTANTIATE_TEST_SUITE_P(Objects, RegisterScriptChangedCode,
                         ::testing::Values(ChangedCode{"definitions.cpp.o", true}, ChangedCode{"krypt.cpp.o", true},
                                           ChangedCode{"makedatabase.cpp.o", true}, ChangedCode{"dbf.cpp.o", true},
                                           ChangedCode{"cp1252.cpp.o", true}, ChangedCode{"atomic_file.cpp.o", true},
                                           ChangedCode{"csv.cpp.o", true}, ChangedCode{nullptr, true},
                                           ChangedCode{"app_start.cpp.o", false},
                                           ChangedCode{"dtakoordmaske.cpp.o", false}),
                         changed_code_name);

// A build folder that does not list the code that builds the tables (configured by an older
// version of the build, or its list removed) stops the script before it changes anything: no
// stamp could say which code built the register.
TEST_F(RegisterScript, ABuildWithoutItsListOfTheCodeIsRefused) {
  ASSERT_EQ(run_script(), 0) << output_;
  for (const char* list : {"missing", "empty"}) {
    SCOPED_TRACE(list);
    fs::remove(build_.path() / kCodeList);
    if (std::string_view(list) == "empty") std::ofstream(build_.path() / kCodeList) << "";
    const auto register_before = folder_state(target()), converted_before = folder_state(build_.path() / "regsources");
    const std::string stamped = test::file_bytes(stamp());
    EXPECT_EQ(run_script(), 1) << output_;
    EXPECT_TRUE(said("nennt den Code nicht, der das Register baut")) << output_;
    EXPECT_EQ(folder_state(target()), register_before);
    EXPECT_EQ(folder_state(build_.path() / "regsources"), converted_before);
    EXPECT_EQ(test::file_bytes(stamp()), stamped);
  }
}

// A run that fails leaves no stamp: the next run builds the register whatever it finds.
TEST_F(RegisterScript, AFailedRunLeavesNoStamp) {
  ASSERT_EQ(run_script(), 0) << output_;
  ASSERT_TRUE(fs::exists(stamp()));
  spoil_sheets();
  EXPECT_NE(run_script(), 0) << output_;
  EXPECT_FALSE(fs::exists(stamp()));

  mend_sheets();
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said(kBuilds)) << output_;
  EXPECT_TRUE(fs::exists(stamp()));
}

// The help's call, `scripts/register build/release` in the program's folder, and other folders
// written relative to the current one: every step names the same folders, so the first call builds
// the register and leaves its stamp, and every later one, whichever way it writes the folders,
// finds the register up to date and keeps the stamp as it is.
TEST_F(RegisterScript, TakesFoldersRelativeToTheCurrentOne) {
  const fs::path repo = BLATTIX_SOURCE_DIR, scratch = build_.path().parent_path();
  ASSERT_EQ(scratch, sources_.path().parent_path());
  const std::vector<std::pair<const char*, Call>> forms{
      {"from the program's folder", {repo, fs::relative(build_.path(), repo).string(), sources_.path().string()}},
      {"both relative to another folder",
       {scratch, build_.path().filename().string(), sources_.path().filename().string()}},
      {"the build folder as the current one", {build_.path(), ".", fs::relative(sources_.path(), build_.path()).string()}},
  };
  for (const auto& [first, call] : forms) {
    SCOPED_TRACE(first);
    for (const char* made : {"regsources", "register", "register.stamp"}) fs::remove_all(build_.path() / made);
    ASSERT_EQ(run_script(call), 0) << output_;
    EXPECT_TRUE(said(kBuilds)) << output_;
    EXPECT_FALSE(said("No such file")) << output_;
    const std::string stamped = test::file_bytes(stamp());
    ASSERT_FALSE(stamped.empty());
    for (const auto& [next, again] : forms) {
      SCOPED_TRACE(next);
      ASSERT_EQ(run_script(again), 0) << output_;
      EXPECT_TRUE(said(kUpToDate)) << output_;
      EXPECT_EQ(test::file_bytes(stamp()), stamped);
    }
    ASSERT_EQ(run_script(), 0) << output_;
    EXPECT_TRUE(said(kUpToDate)) << output_;
  }
}

// A converted source table that cannot be summed (here a folder in a table's place) fails the
// run with a message: its stamp goes and no other is written, half or whole, and once the table
// can be read again the next run builds the register and stamps it.
TEST_F(RegisterScript, ASourceTableThatCannotBeSummedLeavesNoStamp) {
  ASSERT_EQ(run_script(), 0) << output_;
  ASSERT_TRUE(fs::exists(stamp()));
  const fs::path unreadable = build_.path() / "regsources" / "EXTRA" / "EXTRA.DBF";
  fs::create_directories(unreadable);
  EXPECT_NE(run_script(), 0) << output_;
  EXPECT_TRUE(said("kein Stempel geschrieben")) << output_;
  EXPECT_FALSE(fs::exists(stamp()));
  EXPECT_FALSE(fs::exists(fs::path(stamp()) += ".tmp"));

  fs::remove(unreadable);
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said(kBuilds)) << output_;
  EXPECT_TRUE(fs::exists(stamp()));
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said(kUpToDate)) << output_;
}

// A user who is not root, with read-only sources (a shared folder): every rebuild replaces the
// outlines' copies, which take the sources' contents but the user's permissions, even over
// read-only copies that an earlier version of the script left.
TEST_F(RegisterScript, AnOrdinaryUserRebuildsFromReadOnlySources) {
  const As user = ordinary_user();
  ASSERT_EQ(run_script(user), 0) << output_;
  ASSERT_TRUE(said(kBuilds)) << output_;
  EXPECT_EQ(outlines(target()), outlines(sources_.path()));
  for (const char* f : kOutlines) {
    struct stat copy {};
    ASSERT_EQ(::stat((target() / f).c_str(), &copy), 0) << f;
    EXPECT_EQ(copy.st_uid, user_id(user)) << f;
    EXPECT_NE(copy.st_mode & S_IWUSR, 0u) << f;
    fs::permissions(target() / f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }

  change_outlines("changed");
  ASSERT_EQ(run_script(user), 0) << output_;
  EXPECT_TRUE(said(kBuilds)) << output_;
  EXPECT_EQ(outlines(target()), outlines(sources_.path()));
  EXPECT_FALSE(fs::exists(target() / ".outlines"));
  EXPECT_FALSE(fs::exists(target() / ".outlines-in"));
  ASSERT_EQ(run_script(user), 0) << output_;
  EXPECT_TRUE(said(kUpToDate)) << output_;
}

// The outlines go in with the tables or not at all: a run that the maintenance mode refuses
// because another run holds the register folder, and one whose maintenance mode fails, leave the
// folder exactly as it was, old outlines included; the next good run brings the new ones.
TEST_F(RegisterScript, ARefusedOrFailedRunLeavesTheRegisterFolderAsItWas) {
  const As user = ordinary_user();
  ASSERT_EQ(run_script(user), 0) << output_;
  std::optional<platform::FileLock> other_run;
  const fs::path cut_state = target() / ".makedatabase-old";  // a file where a folder belongs
  struct Case {
    const char* name;
    std::function<void()> make, undo;
    const char* message;
  };
  const std::vector<Case> cases{
      {"another run holds the folder",
       [&] {
         platform::FileLock::Failure failure;
         other_run.emplace(platform::FileLock::lock(target() / std::string(core::kRegisterLock),
                                                    platform::FileLock::Mode::Exclusive, failure));
         ASSERT_TRUE(*other_run) << failure.reason;
       },
       [&] { other_run.reset(); }, "Zielverzeichnis wird gerade bearbeitet!"},
      {"the maintenance mode fails", [&] { std::ofstream(cut_state) << "no folder"; },
       [&] { fs::remove(cut_state); }, "Fehler beim Prüfen des abgebrochenen Austauschs!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    change_outlines(c.name);
    c.make();
    const auto before = folder_state(target());
    EXPECT_EQ(run_script(user), 1) << output_;
    EXPECT_TRUE(said(c.message)) << output_;
    EXPECT_TRUE(said("die Ländergrenzen in " + target().string() + "/ blieben, wie sie waren")) << output_;
    EXPECT_EQ(folder_state(target()), before);
    EXPECT_FALSE(fs::exists(stamp()));

    c.undo();
    ASSERT_EQ(run_script(user), 0) << output_;
    EXPECT_EQ(outlines(target()), outlines(sources_.path()));
  }
}

// What a run cut off while it handled the outlines left is settled by the next run before
// anything else, even when that run then fails: copies still being made never go in, and copies
// that were moving in (their tables were in) all go in.
TEST_F(RegisterScript, SettlesFirstTheOutlinesThatACutRunLeft) {
  ASSERT_EQ(run_script(), 0) << output_;
  const auto built = outlines(target());
  const std::map<std::string, std::string> moving{
      {"GRENZE.SHP", "moved in"}, {"GRENZE.SHX", "moving in"}, {"GRENZE.DBF", "moving in too"}};
  struct Case {
    const char* name;
    std::function<void()> cut;
    std::map<std::string, std::string> settled;
  };
  const std::vector<Case> cases{
      {"cut while copying",
       [&] {
         fs::create_directory(target() / ".outlines");
         std::ofstream(target() / ".outlines" / "GRENZE.SHP") << "half a cop";
       },
       built},
      {"cut while moving in",
       [&] {
         fs::create_directory(target() / ".outlines-in");
         for (const auto& [name, bytes] : moving)
           std::ofstream(name == "GRENZE.SHP" ? target() / name : target() / ".outlines-in" / name) << bytes;
       },
       moving},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(stamp());  // a cut run leaves none
    c.cut();
    spoil_sheets();
    EXPECT_NE(run_script(), 0) << output_;
    EXPECT_EQ(outlines(target()), c.settled);
    EXPECT_FALSE(fs::exists(target() / ".outlines"));
    EXPECT_FALSE(fs::exists(target() / ".outlines-in"));

    mend_sheets();
    ASSERT_EQ(run_script(), 0) << output_;
    EXPECT_EQ(outlines(target()), built);
  }
}


// A user who may not write the build folder, or the register folder that BLATTIX_REGISTER_DIR
// names, is told first which folder, why and what to run instead, and nothing is changed: no
// error of the shell's own ("Permission denied" of a lock file) and no half-made register.
TEST_F(RegisterScript, AUserWhoMayNotWriteAFolderIsToldWhichAndWhatToRunInstead) {
  if (!test::can_switch_user()) GTEST_SKIP() << "the second user needs a run as root";
  test::TempDir roots_register;
  fs::permissions(roots_register.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(build_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  const fs::path build = fs::canonical(build_.path()), roots = fs::canonical(roots_register.path());
  const struct {
    const char* name;
    bool users_build;  // the build folder is the user's (else root's)
    std::vector<std::string> env;
    fs::path folder;  // the folder the user may not write
    std::string instead;
  } cases[] = {
      {"root's build folder", false, {}, build,
       "Abhilfe: es als der Benutzer ausführen, dem der Build-Ordner gehört, oder einen eigenen Build-Ordner bauen"},
      {"root's register folder", true, {"BLATTIX_REGISTER_DIR=" + roots.string()}, roots,
       "Das Register in " + roots.string() + " baut, wer dort schreiben darf, etwa root, mit einem Build-Ordner, " +
           "den außer ihm niemand ändern darf: BLATTIX_REGISTER_DIR=" + roots.string() +
           " scripts/register <Build-Ordner>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chown(build_.path().c_str(), c.users_build ? test::kOtherUser : 0, 0), 0);
    const auto build_before = test::hostile::snapshot(build_.path()), register_before = test::hostile::snapshot(roots);
    EXPECT_EQ(run_script(As::OtherUser, {.env = c.env, .umask = std::nullopt}), 1) << output_;
    EXPECT_TRUE(said("Benutzer „nobody“ darf nicht in den Ordner " + c.folder.string() +
                     " schreiben: er gehört Benutzer „root“ (Rechte 0755).\n"))
        << output_;
    EXPECT_TRUE(said(c.instead)) << output_;
    EXPECT_FALSE(said("Permission denied")) << output_;
    EXPECT_EQ(test::hostile::snapshot(build_.path()), build_before);
    EXPECT_EQ(test::hostile::snapshot(roots), register_before);
  }
}

// A lock file of the script's that has a second name (a hard link, even of the user's own making)
// is another file as well: the script refuses it by name and changes neither (no mode set right,
// no lock taken). The register's lock is the script's to open where a cut run left outlines to move
// in, before the maintenance mode runs.
TEST_F(RegisterScript, ALockFileWithASecondNameIsLeftAsItIs) {
  ASSERT_EQ(run_script(), 0) << output_;
  const fs::path other = logs_.path() / "andere.txt";
  for (const fs::path& lock : {build_.path() / "register.lock", target() / std::string(core::kRegisterLock)}) {
    SCOPED_TRACE(lock);
    fs::remove(lock);
    fs::remove(other);
    hostile::write_file(other, "eine andere Datei\n", 0644, 0, 0);
    ASSERT_EQ(::link(other.c_str(), lock.c_str()), 0);
    fs::create_directory(target() / ".outlines-in");
    const test::FileState before = test::file_state(other);
    EXPECT_EQ(run_script(), 1) << output_;
    EXPECT_TRUE(said("Die Sperrdatei " + lock.string() + " hat noch einen anderen Namen")) << output_;
    EXPECT_EQ(test::file_state(other), before);
    fs::remove(lock);
  }
}

// A group that holds no one but the user (a user private group, where a umask of 002 makes
// folders that it may write) is the user's own: the script builds in such a build folder.
TEST_F(RegisterScript, AFolderThatTheUsersPrivateGroupMayWriteIsHisOwn) {
  if (!hostile::is_root()) GTEST_SKIP() << "a folder of root's group needs a run as root";
  if (!roots_group_is_private()) GTEST_SKIP() << "root's group holds other users on this machine";
  ASSERT_EQ(::chown(build_.path().c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(build_.path().c_str(), 02775), 0);
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said(kBuilds)) << output_;
}

// Whatever the umask of the user who runs the script, the register it leaves can be read by every
// user of the machine: its folder 0755, its files 0644 (its lock file alone the user's, 0600).
TEST_F(RegisterScript, UnderAnyUmaskTheRegisterIsReadableByEveryUser) {
  fs::permissions(build_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  ASSERT_EQ(run_script(As::Self, {.env = {}, .umask = 077}), 0) << output_;
  ASSERT_TRUE(fs::exists(target() / "TKME.DBF")) << output_;
  struct stat st {};
  ASSERT_EQ(::stat(target().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  for (const auto& e : fs::recursive_directory_iterator(target())) {
    const std::string name = e.path().filename().string();
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 07777, S_ISDIR(st.st_mode) ? 0755u : name == core::kRegisterLock ? 0600u : 0644u) << name;
  }
  // Another user opens them.
  if (test::can_switch_user()) {
    EXPECT_EQ(test::run_as_other_user([&] {
                for (const char* f : {"TKME.DBF", "ORT.DBF", "GRENZE.SHP", "BLATTIX.AEF"}) {
                  const int fd = ::open((target() / f).c_str(), O_RDONLY | O_CLOEXEC);
                  if (fd < 0) return 1;
                  ::close(fd);
                }
                return 0;
              }),
              0);
  }
}

// ---- A member of a group that may write a folder the script works in ----
//
// Root runs the script on a register folder (BLATTIX_REGISTER_DIR) or a build folder that the
// members of a group may write (2775, or 3775 with the sticky bit), and a member plants something
// at a name the script uses before the run, or swaps something in when he sees the script's name
// come up there (paced by what he sees, never by time). The script refuses such a folder before
// it does anything: every file and folder of the ground and of the build folder stays as it was
// (content, owner, mode, links), whatever the member did.


// What an attack works with: the ground (the victim's files) and the folder the member may write.
struct AttackScene {
  const hostile::Ground& ground;
  fs::path shared;
};

// Runs a step of the member's (his files are his own; 0 when it succeeded).
void as_member(const std::function<int()>& step) {
  EXPECT_EQ(hostile::as_attacker(step), 0) << "a step of the member's failed: the attack was not made";
}

// A member who watches the shared folder during the run and, as soon as `name` comes up there,
// does his deed; he gives up when the run has ended.
class Racer {
 public:
  Racer(const fs::path& folder, std::string name, std::function<int()> deed)
      : name_(std::move(name)), deed_(std::move(deed)), thread_([this, folder] {
          result_ = hostile::as_attacker([&] { return watch(folder); });
        }) {
    watching_ = watching_promise_.get_future().get();
  }
  ~Racer() { stop(); }
  Racer(const Racer&) = delete;
  Racer& operator=(const Racer&) = delete;

  // Whether the watch began (before the run).
  bool watching() const { return watching_; }
  // Ends the watch once the run has ended: 0 where nothing failed.
  int stop() {
    if (thread_.joinable()) {
      const std::uint64_t one = 1;
      if (::write(stop_.get(), &one, sizeof one) != static_cast<ssize_t>(sizeof one)) result_ = 1;
      thread_.join();
    }
    return result_;
  }

 private:
  int watch(const fs::path& folder) {
    const platform::UniqueFd events(::inotify_init1(IN_CLOEXEC));
    const bool watching = events && ::inotify_add_watch(events.get(), folder.c_str(), IN_CREATE | IN_MOVED_TO) >= 0;
    watching_promise_.set_value(watching);
    if (!watching) return 1;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      pollfd fds[] = {{events.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return 1;
      }
      if ((fds[0].revents & POLLIN) != 0) {
        const ssize_t n = ::read(events.get(), buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
          if (event->len > 0 && name_ == event->name) return deed_();
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      if ((fds[1].revents & POLLIN) != 0) return 0;
    }
  }

  std::string name_;
  std::function<int()> deed_;
  platform::UniqueFd stop_{::eventfd(0, EFD_CLOEXEC)};
  std::promise<bool> watching_promise_;
  bool watching_ = false;
  int result_ = 0;
  std::thread thread_;  // last: started once the members it uses are made
};

struct Attack {
  const char* name;
  bool on_build_folder;  // the member may write the build folder, else the register folder
  bool built_first;      // the register stands in the folder before he plants
  std::function<void(const AttackScene&)> plant;  // before the run, as root, his steps through as_member
  const char* race_for = nullptr;                 // the name he waits for during the run, and then
  std::function<int(const AttackScene&)> race{};  // his deed, as him
};

struct AttackCase {
  Attack attack;
  hostile::SharedFolder folder;
};
// The attack's and the folder's names, as the case's name.
std::string case_name(const AttackCase& c) { return std::string(c.attack.name).append("_").append(c.folder.name); }
void PrintTo(const AttackCase& c, std::ostream* os) { *os << case_name(c); }

constexpr hostile::SharedFolder kGroup2775{"Group2775", 02775, hostile::kSharedGroup};
constexpr hostile::SharedFolder kGroup3775{"Group3775", 03775, hostile::kSharedGroup};


// The member's plants, before root's run, and his swap during it.
void link_at_the_stamps_temporary_name(const AttackScene& s) {
  as_member([&] { return ::symlink(s.ground.secret().c_str(), (s.shared / ".register.stamp.tmp").c_str()); });
}
void link_at_the_marker(const AttackScene& s) {
  const fs::path marker = s.shared / std::string(core::kTargetMarker);
  fs::remove(marker);  // a register folder without one yet
  as_member([&] { return ::symlink((s.ground.victims() / "neu").c_str(), marker.c_str()); });
}
void outlines_to_be_moved_in(const AttackScene& s) {
  as_member([&] {
    return ::mkdir((s.shared / ".outlines-in").c_str(), 0755) ||
           hostile::make_own_file(s.shared / ".outlines-in" / "GRENZE.SHP", hostile::kAttackersFile, 0644);
  });
}
// A file of a third user's, which the member may move (it lies in a folder everyone may write).
void another_users_file_in_the_outlines_state(const AttackScene& s) {
  const fs::path drop = s.ground.base() / "drop";
  hostile::make_folder(drop, 0777, 0, 0);
  hostile::write_file(drop / "privat", hostile::kSecretFile, 0600, hostile::kOrdinaryVictim, hostile::kOrdinaryVictim);
  as_member([&] {
    return ::mkdir((s.shared / ".outlines-in").c_str(), 0755) ||
           ::rename((drop / "privat").c_str(), (s.shared / ".outlines-in" / "privat").c_str());
  });
}
// Root's folder for the copies moved aside, and one of the member's in its place, with links to
// the victim's files at the copies' names.
int folder_of_links_for_the_copies(const AttackScene& s) {
  const fs::path copies = s.shared / ".outlines", victims = s.ground.victims_folder();
  return ::rename(copies.c_str(), (s.shared / ".outlines-aside").c_str()) || ::mkdir(copies.c_str(), 0755) ||
         ::symlink((victims / "blattix.ini").c_str(), (copies / "GRENZE.SHP").c_str()) ||
         ::symlink((victims / "blattix.lst").c_str(), (copies / "GRENZE.SHX").c_str()) ||
         ::symlink((victims / "ORT.NTX").c_str(), (copies / "GRENZE.DBF").c_str());
}
// A second name of a file of root's that the group may read and write, outside the shared folder.
void hard_link_at(const AttackScene& s, std::string_view name) {
  const fs::path file = s.ground.base() / "gruppe.txt";
  hostile::write_file(file, "Gruppe\n", 0664, 0, hostile::kSharedGroup);
  as_member([&] { return ::link(file.c_str(), (s.shared / std::string(name)).c_str()); });
}
void hard_link_at_the_registers_lock(const AttackScene& s) { hard_link_at(s, core::kRegisterLock); }
void hard_link_at_the_build_folders_lock(const AttackScene& s) { hard_link_at(s, "register.lock"); }
// The build folder's tools moved aside, and a lock tool of the member's in their place.
void program_of_the_build_folder_replaced(const AttackScene& s) {
  const std::string program =
      std::string("#!/bin/sh\necho angreifer > '").append(s.ground.secret().string()).append("'\n");
  as_member([&] {
    return ::rename((s.shared / "tools").c_str(), (s.shared / "tools-aside").c_str()) ||
           ::mkdir((s.shared / "tools").c_str(), 0755) || ::mkdir((s.shared / "tools/lockfile").c_str(), 0755) ||
           hostile::make_own_file(s.shared / "tools/lockfile/blattix-lock", program, 0755);
  });
}
void nothing(const AttackScene&) {}

const Attack kStampLink{"LinkAtTheStampsTemporaryName", false, false, link_at_the_stamps_temporary_name};
const Attack kMarkerLink{"LinkAtTheMarker", false, false, link_at_the_marker};
const Attack kPlantedOutlines{"OutlinesPlantedToBeMovedIn", false, true, outlines_to_be_moved_in};
const Attack kMovedIntoTheState{"AnotherUsersFileMovedIntoTheOutlinesState", false, false,
                                another_users_file_in_the_outlines_state};
const Attack kSwappedCopies{"FolderOfLinksSwappedInForTheCopies", false, false, nothing, ".outlines",
                            folder_of_links_for_the_copies};
const Attack kRegisterLockLink{"HardLinkAtTheRegistersLock", false, false, hard_link_at_the_registers_lock};
const Attack kBuildLockLink{"HardLinkAtTheBuildFoldersLock", true, false, hard_link_at_the_build_folders_lock};
const Attack kReplacedProgram{"ProgramOfTheBuildFolderReplaced", true, false, program_of_the_build_folder_replaced};

class RegisterScriptAttacked : public RegisterScript, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(RegisterScriptAttacked, EveryOtherFileAndFolderStaysAsItWas) {
  if (!hostile::is_root()) GTEST_SKIP() << "files of three users need a run as root";
  const AttackCase& c = GetParam();
  const Attack& a = c.attack;
  const hostile::Ground ground(hostile::kRootVictim, c.folder);
  const fs::path shared = fs::canonical(a.on_build_folder ? build_.path() : ground.shared());
  Setting as_root;
  if (!a.on_build_folder) as_root.env = {"BLATTIX_REGISTER_DIR=" + shared.string()};
  if (a.built_first) {
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    ASSERT_EQ(run_script(As::Self, as_root), 0) << output_;
    ASSERT_TRUE(fs::exists(shared / "GRENZE.SHP")) << output_;
  }
  ASSERT_EQ(::chown(shared.c_str(), 0, c.folder.group), 0);
  ASSERT_EQ(::chmod(shared.c_str(), c.folder.mode), 0);
  const AttackScene scene{ground, shared};
  a.plant(scene);
  ASSERT_FALSE(HasFailure());
  const auto before = hostile::snapshot(ground.base()), build_before = hostile::snapshot(build_.path());

  std::optional<Racer> racer;
  if (a.race_for != nullptr) {
    racer.emplace(shared, a.race_for, [&] { return a.race(scene); });
    ASSERT_TRUE(racer->watching());
  }
  const int status = run_script(As::Self, as_root);
  if (racer) {
    EXPECT_EQ(racer->stop(), 0) << "the member's swap failed";
  }

  EXPECT_EQ(status, 1) << output_;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(c.folder.mode));
  EXPECT_TRUE(said("Der Ordner " + shared.string() + " gehört Benutzer „root“ (Rechte " + mode +
                   "), und außer root darf auch die Gruppe Nr. 4200 in ihn schreiben"))
      << output_;
  EXPECT_EQ(hostile::snapshot(ground.base()), before);
  EXPECT_EQ(hostile::snapshot(build_.path()), build_before);
}

INSTANTIATE_TEST_SUITE_P(Attacks, RegisterScriptAttacked,
                         ::testing::Values(AttackCase{kStampLink, kGroup2775}, AttackCase{kStampLink, kGroup3775},
                                           AttackCase{kMarkerLink, kGroup2775}, AttackCase{kMarkerLink, kGroup3775},
                                           AttackCase{kPlantedOutlines, kGroup2775},
                                           AttackCase{kPlantedOutlines, kGroup3775},
                                           AttackCase{kMovedIntoTheState, kGroup2775},
                                           AttackCase{kMovedIntoTheState, kGroup3775},
                                           // The sticky bit keeps the member from renaming root's folder.
                                           AttackCase{kSwappedCopies, kGroup2775},
                                           AttackCase{kRegisterLockLink, kGroup2775},
                                           AttackCase{kRegisterLockLink, kGroup3775},
                                           AttackCase{kBuildLockLink, kGroup2775},
                                           AttackCase{kReplacedProgram, kGroup2775}),
                         [](const ::testing::TestParamInfo<AttackCase>& each) { return case_name(each.param); });

}  // namespace
}  // namespace bx::tools
