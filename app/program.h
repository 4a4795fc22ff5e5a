#pragma once
// The whole program behind main(): the main window with a display, the maintenance mode with one
// or on the terminal. main() runs it as it is; the tests on a real X server run it with holds.

#include <functional>
#include <string>
#include <vector>

#include "shell/start/app_start.h"

namespace bx::app {

// Where the program is held once, as a long step of its work there would hold it: in the
// start's register opening after its first table, after the first window of the last run has
// reopened, in a maintenance run before its first change of the target's tables. Empty: nowhere.
struct Holds {
  std::function<void()> opening;
  std::function<void()> reopening;
  std::function<void()> install;
};

// The start of the main window as run() makes it for `command_line` (the program as started
// first): its folders and the maintenance mode's from the environment, the installation or the
// build tree, and the command that its boxes advise to build the register. Holds are kept by
// reference.
shell::StartOptions start_options(std::vector<std::string> command_line, const Holds& holds = {});

// Runs the program on its command line; its exit code.
int run(int argc, char** argv, const Holds& holds = {});

}  // namespace bx::app
