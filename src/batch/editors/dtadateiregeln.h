#pragma once
// DTADATEIREGELN: the rules window, a read-only text window that shows how the lines of a control
// file are written: one line per kind of object, its label padded to 31 characters so that the
// values line up in the fixed-pitch font.

#include <string>

#include "shell/frame/working_window.h"

namespace bx::batch {

// The rules text (CP1252): 20 lines joined by CR LF, without a line break at the end.
const std::string& regeln_text();

shell::WindowFrame regeln_frame();

class DTADATEIREGELN : public shell::TextWorkingWindow {
 public:
  explicit DTADATEIREGELN(shell::FrameHost& host);

  // Puts the rules text into the text field (also after every change of the current position).
  void AKTUALISIEREN() override;
};

}  // namespace bx::batch
