#pragma once
// Values of the shapefile layers: points, boxes, rows of the record table and the coordinate
// forms that the queries hand back. No Qt: the reader and the queries stand on plain C++.

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace bx::graphics {

// Shape types as the record table keeps them: every variant reduced to its base type.
inline constexpr std::int32_t kShapeNull = 0;
inline constexpr std::int32_t kShapePoint = 1;
inline constexpr std::int32_t kShapePolyLine = 3;
inline constexpr std::int32_t kShapePolygon = 5;
inline constexpr std::int32_t kShapeMultiPoint = 8;
inline constexpr std::int32_t kShapeMultiPatch = 31;

struct ShapePoint {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const ShapePoint&, const ShapePoint&) = default;
};

struct ShapeBox {
  double xmin = 0.0;
  double ymin = 0.0;
  double xmax = 0.0;
  double ymax = 0.0;
  friend bool operator==(const ShapeBox&, const ShapeBox&) = default;
};

// One row of the record table, one per record in file order (row n is the n-th record).
// A null record keeps its record number, type 0 and colour -1; a record of content length 0
// leaves a row of zeros.
struct ShapeRow {
  std::int32_t record_number = 0;
  std::int32_t shape_type = kShapeNull;
  std::uint32_t data_offset = 0;  // file offset of the data behind the content header
  std::uint32_t data_length = 0;  // content length minus the header
  ShapeBox box;
  std::int32_t colour = 0;        // RGB fixed for the record, -1 while none is fixed
  std::uint32_t parts = 0;        // parts of polylines, polygons and multipatches
  friend bool operator==(const ShapeRow&, const ShapeRow&) = default;
};

using ShapePointList = std::vector<ShapePoint>;
// Coordinates of one record: a point, the points of a multipoint, or the parts of a polyline,
// polygon or multipatch, each a list of its points.
using ShapeCoords = std::variant<ShapePoint, ShapePointList, std::vector<ShapePointList>>;

// The big-endian signed value of the first four bytes of c4 (missing bytes count as 0).
std::int32_t GCHBIGENDTOL(std::string_view c4);

// Little-endian and big-endian fields of a byte block; the caller has checked the bounds.
std::int32_t shape_le_int32(std::span<const std::uint8_t> bytes, std::size_t pos);
std::int32_t shape_be_int32(std::span<const std::uint8_t> bytes, std::size_t pos);
double shape_le_double(std::span<const std::uint8_t> bytes, std::size_t pos);

// The base type of a record's stated type (PointZ -> Point, ...); unknown types become null.
std::int32_t reduce_shape_type(std::int32_t stated);
// Bytes of the content header in front of a record's data: 4 for points, 36 for the types with
// a box, 0 for null records.
std::uint32_t shape_header_size(std::int32_t type);

}  // namespace bx::graphics
