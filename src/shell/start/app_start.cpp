#include "shell/start/app_start.h"

#include <QApplication>
#include <clocale>
#include <memory>

#include "core/maintenance/makedatabase.h"
#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textboxmb.h"
#include "library/text/fast_string.h"
#include "platform/qt/ui/clock.h"
#include "platform/qt/ui/service.h"
#include "platform/trafo/trafolib.h"
#include "shell/globals.h"
#include "shell/main/shell_services.h"
#include "shell/main/winshell.h"

namespace bx::shell {

namespace {

// A modal box with one OK button and no owner.
void start_box(const std::string& caption, const std::string& text, int icon) {
  library::TextBoxArgs args;
  args.caption = caption;
  args.text = text;
  args.image = icon;
  args.buttons[0] = static_cast<int>(library::IDOK);
  library::TEXTBOXMB box(nullptr, std::move(args));
  box.SHOW();
}

void pump_events() { platform::ui<platform::Clock>().process_events(); }

// Numbers are read and written with "." whatever the user's locale says.
void runtime_settings() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace

bool maintenance_requested(const std::vector<std::string>& command_line) {
  std::string line;
  for (const std::string& arg : command_line) line += (line.empty() ? "" : " ") + arg;
  const std::string word = library::FASTTOKENWHITECOUNT3(line, " ,;", 2);
  return core::is_makedatabase_word(word);
}

int APP_START(const StartOptions& options) {
  if (!GETPFADE(options.installation, [](const std::string& caption, const std::string& text) {
        start_box(caption, text, library::TEXTBOXMB::kInformationIcon);
      })) {
    pump_events();
    return 1;
  }
  runtime_settings();
  if (!platform::setdllinit()) {
    start_box(cProgName, platform::geterrorcode(), library::TEXTBOXMB::kErrorIcon);
    return 1;
  }
  platform::setmultithreading(0);
  platform::setstaticuse(1);
  platform::setstringallocate(1);

  ShellServices services;
  auto shell = std::make_unique<WINSHELL>();
  shell->set_build_command(options.build_command);
  if (options.on_main_window) options.on_main_window(*shell);
  shell->SHOW();
  // A close answered during the greeting ends the start: nothing is locked or opened any more. A
  // maintenance run that did not take place is no success.
  const bool maintenance = maintenance_requested(options.command_line);
  if (shell->closed()) return maintenance ? 1 : 0;

  if (maintenance) {
    pump_events();
    if (shell->closed()) return 1;
    const bool ok = options.maintenance && shell->run_maintenance(options.maintenance);
    shell->PROBEENDEN();
    return ok ? 0 : 1;
  }

  // The subsystems install themselves and the windows of the last run reopen before input given
  // during the opening is carried out: a close given then finds them open and stores them.
  const bool opened = shell->open_register(
      [&options, &shell] {
        for (const Installer& install : options.installers)
          if (install) install(*shell);
        shell->FENSTEROEFFNEN(options.window_reopened);
      },
      options.table_opened);
  if (!opened) {
    // The box has told the user; the program ends without asking and leaves every stored
    // setting as it was, so the next start behaves as before.
    shell->end_after_failure(false);
    return 1;
  }
  if (options.run_event_loop && shell->isVisible()) QApplication::exec();
  return 0;
}

}  // namespace bx::shell
