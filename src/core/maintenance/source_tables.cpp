#include "core/maintenance/source_tables.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <string>

#include "core/register/definitions.h"

namespace bx::core {

namespace {

using Need = SourceField::Need;

// The register table's field of that name, with what the register needs of its source.
SourceField field_of(RegisterTable table, std::string_view name, Need need = Need::Text) {
  for (const platform::DbfField& f : table_definition(table).fields)
    if (f.name == name) return {f, need, {}};
  return {{std::string(name)}, need, {}};
}

// The fields of a place table with what the register needs of each, the place type last: a digit
// from `lowest` to `highest` (main places 1 to 4, place parts 5 and above).
std::vector<SourceField> place_fields(std::initializer_list<std::pair<std::string_view, Need>> names, char lowest,
                                      char highest) {
  std::vector<SourceField> fields;
  for (const auto& [name, need] : names) fields.push_back(field_of(RegisterTable::Lokal, name, need));
  SourceField& type = fields.emplace_back(field_of(RegisterTable::Lokal, "TYP", Need::Digit));
  type.lowest = lowest;
  type.highest = highest;
  return fields;
}

// A series of the smaller-scale sheets: its number and name fill the TKKL fields.
std::vector<SourceField> series_fields(std::string_view number, std::string_view name, std::string_view series) {
  return {{{std::string(number), 'C', field_of(RegisterTable::TkKl, "TKKLNR").length}, Need::SheetNumber, std::string(series)},
          {{std::string(name), 'C', field_of(RegisterTable::TkKl, "TKKLNAME").length}, Need::Name, {}}};
}

std::vector<SourceTableLayout> make_layouts() {
  using R = RegisterTable;
  return {
      {"ORTREF",
       place_fields({{"ORT", Need::Name}, {"AGS", Need::Id}, {"LAENGE_B", Need::Longitude}, {"BREITE_B", Need::Latitude},
                     {"PLZZUS", Need::PostalCode}},
                    '1', '4')},
      {"ORTTLREF",
       place_fields({{"ORT", Need::Name}, {"AGS", Need::Id}, {"LAENGE_B", Need::Longitude}, {"BREITE_B", Need::Latitude}},
                    '5', '9')},
      {"KREIS", {field_of(R::Kreis, "KREIS", Need::Name), field_of(R::Kreis, "AGS", Need::Id), field_of(R::Kreis, "KFZ")}},
      {"REGBEZ", {field_of(R::RegBez, "REGBEZ", Need::Name), field_of(R::RegBez, "AGS", Need::Id)}},
      {"LAND",
       {field_of(R::Land, "BUNDESLAND", Need::Name), field_of(R::Land, "AGS", Need::Id), field_of(R::Land, "BEZUG"),
        field_of(R::Land, "BEHOERDE"), field_of(R::Land, "PLZORT", Need::PostalTown), field_of(R::Land, "STRASSE"),
        field_of(R::Land, "TELEFON"), field_of(R::Land, "FAX")}},
      {"TK25",
       {field_of(R::Tk25, "TK25NR", Need::Id), field_of(R::Tk25, "TK25NAME", Need::Name),
        field_of(R::Tk25, "AGSLAND", Need::Id), field_of(R::Tk25, "AGSORT", Need::Id)}},
      {"TK50", series_fields("TK50NR", "TK50NAME", "L")},
      {"TK100", series_fields("TK100NR", "TK100NAME", "C")},
      {"TK200", series_fields("TK200NR", "TK200NAME", "CC")},
  };
}

}  // namespace

std::vector<platform::DbfField> SourceTableLayout::dbf_fields() const { return {fields.begin(), fields.end()}; }

const SourceTableLayout& source_layout(SourceTable table) {
  static const std::vector<SourceTableLayout> layouts = make_layouts();
  return layouts[static_cast<std::size_t>(table)];
}

}  // namespace bx::core
