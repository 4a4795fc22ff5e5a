// The program behind main() (program.h): its services on the terminal, its folders from the
// environment, the installation or the build tree, and the start of its main window or
// maintenance mode.

#include <QApplication>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "program.h"
#include "batch/install.h"
#include "core/maintenance/makedatabase.h"
#include "core/services.h"
#include "graphics/kit/kit.h"
#include "lists/install.h"
#include "mask/install.h"
#include "sheetviews/install.h"
#include "platform/qt/ui/translation.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "shell/start/app_start.h"

namespace {

namespace fs = std::filesystem;

// The core's services on the terminal: status texts and boxes are printed, each line as it comes
// (also where the output goes to a pipe or a file, which would otherwise hold it until the end).
// A blank status text, which takes a text away in the status bar, prints nothing.
class ConsoleServices final : public bx::core::Services {
 public:
  void hint(std::string_view text) override { print(stdout, text); }
  void status(bx::core::StatusKind, std::string_view text) override {
    if (!bx::platform::is_white_space(text)) print(stdout, text);
  }
  std::unique_ptr<bx::core::WaitNotice> wait_notice(std::string_view caption, std::string_view text) override {
    print(stdout, std::string(caption) + ": " + std::string(text));
    return std::make_unique<bx::core::WaitNotice>();
  }
  void message_box(std::string_view caption, std::string_view text, bx::core::BoxIcon) override {
    print(stderr, std::string(caption) + ": " + std::string(text));
  }
  void pointer(bx::core::Pointer) override {}
  void sound(std::string_view) override {}

 private:
  static void print(std::FILE* to, std::string_view cp1252) {
    std::string line = bx::platform::cp1252_to_utf8(cp1252);
    for (std::size_t at = 0; (at = line.find("\r\n", at)) != std::string::npos;) line.erase(at, 1);
    std::fprintf(to, "%s\n", line.c_str());
    std::fflush(to);
  }
};

// A folder setting: the environment variable when set, else the default.
fs::path folder_setting(const char* variable, const fs::path& fallback) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? fs::path(value) : fallback;
}

// The program's folders before the environment's settings. An installed program finds them
// beside itself, where the install put them: for <prefix>/bin/blattix its own files and the
// register in <prefix>/share/blattix/ (BLATTIX_INSTALLED_DATA is the way there from the
// program's folder), wherever the prefix lies. Any other program runs in the build tree: it lies
// in <build>/app/, its own files in data/ of the sources, the register in <build>/register/.
struct Folders {
  fs::path own_files;           // help/, info/, UserData/demo.dat
  fs::path register_folder;     // the register tables and GRENZE.SHP
  fs::path maintenance_source;  // the source tables of the maintenance mode
};

Folders default_folders() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // The link names the program's real path: ".." leaves its real folder.
  const fs::path installed = (program.parent_path() / BLATTIX_INSTALLED_DATA).lexically_normal();
  if (!program.empty() && fs::is_directory(installed, ec)) return {installed, installed, installed / "regsources"};
  const fs::path build = program.parent_path().parent_path();
  return {BLATTIX_DATA_DIR, build / "register", build / "regsources"};
}

bx::core::MaintenanceSettings maintenance_settings(const Folders& folders, const bx::app::Holds& holds) {
  bx::core::MaintenanceSettings settings{folder_setting("BLATTIX_MAKEDATABASE_SOURCE", folders.maintenance_source),
                                         folder_setting("BLATTIX_MAKEDATABASE_TARGET", folders.register_folder),
                                         "BLATTIX"};
  settings.before_install_change = holds.install;
  return settings;
}

// The variables that name a display, or a Qt platform that needs none.
constexpr const char* kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

bool display_available() {
  for (const char* variable : kDisplayVariables) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// Why no display was found: which of the variables are not set and which are set but empty
// ("DISPLAY und QT_QPA_PLATFORM sind nicht gesetzt; WAYLAND_DISPLAY ist gesetzt, aber leer").
std::string no_display_variables() {
  std::vector<std::string> unset, empty;
  for (const char* variable : kDisplayVariables) (std::getenv(variable) == nullptr ? unset : empty).push_back(variable);
  const auto said = [](const std::vector<std::string>& names, const char* one, const char* several) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
      text += (i == 0 ? "" : i + 1 == names.size() ? " und " : ", ") + names[i];
    return text + (names.size() == 1 ? one : several);
  };
  std::string why;
  if (!unset.empty()) why = said(unset, " ist nicht gesetzt", " sind nicht gesetzt");
  if (!empty.empty())
    why += (why.empty() ? "" : "; ") + said(empty, " ist gesetzt, aber leer", " sind gesetzt, aber leer");
  return why;
}

int console_maintenance(const bx::core::MaintenanceSettings& settings) {
  ConsoleServices console;
  bx::core::set_services(&console);
  const bool ok = bx::core::MAKEDATABASE(settings);
  bx::core::set_services(nullptr);
  return ok ? 0 : 1;
}

}  // namespace

namespace bx::app {

int run(int argc, char** argv, const Holds& holds) {
  std::vector<std::string> command_line(argv, argv + argc);
  const Folders folders = default_folders();
  const bx::core::MaintenanceSettings settings = maintenance_settings(folders, holds);
  if (!display_available()) {
    if (bx::shell::maintenance_requested(command_line)) return console_maintenance(settings);
    std::fprintf(stderr,
                 "BLATTIX braucht eine grafische Anzeige und hat keine gefunden (%s).\nBLATTIX in einer "
                 "Desktop-Sitzung starten oder in QT_QPA_PLATFORM eine andere Qt-Plattform angeben.\n",
                 no_display_variables().c_str());
    return 1;
  }
  QApplication app(argc, argv);
  // The drawing kit's start-up, before the first window exists.
  bx::graphics::INITFUNCTION();
  // The standard dialogs of this German program speak German too.
  QTranslator qt_german;
  if (bx::platform::load_qt_german(qt_german)) QApplication::installTranslator(&qt_german);

  bx::shell::StartOptions options;
  options.installation.program_folder = folder_setting("BLATTIX_DATA_DIR", folders.own_files).string();
  options.installation.program_data = folder_setting("BLATTIX_REGISTER_DIR", folders.register_folder).string();
  options.command_line = std::move(command_line);
  options.maintenance = [&settings] { return bx::core::MAKEDATABASE(settings); };
  // Each subsystem installs its windows, openers and menu commands: one line per subsystem.
  // The main window has the size that shows the mask from its first paint on.
  options.on_main_window = bx::mask::fit_main_window;
  options.installers = {bx::mask::install, bx::sheetviews::install, bx::lists::install, bx::batch::install};
  if (holds.opening) options.table_opened = [&holds](bx::core::RegisterTable) { holds.opening(); };
  if (holds.reopening) options.window_reopened = [&holds](std::string_view) { holds.reopening(); };
  return bx::shell::APP_START(options);
}

}  // namespace bx::app
