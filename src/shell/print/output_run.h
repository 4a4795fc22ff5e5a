#pragma once
// The main window while an output runs: a printout, or the window output's picture files. The
// window output lets events through between its parts (the windows keep answering, and a window
// brought to the front repaints before its picture is taken); meanwhile the status bar says what
// runs and the pointer shows that the program is busy, a further output is refused, and a close
// of the main window waits for the window output's end (WINSHELL::output_running).

#include <QPointer>
#include <string>

namespace bx::shell {

class WINSHELL;

// The status texts of the outputs (CP1252).
std::string printing_text();
std::string saving_pictures_text();

// Whether the window output runs now. A command that would start an output asks first and, when
// it runs, returns at once: the status bar has said why.
bool output_refused();

// The status text and the busy pointer of one output, for the object's lifetime.
class OutputRun {
 public:
  // The output begins; `status` is what the status bar shows meanwhile.
  explicit OutputRun(const std::string& status);
  // The output has ended: the pointer as it was, and the status text gone unless another has
  // replaced it (the file written).
  ~OutputRun();
  OutputRun(const OutputRun&) = delete;
  OutputRun& operator=(const OutputRun&) = delete;

 private:
  QPointer<WINSHELL> shell_;  // the main window, when there is one
  std::string status_;
  bool pointer_ = false;  // the busy pointer was set
};

}  // namespace bx::shell
