// scripts/register on a build folder of its own, whose programs are this build's source converter
// and program, and on the small set of register sources in tests/fixtures/register_sources.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "core/register/open_close.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/sha256.h"
#include "support/paths.h"
#include "support/processes.h"

extern char** environ;

namespace bx::tools {
namespace {

namespace fs = std::filesystem;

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

  // Runs the script; its exit code, its output in output_.
  int run_script(As as = As::Self) { return run_script(absolute(), as); }
  int run_script(const Call& call, As as = As::Self) {
    const std::string script = std::string(BLATTIX_SOURCE_DIR) + "/scripts/register";
    const fs::path log = build_.path() / "script.log";
    fs::remove(log);  // the other user makes it anew
    const std::string sources = "BLATTIX_REGISTER_SOURCES=" + call.sources;
    std::vector<char*> env{const_cast<char*>(sources.c_str())};
    for (char** e = environ; *e != nullptr; ++e)
      if (!std::string_view(*e).starts_with("BLATTIX_REGISTER_SOURCES=")) env.push_back(*e);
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
    const int status = as == As::Self ? spawn() : test::run_as_other_user(spawn);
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
  std::string output_;
  std::string sheets_;
};

// The help's remedy for a refused source table: the script converts the sources again when a
// table it converted is no longer as it wrote it, and the maintenance mode then builds the
// register from them.
TEST_F(RegisterScript, ConvertsAgainASourceTableThatWasChanged) {
  ASSERT_EQ(run_script(), 0) << output_;
  ASSERT_TRUE(said("Building the register tables")) << output_;
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said("Register up to date")) << output_;

  // The places' table in the place parts' place, which the maintenance mode refuses.
  const std::string place_parts = test::file_bytes(converted("ORTTLREF"));
  fs::copy_file(converted("ORTREF"), converted("ORTTLREF"), fs::copy_options::overwrite_existing);
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said("Converting the register sources")) << output_;
  EXPECT_TRUE(said("Building the register tables")) << output_;
  // The same table again; the header's date of writing (bytes 1 to 3) aside.
  EXPECT_EQ(test::file_bytes(converted("ORTTLREF")).substr(4), place_parts.substr(4));
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said("Register up to date")) << output_;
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
  ASSERT_TRUE(said("Building the register tables")) << output_;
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
    EXPECT_EQ(said("Building the register tables"), c.builds) << output_;
    EXPECT_EQ(said("Register up to date"), !c.builds) << output_;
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
    EXPECT_TRUE(said("does not list the code that builds the register")) << output_;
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
  EXPECT_TRUE(said("Building the register tables")) << output_;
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
    EXPECT_TRUE(said("Building the register tables")) << output_;
    EXPECT_FALSE(said("No such file")) << output_;
    const std::string stamped = test::file_bytes(stamp());
    ASSERT_FALSE(stamped.empty());
    for (const auto& [next, again] : forms) {
      SCOPED_TRACE(next);
      ASSERT_EQ(run_script(again), 0) << output_;
      EXPECT_TRUE(said("Register up to date")) << output_;
      EXPECT_EQ(test::file_bytes(stamp()), stamped);
    }
    ASSERT_EQ(run_script(), 0) << output_;
    EXPECT_TRUE(said("Register up to date")) << output_;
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
  EXPECT_TRUE(said("no stamp was written")) << output_;
  EXPECT_FALSE(fs::exists(stamp()));
  EXPECT_FALSE(fs::exists(fs::path(stamp()) += ".tmp"));

  fs::remove(unreadable);
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said("Building the register tables")) << output_;
  EXPECT_TRUE(fs::exists(stamp()));
  ASSERT_EQ(run_script(), 0) << output_;
  EXPECT_TRUE(said("Register up to date")) << output_;
}

// A user who is not root, with read-only sources (a shared folder): every rebuild replaces the
// outlines' copies, which take the sources' contents but the user's permissions, even over
// read-only copies that an earlier version of the script left.
TEST_F(RegisterScript, AnOrdinaryUserRebuildsFromReadOnlySources) {
  const As user = ordinary_user();
  ASSERT_EQ(run_script(user), 0) << output_;
  ASSERT_TRUE(said("Building the register tables")) << output_;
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
  EXPECT_TRUE(said("Building the register tables")) << output_;
  EXPECT_EQ(outlines(target()), outlines(sources_.path()));
  EXPECT_FALSE(fs::exists(target() / ".outlines"));
  EXPECT_FALSE(fs::exists(target() / ".outlines-in"));
  ASSERT_EQ(run_script(user), 0) << output_;
  EXPECT_TRUE(said("Register up to date")) << output_;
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
    EXPECT_TRUE(said("the outlines in " + target().string() + "/ were left as they were")) << output_;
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

}  // namespace
}  // namespace bx::tools
