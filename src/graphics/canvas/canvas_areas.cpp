// Rectangles, polygons, flood fill, erasing and framing, saving an area and putting it back.

#include <utility>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/area_objects.h"

namespace bx::graphics {

// Hands rectangles, polygons, fills and erasures to drawing objects through draw_new and returns
// the canvas, so that calls can be chained. Saving an area is done here directly: SETSAVEAREA
// copies pixels from the refresh image into the save image. PAINTSAVEDAREA draws only while the
// save image's context exists, so a successful SETSAVEAREA has to come first.
GRAPHICS& GRAPHICS::PAINTRECTANGLE(double x, double y, double w, double h, int nFill, int nOrigin) {
  return draw_new<OBJECTRECTANGLE>(x, y, w, h, nFill, nOrigin, 0);
}

GRAPHICS& GRAPHICS::PAINTRECTANGLEALIGNED(double x1, double y1, double x2, double y2, int nFill, int nOrigin) {
  return draw_new<OBJECTRECTANGLE>(x1, y1, x2, y2, nFill, nOrigin, 1);
}

GRAPHICS& GRAPHICS::PAINTPOLYGON(PointList aPoints, int nFill) {
  return draw_new<OBJECTPOLYGON>(std::move(aPoints), nFill);
}

GRAPHICS& GRAPHICS::PAINTFLOODFILL(double x, double y) {
  if (GETDEVICETYPE() == 1) return *this;  // printers cannot read back what they drew
  return draw_new<OBJECTFILLING>(x, y);
}

GRAPHICS& GRAPHICS::PAINTERASECANVAS() { return draw_new<OBJECTERASECANVAS>(); }

GRAPHICS& GRAPHICS::PAINTFRAMECANVAS() { return draw_new<OBJECTFRAMECANVAS>(); }

GRAPHICS& GRAPHICS::PAINTERASEAREA(double x, double y, double w, double h, int nOrigin) {
  return draw_new<OBJECTERASEAREA>(x, y, w, h, nOrigin);
}

GRAPHICS& GRAPHICS::SETSAVEAREA(double x, double y, double w, double h, int nOrigin) {
  if (!_PREFRESHMEMDC) return *this;
  // The earlier save is dropped before the rectangle is worked out, so a call that returns early
  // below leaves nothing for PAINTSAVEDAREA to draw.
  INTERNFREESAVEDBMP();
  const auto r = anchored_device_rect(*this, x, y, w, h, nOrigin > 0 ? nOrigin : 0);
  if (!r) return *this;
  // The save image's context maps logical rows 0 .. H - 1 top down, as a memory context does.
  auto image = std::make_unique<QImage>(platform::make_dc_image({r->w, r->h}));
  // Falls back on a one-bit image of at least 1 x 1 pixel, because a QImage without width or
  // height is null.
  if (image->isNull()) image = std::make_unique<QImage>(std::max(r->w, 1), std::max(r->h, 1), QImage::Format_Mono);
  if (image->isNull()) return *this;
  // The image moves into its field first, since the context is made on that stored image.
  _PSAVEBMP = std::move(image);
  _PSAVEMEMDC = std::make_unique<platform::ImageDc>(*_PSAVEBMP, _PSAVEBMP->height());
  _PSAVEMEMDC->bit_blt(0, 0, r->w, r->h, *_PREFRESHMEMDC, r->x, r->y);
  return *this;
}

GRAPHICS& GRAPHICS::PAINTSAVEDAREA(double x, double y, double w, double h, int nOrigin) {
  if (!_PSAVEMEMDC) return *this;
  return draw_new<OBJECTSAVEDAREA>(x, y, w, h, nOrigin);
}

}  // namespace bx::graphics
