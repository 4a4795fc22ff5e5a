#pragma once
// What a refused write of a file must leave as it was.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace bx::test {

// The file itself (its inode), its owner, its permission bits and its bytes.
struct FileState {
  ino_t inode = 0;
  uid_t owner = 0;
  mode_t mode = 0;
  std::string bytes;
  bool operator==(const FileState&) const = default;
};

// The state of an existing file; a test failure when it cannot be looked at.
FileState file_state(const std::filesystem::path& file);

}  // namespace bx::test
