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
// width is not what the register needs of it, and when a visible record's value lacks the form
// of the field (see SourceField): an id of other than digits, a coordinate outside the
// register's area, a postal code of other than five digits, a sheet number without its series
// letters and four digits, a place type outside its table's digits, an empty name. A field of
// the right name but another kind (two fields' names swapped, even of one type and width) would
// build a register that answers wrongly without a word; the message names the field, the
// record, its value in „…“ and the form expected, and for a place type that is another place
// table's the table whose it is (ORTREF, which has all of ORTTLREF's fields, in its place).
// The values are checked without building anything for them, so that the check costs the run
// little.
std::string source_refusal(const platform::Table& table, const SourceTableLayout& layout);

}  // namespace bx::core
