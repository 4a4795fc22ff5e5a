#include "core/grid/map_series.h"

#include "core/register/globals.h"
#include "core/register/query.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

// Prefix + row and column with two digits each.
std::string series_number(const char* prefix, std::int32_t row, std::int32_t column) {
  std::string text = prefix;
  for (const std::int32_t v : {row, column}) {
    if (v < 0 || v > 99) {
      text += std::to_string(v);
    } else {
      text += static_cast<char>('0' + v / 10);
      text += static_cast<char>('0' + v % 10);
    }
  }
  return text;
}

// The TK50 sheet L5100 is published as L5000.
std::string published_l(std::string number) { return number == "L5100" ? std::string("L5000") : number; }

// TK100 and TK200: the block of `size` x `size` sheets whose columns start at 2 and whose
// south-west rows are of the form size - 1 + size * k.
std::string block_number(const char* prefix, std::int32_t n, std::int32_t size) {
  std::int32_t column = n % 100;
  if (column < 2) return {};
  std::int32_t row = (n - column) / 100;
  column -= (column - 2) % size;
  const std::int32_t k = size - (row - (size - 1)) % size;
  if (k < size) row += k;
  return series_number(prefix, row, column);
}

// Finds key in an order of oDbTkKl and runs found() on the record.
template <typename Found>
std::string tkkl_look_up(DBTKKL::Order order, std::string_view key, Found found) {
  return find(*oDbTkKl, order, key) ? found() : std::string();
}

}  // namespace

std::string TK50(std::int32_t nNummer) {
  std::int32_t column = nNummer % 100;
  std::int32_t row = (nNummer - column) / 100;
  if (column % 2 != 0) column -= 1;
  if (row % 2 == 0) row += 1;
  if (row == 49 && column == 0) row = 50;
  return published_l(series_number("L", row, column));
}

std::string TK100(std::int32_t nNummer) { return block_number("C", nNummer, 4); }

std::string TK200(std::int32_t nNummer) { return block_number("CC", nNummer, 8); }

void small_scale_sheets(std::int32_t nNummer, std::string& cTkKlein) {
  cTkKlein.assign(TK50(nNummer)).append("  ").append(TK100(nNummer)).append("  ").append(TK200(nNummer));
}

std::string TKKLEINNAME(std::string_view cNummer) {
  const std::string key = published_l(std::string(cNummer));
  return tkkl_look_up(DBTKKL::Order::Nummer, key, [] { return platform::all_trim(oDbTkKl->TKKLNAME()); });
}

std::string TKKLEINNUMMER(std::string_view cName, std::string_view cSerie) {
  std::string key = platform::cp1252_upper(cSerie);
  key.resize(2, ' ');
  key += name_key(cName);
  return tkkl_look_up(DBTKKL::Order::SerieName, key, [] { return published_l(platform::r_trim(oDbTkKl->TKKLNR())); });
}

}  // namespace bx::core
