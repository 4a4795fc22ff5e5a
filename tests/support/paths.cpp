/*
 * Finds the folders compiled in through macros, reads whole files and makes scratch folders.
 */
#include "support/paths.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <unistd.h>

namespace bx::test {

std::filesystem::path fixtures_dir() { return BLATTIX_FIXTURES; }

std::filesystem::path register_sources_dir() {
  std::filesystem::path p = BLATTIX_REGISTER_SOURCES;
  std::error_code ec;
  // One known table stands for the whole set: without tk25.csv the folder counts as absent.
  return std::filesystem::exists(p / "tk25.csv", ec) ? p : std::filesystem::path{};
}

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  // The process id separates parallel test programs, the counter the objects within one. A name
  // already taken makes create_directory return false and the loop draws another; other errors
  // throw.
  for (;;) {
    path_ = base / ("blattix-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                    std::to_string(rd() % 100000));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace bx::test
