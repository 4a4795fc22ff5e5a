// scripts/register on a build folder of its own, whose programs are this build's source converter
// and program, and on the small set of register sources in tests/fixtures/register_sources.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "core/register/open_close.h"
#include "platform/sys/door.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/sha256.h"
#include "platform/sys/unique_fd.h"
#include "support/access_lists.h"
#include "support/file_state.h"
#include "support/hostile_ground.h"
#include "support/mount_namespace.h"
#include "support/paths.h"
#include "support/processes.h"
#include "support/user_database.h"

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

// Whether root may make mounts here, in a mount namespace of its own (a container may forbid it).
bool may_mount() {
  if (!test::hostile::is_root()) return false;
  const test::TempDir point;
  return test::run_as(0, 0, [&] {
           return test::own_mounts() && ::mount("tmpfs", point.path().c_str(), "tmpfs", 0, "size=1m") == 0 ? 0 : 1;
         }) == 0;
}

// Sets the ACL of `path` (its access ACL, or a folder's default ACL) to entries as getfacl writes
// them with numeric ids ("user::rwx", "user:4243:rwx", "mask::rwx"); a fatal test failure where it
// cannot be set.
void set_acl(const fs::path& path, const std::vector<std::string>& entries, bool default_acl) {
  std::string list;
  for (const std::string& entry : entries) list += (list.empty() ? "" : ",") + entry;
  if (default_acl)
    test::setfacl(path, {"-d", "--set", list.c_str()});
  else
    test::setfacl(path, {"--set", list.c_str()});
}
// Whether `path` (not followed) has an ACL (access, or for a folder default) beyond its mode bits.
bool has_acl(const fs::path& path) {
  return !test::access_list_of(path).empty() || !test::access_list_of(path, true).empty();
}

// Whether root's secret (of the hostile ground), or its SHA-256, stands in a file under `folder`.
bool holds_secret(const fs::path& folder) {
  const std::string secret(test::hostile::kSecretFile), sum = platform::sha256_hex(secret);
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file() && !e.is_symlink()) {
      const std::string bytes = test::file_bytes(e.path());
      if (bytes.find(secret) != std::string::npos || bytes.find(sum) != std::string::npos) return true;
    }
  return false;
}

// Whether a run opened a pipe: a writer waits at it for a reader; once the run has ended, the
// watch opens the pipe itself, so that the writer ends. The writer learns whether the run has
// ended before it closes the pipe, and a run that reads the pipe cannot end before it is closed:
// the answer does not depend on timing.
class PipeWatch {
 public:
  explicit PipeWatch(fs::path pipe)
      : pipe_(std::move(pipe)), writer_([this] {
          const platform::UniqueFd fd(::open(pipe_.c_str(), O_WRONLY | O_CLOEXEC));
          if (fd) opened_during_run_ = !run_ended_.load();
        }) {}
  ~PipeWatch() { opened_by_run(); }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;

