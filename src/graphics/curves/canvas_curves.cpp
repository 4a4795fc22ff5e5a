// Smoothing splines and Bezier curves of the canvas.

#include <utility>

#include "graphics/canvas/graphics.h"
#include "graphics/curves/bezier_object.h"
#include "graphics/curves/spline_object.h"

namespace bx::graphics {

GRAPHICS& GRAPHICS::PAINTSPLINE(PointList aPoints, double fSmooth) {
  return draw_new<OBJECTSPLINE>(std::move(aPoints), fSmooth);
}

GRAPHICS& GRAPHICS::PAINTBEZIER(PointList aPoints, bool lSmooth, std::uint16_t nFill) {
  return draw_new<OBJECTBEZIER>(std::move(aPoints), lSmooth, nFill);
}

}  // namespace bx::graphics
