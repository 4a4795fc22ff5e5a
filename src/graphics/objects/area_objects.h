#pragma once
// Area figures: rectangles, polygons, flood fill, erasing and framing the drawing area, erasing a
// rectangle and putting a saved area back. Fills follow area_fill.h.

#include <cstdint>
#include <utility>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"
#include "graphics/objects/point_list.h"

namespace bx::graphics {

// A rectangle by anchor point and size (corner mode 0) or by two opposite corners in any order
// (corner mode 1). A rectangle that falls on one device pixel is that pixel in the line colour.
class OBJECTRECTANGLE final : public OBJECTSHAPE {
 public:
  OBJECTRECTANGLE(GRAPHICS& canvas, double a, double b, double c, double d, int nFill = 0, int nOrigin = 0,
                  int nCorner = 0)
      : OBJECTSHAPE(canvas),
        a_(a), b_(b), c_(c), d_(d),
        fill_(static_cast<std::uint16_t>(nFill)),
        origin_(static_cast<std::uint16_t>(nOrigin)),
        corner_mode_(static_cast<std::uint16_t>(nCorner)) {}
  void DRAW() override;

 private:
  double a_, b_, c_, d_;
  std::uint16_t fill_, origin_, corner_mode_;
};

// A closed polygon through the {x, y} entries; closed by repeating the first point when the last
// differs from it. Code 160 fills it solid (it has no "no fill" case).
class OBJECTPOLYGON final : public OBJECTSHAPE {
 public:
  OBJECTPOLYGON(GRAPHICS& canvas, PointList points, int nFill = 0)
      : OBJECTSHAPE(canvas), points_(std::move(points)), fill_(static_cast<std::uint16_t>(nFill)) {}
  void DRAW() override;

 private:
  PointList points_;  // its own list (see OBJECTSHAPE)
  std::uint16_t fill_;
};

// Fills the area of the seed point's colour with the fill brush, on one context (the refresh
// image of a window, else the device), then copies the drawing area onto the device.
class OBJECTFILLING final : public OBJECTSHAPE {
 public:
  OBJECTFILLING(GRAPHICS& canvas, double x, double y) : OBJECTSHAPE(canvas), x_(x), y_(y) {}
  void DRAW() override;

 private:
  double x_, y_;
};

// The whole drawing area in the background colour.
class OBJECTERASECANVAS final : public OBJECTSHAPE {
 public:
  explicit OBJECTERASECANVAS(GRAPHICS& canvas) : OBJECTSHAPE(canvas) {}
  void DRAW() override;
};

// The outline of the drawing area with the outline pen, with the context's own raster operation.
class OBJECTFRAMECANVAS final : public OBJECTSHAPE {
 public:
  explicit OBJECTFRAMECANVAS(GRAPHICS& canvas) : OBJECTSHAPE(canvas) {}
  void DRAW() override;
};

// A device rectangle placed by a world point, a world size and an anchor code (applied in pixels).
struct AnchoredRect {
  int x = 0, y = 0, w = 0, h = 0;
};
std::optional<AnchoredRect> anchored_device_rect(GRAPHICS& g, double x, double y, double w, double h, int nOrigin);

// A rectangle in the background colour, without outline.
class OBJECTERASEAREA final : public OBJECTSHAPE {
 public:
  OBJECTERASEAREA(GRAPHICS& canvas, double x, double y, double w, double h, int nOrigin = 0)
      : OBJECTSHAPE(canvas), x_(x), y_(y), w_(w), h_(h), origin_(static_cast<std::uint16_t>(nOrigin)) {}
  void DRAW() override;

 private:
  double x_, y_, w_, h_;
  std::uint16_t origin_;
};

// Copies the canvas's save image to a place; w and h decide how much of it.
class OBJECTSAVEDAREA final : public OBJECTSHAPE {
 public:
  OBJECTSAVEDAREA(GRAPHICS& canvas, double x, double y, double w, double h, int nOrigin = 0)
      : OBJECTSHAPE(canvas), x_(x), y_(y), w_(w), h_(h), origin_(static_cast<std::uint16_t>(nOrigin)) {}
  void DRAW() override;

 private:
  double x_, y_, w_, h_;
  std::uint16_t origin_;
};

}  // namespace bx::graphics
