#pragma once
// The paint frame of the graphic windows: the common opening and closing of every paint. A paint
// draws nothing, not even the background, while there is no valid current position; otherwise
// the main window shows the wait pointer for the whole paint, the canvas gets its background
// (white with a frame on a printer, the program's gradient elsewhere) and a world system that
// puts the drawing's centre in the middle of the area and lets the drawing extent span it.

namespace bx::graphics {
class GRAPHICS;
}

namespace bx::sheetviews {

class SheetDrawing;

// Whether the current position can be drawn: an easting, a sheet number (when needed) and no
// failed computation.
bool position_drawable(bool needs_sheet);

// One paint of the drawing on the canvas. False when nothing was drawn (no valid position, or
// the window is minimised).
bool paint_in_frame(graphics::GRAPHICS& g, SheetDrawing& drawing, bool minimised = false);

// The background of a paint: on a printer canvas white with a frame, otherwise the program's
// background gradient.
void paint_background(graphics::GRAPHICS& g);
// The window background's colour and gradient colour of the profile, set on the canvas.
void set_background_colours(graphics::GRAPHICS& g);
// Whether the canvas is a printer's.
bool on_printer(const graphics::GRAPHICS& g);

// Pixels per world unit so that `extent` spans the drawing area across and up; world 0/0 in the
// middle of the area.
void set_centred_world(graphics::GRAPHICS& g, double extent);

}  // namespace bx::sheetviews
