// The program behind main() (program.h): its services on the terminal, its folders from the
// environment, the installation or the build tree, and the start of its main window or
// maintenance mode.

#include <xcb/xcb.h>

#include <QApplication>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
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
#include "platform/text/sentences.h"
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
  void message_box(std::string_view caption, std::string_view text, bx::core::BoxIcon,
                   const std::vector<std::string>&) override {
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
  fs::path program;             // the program's own path
  fs::path own_files;           // help/, info/, UserData/demo.dat
  fs::path register_folder;     // the register tables and GRENZE.SHP
  fs::path maintenance_source;  // the source tables of the maintenance mode
  fs::path build;               // the build tree's folder; empty for an installed program
};

Folders default_folders() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // The link names the program's real path: ".." leaves its real folder.
  const fs::path installed = (program.parent_path() / BLATTIX_INSTALLED_DATA).lexically_normal();
  if (!program.empty() && fs::is_directory(installed, ec))
    return {program, installed, installed, installed / "regsources", {}};
  const fs::path build = program.parent_path().parent_path();
  return {program, BLATTIX_DATA_DIR, build / "register", build / "regsources", build};
}

// The register folder that the program opens: BLATTIX_REGISTER_DIR, else its own.
fs::path register_folder(const Folders& folders) { return folder_setting("BLATTIX_REGISTER_DIR", folders.register_folder); }

// The maintenance mode builds the register that the program opens, unless BLATTIX_MAKEDATABASE_TARGET
// names another folder.
bx::core::MaintenanceSettings maintenance_settings(const Folders& folders, const bx::app::Holds& holds) {
  bx::core::MaintenanceSettings settings{folder_setting("BLATTIX_MAKEDATABASE_SOURCE", folders.maintenance_source),
                                         folder_setting("BLATTIX_MAKEDATABASE_TARGET", register_folder(folders)),
                                         "BLATTIX"};
  settings.before_install_change = holds.install;
  return settings;
}

// A word of a command as a shell takes it: as it is where it holds only characters that a shell
// leaves alone, else in single quotes.
std::string shell_word(const std::string& word) {
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+,:=@%").find(c) != std::string_view::npos;
  };
  if (!word.empty() && std::all_of(word.begin(), word.end(), plain)) return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Two folder paths name the same folder as written (a final "/" aside).
bool same_folder(const fs::path& a, const fs::path& b) {
  const auto plain = [](const fs::path& p) {
    fs::path n = p.lexically_normal();
    return n.has_filename() ? n : n.parent_path();
  };
  return plain(a) == plain(b);
}

// The command that builds the register that the program opens, as the user types it in the
// environment the program was started in, where it was started as `started_as` (found on PATH
// where that has no "/"): the maintenance mode where it can build there (its source tables are
// there and the folder holds its marker), else the register script, which makes both: that of
// the sources beside the build tree, or for an installed program one's own, with a build folder
// of one's own (docs/installing.md).
std::string build_command(const Folders& folders, const bx::core::MaintenanceSettings& settings,
                          const std::string& started_as) {
  const fs::path data = register_folder(folders);
  std::error_code ec;
  if (fs::is_directory(settings.source, ec) && fs::exists(data / std::string(bx::core::kTargetMarker), ec)) {
    const std::string program =
        started_as.find('/') == std::string::npos ? started_as : folders.program.string();
    const std::string target =
        same_folder(settings.target, data) ? "" : "BLATTIX_MAKEDATABASE_TARGET=" + shell_word(data.string()) + " ";
    return target + shell_word(program) + " service:makedatabase";
  }
  if (!folders.build.empty()) {
    const fs::path sources = fs::path(BLATTIX_DATA_DIR).lexically_normal().parent_path().parent_path();
    return shell_word((sources / "scripts" / "register").string()) + " " + shell_word(folders.build.string());
  }
  return "BLATTIX_REGISTER_DIR=" + shell_word(data.string()) + " scripts/register <Build-Ordner>";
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
    return bx::platform::enumeration(names) + (names.size() == 1 ? one : several);
  };
  std::string why;
  if (!unset.empty()) why = said(unset, " ist nicht gesetzt", " sind nicht gesetzt");
  if (!empty.empty())
    why += (why.empty() ? "" : "; ") + said(empty, " ist gesetzt, aber leer", " sind gesetzt, aber leer");
  return why;
}

