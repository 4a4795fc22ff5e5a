// Fuzzes the shapefile reader: the header, the record walk with and without index file, the
// record table, and the box and coordinate queries.
//
// Input: one flag byte (bit 0: there is an index file), the index file's length (4 bytes, little
// endian), the index file, then the main file.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_files.h"
#include "graphics/shape/shape_geometry.h"
#include "graphics/shape/shape_reader.h"
#include "platform/sys/fs_path.h"

using namespace bx;
using namespace bx::graphics;
using bx::fuzz::require;

namespace {

// Adds up the parts of a multi-part shape: parts of 5 and 4 points give 9. The last std::get
// throws if the variant holds yet another alternative.
std::size_t point_count(const ShapeCoords& c) {
  if (std::holds_alternative<ShapePoint>(c)) return 1;
  if (const auto* list = std::get_if<ShapePointList>(&c)) return list->size();
  std::size_t n = 0;
  for (const auto& part : std::get<std::vector<ShapePointList>>(c)) n += part.size();
  return n;
}

// Looks up each tested row first by its row number and then by the record number that came back,
// so both ways of finding a record meet the same data.
void check_queries(ShapeFileReader& reader, const ShapeFileReader::RecordHook& hook) {
  std::uint32_t records = 0;
  std::optional<ShapeBox> file_box;
  reader.query_file_box(hook, records, file_box);
  const auto rows = static_cast<std::int64_t>(reader.record_count());
  const std::int64_t shown = std::min<std::int64_t>(rows, 64);
  // Rows count from 1, and the rows just outside are asked on purpose: 3 records give rows 0 to 4.
  // With more than 64 records, row 65 still lies in the table, so the check below compares with
  // rows, not with shown.
  for (std::int64_t row = 0; row <= shown + 1; ++row) {
    std::int32_t record_number = 0;
    std::int32_t type = 0;
    std::optional<ShapeBox> box;
    std::uint32_t parts = 0;
    reader.query_box_by_row(hook, row, record_number, type, box, parts);
    require((type == -1) == (row < 1 || row > rows), "a row query fails only outside the table");
    std::optional<ShapeCoords> coords;
    reader.query_coords_by_row(hook, row, record_number, type, coords);
    if (coords && (type == kShapePolyLine || type == kShapePolygon || type == kShapeMultiPatch))
      require(std::get<std::vector<ShapePointList>>(*coords).size() == parts, "one point list per part");

    std::int64_t found_row = 0;
    reader.query_box_by_id(hook, record_number, found_row, type, box, parts);
    reader.query_coords_by_id(hook, record_number, found_row, type, coords);
    // A point takes at least two 8-byte doubles, so 48 data bytes allow 3 points at most. The
    // bound belongs to found_row, because a record number that occurs twice can lead to another
    // row.
    if (coords) require(point_count(*coords) <= reader.rows()[static_cast<std::size_t>(found_row - 1)].data_length / 16,
                        "no more points than the data holds");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const bool with_index = (in.byte() & 1) != 0;
  const std::string_view index = in.take(in.u32());
  const std::string_view main = in.rest();

  const auto main_path = fuzz::write_scratch("layer.shp", main);
  // The scratch name is the same for every input, so an index left by an earlier one has to go.
  if (with_index)
    fuzz::write_scratch("layer.shx", index);
  else
    fuzz::remove_scratch("layer.shx");

  ShapeFileReader reader(platform::path_text(main_path));
  require(reader.is_open(), "the reader opens an existing file");
  const bool header_ok = reader.read_header();
  require(!header_ok || main.size() >= 100, "a header is read whole");

  std::uint32_t hooked = 0;
  const ShapeFileReader::RecordHook hook = [&](std::uint32_t, ShapeRow& row, std::span<const std::uint8_t> bytes) {
    ++hooked;
    require(bytes.size() == row.data_length, "the hook sees the row's data");
    require(decode_shape(row.shape_type, bytes).has_value(), "the hook sees only records that decode");
  };
  // The walk is tried even after a failed header. Hook calls are compared with the record count
  // here, before check_queries receives the same hook.
  if (reader.build_table(hook)) {
    require(hooked <= reader.record_count(), "one hook call per record at most");
    for (const ShapeRow& row : reader.rows()) {
      if (row.shape_type == kShapeNull) continue;
      // Added in 64 bits; in 32 bits, 4294967280 + 32 would wrap to 16 and pass.
      require(std::uint64_t{row.data_offset} + row.data_length <= main.size(), "row data lies within the file");
      std::vector<std::uint8_t> bytes;
      require(reader.read_data(row, bytes), "row data can be read");
    }
  } else {
    require(reader.record_count() == 0, "a failed walk leaves the table empty");
  }
  // After a failed walk the table is empty, and rows 0 and 1 must both count as outside it.
  check_queries(reader, hook);
  return 0;
}
