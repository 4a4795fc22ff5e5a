/*
 * Walks the TK25 table in sheet-number order, keeps the rows of one state and writes each row's
 * number, or the number of the larger sheet derived from it, as a line.
 */
#include "batch/editors/sheet_group.h"

#include <cstdio>

#include "core/grid/map_series.h"
#include "core/register/query.h"
#include "core/register/servers.h"
#include "platform/text/blanks.h"
#include "platform/sys/numbers.h"

namespace bx::batch {

std::string sheet_group(core::DBTK25& tk25, int nSerie, int nLand) {
  char key[8];
  // The state key is compared as text of two digits, so 5 has to become "05".
  std::snprintf(key, sizeof key, "%02d", nLand);
  const std::string land = key;
  std::string text;
  core::scan_prefix(tk25, core::DBTK25::Order::Nummer, "", [&](core::DBTK25& t) {
    // True keeps the scan going past rows of other states.
    if (platform::all_trim(t.AGSLAND()) != land) return true;
    const std::string nummer = platform::all_trim(t.TK25NR());
    std::string line;
    switch (nSerie) {
      case 1: line = nummer; break;
      case 2: line = core::TK50(static_cast<std::int32_t>(platform::text_value(nummer))); break;
      case 3: line = core::TK100(static_cast<std::int32_t>(platform::text_value(nummer))); break;
      case 4: line = core::TK200(static_cast<std::int32_t>(platform::text_value(nummer))); break;
      // An unknown series leaves line empty, so nothing is added.
      default: break;
    }
    // A derived number stands once, where its first TK25 sheet is met.
    if (!line.empty() && (nSerie == 1 || text.find(line) == std::string::npos)) text += line + "\r\n";
    return true;
  });
  return text;
}

}  // namespace bx::batch
