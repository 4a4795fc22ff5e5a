#pragma once
// Writes small shapefiles (main and index file) for the tests, record by record, with hooks to
// damage them afterwards.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "graphics/shape/shape_types.h"

namespace bx::test {

using Bytes = std::vector<std::uint8_t>;
using graphics::ShapePoint;

void put_le32(Bytes& b, std::size_t pos, std::int32_t v);
void put_be32(Bytes& b, std::size_t pos, std::int32_t v);
void put_le_double(Bytes& b, std::size_t pos, double v);

// Record contents (shape type first), as they stand behind the 8-byte record header.
Bytes point_content(double x, double y, std::int32_t type = 1);
Bytes multipoint_content(const std::vector<ShapePoint>& points, std::int32_t type = 8);
// Polyline (3), polygon (5) and their Z/M variants: one list of points per part.
Bytes parts_content(std::int32_t type, const std::vector<std::vector<ShapePoint>>& parts);
// Multipatch: parts with their part types (0 strip, 1 fan, 2..5 rings).
Bytes multipatch_content(const std::vector<std::vector<ShapePoint>>& parts, const std::vector<std::int32_t>& types);
Bytes null_content();

class ShapeFileWriter {
 public:
  // Adds a record; its number is the count of records so far plus 1 unless given.
  ShapeFileWriter& add(Bytes content, std::optional<std::int32_t> record_number = std::nullopt);
  // The box of the file header; by default the box around all points of the records.
  ShapeFileWriter& box(graphics::ShapeBox b);

  Bytes main_file() const;
  Bytes index_file() const;
  // Writes <stem>.shp and, when asked, <stem>.shx; returns the main file's path.
  std::filesystem::path write(const std::filesystem::path& stem, bool with_index = true) const;

 private:
  std::vector<std::pair<std::int32_t, Bytes>> records_;
  std::optional<graphics::ShapeBox> box_;
  std::vector<ShapePoint> all_points_;
};

void write_bytes(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace bx::test
