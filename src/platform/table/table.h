#pragma once
// A work area: one DBF table with its open NTX indexes, a current order and a current record.
// Deleted records and records that fail the filter are hidden from every seek and step.
// Operations that can fail return false (or nothing) and leave the reason in error().
// A file is named by its path or by its name in a folder held already (FileAt): a table opened
// or made there is written back there, whatever has come into that folder's path meanwhile.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/table/dbf.h"
#include "platform/table/ntx.h"

namespace bx::platform {

// Computes the key of a record for an index.
using KeyFunction = std::function<std::string(const RecordView&)>;
// Decides whether a record is visible.
using RecordFilter = std::function<bool(const RecordView&)>;

// What an index file must declare to serve as a given index: its key expression (compared
// without regard to case or surrounding blanks), its key size and its unique flag. An index file
// of another table or key is refused by these, even where its record numbers fit the table.
// With `bound`, the index must also be one of this engine's own making: it names the table it was
// built over (see open_index) and carries the checksum of its own contents.
struct IndexShape {
  std::string key_text;
  std::size_t key_size = 0;
  bool unique = false;
  bool bound = false;
};

enum class OpenMode {
  SharedReadOnly,  // the file is only read
  Exclusive,       // changes can be written back with commit()
};

class Table {
 public:
  Table() = default;
  virtual ~Table() = default;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  Table(Table&&) = default;
  Table& operator=(Table&&) = default;

  // Opens a table file (closing what was open, see close()). The current record is the first
  // visible one in stored order.
  bool open(const FileAt& dbf, OpenMode mode = OpenMode::SharedReadOnly);
  // Creates a new, empty table file with these fields and opens it exclusively.
  bool create(const FileAt& dbf, std::vector<DbfField> fields);
  // Whether a table is open.
  bool used() const { return dbf_.has_value(); }
  // Closes table and indexes. Changes of an exclusive table are written first (as commit());
  // false when that write failed (the table is closed all the same, its file unchanged).
  // Destroying a Table without close() drops changes that were not committed.
  bool close();
  // Writes the changed table back to its file (completely or not at all).
  bool commit();
  const std::string& error() const& { return error_; }
  std::string error() && { return std::move(error_); }
  const std::filesystem::path& path() const&;
  std::filesystem::path path() && { return static_cast<const Table&>(*this).path(); }

  // Structure. The table must be open.
  const DbfTable& dbf() const& { return *dbf_; }
  DbfTable dbf() && { return *std::move(dbf_); }
  std::size_t field_count() const { return dbf_ ? dbf_->field_count() : 0; }
  // 1-based field position of a name (any case), 0 when there is none.
  std::size_t field_pos(std::string_view name) const;
  std::uint32_t record_count() const { return dbf_ ? dbf_->record_count() : 0; }

  // Indexes. Order 0 is the stored record order, order n the n-th open index.
  // Indexes built over a table as its file stands (no uncommitted changes) carry the table's
  // stamp, and an index whose stamp differs from the table's is never opened over it.
  // Builds an index file over all records and makes it the only open index (order 1).
  bool create_index(const FileAt& ntx, std::string key_text, const KeyFunction& key,
                    bool unique = false);
  // Builds an index file over all records and writes it; the open indexes stay as they are.
  bool write_index(const FileAt& ntx, std::string key_text, const KeyFunction& key,
                   bool unique = false);
  // The shape of the index that create_index and write_index build from these arguments.
  IndexShape index_shape(std::string_view key_text, const KeyFunction& key, bool unique = false) const;
  // Adds an index file to the open indexes; the first one opened becomes the current order. An
  // index built over another table, or over this one before it changed, is refused.
  bool open_index(const FileAt& ntx);
  // The same, refusing an index file whose declared shape differs from `shape`, and with
  // shape.bound one that names no table or carries no checksum.
  bool open_index(const FileAt& ntx, const IndexShape& shape);
  void close_indexes();
  std::size_t index_count() const { return indexes_.size(); }
  // Selects an order (0 .. index_count()); the current record stays. False for a bad number.
  bool set_order(std::size_t order);
  std::size_t order() const { return order_; }
  // Key expression text of index n (the current one by default); empty for order 0.
  std::string key_text(std::size_t order) const;
  std::string key_text() const { return key_text(order_); }
  const NtxIndex* index(std::size_t order) const;

