// Smoothing splines and Bezier curves of the canvas.

#include "graphics/canvas/graphics.h"
#include "graphics/curves/spline_object.h"

namespace bx::graphics {

GRAPHICS& GRAPHICS::PAINTSPLINE(const PointList& aPoints, double fSmooth) {
  return draw_new<OBJECTSPLINE>(aPoints, fSmooth);
}

}  // namespace bx::graphics
