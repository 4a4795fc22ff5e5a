#pragma once
// Figures bounded by an ellipse: whole ellipses, arcs, chords, pie sectors and rounded
// rectangles. Fill and outline follow area_fill.h (code 160 draws the outline only).

#include <cstdint>
#include <optional>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::graphics {

// An ellipse by reference point and radii in world units; the anchor code says which point of
// the bounding box (x, y) is (10 the centre).
class OBJECTELLIPSE final : public OBJECTSHAPE {
 public:
  OBJECTELLIPSE(GRAPHICS& canvas, double x, double y, double rx, double ry, int nFill = 0, int nOrigin = 10)
      : OBJECTSHAPE(canvas), x_(x), y_(y), rx_(rx), ry_(ry),
        fill_(static_cast<std::uint32_t>(nFill)), origin_(static_cast<std::uint32_t>(nOrigin)) {}
  void DRAW() override;

 private:
  double x_, y_, rx_, ry_;
  std::uint32_t fill_, origin_;
};

// Part of an ellipse from the first angle clockwise to the second (degrees, 0 straight up, 90 to
// the right): kind 0 arc (never filled), 2 pie sector (also when left out), any other a chord.
class OBJECTELLIPSEPART final : public OBJECTSHAPE {
 public:
  OBJECTELLIPSEPART(GRAPHICS& canvas, double x, double y, double rx, double ry, double fAngle1, double fAngle2,
                    std::optional<int> nKind = {}, int nFill = 0, int nOrigin = 10)
      : OBJECTSHAPE(canvas), x_(x), y_(y), rx_(rx), ry_(ry), angle1_(fAngle1), angle2_(fAngle2),
        kind_(static_cast<std::uint16_t>(nKind.value_or(2))), fill_(static_cast<std::uint16_t>(nFill)),
        origin_(static_cast<std::uint16_t>(nOrigin)) {}
  void DRAW() override;

 private:
  double x_, y_, rx_, ry_, angle1_, angle2_;
  std::uint16_t kind_, fill_, origin_;
};

// A rectangle with rounded corners; corner width and height are the full size of the corner
// ellipses.
class OBJECTRECTANGLEROUNDED final : public OBJECTSHAPE {
 public:
  OBJECTRECTANGLEROUNDED(GRAPHICS& canvas, double x, double y, double w, double h, double cw, double ch,
                         int nFill = 0, int nOrigin = 0)
      : OBJECTSHAPE(canvas), x_(x), y_(y), w_(w), h_(h), cw_(cw), ch_(ch),
        fill_(static_cast<std::uint16_t>(nFill)), origin_(static_cast<std::uint16_t>(nOrigin)) {}
  void DRAW() override;

 private:
  double x_, y_, w_, h_, cw_, ch_;
  std::uint16_t fill_, origin_;
};

// The radial point of an angle around a centre, 1000 pixels out: only its direction counts.
QPoint radial_point(int cx, int cy, double fAngle);

}  // namespace bx::graphics
