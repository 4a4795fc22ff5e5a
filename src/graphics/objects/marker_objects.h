#pragma once
// Marker drawing objects. OBJECTCROSS: a small cross of five pixels at a world position, as the
// shapefile painter marks point records.

#include "graphics/objects/object_shape.h"

namespace bx::graphics {

class OBJECTCROSS final : public OBJECTSHAPE {
 public:
  OBJECTCROSS(GRAPHICS& canvas, double x, double y) : OBJECTSHAPE(canvas), _FX(x), _FY(y) {}
  // The centre and its four neighbours in the line colour, with the canvas's raster mode.
  void DRAW() override;

 private:
  double _FX;
  double _FY;
};

}  // namespace bx::graphics
