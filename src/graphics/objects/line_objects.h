#pragma once
// Lines and points in world coordinates.

#include <optional>
#include <utility>
#include <vector>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"
#include "graphics/objects/point_list.h"

namespace bx::graphics {

// The line pen: the canvas's cap flags or-ed with its line pattern, line width and line colour.
platform::Pen line_pen(const GRAPHICS& g);

// A straight line from (x1, y1) to (x2, y2), the end pixel left out.
class OBJECTLINE final : public OBJECTSHAPE {
 public:
  OBJECTLINE(GRAPHICS& canvas, double x1, double y1, double x2, double y2)
      : OBJECTSHAPE(canvas), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
  void DRAW() override;

 private:
  double x1_, y1_, x2_, y2_;
};

// Polyline vertices {x, y} and separate segments {x1, y1, x2, y2}, moved by the offsets.
class OBJECTLINIENGROUP final : public OBJECTSHAPE {
 public:
  OBJECTLINIENGROUP(GRAPHICS& canvas, PointList points, double fOffX = 0.0, double fOffY = 0.0)
      : OBJECTSHAPE(canvas), points_(std::move(points)), off_x_(fOffX), off_y_(fOffY) {}
  void DRAW() override;

 private:
  PointList points_;  // its own list (see OBJECTSHAPE)
  double off_x_, off_y_;
};

// One pixel in the line colour.
class OBJECTPOINT final : public OBJECTSHAPE {
 public:
  OBJECTPOINT(GRAPHICS& canvas, double x, double y) : OBJECTSHAPE(canvas), x_(x), y_(y) {}
  void DRAW() override;

 private:
  double x_, y_;
};

// One pixel per entry; an entry's colour holds for it and the following entries without one.
class OBJECTPOINTGROUP final : public OBJECTSHAPE {
 public:
  OBJECTPOINTGROUP(GRAPHICS& canvas, PointList points, double fOffX = 0.0, double fOffY = 0.0)
      : OBJECTSHAPE(canvas), points_(std::move(points)), off_x_(fOffX), off_y_(fOffY) {}
  void DRAW() override;

 private:
  PointList points_;  // its own list (see OBJECTSHAPE)
  double off_x_, off_y_;
};

// Reads one pixel: from the refresh context on a window device, from the device otherwise.
class OBJECTPOINTCOLOR final : public OBJECTSHAPE {
 public:
  OBJECTPOINTCOLOR(GRAPHICS& canvas, double x, double y) : OBJECTSHAPE(canvas), x_(x), y_(y) {}
  void DRAW() override;
  RgbValue GETCOLOR() const { return colour_; }

 private:
  double x_, y_;
  RgbValue colour_ = 0xFFFFFFFFu;
};

}  // namespace bx::graphics
