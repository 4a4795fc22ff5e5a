#include "graphics/shape/shape_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "graphics/shape/shape_geometry.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::graphics {

namespace {

constexpr std::uint64_t kHeaderBytes = 100;
constexpr std::int32_t kFileCode = 9994;

// Box fields of a record's content: Xmin, Ymin, Xmax, Ymax at 4, 12, 20 and 28; a point's
// coordinates at 4 and 12 serve as both corners.
ShapeBox content_box(std::int32_t type, std::span<const std::uint8_t> content) {
  if (type == kShapePoint) {
    const double x = shape_le_double(content, 4);
    const double y = shape_le_double(content, 12);
    return {x, y, x, y};
  }
  return {shape_le_double(content, 4), shape_le_double(content, 12), shape_le_double(content, 20),
          shape_le_double(content, 28)};
}

bool has_parts(std::int32_t type) {
  return type == kShapePolyLine || type == kShapePolygon || type == kShapeMultiPatch;
}

// The name in `folder` that equals `name` without regard to case, as the folder spells it.
std::string find_nocase(const platform::Folder& folder, std::string_view name) {
  return platform::find_name_nocase(folder, name).value_or(std::string{});
}

// Opens a file of `folder` for reading through the door: a link judged by its rule, and a pipe,
// device or folder in its place refused without being opened.
platform::UniqueFd open_in(const platform::Folder& folder, const std::string& name) {
  if (name.empty()) return {};
  std::string error;
  const auto place = platform::find_place(folder, name, platform::LastLink::Follow, error);
  if (!place) return {};
  return platform::open_file(*place, O_RDONLY, error);
}

// The name of the index file beside a main file: same name with the extension ".shx" in any
// case. Only a main file named "*.shp" (any case) has one.
std::string index_name_of(const platform::Folder& folder, const std::string& main_name) {
  const std::filesystem::path main_file = platform::fs_path(main_name);
  if (!platform::cp1252_iequal(platform::path_text(main_file.extension()), ".shp")) return {};
  std::filesystem::path index = main_file;
  index.replace_extension(".shx");
  return find_nocase(folder, platform::path_text(index));
}

}  // namespace

