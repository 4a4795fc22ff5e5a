#pragma once
// The tool-bar pictures of the main window: one strip of 23 pictures of 16 x 16 pixels in the
// standard 16-colour palette, black, blue and red on light grey. The program loads the strip
// from its own files (bitmaps/toolbar.png), which is this drawing saved.

#include <QImage>

namespace bx::shell {

inline constexpr int kToolbarPictures = 23;
inline constexpr int kToolbarPictureSize = 16;

QImage draw_toolbar_strip();

}  // namespace bx::shell
