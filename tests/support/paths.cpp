#include "support/paths.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace bx::test {

std::filesystem::path fixtures_dir() { return BLATTIX_FIXTURES; }

std::filesystem::path register_sources_dir() {
  std::filesystem::path p = BLATTIX_REGISTER_SOURCES;
  std::error_code ec;
  return std::filesystem::exists(p / "tk25.csv", ec) ? p : std::filesystem::path{};
}

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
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
