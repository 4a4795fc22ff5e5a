#pragma once
// DTAANSCHRIFT: the addresses window. Lists authority, street, town, telephone and fax of the
// surveying authority of every state in the order of the state names; the text is built once
// when the window opens and does not follow the current position.

#include <string>

#include "shell/frame/working_window.h"

namespace bx::core {
class DBLAND;
}

namespace bx::mask {

// The addresses text over the state table (lines joined by CR LF, no line break at the end).
// Leaves the table in its name order at its end.
std::string anschriften_text(core::DBLAND& land);

shell::WindowFrame anschrift_frame();

class DTAANSCHRIFT : public shell::TextWorkingWindow {
 public:
  explicit DTAANSCHRIFT(shell::FrameHost& host);
  // Builds the text from the register's state table into the edit.
  void DARSTELLEN();
};

}  // namespace bx::mask
