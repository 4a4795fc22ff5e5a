#pragma once
// Dialog units: forms are laid out in units of the form font's average character size, a quarter
// of the average character width horizontally and an eighth of the character height vertically.
// This is the one conversion from dialog units to pixels.

#include <QRect>

class QFont;

namespace bx::library {

struct DialogBaseUnits {
  int cx = 0;  // average character width in pixels
  int cy = 0;  // character height in pixels
};

// Base units of a font: the average width of the 52 letters A..Z a..z, rounded, and the font height.
DialogBaseUnits dialog_base_units(const QFont& font);

// A rectangle in dialog units (x, y from the upper-left corner) as pixels.
QRect dialog_to_pixels(const QRect& dlu, const DialogBaseUnits& units);
int dialog_x_to_pixels(int x, const DialogBaseUnits& units);
int dialog_y_to_pixels(int y, const DialogBaseUnits& units);

}  // namespace bx::library
