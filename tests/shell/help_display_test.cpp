// The help display: a topic's page, the contents page for a topic without one, and a warning
// sound when the user's folder has no help pages at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/globals.h"
#include "shell/help/help_display.h"
#include "support/fake_launcher.h"
#include "support/fake_services.h"
#include "support/paths.h"

namespace bx::test {
namespace {

TEST(HelpPages, TopicPageThenContentsPageThenSound) {
  TempDir home;
  shell::PFADE.cBenutzer = home.folder();
  FakeLauncher launcher;
  FakeServices services;
  const std::string help = home.folder() + "help/";

  EXPECT_FALSE(shell::HELPDISPLAY("a_eckkoord"));
  EXPECT_TRUE(launcher.starts.empty());
  EXPECT_EQ(services.sounds.size(), 1u);

  std::filesystem::create_directories(help);
  std::ofstream(help + "index.html") << "<html></html>";
  std::ofstream(help + "a_koordinatenmaske.html") << "<html></html>";
  EXPECT_TRUE(shell::HELPDISPLAY("a_koordinatenmaske"));
  EXPECT_TRUE(shell::HELPDISPLAY("a_eckkoord"));
  EXPECT_EQ(launcher.starts, (std::vector<FakeLauncher::Start>{{"xdg-open", {help + "a_koordinatenmaske.html"}},
                                                              {"xdg-open", {help + "index.html"}}}));
  shell::PFADE = {};
}

}  // namespace
}  // namespace bx::test
