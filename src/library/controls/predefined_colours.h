#pragma once
// Text colours that forms give by the GUI library's colour numbers: one value per number, so that
// every form showing colour number 1 or 4 shows the same shade.

#include <QColor>

namespace bx::library {

// Colour number 1: blue (group captions, instruction texts).
inline constexpr QRgb kPredefinedColour1 = qRgb(0, 0, 255);
// Colour number 4: dark red (notice lines, titles of the sheet groups).
inline constexpr QRgb kPredefinedColour4 = qRgb(128, 0, 0);

}  // namespace bx::library
