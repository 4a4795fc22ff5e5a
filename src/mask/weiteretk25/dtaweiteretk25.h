#pragma once
// DTAWEITERETK25: the matching-sheets window. For each of the up to four TK25 sheets that
// contain the current position it shows number, name and the south-west corner in geographic,
// Gauß-Krüger and UTM coordinates, exactly as the current-position record holds them, and follows
// every change of the position.

#include "mask/weiteretk25/dtaweiteretk25_ui.h"
#include "shell/frame/working_window.h"

namespace bx::mask {

shell::WindowFrame weiteretk25_frame();

class DTAWEITERETK25 : public shell::FormWorkingWindow<DTAWEITERETK25_UI> {
 public:
  explicit DTAWEITERETK25(shell::FrameHost& host);

  // Writes the 32 fields from the current position; an empty value empties its field.
  void AKTUALISIEREN() override;
};

}  // namespace bx::mask
