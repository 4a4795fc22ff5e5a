// Refresh image, clip region and device values of the canvas.

#include "graphics/canvas/graphics.h"
#include "graphics/objects/refresh_objects.h"

namespace bx::graphics {

// Prepares a repaint and looks after the clip region and the canvas's images. begin_repaint
// measures the device first, because the size test and the clip rectangle use the fresh _ODIM; on
// false the clip is left unset.
bool GRAPHICS::begin_repaint(QPoint clip_corner) {
  if (_ODEVICE == nullptr) return false;
  INTERNSETDEVPAR();
  // 11 x 11 pixels is the smallest drawing area that is painted.
  if (_ODIM.width() <= 10 || _ODIM.height() <= 10) return false;
  SETCLIPREGION(clip_corner.x(), clip_corner.y(), _ODIM.width(), _ODIM.height(), 0);
  return true;
}

GRAPHICS& GRAPHICS::SETCLIPREGION() { return SETCLIPREGION(0, 0, _ODIM.width(), _ODIM.height(), 0, 0); }

GRAPHICS& GRAPHICS::SETCLIPREGION(double x, double y, double width, double height, int nMode, int nOrigin) {
  if (_ODEVICE != nullptr) {
    // Constructing the object does the work, so the local is not used again.
    const OBJECTCLIPREGION clip(*this, *_ODEVICE, x, y, width, height, nMode, nOrigin);
  }
  return *this;
}

GRAPHICS& GRAPHICS::INTERNFREEREFRESHBMP() {
  // The context goes before the image it was made on, the reverse of the order in which
  // SETSAVEAREA makes such a pair.
  _PREFRESHMEMDC.reset();
  _PREFRESHBMP.reset();
  return *this;
}

GRAPHICS& GRAPHICS::INTERNFREESAVEDBMP() {
  _PSAVEMEMDC.reset();
  _PSAVEBMP.reset();
  return *this;
}

GRAPHICS& GRAPHICS::INTERNGETDEVVALUES() { return draw_new<OBJECTDEVICEVALUES>(); }

GRAPHICS& GRAPHICS::INTERNGENREFRESHBMP() {
  if (_PREFRESHMEMDC) INTERNFREEREFRESHBMP();
  return draw_new<OBJECTREFRESHBMPGEN>();
}

GRAPHICS& GRAPHICS::INTERNREFRESH(const BoundingBox& oBox) { return draw_new<OBJECTREFRESHBMP>(oBox); }

}  // namespace bx::graphics
