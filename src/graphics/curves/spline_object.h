#pragma once
// OBJECTSPLINE: the smoothing spline through a point list, drawn as a polyline with one vertex
// per device pixel column. DRAW turns the points into device units, computes the spline
// (CALCULATESPLINE with INITSPLINE and SUBSTITUTION) and draws it through GETCOORDINATE of every
// column. The computation stays with the object, so its steps can be run and the curve read
// again after a DRAW.

#include <cstdint>
#include <optional>
#include <utility>

#include "graphics/curves/smoothing_spline.h"
#include "graphics/objects/object_shape.h"
#include "graphics/objects/point_list.h"

namespace bx::graphics {

class OBJECTSPLINE final : public OBJECTSHAPE {
 public:
  // aPoints: entries {x, y} or {x, y, sigma} in world units.
  OBJECTSPLINE(GRAPHICS& canvas, PointList aPoints, double fSmooth = 0.0)
      : OBJECTSHAPE(canvas), points_(std::move(aPoints)), spline_(fSmooth) {}
  void DRAW() override;

  // The steps of the computation on the points of the last DRAW (before one: no points, and
  // the steps do nothing); see SmoothingSpline.
  void CALCULATESPLINE() { spline_.CALCULATESPLINE(); }
  void INITSPLINE() { spline_.INITSPLINE(); }
  void SUBSTITUTION(double p) { spline_.SUBSTITUTION(p); }
  // The curve's device y at device x as a whole number; empty where it is no usable pixel (also
  // before a DRAW).
  std::optional<std::int32_t> GETCOORDINATE(double x) const { return spline_.GETCOORDINATE(x); }

 private:
  PointList points_;  // its own list (see OBJECTSHAPE)
  SmoothingSpline spline_;
};

}  // namespace bx::graphics
