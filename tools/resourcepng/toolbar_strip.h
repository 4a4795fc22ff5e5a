#pragma once
// The tool-bar pictures of the main window: one strip of 23 pictures of 16 x 16 pixels in the
// standard 16-colour palette, black, blue and red on light grey. Saved as the bitmap resource
// ID_TOOLBAR (data/bitmaps/toolbar.png), from which the program takes it.

#include <QImage>

namespace bx::resourcepng {

inline constexpr int kToolbarPictures = 23;
inline constexpr int kToolbarPictureSize = 16;

QImage draw_toolbar_strip();

}  // namespace bx::resourcepng
