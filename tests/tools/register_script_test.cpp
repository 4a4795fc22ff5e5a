// scripts/register on a build folder of its own, whose programs are this build's source converter
// and program, and on the small set of register sources in tests/fixtures/register_sources.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <utility>
#include <vector>

#include "platform/sys/sha256.h"
#include "support/paths.h"

extern char** environ;

namespace bx::tools {
namespace {

namespace fs = std::filesystem;

class RegisterScript : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"tools/regconvert/regconvert", "app/blattix"}) {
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

  // Runs the script; its exit code, its output in output_.
  int run_script() { return run_script(absolute()); }
  int run_script(const Call& call) {
    const std::string script = std::string(BLATTIX_SOURCE_DIR) + "/scripts/register";
    const std::string log = (build_.path() / "script.log").string();
    const std::string sources = "BLATTIX_REGISTER_SOURCES=" + call.sources;
    std::vector<char*> env{const_cast<char*>(sources.c_str())};
    for (char** e = environ; *e != nullptr; ++e)
      if (!std::string_view(*e).starts_with("BLATTIX_REGISTER_SOURCES=")) env.push_back(*e);
    env.push_back(nullptr);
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
    output_ = test::file_bytes(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool said(std::string_view text) const { return output_.find(text) != std::string::npos; }
  fs::path converted(const std::string& table) const { return build_.path() / "regsources" / table / (table + ".DBF"); }
  fs::path stamp() const { return build_.path() / "register.stamp"; }

  test::TempDir build_, sources_;
  std::string output_;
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
  const fs::path tk25 = sources_.path() / "tk25.csv";
  const std::string sheets = test::file_bytes(tk25);
  std::ofstream(tk25, std::ios::app) << "5125,Niederaula,06,06632002\r\n";  // not in SHA256SUMS
  EXPECT_NE(run_script(), 0) << output_;
  EXPECT_FALSE(fs::exists(stamp()));

  std::ofstream(tk25, std::ios::trunc | std::ios::binary) << sheets;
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

}  // namespace
}  // namespace bx::tools
