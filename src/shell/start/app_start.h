#pragma once
// The program's start: folders, runtime settings, the coordinate library, the main window with
// its greeting time, then either the table-building maintenance mode or the opening of the
// register and of the windows that were open at the last close, and the event loop.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/register/open_close.h"
#include "shell/start/getpfade.h"

namespace bx::shell {

class WINSHELL;

// A subsystem's part of the start (one per subsystem: mask, batch, sheet views, lists): it
// installs its windows by kind name (WINSHELL::install_window, which makes their openers work) and
// its other menu commands (WINSHELL::set_command), and creates the windows it shows from the start. Its windows join
// the main window as their ChildHost.
using Installer = std::function<void(WINSHELL&)>;

struct StartOptions {
  Installation installation;
  std::vector<std::string> command_line;  // the program path first
  // The maintenance mode; true when it succeeded.
  std::function<bool()> maintenance;
  // The command that builds the register in the program-data folder, as the user types it (CP1252),
  // which the boxes of a start without a (whole) register advise; empty: the maintenance word.
  std::string build_command;
  // Called once the main window exists (installs window openers and commands).
  std::function<void(WINSHELL&)> on_main_window;
  // Run once each, in list order, after the register is open and before the windows of the last
  // run are reopened; not run in the maintenance mode.
  std::vector<Installer> installers;
  bool run_event_loop = true;
  // Where tests hold the start (empty in the program's normal use): after each table of the
  // register has opened (on the thread that opens them, see core::DBOEFFNEN), and after each
  // window of the last run has reopened, with its kind name.
  core::TableOpened table_opened;
  std::function<void(std::string_view kind)> window_reopened;
};

// The maintenance word: the second token of the command line (tokens separated by runs of
// blanks, commas and semicolons) is "service:makedatabase" in any case.
bool maintenance_requested(const std::vector<std::string>& command_line);

// Runs the start and the program; answers the process exit code.
int APP_START(const StartOptions& options);

}  // namespace bx::shell
