#pragma once
// dBASE III tables (DBF): header, field descriptors, character and numeric fields, the deleted
// flag and the end-of-file marker. A table is held in memory: opening reads and checks the whole
// file, changes stay in memory until commit() writes the file completely or not at all.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/table/file_at.h"
#include "platform/table/held_optional.h"
#include "platform/table/table_stamp.h"

namespace bx::platform {

struct DbfField {
  std::string name;     // up to 10 characters, stored upper case
  char type = 'C';      // 'C' character, 'N' numeric; 'D', 'L', 'F' are read as text
  std::uint8_t length = 1;
  std::uint8_t decimals = 0;
};

class DbfTable;

// Read access to one record of a table (or to a blank record at end of file).
class RecordView {
 public:
  RecordView() = default;  // no record: every field reads empty
  RecordView(const DbfTable& table, std::string_view bytes) : table_(&table), bytes_(bytes) {}
  RecordView(const DbfTable&& table, std::string_view bytes) = delete;  // the table is viewed
  // The field's stored text, blank-padded to its width; empty for an unknown field.
  std::string_view get(std::size_t field) const;
  std::string_view get(std::string_view name) const;
  // The value of a numeric field (0 when blank or not a number).
  double number(std::size_t field) const;
  double number(std::string_view name) const;
  bool deleted() const { return !bytes_.empty() && bytes_[0] == '*'; }
  const DbfTable* table() const { return table_; }

 private:
  // A view by design, like string_view: the table and its record buffer, which live longer than
  // the read access to one record (no temporary table binds here).
  const DbfTable* table_ = nullptr;
  std::string_view bytes_;
};

// A table is the only owner of its records: what views them (a RecordView, a reference to its
// fields) is handed out only by a table held in a variable, never by a temporary one, which
// would be gone before the view is read. The factories' results reach their table through ->
// only while held as well (see HeldOptional); members that hand out a reference give a temporary
// table's value itself instead.
class DbfTable {
 public:
  // Reads and checks a table file. Returns nothing and sets error for a missing or damaged file.
  static HeldOptional<DbfTable> open(const FileAt& file, std::string& error);
  // The same check on a file image held in memory; name only labels the messages.
  static HeldOptional<DbfTable> parse(std::string_view file, std::string_view name, std::string& error);
  // Makes a new, empty table in memory; commit() or save_as() writes it.
  static HeldOptional<DbfTable> make(std::vector<DbfField> fields, std::string& error);

  const std::vector<DbfField>& fields() const& { return fields_; }
  std::vector<DbfField> fields() && { return std::move(fields_); }
  std::size_t field_count() const { return fields_.size(); }
  // Field number (0-based) of a field name, without regard to case.
  std::optional<std::size_t> field_index(std::string_view name) const;
  std::uint32_t record_count() const { return count_; }
  // The path of its file (empty for a table not yet written).
  const std::filesystem::path& path() const&;
  std::filesystem::path path() && { return static_cast<const DbfTable&>(*this).path(); }
  // The stamp of the file as last read or written (all zero for a table not yet written).
  const TableStamp& stamp() const& { return stamp_; }
  TableStamp stamp() && { return stamp_; }
  // Whether the file read held exactly the header and its records, followed by nothing or by the
  // end-of-file byte alone (as every table this engine writes). Tables written elsewhere may
  // carry more; callers that read only their own tables refuse those.
  bool size_fits_header() const { return size_fits_header_; }

  // Record numbers count from 1. Records outside 1..record_count() read as blank records.
  RecordView record(std::uint32_t recno) const&;
  RecordView record(std::uint32_t recno) const&& = delete;
  RecordView blank_record() const& { return RecordView(*this, blank_); }
  RecordView blank_record() const&& = delete;
  bool deleted(std::uint32_t recno) const { return record(recno).deleted(); }

  // Stores a text (character fields: left-aligned, blank-padded, cut to the width; numeric
  // fields: right-aligned). Returns false for a bad record or field number or a number that does
  // not fit its field.
  bool put(std::uint32_t recno, std::size_t field, std::string_view value);
  bool put_number(std::uint32_t recno, std::size_t field, double value);
  bool set_deleted(std::uint32_t recno, bool deleted);
  // Appends a blank record and returns its number.
  std::uint32_t append_blank();
  // Appends a record made of the fields of src that have a field of the same name here.
  std::uint32_t append_from(const RecordView& src);

  bool modified() const { return modified_; }
  // Writes the table to its file (all or nothing).
  bool commit(std::string& error);
  // Writes the table to another file (all or nothing); the table then belongs to that file.
  bool save_as(const FileAt& file, std::string& error);

  // The file image of the table as it stands.
  std::string serialize() const;

  // The offset of field f inside a record (after the deleted flag).
  std::size_t field_offset(std::size_t f) const { return offsets_[f]; }
  std::size_t record_length() const { return record_length_; }

 private:
  DbfTable() = default;
  bool setup_layout(std::string& error);
  // The table now matches this file image, just written.
  void written(std::string_view file);
  char* record_bytes(std::uint32_t recno) { return data_.data() + (recno - 1) * record_length_; }

  std::optional<FileAt> file_;
  std::vector<DbfField> fields_;
  std::vector<std::size_t> offsets_;
  std::size_t record_length_ = 1;
  std::uint32_t count_ = 0;
  std::string data_;   // the records, back to back
  std::string blank_;  // one blank record
  bool modified_ = false;
  TableStamp stamp_;
  bool size_fits_header_ = true;
};

// Copies the named fields (all fields when the list is empty) of the given records of src, in
// that order, into a new table file. Fails when a named field is missing.
bool copy_table(const DbfTable& src, const std::vector<std::uint32_t>& records,
                const std::vector<std::string>& field_names, const FileAt& file, std::string& error);

// Appends the records of src (all non-deleted records in stored order) to dst, taking over the
// named fields (all fields of the same name when the list is empty) whose names dst also has.
bool append_table(DbfTable& dst, const DbfTable& src, const std::vector<std::string>& field_names,
                  std::string& error);

}  // namespace bx::platform
