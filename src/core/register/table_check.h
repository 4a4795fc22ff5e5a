#pragma once
// The check that a table holds what the register reads from it: the register tables at the start
// and the maintenance mode's source tables before it builds anything from them.

#include <string>
#include <vector>

#include "platform/table/table.h"

namespace bx::core {

// Why an open table cannot serve as a table with these fields: one of another size than its
// header gives (records beyond the header's count, which the reading would leave out, or bytes
// that are no records), or without one of the fields (a table of another kind in its place) would
// give wrong answers without a word. The reason in German, empty when the table serves.
std::string table_refusal(const platform::Table& table, const std::vector<platform::DbfField>& fields);

}  // namespace bx::core
