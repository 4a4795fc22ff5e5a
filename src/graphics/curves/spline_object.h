#pragma once
// OBJECTSPLINE: the smoothing spline through a point list, drawn as a polyline with one vertex
// per device pixel column. DRAW turns the points into device units, has the spline computed
// (SmoothingSpline: CALCULATESPLINE with INITSPLINE and SUBSTITUTION) and draws it through
// GETCOORDINATE of every column.

#include "graphics/objects/object_shape.h"
#include "graphics/objects/point_list.h"

namespace bx::graphics {

class OBJECTSPLINE final : public OBJECTSHAPE {
 public:
  // aPoints: entries {x, y} or {x, y, sigma} in world units (the caller's list, read only).
  OBJECTSPLINE(GRAPHICS& canvas, const PointList& aPoints, double fSmooth = 0.0)
      : OBJECTSHAPE(canvas), points_(aPoints), smooth_(fSmooth) {}
  void DRAW() override;

 private:
  const PointList& points_;
  double smooth_;
};

}  // namespace bx::graphics
