#include "core/maintenance/source_tables.h"

#include <cstddef>
#include <initializer_list>
#include <string>

#include "core/register/definitions.h"

namespace bx::core {

namespace {

// The register table's field of that name.
platform::DbfField field_of(RegisterTable table, std::string_view name) {
  for (const platform::DbfField& f : table_definition(table).fields)
    if (f.name == name) return f;
  return {std::string(name)};
}

std::vector<platform::DbfField> fields_of(RegisterTable table, std::initializer_list<std::string_view> names) {
  std::vector<platform::DbfField> fields;
  for (const std::string_view name : names) fields.push_back(field_of(table, name));
  return fields;
}

// A series of the smaller-scale sheets: its number and name fill the TKKL fields.
std::vector<platform::DbfField> series_fields(std::string_view number, std::string_view name) {
  return {{std::string(number), 'C', field_of(RegisterTable::TkKl, "TKKLNR").length},
          {std::string(name), 'C', field_of(RegisterTable::TkKl, "TKKLNAME").length}};
}

std::vector<SourceTableLayout> make_layouts() {
  const auto all = [](RegisterTable t) { return table_definition(t).fields; };
  return {
      {"ORTREF", all(RegisterTable::Lokal)},
      {"ORTTLREF", fields_of(RegisterTable::Lokal, {"ORT", "AGS", "LAENGE_B", "BREITE_B", "TYP"})},
      {"KREIS", all(RegisterTable::Kreis)},
      {"REGBEZ", all(RegisterTable::RegBez)},
      {"LAND", all(RegisterTable::Land)},
      {"TK25", all(RegisterTable::Tk25)},
      {"TK50", series_fields("TK50NR", "TK50NAME")},
      {"TK100", series_fields("TK100NR", "TK100NAME")},
      {"TK200", series_fields("TK200NR", "TK200NAME")},
  };
}

}  // namespace

const SourceTableLayout& source_layout(SourceTable table) {
  static const std::vector<SourceTableLayout> layouts = make_layouts();
  return layouts[static_cast<std::size_t>(table)];
}

}  // namespace bx::core
