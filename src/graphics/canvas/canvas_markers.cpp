// Markers and crosses.

#include <utility>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/marker_objects.h"

namespace bx::graphics {

// Passes single markers, marker groups and crosses to their drawing objects through draw_new,
// moving point lists instead of copying them and returning the canvas for chaining.
GRAPHICS& GRAPHICS::PAINTMARKER(double x, double y) { return draw_new<OBJECTMARKER>(x, y); }

GRAPHICS& GRAPHICS::PAINTMARKERGROUP(PointList aPoints, double fOffX, double fOffY) {
  return draw_new<OBJECTMARKERGROUP>(std::move(aPoints), fOffX, fOffY);
}

GRAPHICS& GRAPHICS::PAINTCROSS(double x, double y) { return draw_new<OBJECTCROSS>(x, y); }

}  // namespace bx::graphics