ShapeFileReader::ShapeFileReader(std::string_view main_file) {
  if (main_file.empty()) return;
  const std::filesystem::path path = platform::fs_path(main_file);
  std::string error;
  folder_ = platform::open_folder(platform::folder_of(path), error);
  if (!folder_) return;
  main_name_ = find_nocase(*folder_, platform::path_text(path.filename()));
  auto file = open_in(*folder_, main_name_);
  struct stat st {};
  if (!file || !platform::status_of(file.get(), st)) return;
  main_ = std::make_shared<const platform::UniqueFd>(std::move(file));
  actual_size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::size_t ShapeFileReader::read_at(int fd, std::uint64_t pos, std::uint8_t* to, std::size_t n) {
  const ssize_t got = platform::read_at(fd, to, n, pos);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool ShapeFileReader::read_header() {
  if (!is_open()) return false;
  std::uint8_t h[kHeaderBytes];
  if (read_at(main_->get(), 0, h, sizeof h) < sizeof h) return false;
  if (shape_be_int32(h, 0) != kFileCode) return false;
  const std::int64_t stated = 2 * std::int64_t{shape_be_int32(h, 24)};
  file_length_ = static_cast<std::uint32_t>(std::max<std::int64_t>(stated, 0));
  shape_type_ = shape_le_int32(h, 32);
  file_box_ = {shape_le_double(h, 36), shape_le_double(h, 44), shape_le_double(h, 52), shape_le_double(h, 60)};
  if (stated < 0) return false;
  // Written as "not less than" so that NaN corners refuse the file as well.
  return file_box_.xmin < file_box_.xmax && file_box_.ymin < file_box_.ymax;
}

bool ShapeFileReader::build_table(const RecordHook& hook) {
  rows_.clear();
  if (!is_open()) return false;

  const platform::UniqueFd index = open_in(*folder_, index_name_of(*folder_, main_name_));
  const bool with_index = static_cast<bool>(index);

  // Lengths and offsets are checked against the smaller of the stated and the real file size,
  // so no count read from the file leads a read past its end.
  const std::uint64_t limit = std::min<std::uint64_t>(file_length_, actual_size_);
  std::vector<ShapeRow> table;
  std::vector<std::uint8_t> content;
  std::uint64_t pos = kHeaderBytes;
  std::uint64_t index_pos = kHeaderBytes;

  for (std::uint32_t n = 1;; ++n) {
    std::int64_t index_words = -1;
    if (with_index) {
      std::uint8_t entry[8];
      const std::size_t got = read_at(index.get(), index_pos, entry, sizeof entry);
      index_pos += sizeof entry;
      if (got == 0) break;
      if (got < sizeof entry) return false;  // cut index file
      // The offset counts as unsigned: a negative one lies far beyond the end of the file.
      const std::uint64_t offset = 2 * std::uint64_t{static_cast<std::uint32_t>(shape_be_int32(entry, 0))};
      // An entry at or beyond the end of the main file ends the walk with the rows read so far;
      // one pointing into the file header is a damaged index.
      if (offset >= limit) break;
      if (offset < kHeaderBytes) return false;
      pos = offset;
      index_words = shape_be_int32(entry, 4);
    }
    if (pos >= limit) break;

    std::uint8_t head[8];
    const std::size_t got = read_at(main_->get(), pos, head, sizeof head);
    if (got == 0) break;
    if (got < sizeof head) return false;
    pos += sizeof head;
    const std::int32_t record_number = shape_be_int32(head, 0);
    const std::int64_t header_words = shape_be_int32(head, 4);

    // The index entry's length wins when it differs and fits; else the record header's must fit.
    const auto fits = [&](std::int64_t words) {
      return words >= 0 && pos / 2 + static_cast<std::uint64_t>(words) <= limit / 2;
    };
    std::int64_t words = 0;
    if (with_index && index_words != header_words && fits(index_words)) words = index_words;
    else if (fits(header_words)) words = header_words;
    else return false;

    const auto bytes = static_cast<std::uint32_t>(2 * words);
    if (bytes == 0) {  // a record without content: a row of zeros
      table.push_back(ShapeRow{});
      continue;
    }

    ShapeRow row;
    row.record_number = record_number;
    row.colour = -1;
    std::int32_t type = kShapeNull;
    if (bytes >= 4) {
      content.resize(bytes);
      if (read_at(main_->get(), pos, content.data(), bytes) < bytes) return false;
      type = reduce_shape_type(shape_le_int32(content, 0));
    }
    if (type != kShapeNull) {
      const std::uint32_t header = shape_header_size(type);
      // A record too short for its type, or whose counts do not fit its content, is damaged.
      if (bytes < shape_min_content(type)) return false;
      const std::span<const std::uint8_t> data = std::span<const std::uint8_t>(content).subspan(header);
      if (!decode_shape(type, data)) return false;
      row.shape_type = type;
      row.data_offset = static_cast<std::uint32_t>(pos + header);
      row.data_length = bytes - header;
      row.box = content_box(type, content);
      row.parts = has_parts(type) ? static_cast<std::uint32_t>(shape_le_int32(content, 36)) : 0;
      if (hook) hook(n, row, data);
    }
    table.push_back(row);
    pos += bytes;
  }
  rows_ = std::move(table);
  return true;
}

void ShapeFileReader::close() {
  main_.reset();  // the file closes with its last reader
  rows_.clear();
  rows_.shrink_to_fit();
}

bool ShapeFileReader::ensure_table(const RecordHook& hook) {
  if (!is_open()) return false;
  return !rows_.empty() || build_table(hook);
}

bool ShapeFileReader::read_data(const ShapeRow& row, std::vector<std::uint8_t>& out) {
  if (!is_open()) return false;
  out.resize(row.data_length);
  return read_at(main_->get(), row.data_offset, out.data(), out.size()) == out.size();
}

std::optional<std::size_t> ShapeFileReader::find_record(std::int32_t record_number) const {
  const auto it = std::find_if(rows_.begin(), rows_.end(),
                               [&](const ShapeRow& r) { return r.record_number == record_number; });
  if (it == rows_.end()) return std::nullopt;
  return static_cast<std::size_t>(it - rows_.begin());
}

std::optional<ShapeCoords> ShapeFileReader::row_coords(const ShapeRow& row) {
  std::vector<std::uint8_t> data;
  if (!read_data(row, data)) return std::nullopt;
  const auto geometry = decode_shape(row.shape_type, data);
  if (!geometry) return std::nullopt;
  return shape_coords(row.shape_type, *geometry);
}

void ShapeFileReader::query_file_box(const RecordHook& hook, std::uint32_t& records, std::optional<ShapeBox>& box) {
  if (!ensure_table(hook)) {
    records = 0;
    box.reset();
    return;
  }
  records = record_count();
  box = file_box_;
}

void ShapeFileReader::query_box_by_row(const RecordHook& hook, std::int64_t row, std::int32_t& record_number,
                                       std::int32_t& type, std::optional<ShapeBox>& box, std::uint32_t& parts) {
  if (!ensure_table(hook) || row < 1 || row > static_cast<std::int64_t>(rows_.size())) {
    type = -1;
    record_number = 0;
    box.reset();
    return;
  }
  const ShapeRow& r = rows_[static_cast<std::size_t>(row - 1)];
  type = r.shape_type;
  record_number = r.record_number;
  parts = r.parts;
  if (r.shape_type == kShapeNull) box.reset();
  else box = r.box;
}

void ShapeFileReader::query_box_by_id(const RecordHook& hook, std::int32_t record_number, std::int64_t& row,
                                      std::int32_t& type, std::optional<ShapeBox>& box, std::uint32_t& parts) {
  const auto found = ensure_table(hook) ? find_record(record_number) : std::nullopt;
  if (!found) {
    type = -1;
    row = 0;
    box.reset();
    return;
  }
  const ShapeRow& r = rows_[*found];
  row = static_cast<std::int64_t>(*found) + 1;
  type = r.shape_type;
  if (r.shape_type == kShapeNull) {
    box.reset();
    return;
  }
  box = r.box;
  parts = r.parts;
}

void ShapeFileReader::query_coords_by_row(const RecordHook& hook, std::int64_t row, std::int32_t& record_number,
                                          std::int32_t& type, std::optional<ShapeCoords>& coords) {
  const auto fail = [&] {
    type = -1;
    record_number = 0;
    coords.reset();
  };
  if (!ensure_table(hook) || row < 1 || row > static_cast<std::int64_t>(rows_.size())) return fail();
  const ShapeRow r = rows_[static_cast<std::size_t>(row - 1)];
  if (r.shape_type == kShapeNull) {
    record_number = r.record_number;
    type = kShapeNull;
    coords.reset();
    return;
  }
  auto c = row_coords(r);
  if (!c) return fail();
  record_number = r.record_number;
  type = r.shape_type;
  coords = std::move(c);
}

void ShapeFileReader::query_coords_by_id(const RecordHook& hook, std::int32_t record_number, std::int64_t& row,
                                         std::int32_t& type, std::optional<ShapeCoords>& coords) {
  const auto fail = [&] {
    type = -1;
    row = 0;
    coords.reset();
  };
  const auto found = ensure_table(hook) ? find_record(record_number) : std::nullopt;
  if (!found) return fail();
  const ShapeRow r = rows_[*found];
  std::optional<ShapeCoords> c;
  if (r.shape_type != kShapeNull) {
    c = row_coords(r);
    if (!c) return fail();
  }
  row = static_cast<std::int64_t>(*found) + 1;
  type = r.shape_type;
  coords = std::move(c);
}

}  // namespace bx::graphics
