#pragma once
// The shell's yes/no question and its error box: modal boxes captioned with the program name,
// the question with the buttons Yes and No and the question-mark icon, the error box with OK and
// the error icon.

#include <string>

class QWidget;

namespace bx::shell {

// True only when the user answers Yes.
bool FRAGE(QWidget* owner, std::string cText);

// Shows an error message with the OK button.
void error_box(QWidget* owner, std::string text);

}  // namespace bx::shell
