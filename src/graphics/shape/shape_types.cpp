/*
 * Reads byte-wise number fields out of a byte block and sorts stated shape types into the base
 * types. Two private helpers assemble four bytes in either byte order, and the public readers only
 * reinterpret their unsigned result as signed or as a double. The type functions build on each
 * other: the header size expects a type that was already reduced.
 */
#include "graphics/shape/shape_types.h"

#include <bit>
#include <cstring>

namespace bx::graphics {

namespace {

// Each byte is widened to 32 unsigned bits before its shift, because a plain byte would promote to
// signed int. The index is unchecked, so pos + 3 must lie inside the block.
std::uint32_t le_uint32(std::span<const std::uint8_t> b, std::size_t pos) {
  return std::uint32_t{b[pos]} | std::uint32_t{b[pos + 1]} << 8 | std::uint32_t{b[pos + 2]} << 16 |
         std::uint32_t{b[pos + 3]} << 24;
}

std::uint32_t be_uint32(std::span<const std::uint8_t> b, std::size_t pos) {
  return std::uint32_t{b[pos]} << 24 | std::uint32_t{b[pos + 1]} << 16 | std::uint32_t{b[pos + 2]} << 8 |
         std::uint32_t{b[pos + 3]};
}

}  // namespace

// A text of the single byte 1 gives 16777216, since the byte fills the highest place.
std::int32_t GCHBIGENDTOL(std::string_view c4) {
  std::uint8_t b[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 && i < c4.size(); ++i) b[i] = static_cast<std::uint8_t>(c4[i]);
  return std::bit_cast<std::int32_t>(be_uint32(b, 0));
}

std::int32_t shape_le_int32(std::span<const std::uint8_t> bytes, std::size_t pos) {
  return std::bit_cast<std::int32_t>(le_uint32(bytes, pos));
}

std::int32_t shape_be_int32(std::span<const std::uint8_t> bytes, std::size_t pos) {
  return std::bit_cast<std::int32_t>(be_uint32(bytes, pos));
}

double shape_le_double(std::span<const std::uint8_t> bytes, std::size_t pos) {
  const std::uint64_t bits = std::uint64_t{le_uint32(bytes, pos)} | std::uint64_t{le_uint32(bytes, pos + 4)} << 32;
  return std::bit_cast<double>(bits);
}

std::int32_t reduce_shape_type(std::int32_t stated) {
  switch (stated) {
    case 1: case 11: case 21: return kShapePoint;
    case 8: case 18: case 28: return kShapeMultiPoint;
    case 3: case 13: case 23: return kShapePolyLine;
    case 5: case 15: case 25: return kShapePolygon;
    case 31: return kShapeMultiPatch;
    default: return kShapeNull;
  }
}

// An unreduced 11 would fall to the default and give 36 instead of 4.
std::uint32_t shape_header_size(std::int32_t type) {
  switch (type) {
    case kShapePoint: return 4;
    case kShapeNull: return 0;
    default: return 36;
  }
}

}  // namespace bx::graphics
