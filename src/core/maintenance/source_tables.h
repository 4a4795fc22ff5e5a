#pragma once
// The nine plain source tables from which the maintenance mode builds the register: their names
// and field layouts. The register source converter writes them in this order (giving each
// character field the width of its longest value); the widths here are those of the register
// fields the values end up in.

#include <array>
#include <string_view>
#include <vector>

#include "platform/table/dbf.h"

namespace bx::core {

enum class SourceTable { OrtRef, OrtTlRef, Kreis, RegBez, Land, Tk25, Tk50, Tk100, Tk200 };

inline constexpr std::array<SourceTable, 9> kSourceTables = {
    SourceTable::OrtRef, SourceTable::OrtTlRef, SourceTable::Kreis, SourceTable::RegBez, SourceTable::Land,
    SourceTable::Tk25,   SourceTable::Tk50,     SourceTable::Tk100, SourceTable::Tk200};

struct SourceTableLayout {
  std::string_view name;  // e.g. "ORTREF": the table lies in ORTREF/ORTREF.DBF
  std::vector<platform::DbfField> fields;
};

const SourceTableLayout& source_layout(SourceTable table);

}  // namespace bx::core
