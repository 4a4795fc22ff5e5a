#pragma once
// Figures whose points are already device pixels (the shapefile painter's polygons and
// polylines). Each object keeps its own point and count buffers, which the painter builds for it
// and moves in (see OBJECTSHAPE).

#include <cstdint>
#include <utility>
#include <vector>

#include <QPoint>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::graphics {

// A filled polygon (fill flag 1) or its outline, with the canvas's fill code and colours.
class OBJECTPOLYGONDEV final : public OBJECTSHAPE {
 public:
  OBJECTPOLYGONDEV(GRAPHICS& canvas, std::vector<QPoint> points, std::uint16_t nFill = 0)
      : OBJECTSHAPE(canvas), points_(std::move(points)), fill_(nFill) {}
  void DRAW() override;

 private:
  std::vector<QPoint> points_;
  std::uint16_t fill_;
};

// Several polygons at once: counts[i] points of points belong to polygon i.
class OBJECTPOLYGONGROUPDEV final : public OBJECTSHAPE {
 public:
  OBJECTPOLYGONGROUPDEV(GRAPHICS& canvas, std::vector<QPoint> points, std::vector<int> counts,
                        std::uint16_t nFill = 0)
      : OBJECTSHAPE(canvas), points_(std::move(points)), counts_(std::move(counts)), fill_(nFill) {}
  void DRAW() override;

 private:
  std::vector<QPoint> points_;
  std::vector<int> counts_;
  std::uint16_t fill_;
};

// A polyline with the line pen (the fill flag is kept but not used).
class OBJECTLINEDEV final : public OBJECTSHAPE {
 public:
  OBJECTLINEDEV(GRAPHICS& canvas, std::vector<QPoint> points, std::uint16_t nFill = 0)
      : OBJECTSHAPE(canvas), points_(std::move(points)), fill_(nFill) {}
  void DRAW() override;

 private:
  std::vector<QPoint> points_;
  [[maybe_unused]] std::uint16_t fill_;
};

// Several polylines at once.
class OBJECTLINEGROUPDEV final : public OBJECTSHAPE {
 public:
  OBJECTLINEGROUPDEV(GRAPHICS& canvas, std::vector<QPoint> points, std::vector<int> counts,
                     std::uint16_t nFill = 0)
      : OBJECTSHAPE(canvas), points_(std::move(points)), counts_(std::move(counts)), fill_(nFill) {}
  void DRAW() override;

 private:
  std::vector<QPoint> points_;
  std::vector<int> counts_;
  [[maybe_unused]] std::uint16_t fill_;
};

}  // namespace bx::graphics
