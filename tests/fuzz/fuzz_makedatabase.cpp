// Fuzzes the maintenance mode's reading of its sources: one of the nine source tables is the
// fuzzed file, the other eight are small valid tables, and the maintenance mode builds the
// register from them into a folder that holds the register of a good run. A run that fails must
// leave that register byte for byte and no work folder behind. A run that succeeds must have
// read a source of the size its header gives (no record left out) with every field taken from
// it of the type and width the register needs, and must leave six tables that the register opens (the size their header gives and every
// field of their definition) holding every visible record of their sources.
//   input: source selector, source table

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "core/maintenance/makedatabase.h"
#include "core/maintenance/source_check.h"
#include "core/maintenance/source_tables.h"
#include "core/register/definitions.h"
#include "core/register/table_check.h"
#include "fuzz_files.h"
#include "platform/sys/atomic_file.h"
#include "platform/table/table.h"

using namespace bx;
using bx::fuzz::require;
namespace fs = std::filesystem;

namespace {

std::string read_whole(const fs::path& path) {
  std::string bytes;
  require(platform::read_file(path, bytes), "a scratch file can be read");
  return bytes;
}

// Names and contents of every file and folder below a folder.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    files[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? read_whole(e.path()) : "<folder>";
  return files;
}

// The visible (not deleted) records of a table; 0 when it does not open.
std::uint32_t visible_records(const fs::path& dbf) {
  platform::Table t;
  if (!t.open(dbf)) return 0;
  std::uint32_t n = 0;
  for (t.go_top(); !t.eof(); t.skip()) ++n;
  return n;
}

struct Folders {
  fs::path sources = fuzz::scratch_dir() / "sources";
  fs::path target = fuzz::scratch_dir() / "register";
  core::MaintenanceSettings settings{sources, target, "BLATTIX"};

  Folders() {
    require(fuzz::write_source_tables(sources), "the source tables are written");
    fs::create_directories(target);
    std::ofstream(target / std::string(core::kTargetMarker)) << "x";
    require(core::MAKEDATABASE(settings), "the valid sources build a register");
  }
  fs::path source(core::SourceTable table) const {
    const std::string name(core::source_layout(table).name);
    return sources / name / (name + ".DBF");
  }
};

// Whether a file is as long as its dBASE header says: the header, the records it counts, and at
// most the end-of-file byte.
bool size_as_its_header_says(std::string_view file) {
  if (file.size() < 12) return false;
  const auto byte = [&file](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(file[at])}; };
  const std::uint64_t count = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
  const std::uint64_t size = (byte(8) | byte(9) << 8) + count * (byte(10) | byte(11) << 8);
  return file.size() == size || (file.size() == size + 1 && file.back() == '\x1A');
}

// The visible records that a register table must hold after a run from these sources.
std::uint32_t expected_records(const Folders& f, core::RegisterTable table) {
  using core::SourceTable;
  const auto n = [&f](SourceTable s) { return visible_records(f.source(s)); };
  switch (table) {
    case core::RegisterTable::Tk25: return n(SourceTable::Tk25);
    case core::RegisterTable::Land: return n(SourceTable::Land);
    case core::RegisterTable::Lokal: return n(SourceTable::OrtRef) + n(SourceTable::OrtTlRef);
    case core::RegisterTable::TkKl: return n(SourceTable::Tk50) + n(SourceTable::Tk100) + n(SourceTable::Tk200);
    case core::RegisterTable::Kreis: return n(SourceTable::Kreis);
    case core::RegisterTable::RegBez: return n(SourceTable::RegBez);
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folders folders;
  fuzz::InputReader in(data, size);
  const core::SourceTable fuzzed = core::kSourceTables[in.byte() % core::kSourceTables.size()];
  const fs::path source = folders.source(fuzzed);
  const std::string good = read_whole(source);
  {
    std::ofstream out(source, std::ios::binary | std::ios::trunc);
    out.write(in.rest().data(), static_cast<std::streamsize>(in.rest().size()));
    require(out.good(), "the fuzzed source is written");
  }

  const auto before = snapshot(folders.target);
  const bool built = core::MAKEDATABASE(folders.settings);
  for (const char* work : {".makedatabase", ".makedatabase-old", ".makedatabase-old-complete", ".makedatabase-done"})
    require(!fs::exists(folders.target / work), "no work folder stays behind");
  if (!built) {
    require(snapshot(folders.target) == before, "a failed run leaves the register as it was");
  } else {
    require(size_as_its_header_says(in.rest()), "a source with records beyond its header's count is refused");
    platform::Table read;
    require(read.open(source), "a source that was built from opens");
    for (const platform::DbfField& f : core::source_layout(fuzzed).fields)
      require(read.field_pos(f.name) != 0, "a source without a field that the register takes is refused");
    require(core::source_refusal(read, core::source_layout(fuzzed)).empty(),
            "a source with a field of another type or width, or a sheet number of another form, is refused");
    for (const core::RegisterTable table : core::kRegisterTables) {
      const core::TableDefinition& def = core::table_definition(table);
      platform::Table t;
      require(t.open(folders.target / std::string(def.file)), "a built table opens");
      require(core::register_table_refusal(t, def).empty(), "the register takes every built table");
      t.close();
      require(visible_records(folders.target / std::string(def.file)) == expected_records(folders, table),
              "a built table holds every visible record of its sources");
    }
  }

  std::ofstream(source, std::ios::binary | std::ios::trunc) << good;
  return 0;
}
