// The program's start as app/ makes it from the environment, and what its box advises where the
// register folder holds no register yet: the box keeps the folder whole on its line, whatever
// blanks it holds, and its command, run as written in the same environment, builds the register
// that the next start opens.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/maintenance/makedatabase.h"
#include "core/register/open_close.h"
#include "library/msgbox/textboxmb.h"
#include "platform/text/blanks.h"
#include "program.h"
#include "shell/globals.h"
#include "source_writer.h"
#include "support/fake_clock.h"
#include "support/fake_sound.h"
#include "support/fake_ui.h"
#include "support/paths.h"
#include "support/qt_app.h"
#include "support/scoped_env.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;

class StartAdvice : public ::testing::Test {
 protected:
  StartAdvice() {
    qt_app();
    shell::reset_shell_globals();
  }
  ~StartAdvice() override {
    core::DBSCHLIESSEN();
    shell::reset_shell_globals();
  }

  // Starts the program as its user would, by the name "blattix" found on PATH, answering every box
  // and question with its first button; the exit code. The laid-out lines of each box shown are in
  // `boxes`.
  int start() {
    shell::reset_shell_globals();
    shell::StartOptions options = app::start_options({"blattix"});
    options.run_event_loop = false;
    dialogs.answer = [this](QDialog& d) {
      if (const auto* box = dynamic_cast<const library::TEXTBOXMB*>(&d)) boxes.push_back(box->box_geometry().lines);
      d.done(1);
      return 1;
    };
    return shell::APP_START(options);
  }

  FakeClock clock;
  FakeSound sound;
  FakeModalDialogs dialogs;
  std::vector<std::vector<std::string>> boxes;
};

// Whether a line of `lines` shows `path` whole, or as one word shortened in its middle ("…"),
// which the box does with a word wider than itself: never broken over two lines.
bool kept_whole(const std::vector<std::string>& lines, const std::string& path) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    const std::string shown = platform::all_trim(line);
    if (shown.find(path) != std::string::npos) return true;
    const std::size_t dots = shown.find("...");
    return dots != std::string::npos && dots > 0 && path.starts_with(shown.substr(0, dots)) &&
           path.ends_with(shown.substr(dots + 3));
  });
}

// The line of `lines` that follows the one ending with `before` (the end of a paragraph, where a
// line ends whatever the wrapping), without its blanks at either end.
std::optional<std::string> line_after(const std::vector<std::string>& lines, const std::string& before) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (platform::all_trim(lines[i]).ends_with(before)) return platform::all_trim(lines[i + 1]);
  return std::nullopt;
}

TEST_F(StartAdvice, TheCommandTheBoxAdvisesBuildsTheRegisterThatTheNextStartOpens) {
  if (register_sources_dir().empty()) GTEST_SKIP() << "the register sources (../shared/data/register) are absent";
  // A register folder as an install leaves it (its marker, no tables), below a folder whose name
  // has blanks; the maintenance mode's source tables converted from the register sources.
  TempDir scratch;
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
  const fs::path folder = scratch.path() / "Meine alten Karten der Kartenstelle" / "register";
  fs::create_directories(folder);
  std::ofstream(folder / std::string(core::kTargetMarker)) << "";
  TempDir tables;
  std::vector<tools::SourceTable> converted;
  std::string error;
  ASSERT_TRUE(tools::convert_register(register_sources_dir(), tables.path(), converted, error)) << error;
  const ScopedEnv register_dir("BLATTIX_REGISTER_DIR", folder.string());
  const ScopedEnv source("BLATTIX_MAKEDATABASE_SOURCE", tables.path().string());
  const ScopedEnv target("BLATTIX_MAKEDATABASE_TARGET", std::nullopt);

  ASSERT_EQ(start(), 1) << "the start opened a register where there is none";
  ASSERT_EQ(boxes.size(), 1u);
  const std::vector<std::string>& lines = boxes[0];
  std::string shown;
  for (const std::string& line : lines) shown += "\n" + line;
  // The folder stands whole on one line (shortened in its middle where it is wider than the box).
  const std::string named = folder.string() + "/";
  EXPECT_TRUE(kept_whole(lines, named)) << named << " is broken over lines:" << shown;

  // The command, on its own line, run as written by a shell in the environment of the start, less
  // its display (the maintenance mode then works on the terminal and ends by itself) and the
  // sanitizer's leak report on the program's end.
  const std::optional<std::string> command = line_after(lines, "dazu:");
  ASSERT_TRUE(command.has_value()) << "the box names no command:" << shown;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(display);
  environment.insert("PATH", QStringLiteral(BLATTIX_BINARY_DIR "/app:") + environment.value("PATH"));
  environment.insert("ASAN_OPTIONS", "detect_leaks=0");
  QProcess shell;
  shell.setProcessEnvironment(environment);
  shell.setProcessChannelMode(QProcess::MergedChannels);
  shell.start("/bin/sh", {"-c", QString::fromStdString(*command)});
  ASSERT_TRUE(shell.waitForFinished(600000)) << *command << " did not end";
  EXPECT_EQ(shell.exitCode(), 0) << *command << ":\n" << shell.readAll().toStdString();

  boxes.clear();
  core::DBSCHLIESSEN();
  EXPECT_EQ(start(), 0) << "the register did not open after " << *command;
  EXPECT_TRUE(boxes.empty()) << "the next start still says:\n" << (boxes.empty() ? "" : boxes[0].front());
  for (const char* table : {"TKME.DBF", "LAND.DBF", "ORT.DBF", "TKKL.DBF", "KREIS.DBF", "REGBEZ.DBF"})
    EXPECT_TRUE(fs::exists(folder / table)) << table << " is not in the folder the box named";
}

}  // namespace
}  // namespace bx::test