  // Called once the run has ended: whether it opened the pipe.
  bool opened_by_run() {
    if (writer_.joinable()) {
      run_ended_ = true;
      const platform::UniqueFd reader(::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
      writer_.join();
    }
    return opened_during_run_;
  }

 private:
  fs::path pipe_;
  std::atomic<bool> run_ended_{false};
  bool opened_during_run_ = false;
  std::thread writer_;  // last: started once the members it uses are made
};

// What else a run of the script gets: variables of its environment ("NAME=value"), a umask other
// than this process's, mounts (made, as root, in a child with a mount namespace of its own, in
// which the script then runs; they end with it), and a limit on the size of every file it writes
// (so that a script that reads an endless device fills no file system).
struct ScriptSetting {
  std::vector<std::string> env{};
  std::optional<mode_t> umask{};
  std::function<bool()> mounts{};
  std::optional<rlim_t> file_size_limit{};
};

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
    // The sources, stand-ins for the state outlines, which the script only copies, and the
    // checksum list of them all.
    for (const auto& e : fs::directory_iterator(test::fixtures_dir() / "register_sources"))
      fs::copy_file(e.path(), sources_.path() / e.path().filename());
    for (const char* f : {"GRENZE.SHP", "GRENZE.SHX", "GRENZE.DBF"}) std::ofstream(sources_.path() / f) << f;
    write_sums(sources_.path());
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
  using Setting = ScriptSetting;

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
    const auto run = [&]() -> int {
      if (!setting.mounts) return spawn();
      return test::run_as(0, 0, [&] { return test::own_mounts() && setting.mounts() ? spawn() : 125; });
    };
    const mode_t umask_was = ::umask(setting.umask.value_or(0));
    if (!setting.umask) ::umask(umask_was);
    // The limit holds in the script's process and all it starts (set here only while it starts).
    rlimit size_limit_was{};
    ::getrlimit(RLIMIT_FSIZE, &size_limit_was);
    if (setting.file_size_limit) {
      const rlimit limited{*setting.file_size_limit, size_limit_was.rlim_max};
      EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    const int status = as == As::Self ? run() : test::run_as_other_user(spawn);
    ::setrlimit(RLIMIT_FSIZE, &size_limit_was);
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
  // Gives a source file new contents (its permissions stay, read-only ones too).
  static void rewrite(const fs::path& file, const std::string& bytes) {
    const fs::perms kept = fs::status(file).permissions();
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(file, std::ios::trunc | std::ios::binary) << bytes;
    fs::permissions(file, kept);
  }
  // Writes the checksum list of a sources folder anew, as sha256sum writes it, over every other
  // file there.
  static void write_sums(const fs::path& folder) {
    std::string sums;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename() != "SHA256SUMS")
        sums += platform::sha256_hex(test::file_bytes(e.path())) + "  " + e.path().filename().string() + "\n";
    if (fs::exists(folder / "SHA256SUMS")) {
      rewrite(folder / "SHA256SUMS", sums);
    } else {
      std::ofstream(folder / "SHA256SUMS") << sums;
    }
  }
  // Gives the sources' outlines new contents, and their checksum list their sums.
  void change_outlines(const std::string& mark) const {
    for (const char* f : kOutlines) rewrite(sources_.path() / f, std::string(f) + ' ' + mark);
    write_sums(sources_.path());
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
// in, before the maintenance mode runs. The other name is a file of the user who runs the tests,
// whom the script would otherwise set right: no run as root is needed.
TEST_F(RegisterScript, ALockFileWithASecondNameIsLeftAsItIs) {
  ASSERT_EQ(run_script(), 0) << output_;
  const fs::path other = logs_.path() / "andere.txt";
  for (const fs::path& lock : {build_.path() / "register.lock", target() / std::string(core::kRegisterLock)}) {
    SCOPED_TRACE(lock);
    fs::remove(lock);
    fs::remove(other);
    hostile::write_file(other, "eine andere Datei\n", 0644, ::geteuid(), ::getegid());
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
  if (!platform::group_holds_only(0, 0)) GTEST_SKIP() << "root's group holds other users on this machine";
  ASSERT_EQ(::chown(build_.path().c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(build_.path().c_str(), 02775), 0);
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said(kBuilds)) << output_;
}

// A group counts as the user's own only where no entry of its number in the user database names
// another member: root's group with a second entry of number 0 naming a member is not root's
// alone, whatever the first entry says, so a build folder that it may write is refused and left as
// it was. The script runs in a mount namespace whose group file holds the entries (and where no
// name service cache answers); with the first entry alone it builds there.
TEST_F(RegisterScript, AGroupWithAnotherMemberInAnyEntryOfItsNumberIsNotTheUsers) {
  if (!hostile::is_root()) GTEST_SKIP() << "needs root: a mount namespace with a user database of its own";
  if (!may_mount()) GTEST_SKIP() << "root may not mount here: a mount namespace with a user database of its own";
  const test::TempDir base;
  ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
  const std::string passwd = "root:x:0:0:root:/root:/bin/sh\n"
                             "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n";
  ASSERT_EQ(::chown(build_.path().c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(build_.path().c_str(), 02775), 0);
  const fs::path build = fs::canonical(build_.path());
  const struct {
    const char* name;
    const char* groups;  // the group file's entries of number 0
    bool builds;
  } cases[] = {
      {"the first entry alone", "root:x:0:\n", true},
      {"a second entry under another name", "root:x:0:\nrootx:x:0:mitglied\n", false},
      {"a second entry under the same name", "root:x:0:\nroot:x:0:mitglied\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string groups = std::string(c.groups) + "nogroup:x:65534:\n";
    const Setting with_groups{.env = {}, .umask = std::nullopt,
                              .mounts = [&] { return test::see_user_database(base.path(), passwd, groups); }};
    fs::remove(stamp());
    const auto before = hostile::snapshot(build_.path());
    const int status = run_script(As::Self, with_groups);
    if (c.builds) {
      EXPECT_EQ(status, 0) << output_;
      EXPECT_TRUE(said(kBuilds)) << output_;
      continue;
    }
    EXPECT_EQ(status, 1) << output_;
    EXPECT_TRUE(said("Der Ordner " + build.string() +
                     " gehört Benutzer „root“ (Rechte 2775), und außer root darf auch die Gruppe „root“ in ihn "
                     "schreiben (ohne Sticky-Bit)."))
        << output_;
    EXPECT_EQ(hostile::snapshot(build_.path()), before);
  }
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

// A register whose files are not as a run leaves them is not called up to date, whatever its
// stamp says: tables 0600 (as a maintenance run under a umask of 077 left them, which no other user
// can open), an outline 0600, a table of another user's. The script names the file and why, builds
// the register anew, and then finds it up to date.
TEST_F(RegisterScript, ARegisterWhoseFilesAreNotAsARunLeavesThemIsBuiltAgain) {
  ASSERT_EQ(run_script(), 0) << output_;
  const std::vector<const char*> tables{"TKME.DBF", "LAND.DBF", "ORT.DBF", "TKKL.DBF", "KREIS.DBF", "REGBEZ.DBF"};
  const struct {
    const char* name;
    std::function<void()> spoil;
    std::string said;
    bool needs_root;
  } cases[] = {
      {"the tables 0600",
       [&] {
         for (const char* t : tables) fs::permissions(target() / t, fs::perms::owner_read | fs::perms::owner_write);
       },
       "TKME.DBF hat die Rechte 0600 statt 0644, sodass nicht jeder Benutzer es lesen kann", false},
      {"an outline 0600",
       [&] { fs::permissions(target() / "GRENZE.DBF", fs::perms::owner_read | fs::perms::owner_write); },
       "GRENZE.DBF hat die Rechte 0600 statt 0644", false},
      {"a table of another user's",
       [&] { ASSERT_EQ(::chown((target() / "ORT.DBF").c_str(), test::kOtherUser, test::kOtherUser), 0); },
       "ORT.DBF gehört Benutzer „nobody“, nicht Benutzer „root“", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && !hostile::is_root()) continue;  // only root gives a file to another user
    c.spoil();
    ASSERT_EQ(run_script(), 0) << output_;
    EXPECT_TRUE(said("Das Register in " + target().string() + "/ ist nicht, wie scripts/register es baut: " + c.said))
        << output_;
    EXPECT_TRUE(said(kBuilds)) << output_;
    for (const auto& e : fs::directory_iterator(target())) {
      if (e.path().filename() == core::kRegisterLock) continue;
      struct stat st {};
      ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0644u) << e.path();
      EXPECT_EQ(st.st_uid, ::geteuid()) << e.path();
    }
    ASSERT_EQ(run_script(), 0) << output_;
    EXPECT_TRUE(said(kUpToDate)) << output_;
  }
}

// On a file system mounted read-only no one can build, root included: the script names the file
// system, where it is mounted and what to do, and never advises a user who may write there (root)
// to build it: for a register folder there, one to be made there, and a build folder there. Each
// run is in a mount namespace of its own, whose mounts end with it.
TEST_F(RegisterScript, OnAReadOnlyFileSystemTheScriptNamesItAndWhatToDo) {
  if (!hostile::is_root()) GTEST_SKIP() << "needs root: a mount namespace with read-only mounts";
  if (!may_mount()) GTEST_SKIP() << "root may not mount here: a mount namespace with read-only mounts";
  const test::TempDir mount_point, bound;
  const fs::path read_only = fs::canonical(mount_point.path()), build = fs::canonical(build_.path()),
                 read_only_build = fs::canonical(bound.path());
  const auto read_only_tmpfs = [&] {
    return ::mount("tmpfs", read_only.c_str(), "tmpfs", MS_RDONLY, "size=1m,mode=0755") == 0;
  };
  const auto build_read_only = [&] {
    return ::mount(build.c_str(), read_only_build.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, read_only_build.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  };
  const std::string remount = "Abhilfe: das Dateisystem zum Schreiben einhängen (als root: mount -o remount,rw ";
  const struct {
    const char* name;
    Call call;
    Setting setting;
    std::string said, not_said;
  } cases[] = {
      {"a register folder there",
       absolute(),
       {.env = {"BLATTIX_REGISTER_DIR=" + read_only.string()}, .umask = std::nullopt, .mounts = read_only_tmpfs},
       "Der Ordner " + read_only.string() + " liegt im Dateisystem tmpfs, das in " + read_only.string() +
           " nur zum Lesen eingehängt ist: dort kann niemand schreiben, auch root nicht.\n" + remount +
           read_only.string() + ")",
       "baut, wer dort schreiben darf"},
      {"a register folder to be made there",
       absolute(),
       {.env = {"BLATTIX_REGISTER_DIR=" + (read_only / "blattix").string()},
        .umask = std::nullopt,
        .mounts = read_only_tmpfs},
       "Der Ordner " + (read_only / "blattix").string() + " liegt im Dateisystem tmpfs, das in " +
           read_only.string() + " nur zum Lesen eingehängt ist",
       "baut, wer dort schreiben darf"},
      {"the build folder there",
       {fs::current_path(), read_only_build.string(), sources_.path().string()},
       {.env = {}, .umask = std::nullopt, .mounts = build_read_only},
       "das in " + read_only_build.string() + " nur zum Lesen eingehängt ist: dort kann niemand schreiben, auch root " +
           "nicht.\nscripts/register schreibt in den Build-Ordner (die Quelltabellen, den Stempel, seine Sperrdatei). " +
           remount + read_only_build.string() + ")",
       "es als der Benutzer ausführen, dem der Build-Ordner gehört"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = hostile::snapshot(build_.path());
    EXPECT_EQ(run_script(c.call, As::Self, c.setting), 1) << output_;
    EXPECT_TRUE(said(c.said)) << output_;
    EXPECT_FALSE(said(c.not_said)) << output_;
    EXPECT_EQ(hostile::snapshot(build_.path()), before);
  }
}

// An entry of an ACL by which another user may write counts as his writing, as the mode bits do:
// a user's entry, or a group's, of the build folder, of a folder on the way to a program of it, of
// the program, or of the register folder, and an entry of a default ACL, which everything made in
// the folder takes over. The script refuses each before it changes anything and names the entry
// and how to take it away (the register folder's judge is the lock tool).
TEST_F(RegisterScript, AnACLEntryThatLetsAnotherUserWriteCountsAsHisWriting) {
  if (!hostile::is_root()) GTEST_SKIP() << "needs root: ACL entries of another user";
  BX_SKIP_WITHOUT_ACCESS_LISTS(build_.path());
  const test::TempDir roots_register;
  fs::permissions(roots_register.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
  // The lock tool as a file of the build folder, so that the way to it runs through its folders.
  fs::permissions(build_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  const fs::path tool = "tools/lockfile/blattix-lock";
  fs::remove(build_.path() / tool);
  fs::copy_file(fs::path(BLATTIX_BINARY_DIR) / tool, build_.path() / tool);
  const fs::path build = fs::canonical(build_.path()), tools = build / "tools", program = build / tool,
                 roots = fs::canonical(roots_register.path());
  const std::string member = std::to_string(hostile::kAttacker), group = std::to_string(hostile::kSharedGroup);
  const std::vector<std::string> members_acl{"user::rwx", "user:" + member + ":rwx", "group::r-x", "mask::rwx",
                                             "other::r-x"};
  const std::string refused_register = "Darum arbeitet es dort nicht.";
  const struct {
    const char* name;
    fs::path at;
    bool default_acl;
    std::vector<std::string> acl;
    bool in_register;  // the register folder is `roots` (BLATTIX_REGISTER_DIR)
    std::string said;
  } cases[] = {
      {"a user's entry of the build folder", build, false, members_acl, false,
       "Der Ordner " + build.string() + " gehört Benutzer „root“ (Rechte 0775), und außer root darf auch Benutzer Nr. " +
           member + " in ihn schreiben (ACL-Eintrag user:" + member + ":rwx). Abhilfe: setfacl -x user:" + member + " " +
           build.string() + "."},
      {"a user's default entry of the build folder", build, true, members_acl, false,
       "Der Ordner " + build.string() + " gehört Benutzer „root“ (Rechte 0755), und außer root darf auch Benutzer Nr. " +
           member + " in alles schreiben, was darin angelegt wird (Standard-ACL-Eintrag default:user:" + member +
           ":rwx). Abhilfe: setfacl -x default:user:" + member + " " + build.string() + "."},
      {"a group's entry of a folder on the way to a program", tools, false,
       {"user::rwx", "group::r-x", "group:" + group + ":rwx", "mask::rwx", "other::r-x"}, false,
       "Der Ordner " + tools.string() + " auf dem Weg zu " + program.string() +
           " gehört Benutzer „root“ (Rechte 0775), und außer root darf auch die Gruppe Nr. " + group +
           " in ihn schreiben (ACL-Eintrag group:" + group + ":rwx). Abhilfe: setfacl -x group:" + group + " " +
           tools.string() + "."},
      {"a user's entry of the program", program, false,
       {"user::rwx", "user:" + member + ":rw-", "group::r-x", "mask::rwx", "other::r-x"}, false,
       "Das Programm " + program.string() + " gehört Benutzer „root“ (Rechte 0775), und außer root darf auch " +
           "Benutzer Nr. " + member + " es ändern (ACL-Eintrag user:" + member + ":rw-). Abhilfe: setfacl -x user:" +
           member + " " + program.string() + "."},
      {"a user's entry of the register folder", roots, false, members_acl, true, refused_register},
      {"a user's default entry of the register folder", roots, true, members_acl, true, refused_register},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    struct stat was {};
    ASSERT_EQ(::stat(c.at.c_str(), &was), 0);
    ASSERT_NO_FATAL_FAILURE(set_acl(c.at, c.acl, c.default_acl));
    ASSERT_TRUE(has_acl(c.at));
    const auto build_before = hostile::snapshot(build_.path()), register_before = hostile::snapshot(roots);
    Setting setting;
    if (c.in_register) setting.env = {"BLATTIX_REGISTER_DIR=" + roots.string()};
    EXPECT_EQ(run_script(As::Self, setting), 1) << output_;
    EXPECT_TRUE(said(c.said)) << output_;
    EXPECT_EQ(hostile::snapshot(build_.path()), build_before);
    EXPECT_EQ(hostile::snapshot(roots), register_before);
    ASSERT_NO_FATAL_FAILURE(test::setfacl(c.at, {c.default_acl ? "-k" : "-b"}));
    ASSERT_FALSE(has_acl(c.at));
    ASSERT_EQ(::chmod(c.at.c_str(), was.st_mode & 07777), 0);
  }
}

// What the script makes takes no ACL entry from its folder's default ACL, and the mode it gives
// (which a default ACL would set in place of the umask): a default ACL of the build folder and of
// a register folder that lets another user read leaves the stamps, the marker, the outlines, the
// copies of the sources, the source tables and a register folder that the script makes without an
// ACL, with the modes that the register's files have, the lock files 0600.
TEST_F(RegisterScript, WhatTheScriptMakesTakesNoACLEntryOfItsFolder) {
  if (!hostile::is_root()) GTEST_SKIP() << "needs root: ACL entries of another user";
  BX_SKIP_WITHOUT_ACCESS_LISTS(build_.path());
  const test::TempDir roots_register;
  const fs::path roots = fs::canonical(roots_register.path()), build = build_.path();
  for (const fs::path& folder : {build, roots}) {
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    ASSERT_NO_FATAL_FAILURE(set_acl(folder,
                                    {"user::rwx", "user:" + std::to_string(hostile::kAttacker) + ":r-x", "group::r-x",
                                     "mask::r-x", "other::r-x"},
                                    true));
  }
  ASSERT_EQ(run_script(As::Self, {.env = {"BLATTIX_REGISTER_DIR=" + roots.string()}}), 0) << output_;
  ASSERT_EQ(run_script(), 0) << output_;
  std::vector<std::pair<fs::path, mode_t>> made{{build / "register.stamp", 0644},
                                                {build / "register.lock", 0600},
                                                {roots / ".register.stamp", 0644},
                                                {roots / "BLATTIX.AEF", 0644},
                                                {roots / std::string(core::kRegisterLock), 0600},
                                                {target(), 0755},
                                                {target() / "BLATTIX.AEF", 0644},
                                                {target() / std::string(core::kRegisterLock), 0600}};
  for (const char* f : kOutlines) {
    made.emplace_back(roots / f, 0644);
    made.emplace_back(target() / f, 0644);
  }
  for (const char* tree : {"regsources", "register-input"}) {
    ASSERT_TRUE(fs::is_directory(build / tree)) << tree;
    made.emplace_back(build / tree, 0755);
    for (const auto& e : fs::recursive_directory_iterator(build / tree))
      made.emplace_back(e.path(), e.is_directory() ? 0755 : 0644);
  }
  for (const auto& [file, mode] : made) {
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0) << file;
    EXPECT_FALSE(has_acl(file)) << file;
    EXPECT_EQ(st.st_mode & 07777, mode) << file;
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
// does his deed (or, watching a file for `events`, as soon as one of them comes); he gives up when
// the run has ended.
class Racer {
 public:
  Racer(const fs::path& watched, std::string name, std::function<int()> deed,
        std::uint32_t events = IN_CREATE | IN_MOVED_TO)
      : name_(std::move(name)), deed_(std::move(deed)), thread_([this, watched, events] {
          result_ = hostile::as_attacker([&] { return watch(watched, events); });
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
  int watch(const fs::path& watched, std::uint32_t mask) {
    const platform::UniqueFd events(::inotify_init1(IN_CLOEXEC));
    const bool watching = events && ::inotify_add_watch(events.get(), watched.c_str(), mask) >= 0;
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
          if (name_.empty() || (event->len > 0 && name_ == event->name)) return deed_();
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

// ---- A member of a group that may write the sources folder ----
//
// A group keeps the register sources in a folder of root's group (2775, or 3775 with the sticky
// bit), root's files the group's to write, and root builds the register from them. A member may
// give the register other contents, as the checksum list may name them, but nothing of his makes
// root's run read a file the member may not read, wait on a pipe or read an endless device: the
// script reads each source once, before anything else, and only the plain files that the list
// names.

// The fixture's sources in such a folder, beside root's secret, which the member may not read.
struct GroupSources {
  GroupSources(const fs::path& from, mode_t mode)
      : ground(hostile::kRootVictim, {"GroupSources", mode, hostile::kSharedGroup}) {
    for (const auto& e : fs::directory_iterator(from))
      hostile::write_file(folder() / e.path().filename(), test::file_bytes(e.path()), 0664, 0, hostile::kSharedGroup);
  }
  fs::path folder() const { return ground.shared(); }
  hostile::Ground ground;
};

// No file that a run writes grows larger: a run that read an endless device would be stopped.
constexpr rlim_t kFileSizeLimit = rlim_t{32} << 20;

// The member's plants before root's run: what stands in the sources folder then is read or refused
// as a whole, and where the script builds, the secret (nor its sum) stands nowhere in what it wrote.
TEST_F(RegisterScript, OnlyThePlainFilesThatTheListNamesAreReadFromTheSources) {
  if (!hostile::is_root()) GTEST_SKIP() << "needs root: files of a group member and root's secret";
  const std::string empty_sum = platform::sha256_hex("");
  // The member's steps in the sources folder (0 where they succeeded).
  const auto link_to_secret = [](const GroupSources& s, const char* name) {
    return hostile::as_attacker([&] {
      return ::unlink((s.folder() / name).c_str()) || ::symlink(s.ground.secret().c_str(), (s.folder() / name).c_str());
    });
  };
  const auto drop_line = [](const GroupSources& s, const std::string& name) {
    return hostile::as_attacker([&] {
      std::istringstream list(test::file_bytes(s.folder() / "SHA256SUMS"));
      std::string kept;
      for (std::string line; std::getline(list, line);)
        if (!line.ends_with("  " + name)) kept += line + "\n";
      std::ofstream out(s.folder() / "SHA256SUMS", std::ios::trunc);
      out << kept;
      return out.good() ? 0 : 1;
    });
  };
  const auto pipe = [](const GroupSources& s) {
    return hostile::as_attacker([&] { return ::mkfifo((s.folder() / "zz.csv").c_str(), 0644); });
  };
  const struct {
    const char* name;
    mode_t mode;  // the sources folder's
    std::function<int(const GroupSources&)> plant;
    bool pipe;            // the member made a pipe zz.csv, which no run may open
    std::string refusal;  // what the script says as it refuses the sources; empty: it builds
  } cases[] = {
      {"a link to root's secret in an outline's place, its line dropped", 02775,
       [&](const GroupSources& s) { return link_to_secret(s, "GRENZE.SHP") || drop_line(s, "GRENZE.SHP"); }, false,
       "GRENZE.SHP steht nicht in {}/SHA256SUMS: scripts/register liest nur die Registerquellen, die"},
      {"a link to root's secret in an outline's place", 02775,
       [&](const GroupSources& s) { return link_to_secret(s, "GRENZE.SHP"); }, false,
       "Die Registerquelle {}/GRENZE.SHP ist eine Verknüpfung, keine gewöhnliche Datei"},
      {"an outline larger than the script reads", 02775,
       [&](const GroupSources& s) {
         return hostile::as_attacker([&] {
           const fs::path outline = s.folder() / "GRENZE.SHP";
           return ::unlink(outline.c_str()) || hostile::make_own_file(outline, "", 0644) ||
                  ::truncate(outline.c_str(), (off_t{256} << 20) + 1);
         });
       },
       false, "Die Registerquelle {}/GRENZE.SHP ist größer, als scripts/register liest"},
      {"a pipe that the list names", 03775,
       [&](const GroupSources& s) {
         return pipe(s) || hostile::as_attacker([&] {
                  std::ofstream out(s.folder() / "SHA256SUMS", std::ios::app);
                  out << empty_sum << "  zz.csv\n";
                  return out.good() ? 0 : 1;
                });
       },
       true, "Die Registerquelle {}/zz.csv ist eine Pipe (FIFO), keine gewöhnliche Datei"},
      {"a pipe that the list does not name", 03775, pipe, true, ""},
      {"a link to root's secret that the list does not name", 03775,
       [&](const GroupSources& s) {
         return hostile::as_attacker(
             [&] { return ::symlink(s.ground.secret().c_str(), (s.folder() / "zz.csv").c_str()); });
       },
       false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GroupSources scene(sources_.path(), c.mode);
    ASSERT_EQ(c.plant(scene), 0) << "the member's plant failed";
    fs::remove(stamp());  // the script reads the sources and builds where it may
    const auto register_before = hostile::snapshot(target()), victims_before = hostile::snapshot(scene.ground.victims());
    std::optional<PipeWatch> watch;
    if (c.pipe) watch.emplace(scene.folder() / "zz.csv");
    const int status =
        run_script({fs::current_path(), build_.path().string(), scene.folder().string()}, As::Self,
                   {.env = {}, .umask = std::nullopt, .mounts = {}, .file_size_limit = kFileSizeLimit});
    if (watch) {
      EXPECT_FALSE(watch->opened_by_run()) << "the script opened the member's pipe";
    }
    if (c.refusal.empty()) {
      EXPECT_EQ(status, 0) << output_;
      EXPECT_TRUE(said(kBuilds)) << output_;
      EXPECT_EQ(outlines(target()), outlines(sources_.path()));
    } else {
      std::string refusal = c.refusal;
      refusal.replace(refusal.find("{}"), 2, scene.folder().string());
      EXPECT_EQ(status, 1) << output_;
      EXPECT_TRUE(said(refusal)) << output_;
      EXPECT_TRUE(said("das Register blieb, wie es war")) << output_;
      EXPECT_EQ(hostile::snapshot(target()), register_before);
    }
    EXPECT_FALSE(holds_secret(build_.path())) << output_;
    EXPECT_EQ(hostile::snapshot(scene.ground.victims()), victims_before);
  }
}

// The member's swap during root's run: when he sees the outlines' copies begin in the register
// folder, he puts a link in place of an outline in the sources (to root's secret, or to an endless
// device). The run has read the sources before: it builds the register with the outlines as they
// were when it read them.
TEST_F(RegisterScript, ASourceSwappedForALinkDuringTheRunIsNotRead) {
  if (!hostile::is_root()) GTEST_SKIP() << "needs root: files of a group member and root's secret";
  const GroupSources scene(sources_.path(), 02775);
  const Call call{fs::current_path(), build_.path().string(), scene.folder().string()};
  const Setting limited{.env = {}, .umask = std::nullopt, .mounts = {}, .file_size_limit = kFileSizeLimit};
  ASSERT_EQ(run_script(call, As::Self, limited), 0) << output_;  // the register folder that the member watches
  const auto read = outlines(scene.folder());
  const fs::path outline = scene.folder() / "GRENZE.DBF";
  for (const fs::path& to : {scene.ground.secret(), fs::path("/dev/zero")}) {
    SCOPED_TRACE(to);
    fs::remove(stamp());
    Racer racer(target(), ".outlines", [&] { return ::unlink(outline.c_str()) || ::symlink(to.c_str(), outline.c_str()); });
    ASSERT_TRUE(racer.watching());
    const int status = run_script(call, As::Self, limited);
    EXPECT_EQ(racer.stop(), 0) << "the member's swap failed";
    ASSERT_TRUE(fs::is_symlink(outline)) << "the member never swapped";
    EXPECT_EQ(status, 0) << output_;
    EXPECT_EQ(outlines(target()), read);
    EXPECT_FALSE(holds_secret(build_.path())) << output_;
    fs::remove(outline);
    hostile::write_file(outline, read.at("GRENZE.DBF"), 0664, 0, hostile::kSharedGroup);
  }
}

// The script runs a program of the build folder by the path that it judged: where the build's lock
// tool is a link that leads through a folder of the member's, his link swapped for one to his own
// program after the first run of the tool (when he sees it opened) leads nowhere, and no program
// of his ever runs as root. The link leads to a copy of the tool that only this run opens, so that
// the member swaps at this run's first start of it, not at another test's.
TEST_F(RegisterScript, AProgramRunsByThePathThatWasJudged) {
  if (!hostile::is_root()) GTEST_SKIP() << "needs root: files of another user";
  const hostile::Ground ground(hostile::kRootVictim, kGroup2775);
  const test::TempDir copies;
  fs::permissions(copies.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  const fs::path members = ground.base() / "member", tool = copies.path() / "blattix-lock";
  fs::copy_file(fs::path(BLATTIX_BINARY_DIR) / "tools/lockfile/blattix-lock", tool);
  hostile::make_folder(members, 0755, hostile::kAttacker, hostile::kSharedGroup);
  const std::string program = "#!/bin/sh\necho angreifer > '" + ground.secret().string() + "'\n";
  as_member([&] {
    return ::symlink(tool.c_str(), (members / "blattix-lock").c_str()) ||
           hostile::make_own_file(members / "eigenes", program, 0755) ||
           ::symlink((members / "eigenes").c_str(), (members / "neu").c_str());
  });
  fs::remove(build_.path() / "tools/lockfile/blattix-lock");
  fs::create_symlink(members / "blattix-lock", build_.path() / "tools/lockfile/blattix-lock");
  const auto before = hostile::snapshot(ground.victims());
  Racer racer(
      tool, "", [&] { return ::rename((members / "neu").c_str(), (members / "blattix-lock").c_str()); }, IN_OPEN);
  ASSERT_TRUE(racer.watching());
  const int status = run_script();
  EXPECT_EQ(racer.stop(), 0) << "the member's swap failed";
  EXPECT_TRUE(fs::equivalent(members / "blattix-lock", members / "eigenes")) << "the member never swapped";
  EXPECT_EQ(status, 0) << output_;
  EXPECT_TRUE(said(kBuilds)) << output_;
  EXPECT_EQ(hostile::snapshot(ground.victims()), before);
}

}  // namespace
}  // namespace bx::tools
