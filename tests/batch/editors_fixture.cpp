/*
 * Writes and reads whole files in binary mode, so line ends and all other bytes pass unchanged;
 * writing replaces what the file held before.
 */
#include "editors_fixture.h"

#include <fstream>
#include <iterator>

namespace bx::test {

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace bx::test
