// Fuzzes the NTX reader on an index of a small valid table: reading the page tree, fitting it
// to the table, binary searches, and the cursor opening it as the table's index on KEY (refusing
// an index of another key or key size), seeking and skipping in its order.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "platform/table/ntx.h"
#include "platform/table/table.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

using namespace bx;
using bx::fuzz::require;

namespace {

// The index the cursor expects: the key field KEY, six wide, not unique.
const platform::IndexShape kShape{"KEY", 6, false};

bool has_expected_shape(const platform::NtxIndex& x) {
  return platform::cp1252_iequal(platform::all_trim(x.key_text()), kShape.key_text) && x.key_size() == kShape.key_size &&
         x.unique() == kShape.unique;
}

const std::filesystem::path& small_table() {
  static const std::filesystem::path path = [] {
    const auto p = fuzz::scratch_dir() / "small.dbf";
    require(fuzz::write_small_table(p), "the small table is written");
    return p;
  }();
  return path;
}

// lower_bound must give the first key not less than the probe (compared over the probe's length).
void check_lower_bound(const platform::NtxIndex& x, std::string_view probe) {
  const std::size_t pos = x.lower_bound(probe);
  require(pos <= x.size(), "lower_bound stays within the keys");
  const std::string_view p = probe.substr(0, x.key_size());
  if (p.empty()) {
    require(pos == 0, "an empty key finds the first position");
    return;
  }
  if (pos > 0) require(std::memcmp(x.key(pos - 1).data(), p.data(), p.size()) < 0, "keys before lower_bound are less");
  if (pos < x.size())
    require(std::memcmp(x.key(pos).data(), p.data(), p.size()) >= 0, "the key at lower_bound is not less");
  require(x.matches(pos, p) == (pos < x.size() && x.key(pos).substr(0, p.size()) == p), "matches agrees");
}

void check_index(platform::NtxIndex& x, std::uint32_t records) {
  for (std::size_t i = 1; i < x.size(); ++i)
    require(platform::compare_keys(x.key(i - 1), x.key(i)) <= 0, "keys come in order");
  const std::size_t probes = std::min<std::size_t>(x.size(), 64);
  for (std::size_t i = 0; i < probes; ++i) {
    const std::string_view k = x.key(i * x.size() / probes);
    check_lower_bound(x, k);
    check_lower_bound(x, k.substr(0, k.size() / 2));
    check_lower_bound(x, std::string(k) + "~");
  }
  check_lower_bound(x, "");
  check_lower_bound(x, "\xff\xff");
  std::string error;
  if (!x.fit(records, error)) {
    require(x.max_recno() > records && !error.empty(), "an index refused by the table says why");
    return;
  }
  for (std::uint32_t r = 0; r <= records + 1; ++r) {
    const std::size_t pos = x.position_of(r);
    require(pos == platform::NtxIndex::kNpos || (pos < x.size() && x.recno(pos) == r), "position_of finds the record");
  }
}

// The cursor in the fuzzed order: walks both ways, seeks every key of the table.
void check_cursor(const std::filesystem::path& ntx, bool accepted, const std::optional<platform::TableStamp>& stamp) {
  platform::Table table;
  require(table.open(small_table()), "the small table opens");
  // An index built over another table, or another state of this one, is refused.
  if (stamp && *stamp != table.dbf().stamp()) accepted = false;
  const std::uint32_t records = table.record_count();
  std::vector<std::string> keys;
  for (table.go_top(); !table.eof(); table.skip()) keys.emplace_back(table.get(fuzz::kSmallTableKeyField));
  const bool opened = table.open_index(ntx, kShape);
  require(opened == accepted, "the cursor accepts exactly the indexes of its key that fit the table and name no other");
  if (!opened) return;
  const std::size_t size = table.index(1)->size();
  std::size_t steps = 0;
  for (table.go_top(); !table.eof(); table.skip()) {
    require(++steps <= size, "skipping forward ends");
    require(table.recno() >= 1 && table.recno() <= records, "the cursor stands on a record");
  }
  steps = 0;
  for (table.go_bottom(); !table.eof() && !table.bof(); table.skip(-1)) require(++steps <= size + 1, "skipping backward ends");
  for (const auto& key : keys) {
    for (const std::string_view k : {std::string_view(key), std::string_view(key).substr(0, 1)}) {
      if (table.seek(k)) require(!table.eof() && !table.deleted(), "a found record is a visible one");
      table.seek(k, true);
      table.skip(2);
      table.skip(-3);
    }
  }
  for (std::uint32_t r = 0; r <= records + 1; ++r) {
    table.go_to(r);
    table.skip();
  }
  table.set_order(0);
  table.set_order(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto x = platform::NtxIndex::parse(file, "fuzz.ntx", error);
  bool accepted = false;
  std::optional<platform::TableStamp> stamp;
  if (x) {
    stamp = x->table_stamp();
    check_index(*x, fuzz::kSmallTableRecords);
    accepted = x->max_recno() <= fuzz::kSmallTableRecords && has_expected_shape(*x);
  } else {
    require(!error.empty(), "a refused index says why");
  }
  check_cursor(fuzz::write_scratch("fuzz.ntx", file), accepted, stamp);
  return 0;
}
