// scripts/register on a build folder of its own, whose programs are this build's source converter
// and program, and on the small set of register sources in tests/fixtures/register_sources.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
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

class RegisterScript : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"tools/regconvert/regconvert", "tools/lockfile/blattix-lock", "app/blattix"}) {
      const fs::path built = fs::path(BLATTIX_BINARY_DIR) / program;
      ASSERT_TRUE(fs::exists(built)) << built << " is not built";
      fs::create_directories((build_.path() / program).parent_path());
      fs::create_symlink(built, build_.path() / program);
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

  // The second user runs the script where this process may switch to it: the build folder
  // becomes that user's, and the sources read-only for everyone, as in a shared folder.
  As ordinary_user() {
    if (!test::can_switch_user()) return As::Self;
    EXPECT_EQ(::chown(build_.path().c_str(), test::kOtherUser, test::kOtherUser), 0);
    for (const auto& e : fs::directory_iterator(sources_.path()))
      fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(sources_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    return As::OtherUser;
  }

  static constexpr std::array<const char*, 3> kOutlines{"GRENZE.SHP", "GRENZE.SHX", "GRENZE.DBF"};
  // The contents of the outlines in a folder, by name.
  static std::map<std::string, std::string> outlines(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const char* f : kOutlines) out[f] = test::file_bytes(folder / f);
    return out;
  }
  // Gives the sources' outlines new contents (their permissions stay).
  void change_outlines(const std::string& mark) const {
    for (const char* f : kOutlines) std::ofstream(sources_.path() / f, std::ios::trunc) << f << ' ' << mark;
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
  if (!test::can_switch_user()) GTEST_SKIP() << "a second user needs a test run as root";
  const As user = ordinary_user();
  ASSERT_EQ(run_script(user), 0) << output_;
  ASSERT_TRUE(said("Building the register tables")) << output_;
  EXPECT_EQ(outlines(target()), outlines(sources_.path()));
  for (const char* f : kOutlines) {
    struct stat copy {};
    ASSERT_EQ(::stat((target() / f).c_str(), &copy), 0) << f;
    EXPECT_EQ(copy.st_uid, test::kOtherUser) << f;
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
