#pragma once
// Decoding of one record's data (the content behind its header) for drawing and for the
// coordinate queries. Every count and part start is checked against the data before use, so a
// damaged record is refused instead of being read beyond its bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/shape/shape_types.h"

namespace bx::graphics {

struct ShapeGeometry {
  std::vector<ShapePoint> points;
  // Points per part, in file order; they add up to the number of points. Empty for points
  // and multipoints.
  std::vector<std::uint32_t> part_sizes;
  // Part type of each part (multipatches only: 0 strip, 1 fan, 2..5 rings).
  std::vector<std::int32_t> part_types;
};

// Bytes a record of this base type needs at least in front of its data (content header plus
// the fixed fields behind it): the smallest content that can be decoded.
std::uint32_t shape_min_content(std::int32_t type);

// The geometry of a point (1), multipoint (8), polyline (3), polygon (5) or multipatch (31)
// record; nullopt for other types and for data whose counts or part starts do not fit.
std::optional<ShapeGeometry> decode_shape(std::int32_t type, std::span<const std::uint8_t> data);

// The coordinates in the form the queries give: {x, y}, a list of points, or one list per part.
ShapeCoords shape_coords(std::int32_t type, const ShapeGeometry& geometry);

}  // namespace bx::graphics
