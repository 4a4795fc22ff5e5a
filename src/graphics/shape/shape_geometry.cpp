/*
 * Turns the raw little-endian bytes of a shape record into points and parts, and these into the
 * form the coordinate queries return. decode_shape picks the layout by type and checks the counts
 * against the data size before it reads points; shape_coords then cuts the points by the part
 * sizes found. Nothing is kept between calls, and bytes left over behind the last point are
 * ignored.
 */
#include "graphics/shape/shape_geometry.h"

#include <bit>

namespace bx::graphics {

namespace {

// A negative count in the data turns into a huge one, -1 into 4294967295, which the callers' size
// checks then refuse.
std::uint32_t le_count(std::span<const std::uint8_t> data, std::size_t pos) {
  return std::bit_cast<std::uint32_t>(shape_le_int32(data, pos));
}

// Makes no bounds check of its own: the caller must have made sure that 16 * n bytes lie at pos.
std::vector<ShapePoint> read_points(std::span<const std::uint8_t> data, std::size_t pos, std::uint32_t n) {
  std::vector<ShapePoint> points;
  points.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i, pos += 16)
    points.push_back({shape_le_double(data, pos), shape_le_double(data, pos + 8)});
  return points;
}

// Parts of polylines, polygons and multipatches: part count, point count, part starts, for
// multipatches the part types, then the points.
std::optional<ShapeGeometry> decode_parts(std::span<const std::uint8_t> data, bool with_part_types) {
  if (data.size() < 8) return std::nullopt;
  const std::uint32_t parts = le_count(data, 0);
  const std::uint32_t points = le_count(data, 4);
  const std::uint64_t per_part = with_part_types ? 8 : 4;
  // Computed in 64 bits so that large counts cannot wrap around and pass the check. A polygon with
  // 2 parts and 5 points has its points at 16 and needs 96 bytes.
  const std::uint64_t points_at = 8 + per_part * parts;
  if (points_at + 16ull * points > data.size()) return std::nullopt;

  ShapeGeometry g;
  g.part_sizes.reserve(parts);
  // The part starts must rise from 0 and stay within the points, so every part is a slice of
  // the point block.
  std::uint32_t previous = 0;
  for (std::uint32_t k = 0; k < parts; ++k) {
    const std::uint32_t start = le_count(data, 8 + 4 * std::size_t{k});
    if ((k == 0 && start != 0) || start < previous || start > points) return std::nullopt;
    // A part's size is known only from the next start: starts 0 and 3 with 5 points give 3 here
    // and 2 after the loop.
    if (k > 0) g.part_sizes.push_back(start - previous);
    previous = start;
  }
  if (parts > 0) g.part_sizes.push_back(points - previous);
  if (with_part_types) {
    g.part_types.reserve(parts);
    for (std::uint32_t k = 0; k < parts; ++k)
      g.part_types.push_back(shape_le_int32(data, 8 + 4 * std::size_t{parts} + 4 * std::size_t{k}));
  }
  g.points = read_points(data, static_cast<std::size_t>(points_at), points);
  return g;
}

}  // namespace

std::uint32_t shape_min_content(std::int32_t type) {
  switch (type) {
    case kShapePoint: return 4 + 16;
    // 36 is the type code plus a box of four doubles; the count fields follow it.
    case kShapeMultiPoint: return 36 + 4;
    case kShapePolyLine:
    case kShapePolygon:
    case kShapeMultiPatch: return 36 + 8;
    default: return 0;
  }
}

std::optional<ShapeGeometry> decode_shape(std::int32_t type, std::span<const std::uint8_t> data) {
  switch (type) {
    case kShapePoint: {
      if (data.size() < 16) return std::nullopt;
      ShapeGeometry g;
      g.points = read_points(data, 0, 1);
      return g;
    }
    case kShapeMultiPoint: {
      if (data.size() < 4) return std::nullopt;
      const std::uint32_t n = le_count(data, 0);
      if (4 + 16ull * n > data.size()) return std::nullopt;
      ShapeGeometry g;
      g.points = read_points(data, 4, n);
      return g;
    }
    case kShapePolyLine:
    case kShapePolygon: return decode_parts(data, false);
    case kShapeMultiPatch: return decode_parts(data, true);
    default: return std::nullopt;
  }
}

ShapeCoords shape_coords(std::int32_t type, const ShapeGeometry& geometry) {
  if (type == kShapePoint) return geometry.points.empty() ? ShapePoint{} : geometry.points.front();
  if (type == kShapeMultiPoint) return geometry.points;
  std::vector<ShapePointList> parts;
  parts.reserve(geometry.part_sizes.size());
  auto it = geometry.points.begin();
  for (const std::uint32_t n : geometry.part_sizes) {
    // Advances without a check, so the part sizes must not add up to more than the points;
    // decode_parts ensures this.
    const auto end = it + static_cast<std::ptrdiff_t>(n);
    parts.emplace_back(it, end);
    it = end;
  }
  return parts;
}

}  // namespace bx::graphics
