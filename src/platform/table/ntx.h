#pragma once
// Clipper NTX index files: a B-tree of 1024-byte pages. The header page holds the signature, the
// root page offset, the item and key sizes, the decimals, the page capacity, the key expression
// text and the unique flag; every other page holds a key count, the offsets of its items, and
// items of (child page offset, record number, key).
//
// The header page's last bytes, unused by the layout, may hold the stamp of the table the index
// was built over (a marker, the table's size, record count and checksum) and, before it, a
// checksum of the index file itself (a marker and the 64-bit FNV-1a of every byte of the file
// but the checksum's own eight). Every index written here carries that checksum, and one whose
// contents no longer match it is refused as damaged; files of other writers have none.
//
// An opened index is held in memory as its keys in order (a flat, sorted array), so seeks are a
// binary search and stepping is moving a position.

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

class NtxIndex {
 public:
  static constexpr std::size_t kPageSize = 1024;
  static constexpr std::size_t kMaxKeySize = 256;
  static constexpr std::size_t kNpos = static_cast<std::size_t>(-1);

  // Reads and checks an index file; a damaged file gives nothing and the reason in error.
  static HeldOptional<NtxIndex> open(const FileAt& file, std::string& error);
  // The same check on a file image held in memory; name only labels the messages.
  static HeldOptional<NtxIndex> parse(std::string_view file, std::string_view name, std::string& error);

  // Makes an index from keys and their record numbers. Keys are padded with blanks or cut to
  // key_size; equal keys keep record-number order; with unique only the first of equal keys stays.
  struct Entry {
    std::string key;
    std::uint32_t recno;
  };
  static HeldOptional<NtxIndex> build(std::string key_text, std::size_t key_size, std::vector<Entry> entries,
                                       bool unique, std::string& error);

  // The index file image and writing it (completely or not at all).
  std::string serialize() const;
  bool save(const FileAt& file, std::string& error) const;

  const std::string& key_text() const& { return key_text_; }
  std::string key_text() && { return std::move(key_text_); }
  std::size_t key_size() const { return key_size_; }
  std::uint16_t decimals() const { return decimals_; }
  bool unique() const { return unique_; }
  // The stamp of the table the index was built over; nothing for an index that names none.
  const std::optional<TableStamp>& table_stamp() const& { return table_; }
  std::optional<TableStamp> table_stamp() && { return table_; }
  // Whether the file read carried a checksum of its contents (which then matched them).
  bool has_checksum() const { return checksummed_; }
  void bind(const TableStamp& table) { table_ = table; }

  // The keys in order: position 0 .. size()-1.
  std::size_t size() const { return recnos_.size(); }
  // A view of the index's own keys: only an index held in a variable hands one out.
  std::string_view key(std::size_t pos) const& { return {keys_.data() + pos * key_size_, key_size_}; }
  std::string_view key(std::size_t pos) const&& = delete;
  std::uint32_t recno(std::size_t pos) const { return recnos_[pos]; }
  // The first position whose key is not less than key, comparing only the first key.size()
  // bytes (unsigned); a key longer than the key size is cut to it. size() when there is none.
  std::size_t lower_bound(std::string_view key) const;
  // Whether the key at pos begins with key (cut to the key size as in lower_bound).
  bool matches(std::size_t pos, std::string_view key) const;
  // Checks that every record number lies within a table of record_count records and prepares
  // position_of for it; false (with the reason) when the index does not fit the table.
  bool fit(std::uint32_t record_count, std::string& error);
  // The position of a record number, kNpos when the index does not hold it (or before fit).
  std::size_t position_of(std::uint32_t recno) const;
  // The largest record number in the index (0 when empty).
  std::uint32_t max_recno() const { return max_recno_; }

 private:
  NtxIndex() = default;
  void finish();

  std::string key_text_;
  std::size_t key_size_ = 0;
  std::uint16_t decimals_ = 0;
  bool unique_ = false;
  std::optional<TableStamp> table_;
  bool checksummed_ = false;
  std::string keys_;                    // size() keys of key_size_ bytes, back to back
  std::vector<std::uint32_t> recnos_;   // record number per position
  std::vector<std::uint32_t> by_recno_; // position + 1 per record number (0: not held)
  std::uint32_t max_recno_ = 0;
};

// Compares two keys as strings of unsigned bytes.
int compare_keys(std::string_view a, std::string_view b);

}  // namespace bx::platform
