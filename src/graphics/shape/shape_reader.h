#pragma once
// Reading side of a shapefile layer: the main file (".shp") with its optional index file
// (".shx"), the header check, the one walk over all records that builds the record table, and
// the box and coordinate queries. No Qt; the layer adds drawing and colours on top.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/shape/shape_types.h"
#include "platform/sys/door.h"
#include "platform/sys/unique_fd.h"

namespace bx::graphics {

class ShapeFileReader {
 public:
  // Called during the walk for every record that is not null, before its row is stored, with
  // the row number (from 1), the row (box and parts filled, colour -1) and the record's data.
  // The layer fixes the row's colour and draws the record here.
  using RecordHook =
      std::function<void(std::uint32_t row_number, ShapeRow& row, std::span<const std::uint8_t> data)>;

  // Opens the main file, a CP1252 path text; the file name is matched without regard to case
  // in its folder, and so is the index file's.
  explicit ShapeFileReader(std::string_view main_file);
  // A copy reads the same open main file (each read seeks first, so the readers do not disturb
  // each other) and has its own record table: a snapshot of a layer that can be put back even
  // after the layer closed its file or the file was replaced on disk.
  ShapeFileReader(const ShapeFileReader&) = default;
  ShapeFileReader& operator=(const ShapeFileReader&) = default;
  ShapeFileReader(ShapeFileReader&&) = default;
  ShapeFileReader& operator=(ShapeFileReader&&) = default;

  bool is_open() const { return main_ != nullptr; }
  // Lets go of the main file (closed with its last reader) and frees the record table; every
  // later read fails.
  void close();

  // Reads and checks the 100-byte header: file code 9994, a box with Xmin < Xmax and
  // Ymin < Ymax, a file length that is not negative. The values read stay stored either way.
  bool read_header();
  std::int32_t shape_type() const { return shape_type_; }
  std::uint32_t file_length() const { return file_length_; }
  const ShapeBox& file_box() const { return file_box_; }

  // The walk over all records (through the index file when there is one). On success the
  // table holds one row per record; on failure it stays empty. A walk that finds no record
  // succeeds with an empty table, and the next call walks again.
  bool build_table(const RecordHook& hook);
  // Builds the table unless it holds rows already.
  bool ensure_table(const RecordHook& hook);
  std::uint32_t record_count() const { return static_cast<std::uint32_t>(rows_.size()); }
  // A view of the reader's own table: only a reader held in a variable hands one out.
  std::span<ShapeRow> rows() & { return rows_; }
  std::span<const ShapeRow> rows() const& { return rows_; }
  std::span<const ShapeRow> rows() const&& = delete;

  // The data of a row (the content behind its header): one seek, one read. False on a short read.
  bool read_data(const ShapeRow& row, std::vector<std::uint8_t>& out);

  // The queries. Each first builds the table when it is empty (through hook). On failure the
  // type is -1 and the outputs are cleared as noted; rows count from 1.
  void query_file_box(const RecordHook& hook, std::uint32_t& records, std::optional<ShapeBox>& box);
  // failure: type -1, record number 0, box empty, parts unchanged.
  void query_box_by_row(const RecordHook& hook, std::int64_t row, std::int32_t& record_number,
                        std::int32_t& type, std::optional<ShapeBox>& box, std::uint32_t& parts);
  // failure: type -1, row 0, box empty, parts unchanged.
  void query_box_by_id(const RecordHook& hook, std::int32_t record_number, std::int64_t& row,
                       std::int32_t& type, std::optional<ShapeBox>& box, std::uint32_t& parts);
  // failure: type -1, record number 0, coordinates empty.
  void query_coords_by_row(const RecordHook& hook, std::int64_t row, std::int32_t& record_number,
                           std::int32_t& type, std::optional<ShapeCoords>& coords);
  // failure: type -1, row 0, coordinates empty.
  void query_coords_by_id(const RecordHook& hook, std::int32_t record_number, std::int64_t& row,
                          std::int32_t& type, std::optional<ShapeCoords>& coords);

 private:
  // Reads exactly n bytes at pos; the count of bytes read comes back.
  static std::size_t read_at(int fd, std::uint64_t pos, std::uint8_t* to, std::size_t n);
  // Index of the first row with this record number, or none.
  std::optional<std::size_t> find_record(std::int32_t record_number) const;
  // The coordinates of a non-null row, or none when its data cannot be read or decoded.
  std::optional<ShapeCoords> row_coords(const ShapeRow& row);

  std::optional<platform::Folder> folder_;  // the main file's folder, where its index is looked for
  std::string main_name_;                   // the main file's name as the folder spells it
  std::shared_ptr<const platform::UniqueFd> main_;  // the open main file, shared by the copies; null: none
  std::uint64_t actual_size_ = 0;
  std::int32_t shape_type_ = 0;
  std::uint32_t file_length_ = 0;
  ShapeBox file_box_;
  std::vector<ShapeRow> rows_;
};

}  // namespace bx::graphics
