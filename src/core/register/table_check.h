#pragma once
// The check that a table holds what the register reads from it: the register tables at the start
// and the maintenance mode's source tables before it builds anything from them.

#include <string>
#include <vector>

#include "core/register/definitions.h"
#include "platform/table/table.h"

namespace bx::core {

// Why an open table cannot serve as a table with these fields: one of another size than its
// header gives (records beyond the header's count, which the reading would leave out, or bytes
// that are no records), or without one of the fields (a table of another kind in its place) would
// give wrong answers without a word. The reason in German, empty when the table serves.
std::string table_refusal(const platform::Table& table, const std::vector<platform::DbfField>& fields);

// As table_refusal for a register table, which must moreover hold each field of its definition
// with that field's type and, where the register relies on it, its width (for a number, its
// decimals too): a table that an older program built by other definitions would be read by the
// wrong widths. Fields beyond the definition's are passed over.
std::string register_table_refusal(const platform::Table& table, const TableDefinition& definition);

// A field's type and width as dBASE lists them, e.g. "C 30" or "N 3,1".
std::string shape_text(const platform::DbfField& field);

}  // namespace bx::core
