#pragma once
// Starting programs of the desktop: a program is always started with an argument list, never
// through a shell, so that no address or file name can change what is run. Programs are found on
// the PATH of the running process.

#include <optional>
#include <string>
#include <vector>

namespace bx::platform {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts the program (a name on the PATH or a full path) with the arguments (CP1252) and does
  // not wait for it; false when it cannot be started.
  virtual bool start(const std::string& program, const std::vector<std::string>& args) = 0;
  // Runs the program to its end and answers what it wrote to its standard output; nothing when it
  // cannot be started, fails or runs longer than a few seconds.
  virtual std::optional<std::string> output(const std::string& program, const std::vector<std::string>& args) = 0;
  // The full path of a program on the PATH, or "" when there is none.
  virtual std::string find_program(const std::string& name) = 0;

  static Launcher& real();
};

// The desktop's "open" action on a file or address: the desktop's opener (xdg-open) started
// through the installed launcher with the target as its one argument. False when the opener
// cannot be started; nothing is reported.
bool desktop_open(const std::string& target);

}  // namespace bx::platform
