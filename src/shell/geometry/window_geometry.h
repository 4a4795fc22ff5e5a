#pragma once
// Keeping the graphic windows at a usable size: squaring (the area below the caption square,
// the side the user changed leading) and size limiting, both between 0.2 and 0.8 of the monitor
// height, and both moving a changed window back onto the monitor in steps of 10 pixels.

#include <optional>

#include "library/functions/window_func.h"

class QWidget;

namespace bx::shell {

// A window's size as the last squaring left it (0 for a new window).
struct SquareMemory {
  int nHoeheAlt = 0;
  int nWeiteAlt = 0;
};

struct Monitor {
  int width = 0;
  int height = 0;
};

// The placement (outer size, origin from the lower screen edge) after squaring; nothing when
// neither side changed since the last squaring. The memory takes the resulting size in any case.
std::optional<library::Placement> squared_placement(library::Placement p, SquareMemory& memory, Monitor monitor,
                                                    int caption_height);
// The placement after limiting; nothing when both sides are within the limits.
std::optional<library::Placement> limited_placement(library::Placement p, Monitor monitor);

// Applied to a free window on the screen: FENQUADRAT squares, FENMINMAX limits; a changed
// window is placed anew and repainted.
void FENQUADRAT(QWidget& window, SquareMemory& memory);
void FENMINMAX(QWidget& window);

}  // namespace bx::shell
