#pragma once
// The shell's yes/no question: a modal box captioned with the program name, with the buttons
// Yes and No and the question-mark icon.

#include <string>

class QWidget;

namespace bx::shell {

// True only when the user answers Yes.
bool FRAGE(QWidget* owner, std::string cText);

}  // namespace bx::shell
