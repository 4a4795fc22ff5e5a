#pragma once
// What a batch window needs of the main window besides the working-window frame: the message
// object's boxes, the user's folder, and the hand-over of files to the control-file and
// output-file editors and to printing. The main window implements it; tests fake it.

#include <QWidget>
#include <string>
#include <string_view>

#include "shell/frame/working_window.h"

namespace bx::batch {

class BatchHost : public shell::FrameHost {
 public:
  // The hint and the error box of the message object.
  virtual void hint(std::string_view text) = 0;
  virtual void error(std::string_view text) = 0;
  // The user's folder (CP1252, ending in "/"); its UserData/ holds the control files.
  virtual std::string user_folder() const = 0;
  // Opens the control-file editor without bringing it to the front and lets it load a file
  // (nothing when the name is empty).
  virtual void open_control_editor(const std::string& file) = 0;
  // Opens the output-file editor without bringing it to the front and lets it load a file.
  virtual void open_output_editor(const std::string& file) = 0;
  // The print command of a batch window: the control file, the output file or the window.
  virtual void print(QWidget& window, const std::string& control, const std::string& output) = 0;
};

}  // namespace bx::batch
