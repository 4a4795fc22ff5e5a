#pragma once
// The check that a source table can give what the register takes from it, made before the
// maintenance mode builds anything.

#include <string>

#include "core/maintenance/source_tables.h"
#include "platform/table/table.h"

namespace bx::core {

// Why an open table cannot serve as the source of `layout`, in German (CP1252), naming the field
// and what was expected; empty when it serves. Besides what every register table is refused for
// (another size than its header gives, a missing field), a field is refused when its type or
// width is not what the register needs of it (see SourceField), and a sheet number that does not
// begin with its series letters and four digits: a field of the right name but another kind
// (names and numbers swapped) would build a register that answers wrongly without a word.
std::string source_refusal(const platform::Table& table, const SourceTableLayout& layout);

}  // namespace bx::core
