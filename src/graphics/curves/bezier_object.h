#pragma once
// OBJECTBEZIER: a chain of cubic Bezier segments through world points, optionally with smooth
// joints and optionally closed and filled.

#include <cstdint>
#include <utility>
#include <vector>

#include <QPoint>

#include "graphics/objects/object_shape.h"
#include "graphics/objects/point_list.h"

namespace bx::graphics {

class OBJECTBEZIER final : public OBJECTSHAPE {
 public:
  // aPoints: start point, then two control points and an end point per segment; entries
  // without two numbers are skipped.
  OBJECTBEZIER(GRAPHICS& canvas, PointList aPoints, bool lSmooth = false, std::uint16_t nFill = 0)
      : OBJECTSHAPE(canvas), points_(std::move(aPoints)), smooth_(lSmooth), fill_(nFill) {}
  void DRAW() override;

 private:
  PointList points_;  // its own list (see OBJECTSHAPE)
  bool smooth_;
  std::uint16_t fill_;
};

// The device points of a Bezier chain on canvas g: the usable entries cut to 3k + 1 (k >= 1)
// (one or two surplus points dropped), converted to device pixels, and with smooth set, every
// inner joint made smooth: the first control point after a joint becomes the mirror image of
// the last one before it, and of a closed chain (first point = last point) the second point the
// mirror of the last but one. Empty when fewer than four points remain or a point, converted or
// mirrored, lies beyond the pixel range.
std::vector<QPoint> bezier_device_points(const GRAPHICS& g, const PointList& points, bool smooth);

}  // namespace bx::graphics
