// Construction, destruction and device binding of the canvas.

#include <algorithm>

#include "graphics/canvas/graphics.h"
#include "graphics/colour/colour_table.h"
#include "graphics/globals.h"

namespace bx::graphics {

// Binds a canvas to its device, gives it its starting colours and font, and releases what it holds
// at the end. The constructors all reach init, which calls INTERNSETDEVPAR to measure the device.
// That method also runs at each begin_repaint, so it must stay repeatable.
GRAPHICS::GRAPHICS(CanvasDevice& device) : _ODEVICE(&device) { init(); }

GRAPHICS::GRAPHICS(CanvasDevice& device, double) : GRAPHICS(device) {}

GRAPHICS::GRAPHICS(CanvasDevice& device, double, double, double) : GRAPHICS(device) {}

GRAPHICS::GRAPHICS(CanvasDevice& device, int nWidth, int nHeight) : GRAPHICS(device, 0, 0, nWidth, nHeight) {}

// The fixed area is stored before init runs, because INTERNSETDEVPAR reads it there. A negative
// position survives the unsigned fields, as it is cast back to int.
GRAPHICS::GRAPHICS(CanvasDevice& device, int nX, int nY, int nWidth, int nHeight) : _ODEVICE(&device) {
  _LAUTOSIZE = false;
  _NPOSX = static_cast<std::uint32_t>(nX);
  _NPOSY = static_cast<std::uint32_t>(nY);
  _NWIDTH = nWidth;
  _NHEIGHT = nHeight;
  init();
}

void GRAPHICS::init() {
  // The table is shared and must be filled before the first CHANGENUM2RGB, or the numbers below
  // would all give black.
  if (aColorArray.empty()) SETCOLORARRAY();
  _NREFRESHWIDTH = 0;
  _NREFRESHHEIGHT = 0;
  _NBACKGRCOLOR = CHANGENUM2RGB(15);
  _NLINECOLOR = CHANGENUM2RGB(16);
  _NTEXTCOLOR = CHANGENUM2RGB(16);
  _NSHADOWCOLOR = CHANGENUM2RGB(8);
  _NGRADIENTCOLOR = CHANGENUM2RGB(16);
  _NFILLCOLOR = CHANGENUM2RGB(15);
  _NFILLHATCHCOL = CHANGENUM2RGB(16);
  _AFILLPATTERN.fill(CHANGENUM2BGR(15));
  INTERNSETDEVPAR();
  SETSTRINGFONT(32.0, 10.0, 10.0, 0.0, 0.0, 0.0);
}

GRAPHICS::~GRAPHICS() { DESTROY(); }

// A second run finds nothing left to free, so the destructor may follow an explicit call. The
// device is only let go, not deleted.
GRAPHICS& GRAPHICS::DESTROY() {
  if (_PREFRESHMEMDC) INTERNFREEREFRESHBMP();
  if (_PSAVEMEMDC) INTERNFREESAVEDBMP();
  _PFONT.reset();
  _OSHAPEHANDLE.reset();
  _ODEVICE = nullptr;
  return *this;
}

GRAPHICS& GRAPHICS::INTERNSETDEVPAR() {
  if (_ODEVICE == nullptr) return *this;
  const bool is_window = _ODEVICE->device_type() == 0;
  _NTOPSPACE = 0;
  const QSize area = _ODEVICE->CANVASAREA();
  const int width = area.width();
  int height = area.height();
  if (WindowDevice* w = _ODEVICE->window(); w != nullptr && w->window_kind() == WindowDevice::Kind::Ordinary) {
    _NTOPSPACE = std::max(w->own_toolbar_height(), 0);
    // An area 600 pixels high with a tool bar of 40 leaves 560 for drawing.
    height -= _NTOPSPACE;
  }
  if (_LAUTOSIZE) {
    _NMAXWIDTH = width;
    _NMAXHEIGHT = height;
    _OORIGIN = QPoint(0, 0);
  } else {
    _NMAXWIDTH = _NWIDTH;
    _NMAXHEIGHT = _NHEIGHT;
    _OORIGIN = QPoint(static_cast<int>(_NPOSX), static_cast<int>(_NPOSY));
  }
  _NMAXWIDTH = std::max(_NMAXWIDTH, 1);
  _NMAXHEIGHT = std::max(_NMAXHEIGHT, 1);
  _ODIM = QSize(_NMAXWIDTH, _NMAXHEIGHT);
  if (is_window) {
    _NSCREENWIDTH = GETMONITORWIDTH();
    _NSCREENHEIGHT = GETMONITORHEIGHT();
  } else {
    _NSCREENWIDTH = area.width();
    _NSCREENHEIGHT = area.height();
  }
  _NOFFSETX = _OORIGIN.x() + _NORIGINX;
  _NOFFSETY = _OORIGIN.y() + _NORIGINY;
  // The refresh image is remade only when the area's size has changed; the zeros from init force
  // the first one.
  if (is_window && (_NREFRESHWIDTH != _NMAXWIDTH || _NREFRESHHEIGHT != _NMAXHEIGHT)) {
    INTERNGENREFRESHBMP();
    _NREFRESHWIDTH = _NMAXWIDTH;
    _NREFRESHHEIGHT = _NMAXHEIGHT;
  }
  // Comes after the refresh image, so that a new context also receives the background colour.
  SETBACKGROUNDCOLOR();
  INTERNGETDEVVALUES();
  return *this;
}

}  // namespace bx::graphics
