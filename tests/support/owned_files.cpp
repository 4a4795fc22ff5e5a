/*
 * Thin wrappers over the system calls that set up content, mode and owner, each reporting a
 * refusal as a fatal failure.
 */
#include "support/owned_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace bx::test {

namespace fs = std::filesystem;

void write_bytes(const fs::path& file, const std::string& bytes, mode_t mode) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  // An explicit chmod, since the umask cuts a new file's mode and an existing file keeps its old
  // one.
  ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
}

void make_link(const fs::path& target, const fs::path& link) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link << ": " << std::strerror(errno);
}

void give(const fs::path& path, uid_t uid, gid_t gid) {
  ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path << ": " << std::strerror(errno);
}

void make_folder(const fs::path& folder, mode_t mode) {
  fs::create_directories(folder);
  // Only the last folder gets the mode.
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0) << folder;
}

}  // namespace bx::test
