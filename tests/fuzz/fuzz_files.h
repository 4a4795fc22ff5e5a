#pragma once
// Helpers shared by the fuzz targets: a scratch folder for readers that read files, the input
// split into pieces, and the check that stops the run when a reader breaks a promise.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace bx::fuzz {

// A folder of its own for this process (in /dev/shm when there is one), removed at exit.
const std::filesystem::path& scratch_dir();

// Replaces the file name in the scratch folder with bytes.
std::filesystem::path write_scratch(std::string_view name, std::string_view bytes);
void remove_scratch(std::string_view name);

// Takes pieces off the front of a fuzz input; a piece asked beyond the end is cut short.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}
  std::uint8_t byte();
  std::uint32_t u32();
  std::string_view take(std::size_t n);
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// The small table that the NTX target's indexes belong to: a character field KEY (6 wide) and a
// numeric field N, fourteen records with repeated keys, the fifth one deleted. Written with the
// table engine's own writer; false when that failed.
bool write_small_table(const std::filesystem::path& path);
inline constexpr std::string_view kSmallTableKeyField = "KEY";
inline constexpr std::uint32_t kSmallTableRecords = 14;

// The nine source tables of the maintenance mode, each in its sub-folder of folder, with their
// own layouts and a few records each (one of them deleted), written with the table engine's own
// writer; false when that failed. The maintenance target's sources.
bool write_source_tables(const std::filesystem::path& folder);

// Aborts with the message when a reader gave a result it must never give.
void require(bool ok, const char* what);

}  // namespace bx::fuzz
