#pragma once
// Keeping the graphic windows at a usable size: squaring (the area below the caption square,
// the side the user changed leading) and size limiting, both between 0.2 and 0.8 of the monitor
// height, and both moving a changed window back onto the monitor in steps of 10 pixels.

#include <optional>

#include "library/functions/window_func.h"

class QWidget;

namespace bx::shell {

// A window's size as the last squaring left it (0 for a new window), and the offset it used.
struct SquareMemory {
  int nHoeheAlt = 0;
  int nWeiteAlt = 0;
  int offset = 0;
};

struct Monitor {
  int width = 0;
  int height = 0;
};

// The placement (outer size, origin from the lower screen edge) after squaring, where the height
// exceeds the width by the offset (the caption, for a square client area); nothing when neither
// side nor the offset changed since the last squaring. A changed offset (the window system framed the window since, with another frame
// than the one expected) squares by the height, as a changed height does. The memory takes the
// resulting size and the offset in any case.
std::optional<library::Placement> squared_placement(library::Placement p, SquareMemory& memory, Monitor monitor,
                                                    int offset);
// The placement after limiting; nothing when both sides are within the limits.
std::optional<library::Placement> limited_placement(library::Placement p, Monitor monitor);

// Applied to a free window on the screen: FENQUADRAT squares, FENMINMAX limits; a changed
// window is placed anew and repainted. FENQUADRAT makes the client area square, whatever frame
// the window manager gives the window (library::square_offset).
void FENQUADRAT(QWidget& window, SquareMemory& memory);
void FENMINMAX(QWidget& window);

}  // namespace bx::shell
