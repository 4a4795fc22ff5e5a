#pragma once
// Marker drawing objects: one marker symbol at a world position (OBJECTMARKER), the same symbol
// at every point of a list, each point optionally in its own colour (OBJECTMARKERGROUP), and a
// small cross of five pixels (OBJECTCROSS), as the shapefile painter marks point records.
//
// The symbol is the canvas's marker code: 1 a pixel, 2 plus, 3 diagonal cross, 4 both, 5 circle,
// 6 filled circle, 7 square, 8 filled square, 9 horizontal dash, 10 vertical dash, 11 to 14
// arrows toward smaller x, larger x, smaller y, larger y (single markers only). Sizes are in
// points, so a marker has the same physical size on every device.

#include <utility>

#include "graphics/objects/object_shape.h"
#include "graphics/objects/point_list.h"

namespace bx::graphics {

// Half sizes of a marker symbol in pixels, each at least 1: x and y extent of the straight
// strokes, circles and arrows, and of the diagonal strokes and squares.
struct MarkerSize {
  int rx = 1, ry = 1, dx = 1, dy = 1;
};
// The sizes for a marker code on the canvas's device (arrows, codes above 10, twice as large).
MarkerSize marker_size(const GRAPHICS& g, int nCode);

class OBJECTMARKER final : public OBJECTSHAPE {
 public:
  OBJECTMARKER(GRAPHICS& canvas, double x, double y) : OBJECTSHAPE(canvas), _FX(x), _FY(y) {}
  void DRAW() override;

 private:
  double _FX;
  double _FY;
};

class OBJECTMARKERGROUP final : public OBJECTSHAPE {
 public:
  OBJECTMARKERGROUP(GRAPHICS& canvas, PointList points, double fOffX = 0.0, double fOffY = 0.0)
      : OBJECTSHAPE(canvas), _APOINTS(std::move(points)), _FOFFSETX(fOffX), _FOFFSETY(fOffY) {}
  // Codes 1 to 10 only; an entry of exactly three values switches the colour for it and the
  // entries after it; drawing starts in the line colour. An empty list draws nothing.
  void DRAW() override;

 private:
  PointList _APOINTS;  // its own list (see OBJECTSHAPE)
  double _FOFFSETX;
  double _FOFFSETY;
};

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