  // Moving. All of them skip hidden records.
  void go_top();
  void go_bottom();
  // Goes to a record number (also a hidden one); a number outside the table means end of file.
  void go_to(std::uint32_t recno);
  // Steps n visible records in the current order (backward for negative n). Past the last one
  // the table is at end of file; before the first one it stays on the first with bof() true.
  void skip(long n = 1);
  // Seeks key in the current index: a shorter key finds the first key that begins with it.
  // Found: true, on that record. Not found: false, at end of file, or with soft on the first
  // greater key (end of file when there is none).
  bool seek(std::string_view key, bool soft = false);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  // The current record number; record_count() + 1 at end of file.
  std::uint32_t recno() const { return eof_ ? record_count() + 1 : recno_; }

  // Fields of the current record (a blank record at end of file). A RecordView stays valid
  // until the table is changed or closed; only a table held in a variable hands one out.
  RecordView record() const&;
  RecordView record() const&& = delete;
  std::string_view get(std::string_view field) const& { return record().get(field); }
  std::string_view get(std::string_view field) const&& = delete;
  std::string_view get(std::size_t pos) const& { return record().get(pos - 1); }
  std::string_view get(std::size_t pos) const&& = delete;
  double number(std::string_view field) const { return record().number(field); }
  bool deleted() const { return record().deleted(); }

  // Changing (exclusive tables without open indexes).
  bool put(std::size_t pos, std::string_view value);
  bool put(std::string_view field, std::string_view value);
  bool put_number(std::string_view field, double value);
  // Appends a blank record and makes it the current record.
  bool append_blank();

  // Filter.
  void set_filter(RecordFilter filter, std::string text);
  void clear_filter();
  const std::string& filter_text() const { return filter_text_; }

  // Copies the visible records, in the current order, into a new table file; an empty field
  // list takes every field. The current record stays.
  bool copy_to(const FileAt& dbf, const std::vector<std::string>& fields);
  // Appends the records of another table file, taking over the listed fields (all fields of
  // the same name when the list is empty).
  bool append_from(const FileAt& dbf, const std::vector<std::string>& fields);

 private:
  bool fail(std::string why);
  std::optional<NtxIndex> build_index(const FileAt& ntx, std::string key_text, const KeyFunction& key,
                                      bool unique);
  bool add_index(const FileAt& ntx, const IndexShape* shape);
  bool visible(std::uint32_t recno) const;
  bool writable();
  const NtxIndex* current_index() const { return order_ == 0 ? nullptr : &indexes_[order_ - 1]; }
  std::uint32_t recno_at(std::size_t pos) const;
  void place_at_eof();
  // Makes the record at order position pos (or with order 0, recno pos + 1) current.
  void place(std::size_t pos);
  std::size_t order_size() const;
  std::size_t position() const;
  // The first visible order position at or after pos, order_size() when there is none.
  std::size_t next_visible(std::size_t pos) const;
  // The last visible order position before pos, nothing when there is none.
  std::optional<std::size_t> previous_visible(std::size_t pos) const;

  std::optional<DbfTable> dbf_;
  OpenMode mode_ = OpenMode::SharedReadOnly;
  std::vector<NtxIndex> indexes_;
  std::size_t order_ = 0;
  std::uint32_t recno_ = 0;
  std::size_t pos_ = 0;  // position in the current order
  bool eof_ = true;
  bool bof_ = false;
  RecordFilter filter_;
  std::string filter_text_;
  std::string error_;
};

}  // namespace bx::platform
