#pragma once
// Folders that tests use: fixtures, the public register sources, and scratch folders.

#include <filesystem>
#include <string>

namespace bx::test {

std::filesystem::path fixtures_dir();
// The public register sources beside the clone; empty when they are absent.
std::filesystem::path register_sources_dir();

// The whole content of a file; empty when it cannot be read.
std::string file_bytes(const std::filesystem::path& file);

// A fresh, empty folder removed again when the object goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The folder as the program writes folder texts: ending in "/".
  std::string folder() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

}  // namespace bx::test
