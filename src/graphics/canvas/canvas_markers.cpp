// Markers and crosses.

#include "graphics/canvas/graphics.h"
#include "graphics/objects/marker_objects.h"

namespace bx::graphics {

GRAPHICS& GRAPHICS::PAINTCROSS(double x, double y) { return draw_new<OBJECTCROSS>(x, y); }

}  // namespace bx::graphics
