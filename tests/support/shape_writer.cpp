/*
 * Builds shapefiles in memory, byte by byte, and writes them to disk. The content functions each
 * return the bytes of one record, which ShapeFileWriter::add stores with its number while it
 * gathers points for the header's box. main_file and index_file then lay the stored records out
 * behind a 100-byte header, and write saves the results. Contents are not checked, so a test can
 * add malformed ones, or change the finished bytes with the put functions and save them with
 * write_bytes.
 */
#include "support/shape_writer.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>

namespace bx::test {

// Overwrites bytes that must already exist: neither this nor the other put functions check pos or
// enlarge b. The lowest byte comes first, so 1000 (0x3E8) becomes E8 03 00 00.
void put_le32(Bytes& b, std::size_t pos, std::int32_t v) {
  const auto u = std::bit_cast<std::uint32_t>(v);
  for (std::size_t i = 0; i < 4; ++i) b[pos + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// The highest byte comes first, so 9994 (0x270A) becomes 00 00 27 0A.
void put_be32(Bytes& b, std::size_t pos, std::int32_t v) {
  const auto u = std::bit_cast<std::uint32_t>(v);
  for (std::size_t i = 0; i < 4; ++i) b[pos + i] = static_cast<std::uint8_t>(u >> (8 * (3 - i)));
}

void put_le_double(Bytes& b, std::size_t pos, double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  for (std::size_t i = 0; i < 8; ++i) b[pos + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

namespace {

// The buffer grows first, because put_le32 writes only into existing bytes.
void append_le32(Bytes& b, std::int32_t v) {
  b.resize(b.size() + 4);
  put_le32(b, b.size() - 4, v);
}

void append_double(Bytes& b, double v) {
  b.resize(b.size() + 8);
  put_le_double(b, b.size() - 8, v);
}

graphics::ShapeBox box_of(const std::vector<ShapePoint>& points) {
  if (points.empty()) return {};
  // Starting from the first point, not from zeros, keeps the origin out of the box of points that
  // lie away from it.
  graphics::ShapeBox b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const auto& p : points) {
    b.xmin = std::min(b.xmin, p.x);
    b.ymin = std::min(b.ymin, p.y);
    b.xmax = std::max(b.xmax, p.x);
    b.ymax = std::max(b.ymax, p.y);
  }
  return b;
}

void append_box(Bytes& b, const std::vector<ShapePoint>& points) {
  const auto box = box_of(points);
  append_double(b, box.xmin);
  append_double(b, box.ymin);
  append_double(b, box.xmax);
  append_double(b, box.ymax);
}

std::vector<ShapePoint> flatten(const std::vector<std::vector<ShapePoint>>& parts) {
  std::vector<ShapePoint> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Points of a content, for the default file box.
std::vector<ShapePoint> points_in(const Bytes& c) {
  std::vector<ShapePoint> out;
  if (c.size() < 4) return out;
  const std::int32_t type = graphics::reduce_shape_type(graphics::shape_le_int32(c, 0));
  const auto at = [&](std::size_t pos) {
    return ShapePoint{graphics::shape_le_double(c, pos), graphics::shape_le_double(c, pos + 8)};
  };
  // A point needs 20 bytes: 4 for the type and 8 for each coordinate.
  if (type == graphics::kShapePoint && c.size() >= 20) out.push_back(at(4));
  // The other types carry their own box behind the type (4 + 32 = 36 bytes). Its two corners stand
  // for the record's points, as they span the same area. A shorter content adds nothing to the
  // file's box.
  if (type != graphics::kShapePoint && type != graphics::kShapeNull && c.size() >= 36) {
    out.push_back(at(4));
    out.push_back(at(20));
  }
  return out;
}

}  // namespace

// Only x and y follow the type, whichever type is given.
Bytes point_content(double x, double y, std::int32_t type) {
  Bytes b;
  append_le32(b, type);
  append_double(b, x);
  append_double(b, y);
  return b;
}

// The size is 40 bytes plus 16 for each point, so two points make 72.
Bytes multipoint_content(const std::vector<ShapePoint>& points, std::int32_t type) {
  Bytes b;
  append_le32(b, type);
  append_box(b, points);
  append_le32(b, static_cast<std::int32_t>(points.size()));
  for (const auto& p : points) {
    append_double(b, p.x);
    append_double(b, p.y);
  }
  return b;
}

namespace {

Bytes parts_with_types(std::int32_t type, const std::vector<std::vector<ShapePoint>>& parts,
                       const std::vector<std::int32_t>* part_types) {
  const auto all = flatten(parts);
  Bytes b;
  append_le32(b, type);
  append_box(b, all);
  append_le32(b, static_cast<std::int32_t>(parts.size()));
  append_le32(b, static_cast<std::int32_t>(all.size()));
  std::int32_t start = 0;
  // Each part is given by the index of its first point in the joined list: parts of 5 and 4 points
  // get the starts 0 and 5.
  for (const auto& p : parts) {
    append_le32(b, start);
    start += static_cast<std::int32_t>(p.size());
  }
  // The part types stand between the starts and the points. Their count is not compared with that
  // of the parts, and a different one shifts the points away from where a reader expects them.
  if (part_types)
    for (const auto t : *part_types) append_le32(b, t);
  for (const auto& p : all) {
    append_double(b, p.x);
    append_double(b, p.y);
  }
  return b;
}

}  // namespace

Bytes parts_content(std::int32_t type, const std::vector<std::vector<ShapePoint>>& parts) {
  return parts_with_types(type, parts, nullptr);
}

Bytes multipatch_content(const std::vector<std::vector<ShapePoint>>& parts, const std::vector<std::int32_t>& types) {
  return parts_with_types(31, parts, &types);
}

Bytes null_content() {
  Bytes b;
  append_le32(b, 0);
  return b;
}

ShapeFileWriter& ShapeFileWriter::add(Bytes content, std::optional<std::int32_t> record_number) {
  // The points must be read before content is moved into records_ below.
  const auto pts = points_in(content);
  all_points_.insert(all_points_.end(), pts.begin(), pts.end());
  // The default number counts records, not numbers given: the third record gets 3 even if the
  // second was added as 7. Duplicates are kept.
  records_.emplace_back(record_number.value_or(static_cast<std::int32_t>(records_.size() + 1)), std::move(content));
  return *this;
}

ShapeFileWriter& ShapeFileWriter::box(graphics::ShapeBox b) {
  box_ = b;
  return *this;
}

namespace {

// Lengths are counted in 16-bit words: a file with one 20-byte point record has 100 + 8 + 20 = 128
// bytes and states 64. The code and the length are big-endian, the fields from byte 28 on
// little-endian. The shape type is 5 whatever the records hold, and the bytes from 68 on stay
// zero.
Bytes file_header(std::size_t total_bytes, const graphics::ShapeBox& box) {
  Bytes h(100, 0);
  put_be32(h, 0, 9994);
  put_be32(h, 24, static_cast<std::int32_t>(total_bytes / 2));
  put_le32(h, 28, 1000);
  put_le32(h, 32, 5);
  put_le_double(h, 36, box.xmin);
  put_le_double(h, 44, box.ymin);
  put_le_double(h, 52, box.xmax);
  put_le_double(h, 60, box.ymax);
  return h;
}

}  // namespace

Bytes ShapeFileWriter::main_file() const {
  Bytes body;
  for (const auto& [number, content] : records_) {
    const std::size_t at = body.size();
    body.resize(at + 8);
    put_be32(body, at, number);
    // The stated length leaves out the 8-byte record header: a 20-byte content gives 10.
    put_be32(body, at + 4, static_cast<std::int32_t>(content.size() / 2));
    body.insert(body.end(), content.begin(), content.end());
  }
  Bytes file = file_header(100 + body.size(), box_.value_or(box_of(all_points_)));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

Bytes ShapeFileWriter::index_file() const {
  Bytes file = file_header(100 + 8 * records_.size(), box_.value_or(box_of(all_points_)));
  // Offsets count words from the start of the main file, so the first record is at 50 and one
  // after a 20-byte content at (100 + 28) / 2 = 64. This must keep step with the layout in
  // main_file.
  std::size_t offset = 100;
  for (const auto& record : records_) {
    const std::size_t at = file.size();
    file.resize(at + 8);
    put_be32(file, at, static_cast<std::int32_t>(offset / 2));
    put_be32(file, at + 4, static_cast<std::int32_t>(record.second.size() / 2));
    offset += 8 + record.second.size();
  }
  return file;
}

std::filesystem::path ShapeFileWriter::write(const std::filesystem::path& stem, bool with_index) const {
  // The ending is appended, not exchanged, so a stem "a.b" gives "a.b.shp".
  std::filesystem::path shp = stem;
  shp += ".shp";
  write_bytes(shp, main_file());
  if (with_index) {
    std::filesystem::path shx = stem;
    shx += ".shx";
    write_bytes(shx, index_file());
  }
  return shp;
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace bx::test
