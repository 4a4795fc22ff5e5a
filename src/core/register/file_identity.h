#pragma once
// What tells a file in a folder from the one that stood there before, without reading it.

#include <sys/stat.h>

#include <cstdint>

namespace bx::core {

// The file a name leads to (device and inode), its size and its modification and status-change
// times. Another file renamed onto the name changes the device or inode; writing into the file
// changes its size or modification time; moving it away and back changes its status-change time
// (Linux file systems set it on every rename of the file).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_s = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_s = 0;
  std::int64_t changed_ns = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file whose status is `status`.
FileIdentity file_identity(const struct stat& status);

}  // namespace bx::core
