/*
 * Builds a small table through the engine's own calls and saves it, and derives its upper-cased
 * name key.
 */
#include "table_test_support.h"

#include <gtest/gtest.h>

#include "platform/text/cp1252.h"

namespace bx::test {

void write_places(const std::filesystem::path& dbf, const std::vector<Place>& rows) {
  std::string error;
  auto t = platform::DbfTable::make({{"NAME", 'C', 10, 0}, {"TYP", 'N', 1, 0}}, error);
  // A failed ASSERT leaves only this function; the calling test runs on unless it checks for it.
  ASSERT_TRUE(t) << error;
  for (const auto& row : rows) {
    const auto n = t->append_blank();
    t->put(n, 0, row.name);
    t->put_number(n, 1, row.typ);
    t->set_deleted(n, row.deleted);
  }
  ASSERT_TRUE(t->save_as(dbf, error)) << error;
}

std::string upper_name_key(const platform::RecordView& r) { return platform::cp1252_upper(r.get("NAME")); }

}  // namespace bx::test
