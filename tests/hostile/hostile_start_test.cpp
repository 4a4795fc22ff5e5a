// The start's user folder below XDG_DATA_HOME or HOME, where either lies in a folder that the
// attacker made (as sudo may leave HOME) and the attacker's link there leads into the victim's
// folder, which only the victim may enter: the start makes and writes nothing there, nor in the
// attacker's folders, and goes on only in a folder of the victim's own. Needs root (files of
// three users, the start run as each victim).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/globals.h"
#include "shell/start/getpfade.h"
#include "support/hostile_ground.h"
#include "support/paths.h"
#include "support/scoped_env.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;
using namespace hostile;

struct StartCase {
  const char* name;
  bool xdg_in_attackers_folder;  // else XDG_DATA_HOME is unset
  bool home_in_attackers_folder;  // else HOME is the victim's own home folder
};
const StartCase kStartCases[] = {{"XdgDataHomeInTheAttackersFolder", true, false},
                                 {"XdgDataHomeAndHomeInTheAttackersFolders", true, true},
                                 {"HomeInTheAttackersFolder", false, true}};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class HostileStart : public ::testing::TestWithParam<std::tuple<StartCase, Victim>> {
 protected:
  ~HostileStart() override { shell::reset_shell_globals(); }
};

TEST_P(HostileStart, TheStartWritesNothingThroughTheAttackersFolder) {
  if (!is_root()) GTEST_SKIP() << "needs root: folders of three users, the start run as each victim";
  const StartCase& c = std::get<0>(GetParam());
  const Victim& victim = std::get<1>(GetParam());
  const Ground ground(victim, kStickyFolder);
  // The program's files, which every user may read.
  const fs::path program = ground.base() / "program";
  ASSERT_NO_FATAL_FAILURE(make_program_files(program));
  // The victim's own home, and the attacker's folders in the shared one: XDG_DATA_HOME's link
  // "blattix" leads into the victim's folder, HOME's link ".local" to the victim's folder too.
  const fs::path home = ground.base() / "home";
  make_folder(home, 0700, victim.uid, victim.gid);
  const fs::path data = ground.shared() / "data";
  const fs::path attackers_home = ground.shared() / "home";
  ASSERT_EQ(as_attacker([&] {
              return ::mkdir(data.c_str(), 0755) | ::chmod(data.c_str(), 0755) |
                     ::symlink(ground.victims_folder().c_str(), (data / "blattix").c_str()) |
                     ::mkdir(attackers_home.c_str(), 0755) | ::chmod(attackers_home.c_str(), 0755) |
                     ::symlink(ground.victims().c_str(), (attackers_home / ".local").c_str());
            }),
            0);
  const auto victims_before = snapshot(ground.victims());
  const auto shared_before = snapshot(ground.shared());

  const ScopedEnv xdg("XDG_DATA_HOME", c.xdg_in_attackers_folder ? std::optional(data.string()) : std::nullopt);
  const ScopedEnv home_env("HOME", (c.home_in_attackers_folder ? attackers_home : home).string());
  shell::reset_shell_globals();
  const shell::Installation installation{program.string() + "/", program.string() + "/register/"};
  bool started = false;
  std::vector<std::string> messages;
  std::string user_folder;
  ASSERT_TRUE(as_victim(victim, [&] {
    started = shell::GETPFADE(installation, [&](const std::string&, const std::string& text) { messages.push_back(text); });
    user_folder = shell::PFADE.cBenutzer;
  }));

  EXPECT_EQ(snapshot(ground.victims()), victims_before) << "the start wrote into the victim's folder";
  EXPECT_EQ(snapshot(ground.shared()), shared_before) << "the start wrote into the attacker's folders";
  EXPECT_EQ(as_attacker([&] { return secret_readable_under(ground.base()); }), 0);
  ASSERT_FALSE(messages.empty()) << "the folder passed over was not told";
  if (c.home_in_attackers_folder) {
    EXPECT_FALSE(started) << "the start went on in " << user_folder;
    EXPECT_TRUE(messages.back().starts_with("Error on create the programs data directory")) << messages.back();
  } else {
    EXPECT_TRUE(started) << messages.back();
    EXPECT_EQ(user_folder, home.string() + "/.local/share/blattix/");
    EXPECT_TRUE(fs::is_regular_file(home / ".local/share/blattix/UserData/demo.dat"));
  }
  // Each folder that leads through the attacker's is named with its owner.
  for (const std::string& text : messages)
    EXPECT_NE(text.find("Benutzer Nr. " + std::to_string(kAttacker)), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(UserFolder, HostileStart,
                         ::testing::Combine(::testing::ValuesIn(kStartCases), ::testing::ValuesIn(kVictims)),
                         JoinedNames());

}  // namespace
}  // namespace bx::test
