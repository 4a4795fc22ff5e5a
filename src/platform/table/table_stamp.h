#pragma once
// What identifies the contents of a table file: its size, its record count and a checksum of all
// its bytes. An index keeps the stamp of the table it was built over, so that an index of an
// earlier or another table is known as such even where its record numbers would fit.

#include <cstdint>
#include <string_view>

namespace bx::platform {

struct TableStamp {
  std::uint64_t size = 0;
  std::uint32_t record_count = 0;
  std::uint64_t checksum = 0;  // 64-bit FNV-1a of the file's bytes

  friend bool operator==(const TableStamp&, const TableStamp&) = default;
};

// 64-bit FNV-1a of bytes, continuing from h (a fresh sum starts from the default).
inline std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = 0xcbf29ce484222325ULL) {
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

// The stamp of a table file image holding record_count records.
inline TableStamp stamp_of(std::string_view file, std::uint32_t record_count) {
  return {file.size(), record_count, fnv1a(file)};
}

}  // namespace bx::platform
