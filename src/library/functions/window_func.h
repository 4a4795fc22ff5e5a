#pragma once
// Placing windows: stored or requested places forced into the visible area, centring, and the
// monitor sizes the placement works with. Places are given with y counted upward from the lower
// edge of the placement area.

#include <functional>
#include <optional>

#include "graphics/kit/kit.h"

class QSize;
class QWidget;

namespace bx::library {

// The show states of a window.
enum ShowState : int {
  SHOWNORMAL = 1,
  SHOWMINIMIZED = 2,
  SHOWMAXIMIZED = 3,
};

// Shows a window in a show state; any other value shows it as it stands.
void show_window(QWidget& oWindow, int nShowState);

struct Placement {
  int x = 0;
  int y = 0;  // from the lower edge of the area, upward
  int width = 0;
  int height = 0;
  bool operator==(const Placement&) const = default;
};

// The place that FENAUFFENPOSITIONIEREN gives a window: the requested size (the current one
// where none is given) kept between 100 pixels and the area, and the origin pushed inside the
// area. With top_down, y counts from the upper edge of the area instead.
Placement clamp_placement(int nX, int nY, int nWidth, int nHeight, bool lTopDown, int area_width,
                          int area_height);

// Sets the window's size, then its origin. The area is the owner's client area for a window
// inside another one, the monitor area (GETMONITORWIDTH x GETMONITORHEIGHT) for a free window.
// Size and origin of a free window are those of the whole window, frame included; a window that
// the window system has not framed yet (not shown) is placed again when its frame is known, so
// that its outer size and place are those asked for.
void FENAUFFENPOSITIONIEREN(QWidget& oWindow, int nX, int nY, std::optional<int> nWidth = std::nullopt,
                            std::optional<int> nHeight = std::nullopt, bool lTopDown = false);

// Gives a window an outer size (frame included) and leaves its place to the window system.
void set_outer_size(QWidget& oWindow, QSize size);

// The outer size of a window: a free window with its frame and caption (one not framed yet with
// the frame the window system gives the program's other windows), a child widget as it is.
QSize outer_size(const QWidget& oWindow);
// How much higher than wide the outer size of a window with a square client area is: the height
// of its frame less the frame's width (caption and borders, taken as outer_size takes them), or
// the caption height of the screen metrics where no frame is known.
int square_offset(const QWidget& oWindow);
// Runs `then` once the window system has framed the shown free window and a placement asked of it
// stands with that frame; at once for a window that is framed already or that the window system
// does not frame (a child widget, a frameless window).
void when_framed(QWidget& oWindow, std::function<void()> then);

// The largest size a window can have and still stand wholly on its area: the monitor area less
// the frame for a free window (the frame it has or will have), its owner's client area for a
// window inside another one.
QSize room_on_area(const QWidget& oWindow);
// A window larger than its area is made as large as the area (frame included); its place is
// left to the window system, which keeps a new window wholly on the screen.
void fit_into_area(QWidget& oWindow);

// The current place of a window in the same terms (origin from the lower edge of its area).
Placement window_placement(const QWidget& oWindow);

// The monitor size is the drawing kit's: one definition for the whole program.
using graphics::GETMONITORHEIGHT;
using graphics::GETMONITORWIDTH;
int GETFIRSTMONITORWIDTH();
int GETFIRSTMONITORHEIGHT();

// Centres a window on the primary screen, size unchanged.
bool FENZENTRIEREN(QWidget& oWindow);
// Centres a window on its owner window, or on the primary screen when it has none.
void FENAUFFENZENTRIEREN(QWidget& oWindow);

}  // namespace bx::library
