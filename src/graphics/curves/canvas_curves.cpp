// Smoothing splines and Bezier curves of the canvas.

#include "graphics/canvas/graphics.h"
#include "graphics/curves/bezier_object.h"
#include "graphics/curves/spline_object.h"

namespace bx::graphics {

GRAPHICS& GRAPHICS::PAINTSPLINE(const PointList& aPoints, double fSmooth) {
  return draw_new<OBJECTSPLINE>(aPoints, fSmooth);
}

GRAPHICS& GRAPHICS::PAINTBEZIER(const PointList& aPoints, bool lSmooth, std::uint16_t nFill) {
  return draw_new<OBJECTBEZIER>(aPoints, lSmooth, nFill);
}

}  // namespace bx::graphics
