/*
 * Gives the fuzz targets their files on disk, their input cut into pieces, and the check that ends
 * a run. Every scratch path hangs off one process-wide folder, which the first request creates.
 * The two table writers build small valid DBF files through the table engine, so that a target can
 * damage or index them. They report failure by returning false, while a scratch file that cannot
 * be written aborts through require.
 */
#include "fuzz_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/maintenance/source_tables.h"
#include "platform/table/dbf.h"
#include "platform/text/cp1252.h"

namespace bx::fuzz {

namespace {

// The process id in the name keeps fuzz processes running side by side apart. Copying is barred
// because each copy's destructor would remove the folder.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::error_code ec;
    const std::filesystem::path shm("/dev/shm");
    // With the error code, a missing /dev/shm gives false instead of an exception.
    const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    path = base / ("blattix-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

}  // namespace

const std::filesystem::path& scratch_dir() {
  // Built on the first call and destroyed at normal exit; std::abort skips that, so the folder
  // stays after a broken promise.
  static const ScratchDir dir;
  return dir.path;
}

// A name may contain a sub-folder, but that folder must already exist, since opening the stream
// does not create it.
std::filesystem::path write_scratch(std::string_view name, std::string_view bytes) {
  const auto path = scratch_dir() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  require(out.good(), "cannot write the scratch file");
  return path;
}

void remove_scratch(std::string_view name) {
  std::error_code ec;
  std::filesystem::remove(scratch_dir() / name, ec);
}

std::uint8_t InputReader::byte() {
  const auto b = take(1);
  // Past the end this yields 0, so u32 on a short input has zero high bytes.
  return b.empty() ? 0 : static_cast<std::uint8_t>(b[0]);
}

std::uint32_t InputReader::u32() {
  std::uint32_t v = 0;
  // Lowest byte first: 01 02 00 00 gives 513.
  for (int i = 0; i < 4; ++i) v |= std::uint32_t{byte()} << (8 * i);
  return v;
}

std::string_view InputReader::take(std::size_t n) {
  const auto piece = rest_.substr(0, n);
  rest_.remove_prefix(piece.size());
  return piece;
}

bool write_small_table(const std::filesystem::path& path) {
  std::string error;
  auto t = platform::DbfTable::make({{"KEY", 'C', 6, 0}, {"N", 'N', 5, 1}}, error);
  if (!t) return false;
  const char* keys[] = {"BERLIN", "AACHEN", "KÖLN", "BERLIN", "ULM", "BONN", "AALEN",
                        "ZEITZ", "BERG", "ÄRZEN", "", "BONN", "ESSEN", "B"};
  static_assert(sizeof keys / sizeof keys[0] == kSmallTableRecords);
  double n = 0.5;
  for (const char* key : keys) {
    const std::uint32_t r = t->append_blank();
    t->put(r, 0, platform::utf8_to_cp1252(key));
    t->put_number(r, 1, n);
    n += 1.25;
  }
  // Record 5 is ULM, a key that occurs once, so no visible record carries it.
  t->set_deleted(5, true);
  return t->save_as(path, error);
}

namespace {

// A value of record r (1 to 9) of a source field, of the form the field needs.
std::string source_value(const core::SourceField& field, std::uint32_t r) {
  using Need = core::SourceField::Need;
  const std::string n = std::to_string(r);
  switch (field.need) {
    case Need::Id:
      // Fills the field exactly only while r is one digit: length 4 and r 3 give "0003".
      return std::string(static_cast<std::size_t>(field.length) - 1, '0') + n;
    case Need::Longitude:
      return "1000" + n + "0.0";
    case Need::Latitude:
      return "5000" + n + "0.0";
    case Need::PostalCode:
      return "8053" + n;
    case Need::PostalTown:
      return "8053" + n + " Ort\xD6";
    case Need::Digit: {
      const auto digits = static_cast<std::uint32_t>(field.highest - field.lowest + 1);
      // Wraps within the allowed range: for '1' to '3', records 1 to 4 give '2', '3', '1', '2'.
      return std::string(1, static_cast<char>(field.lowest + static_cast<int>(r % digits)));
    }
    case Need::SheetNumber:
      return field.series + "100" + n;
    case Need::Text:
    case Need::Name:
      break;
  }
  // \xD6 is Ö as a single Windows-1252 byte, so no conversion is needed; the record number keeps
  // the values distinct.
  return field.name.substr(0, 3) + "\xD6" + n;
}

}  // namespace

bool write_source_tables(const std::filesystem::path& folder) {
  constexpr std::uint32_t kRecords = 4;
  for (const core::SourceTable source : core::kSourceTables) {
    const core::SourceTableLayout& layout = core::source_layout(source);
    std::string error;
    auto t = platform::DbfTable::make(layout.dbf_fields(), error);
    if (!t) return false;
    for (std::uint32_t r = 1; r <= kRecords; ++r) {
      t->append_blank();
      for (std::size_t f = 0; f < layout.fields.size(); ++f) {
        if (!t->put(r, f, source_value(layout.fields[f], r))) return false;
      }
    }
    t->set_deleted(2, true);
    const std::filesystem::path sub = folder / std::string(layout.name);
    std::filesystem::create_directories(sub);
    if (!t->save_as(sub / (std::string(layout.name) + ".DBF"), error)) return false;
  }
  return true;
}

// Works in every build, unlike assert, which NDEBUG removes; the fuzzer reports the abort as a
// crash.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace bx::fuzz
