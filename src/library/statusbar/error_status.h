#pragma once
// Failures that the library reports in the main window's status bar as error texts, which the
// descriptions of menu entries and controls do not hide. The core's services carry control and
// permanent texts; services that also take error texts (the shell's) offer ErrorStatus besides.

#include <string_view>

namespace bx::library {

class ErrorStatus {
 public:
  virtual ~ErrorStatus() = default;
  virtual void error_status(std::string_view text) = 0;
};

// Puts text into the status bar as an error text where the installed services take one, and as
// a control text where they do not.
void report_error_status(std::string_view text);

}  // namespace bx::library
