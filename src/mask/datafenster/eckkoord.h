#pragma once
// DTAECKKOORD: the corner-coordinates window. Shows the corners of the current TK25 sheet and of
// the TK50, TK100 and TKÜ200 sheets that contain it, in graduated and decimal geographic
// coordinates, Gauß-Krüger coordinates in the natural, the neighbouring and (across a strip
// boundary) both strips, and UTM; rebuilt on every change of the current position.

#include <optional>
#include <string>

#include "shell/frame/working_window.h"

namespace bx::core {
struct Kartenparameter;
}

namespace bx::mask {

// The whole text for a position (lines joined by CR LF, no line break at the end), or nothing
// when the position has no sheet.
std::optional<std::string> eckkoord_text(const core::Kartenparameter& k, bool lPositionUngueltig);

shell::WindowFrame eckkoord_frame();

class DTAECKKOORD : public shell::TextWorkingWindow {
 public:
  explicit DTAECKKOORD(shell::FrameHost& host);
  // Replaces the text by that of the current position; an invalid position keeps the text.
  void AKTUALISIEREN() override;
};

}  // namespace bx::mask
