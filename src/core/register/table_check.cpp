/*
 * Decides whether an open table can serve, returning a German reason or an empty string.
 * table_refusal tests the file size, then the field names; register_table_refusal builds on it,
 * compares types and widths, and words a mismatch through shape_text.
 */
#include "core/register/table_check.h"

#include "platform/text/cp1252.h"

namespace bx::core {

using namespace platform::literals;

std::string table_refusal(const platform::Table& table, const std::vector<platform::DbfField>& fields) {
  if (!table.dbf().size_fits_header())
    return std::string("Die Dateigröße passt nicht zu den "_cp) + std::to_string(table.record_count()) +
           std::string(" Datensätzen des Dateikopfs!"_cp);
  for (const platform::DbfField& f : fields)
    if (table.field_pos(f.name) == 0) return "Fehlendes Datenfeld " + f.name + "!";
  return {};
}

std::string register_table_refusal(const platform::Table& table, const TableDefinition& definition) {
  if (std::string why = table_refusal(table, definition.dbf_fields()); !why.empty()) return why;
  for (const RegisterField& want : definition.fields) {
    // Relies on the check above: a missing field has position 0, and subtracting 1 would index
    // outside the list.
    const platform::DbfField& has = table.dbf().fields()[table.field_pos(want.name) - 1];
    // Where N 3,1 is wanted, N 3,0 is refused; with width_from_source, a wanted C 30 also accepts
    // C 40.
    const bool fits = has.type == want.type && (want.width_from_source || has.length == want.length) &&
                      (want.type != 'N' || has.decimals == want.decimals);
    if (!fits)
      return "Datenfeld " + want.name + " ist " + shape_text(has) + ", erwartet " +
             (want.width_from_source ? std::string(1, want.type) : shape_text(want)) + "!";
  }
  return {};
}

std::string shape_text(const platform::DbfField& field) {
  std::string s(1, field.type);
  s.append(" ").append(std::to_string(field.length));
  if (field.type == 'N' && field.decimals != 0) s.append(",").append(std::to_string(field.decimals));
  return s;
}

}  // namespace bx::core
