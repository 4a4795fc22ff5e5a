#pragma once
// The print command of the batch windows: the print choice asks whether the control file, the
// output file or the window itself is printed, and the choice is printed through the program's
// print sequence. The window's status line (its control TEXT3, when it has one) follows the
// printing: "Datei wird gedruckt!", then "Drucken beendet!" or "Drucken abgebrochen!".

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace bx::batch {

// The message boxes the print command uses.
struct PrintMessages {
  std::function<void(std::string_view)> hint;
  std::function<void(std::string_view)> error;
};

// control and output: the window's control-file and output-file names (CP1252; empty: none).
void print_choice(QWidget& window, const std::string& control, const std::string& output, const PrintMessages& messages);
// The same with the message object's boxes.
void print_choice(QWidget& window, const std::string& control, const std::string& output);

}  // namespace bx::batch
