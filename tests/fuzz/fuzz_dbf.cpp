// Fuzzes the DBF reader: the header and field checks of a table image, every field of every
// record, writing the table out and reading it back, and the cursor walking the table file.

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_files.h"
#include "platform/table/dbf.h"
#include "platform/table/table.h"

using namespace bx;
using bx::fuzz::require;

namespace {

void check_records(const platform::DbfTable& t) {
  const std::uint32_t shown = std::min<std::uint32_t>(t.record_count(), 256);
  for (std::uint32_t r = 0; r <= shown + 1; ++r) {  // 0 and count + 1 read as blank records
    const auto rec = t.record(r);
    for (std::size_t f = 0; f < t.field_count(); ++f) {
      require(rec.get(f).size() == t.fields()[f].length, "a field reads at its width");
      static_cast<void>(rec.number(f));
    }
    require(rec.get(t.field_count()).empty(), "an unknown field reads empty");
  }
  for (std::size_t f = 0; f < t.field_count(); ++f) {
    const auto found = t.field_index(t.fields()[f].name);
    require(found && *found == f, "a field is found by its name");
  }
}

void check_round_trip(const platform::DbfTable& t) {
  std::string error;
  const auto again = platform::DbfTable::parse(t.serialize(), "again", error);
  require(again.has_value(), "a table read back after writing");
  require(again->field_count() == t.field_count() && again->record_count() == t.record_count(),
          "the written table keeps fields and records");
  const std::uint32_t shown = std::min<std::uint32_t>(t.record_count(), 256);
  for (std::uint32_t r = 1; r <= shown; ++r)
    for (std::size_t f = 0; f < t.field_count(); ++f)
      require(again->record(r).get(f) == t.record(r).get(f), "the written table keeps the values");
}

// Walks the table file with the cursor both ways; each walk must end within its record count.
void check_cursor(std::string_view file, std::uint32_t count) {
  if (count > 4096) return;  // the walk below is linear; larger tables add nothing new
  platform::Table table;
  require(table.open(fuzz::write_scratch("t.dbf", file)), "the cursor opens a table the reader accepts");
  std::uint32_t steps = 0;
  for (table.go_top(); !table.eof(); table.skip()) {
    require(++steps <= count, "skipping forward ends");
    require(!table.deleted(), "deleted records stay hidden");
  }
  steps = 0;
  for (table.go_bottom(); !table.eof() && !table.bof(); table.skip(-1))
    require(++steps <= count + 1, "skipping backward ends");
  table.go_to(count + 1);
  require(table.eof(), "a record beyond the table is end of file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto t = platform::DbfTable::parse(file, "fuzz.dbf", error);
  if (!t) {
    require(!error.empty(), "a refused table says why");
    return 0;
  }
  check_records(*t);
  check_round_trip(*t);
  check_cursor(file, t->record_count());
  return 0;
}
