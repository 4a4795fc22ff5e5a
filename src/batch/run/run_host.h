#pragma once
// What a batch run needs of the window that drives it: the message boxes, the status line, a
// chance for the window system to handle pending events between two lines (during which the
// window may ask the run to cancel), and the hand-over of the finished output file. The batch
// windows implement it; tests fake it.

#include <string>
#include <string_view>

namespace bx::batch {

class RunHost {
 public:
  virtual ~RunHost() = default;
  // The hint and the error box of the message object (lines separated by LF).
  virtual void hint(std::string_view text) = 0;
  virtual void error(std::string_view text) = 0;
  // The run's status line ("Berechne Zeile 12", "Berechnung beendet!").
  virtual void status(std::string_view text) = 0;
  // Lets the window system handle pending events; called once before every line.
  virtual void process_events() = 0;
  // A run that was not cancelled hands its output file (the path text of the output field) to
  // the output-file editor and brings the batch window to the front.
  virtual void open_output(const std::string& path) = 0;
};

}  // namespace bx::batch