// Where Qt will start on the X server (its xcb platform) and none answers at the display it would
// use, why: Qt would end the program with an English message of its own (exit code 134). Qt starts
// there where QT_QPA_PLATFORM names xcb, or names nothing and no Wayland display is set; the
// display is the one that "-display" names, else DISPLAY.
std::optional<std::string> unreachable_x_display(const std::vector<std::string>& command_line) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string named = platform != nullptr ? std::string(platform).substr(0, std::string(platform).find(':')) : "";
  const bool on_x = named == "xcb" || (named.empty() && (wayland == nullptr || *wayland == '\0'));
  if (!on_x) return std::nullopt;
  std::optional<std::string> display;
  for (std::size_t i = 1; i + 1 < command_line.size(); ++i)
    if (command_line[i] == "-display") display = command_line[i + 1];
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(display ? display->c_str() : nullptr, &screen);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (answers) return std::nullopt;
  const char* variable = std::getenv("DISPLAY");
  if (display) return "-display " + *display + ": dort ist kein X-Server zu erreichen";
  if (variable == nullptr || *variable == '\0') return "QT_QPA_PLATFORM=" + named + ", aber DISPLAY ist nicht gesetzt";
  return "DISPLAY=" + std::string(variable) + ": dort ist kein X-Server zu erreichen";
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

bx::shell::StartOptions start_options(std::vector<std::string> command_line, const Holds& holds) {
  const Folders folders = default_folders();
  const bx::core::MaintenanceSettings settings = maintenance_settings(folders, holds);
  bx::shell::StartOptions options;
  options.installation.program_folder = folder_setting("BLATTIX_DATA_DIR", folders.own_files).string();
  options.installation.program_data = register_folder(folders).string();
  options.build_command =
      bx::platform::utf8_to_cp1252(build_command(folders, settings, command_line.empty() ? "" : command_line[0]));
  options.command_line = std::move(command_line);
  options.maintenance = [settings] { return bx::core::MAKEDATABASE(settings); };
  // Each subsystem installs its windows, openers and menu commands: one line per subsystem.
  // The main window has the size that shows the mask from its first paint on.
  options.on_main_window = bx::mask::fit_main_window;
  options.installers = {bx::mask::install, bx::sheetviews::install, bx::lists::install, bx::batch::install};
  if (holds.opening) options.table_opened = [&holds](bx::core::RegisterTable) { holds.opening(); };
  if (holds.reopening) options.window_reopened = [&holds](std::string_view) { holds.reopening(); };
  return options;
}

int run(int argc, char** argv, const Holds& holds) {
  const std::vector<std::string> command_line(argv, argv + argc);
  const auto settings = [&holds] { return maintenance_settings(default_folders(), holds); };
  const auto no_display = [&](const std::string& why, const char* what_to_do) {
    if (bx::shell::maintenance_requested(command_line)) return console_maintenance(settings());
    std::fprintf(stderr, "BLATTIX braucht eine grafische Anzeige und hat keine gefunden (%s).\nBLATTIX in einer "
                 "Desktop-Sitzung starten%s oder in QT_QPA_PLATFORM eine andere Qt-Plattform angeben.\n",
                 why.c_str(), what_to_do);
    return 1;
  };
  if (!display_available()) return no_display(no_display_variables(), "");
  if (const auto why = unreachable_x_display(command_line))
    return no_display(*why, ", in DISPLAY eine Anzeige angeben, an der ein X-Server läuft,");
  QApplication app(argc, argv);
  // The drawing kit's start-up, before the first window exists.
  bx::graphics::INITFUNCTION();
  // The standard dialogs of this German program speak German too.
  QTranslator qt_german;
  if (bx::platform::load_qt_german(qt_german)) QApplication::installTranslator(&qt_german);
  return bx::shell::APP_START(start_options(command_line, holds));
}

}  // namespace bx::app
