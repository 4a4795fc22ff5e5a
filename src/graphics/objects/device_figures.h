#pragma once
// Figures whose points are already device pixels (the shapefile painter's polygons and
// polylines). The point and count buffers belong to the caller and must outlive the object.

#include <cstdint>
#include <span>

#include <QPoint>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::graphics {

// A filled polygon (fill flag 1) or its outline, with the canvas's fill code and colours.
class OBJECTPOLYGONDEV final : public OBJECTSHAPE {
 public:
  OBJECTPOLYGONDEV(GRAPHICS& canvas, std::span<const QPoint> points, std::uint16_t nFill = 0)
      : OBJECTSHAPE(canvas), points_(points), fill_(nFill) {}
  void DRAW() override;

 private:
  std::span<const QPoint> points_;
  std::uint16_t fill_;
};

// Several polygons at once: counts[i] points of points belong to polygon i.
class OBJECTPOLYGONGROUPDEV final : public OBJECTSHAPE {
 public:
  OBJECTPOLYGONGROUPDEV(GRAPHICS& canvas, std::span<const QPoint> points, std::span<const int> counts,
                        std::uint16_t nFill = 0)
      : OBJECTSHAPE(canvas), points_(points), counts_(counts), fill_(nFill) {}
  void DRAW() override;

 private:
  std::span<const QPoint> points_;
  std::span<const int> counts_;
  std::uint16_t fill_;
};

// A polyline with the line pen (the fill flag is kept but not used).
class OBJECTLINEDEV final : public OBJECTSHAPE {
 public:
  OBJECTLINEDEV(GRAPHICS& canvas, std::span<const QPoint> points, std::uint16_t nFill = 0)
      : OBJECTSHAPE(canvas), points_(points), fill_(nFill) {}
  void DRAW() override;

 private:
  std::span<const QPoint> points_;
  [[maybe_unused]] std::uint16_t fill_;
};

// Several polylines at once.
class OBJECTLINEGROUPDEV final : public OBJECTSHAPE {
 public:
  OBJECTLINEGROUPDEV(GRAPHICS& canvas, std::span<const QPoint> points, std::span<const int> counts,
                     std::uint16_t nFill = 0)
      : OBJECTSHAPE(canvas), points_(points), counts_(counts), fill_(nFill) {}
  void DRAW() override;

 private:
  std::span<const QPoint> points_;
  std::span<const int> counts_;
  [[maybe_unused]] std::uint16_t fill_;
};

}  // namespace bx::graphics
