/*
 * Takes a paint through fixed steps: test the position and the window state, show the wait
 * pointer, let the drawing prepare its extent, lay the background, set the world system, draw. The
 * drawing decides whether it wants the background and sets its own world, while the position and
 * the colours come from program-wide state.
 */
#include "sheetviews/frame/paint_frame.h"

#include <cstdint>

#include "core/current_position/kartenparameter.h"
#include "core/services.h"
#include "graphics/canvas/graphics.h"
#include "graphics/colour/color.h"
#include "shell/globals.h"
#include "sheetviews/frame/sheet_drawing.h"

namespace bx::sheetviews {

namespace {

graphics::Color to_colour(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

// The wait pointer on the main window from construction to destruction.
class WaitPointer {
 public:
  WaitPointer() { core::services().pointer(core::Pointer::Hourglass); }
  ~WaitPointer() { core::services().pointer(core::Pointer::Normal); }
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;
};

}  // namespace

bool on_printer(const graphics::GRAPHICS& g) { return g.GETDEVICETYPE() == 1; }

bool position_drawable(bool needs_sheet) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  if (k.cGkRechts.empty() || core::lPositionUngueltig) return false;
  return !needs_sheet || !k.cBlattNummer1.empty();
}

void paint_background(graphics::GRAPHICS& g) {
  if (on_printer(g)) {
    g.SETBACKGROUNDCOLOR(colour::kWhite);
    g.PAINTFRAMECANVAS();
    return;
  }
  set_background_colours(g);
  g.PAINTSPOTCANVAS(shell::PROFIL.nGradient, shell::PROFIL.nGradDir);
}

void set_background_colours(graphics::GRAPHICS& g) {
  g.SETBACKGROUNDCOLOR(to_colour(shell::PROFIL.aFarben[3]));
  g.SETGRADIENTCOLOR(to_colour(shell::PROFIL.aFarben[4]));
}

// The two scales are independent: a 400 by 300 canvas with extent 10 gets 40 pixels per unit
// across and 30 up, with the origin at 200/150. The extent is a divisor and must be above zero,
// which paint_in_frame checks before it gets here.
void set_centred_world(graphics::GRAPHICS& g, double extent) {
  const auto w = static_cast<std::uint16_t>(g.GETDEVICEWIDTH());
  const auto h = static_cast<std::uint16_t>(g.GETDEVICEHEIGHT());
  g.SETWORLDSYSTEM(w / extent, h / extent);
  g.SETWORLDORIGIN(w / 2, h / 2);
}

bool paint_in_frame(graphics::GRAPHICS& g, SheetDrawing& drawing, bool minimised) {
  if (!position_drawable(drawing.needs_sheet()) || minimised) return false;
  const WaitPointer wait;
  const std::optional<double> extent = drawing.prepare();
  if (drawing.wants_background(g)) paint_background(g);
  // Written as a negation so that NaN stops here along with zero and negative extents. The
  // background may already be on the canvas, so the paint still counts as done.
  if (!extent || !(*extent > 0.0)) return true;
  drawing.set_world(g, *extent);
  drawing.draw(g);
  return true;
}

}  // namespace bx::sheetviews
