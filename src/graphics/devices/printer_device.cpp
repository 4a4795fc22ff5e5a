#include "graphics/devices/printer_device.h"

#include "graphics/canvas/canvas_snapshot.h"
#include "graphics/kit/kit.h"

namespace bx::graphics {

namespace {

int percent_of(int side, double percent) { return whole(side * percent / 100.0); }

}  // namespace

PrintArea print_area(QSize page, std::optional<double> nX, std::optional<double> nY, std::optional<double> nWidth,
                     std::optional<double> nHeight) {
  const int sw = page.width(), sh = page.height();
  int x = -1, y = -1, w = -1, h = -1;
  if (nX && *nX >= 0) {
    x = percent_of(sw, *nX);
  } else if (nX && nY && *nY > 0) {
    x = percent_of(sh, *nY);  // the lower margin measured on the page height
  }
  if (nY && *nY >= 0) {
    y = percent_of(sh, *nY);
  } else if (nY) {
    y = x;
  }
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (nWidth && *nWidth >= 0) {
    w = percent_of(sw, *nWidth);
  } else if (nWidth && nHeight && *nHeight > 0) {
    w = percent_of(sh, *nHeight);  // a square measured on the page height
  }
  if (nHeight && *nHeight >= 0) {
    h = percent_of(sh, *nHeight);
  } else if (nHeight) {
    h = w;
  }
  if (w < 1) w = sw;
  if (h < 1) h = sh;
  return {x, y, w, h};
}

GPRINTER::GPRINTER(std::string cJobName, std::shared_ptr<platform::PrintingDevice> oDevice, std::optional<double> nX,
                   std::optional<double> nY, std::optional<double> nWidth, std::optional<double> nHeight)
    : platform::Printer(std::move(cJobName), std::move(oDevice)) {
  const PrintArea a = print_area(CanvasArea(), nX, nY, nWidth, nHeight);
  _NAREAX = a.x;
  _NAREAY = a.y;
  _NAREAWIDTH = a.width;
  _NAREAHEIGHT = a.height;
  _NDEVICETYP = 1;
  _OGRAPHICS = std::make_unique<GRAPHICS>(*this, a.x, a.y, a.width, a.height);
}

GPRINTER::~GPRINTER() { _OGRAPHICS.reset(); }

std::function<void()> GPRINTER::page_start() {
  // Whatever a page changes on the canvas (drawing state, drawing area, images, shapefile layers)
  // must not reach the page printed again: a snapshot of the canvas as the page begins (it keeps
  // the files of the layers open while the job needs it), put back before the page is printed
  // again. The canvas itself stays, so a reference taken before the job stays valid and what was
  // set on it before Start holds for every copy. A destroyed printer draws nothing.
  if (destroyed_) return {};
  return [this, snapshot = _OGRAPHICS->snapshot()] {
    if (!destroyed_) _OGRAPHICS->restore(snapshot);
  };
}

GPRINTER& GPRINTER::PAINTNEW() {
  if (!destroyed_ && _OGRAPHICS->begin_repaint(_OGRAPHICS->_OORIGIN)) PAINT();
  return *this;
}

GPRINTER& GPRINTER::DESTROY() {
  destroyed_ = true;
  _OGRAPHICS->DESTROY();
  return *this;
}

void GPRINTER::Draw(platform::DrawObject& o) {
  platform::DrawHandle handle(o, Handle());
  o.DRAW();
}

}  // namespace bx::graphics
