// Lines, line groups, points, point groups and the colour of a point.

#include <utility>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/line_objects.h"

namespace bx::graphics {

// Draws lines and points by handing them to drawing objects through draw_new; reading a colour
// back needs the refresh image.
GRAPHICS& GRAPHICS::PAINTLINE(double x1, double y1, double x2, double y2) {
  return draw_new<OBJECTLINE>(x1, y1, x2, y2);
}

GRAPHICS& GRAPHICS::PAINTLINEGROUP(PointList aPoints, double fOffX, double fOffY) {
  return draw_new<OBJECTLINIENGROUP>(std::move(aPoints), fOffX, fOffY);
}

GRAPHICS& GRAPHICS::PAINTPOINT(double x, double y) { return draw_new<OBJECTPOINT>(x, y); }

GRAPHICS& GRAPHICS::PAINTPOINTGROUP(PointList aPoints, double fOffX, double fOffY) {
  return draw_new<OBJECTPOINTGROUP>(std::move(aPoints), fOffX, fOffY);
}

RgbValue GRAPHICS::GETPOINTCOLOR(double x, double y) {
  // This value cannot be mistaken for a colour, since colours fill only the low 24 bits.
  if (!_PREFRESHMEMDC) return 0xFFFFFFFFu;
  // The object is kept here so that its result can be read after drawing.
  OBJECTPOINTCOLOR o(*this, x, y);
  draw_object(o);
  return o.GETCOLOR();
}

}  // namespace bx::graphics
