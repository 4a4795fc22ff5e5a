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

}  // namespace bx::core
