#pragma once
// The picture of a window for the picture files: rendered by the window itself into an image,
// never read back from the screen, so windows lying over it never end up in the picture.

#include <QImage>

class QWidget;

namespace bx::graphics {

// lWholeWindow: the whole top-level window the widget belongs to (what the window system draws
// around it, frame and title bar, is not the program's and is left out); else the widget alone.
// Upright (first row the upper edge), in the drawing kit's image format.
QImage render_window_picture(QWidget& oWindow, bool lWholeWindow);

}  // namespace bx::graphics
