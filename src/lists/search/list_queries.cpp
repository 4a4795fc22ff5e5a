#include "lists/search/list_queries.h"

#include <algorithm>

#include "core/register/definitions.h"
#include "core/register/globals.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::lists {

namespace {

// The width of the name keys of places, sheets, counties and districts.
constexpr std::size_t kNameKeyWidth = 20;
// The width of a municipality id.
constexpr std::size_t kIdWidth = 8;

bool begins_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string upper_trimmed(std::string_view text) { return platform::cp1252_upper(platform::all_trim(text)); }

// Selects a server's index by its stem for the lifetime of the scope, then the order before.
class OrderScope {
 public:
  OrderScope(core::DbServer& server, core::RegisterTable table, std::string_view stem)
      : server_(server), previous_(server.order()) {
    const auto& indexes = core::table_definition(table).indexes;
    const auto it = std::find_if(indexes.begin(), indexes.end(), [&](const auto& i) { return i.stem == stem; });
    server_.set_order(static_cast<std::size_t>(it - indexes.begin()) + 1);
  }
  ~OrderScope() { server_.set_order(previous_); }
  OrderScope(const OrderScope&) = delete;
  OrderScope& operator=(const OrderScope&) = delete;

 private:
  core::DbServer& server_;
  std::size_t previous_;
};

// Reads from the current record on, while the table has records, fewer than cap were taken and
// fits() holds, taking each record that take() accepts.
template <class Fits, class Take>
void scan(core::DbServer& server, std::size_t cap, std::size_t& taken, Fits fits, Take take) {
  while (!server.eof() && taken < cap && fits()) {
    if (take()) ++taken;
    server.skip();
  }
}

PlaceRecord place_of(const core::DBLOKAL& t) { return {t.ORT(), t.AGS(), t.LAENGE(), t.BREITE()}; }
SheetRecord sheet_of(const core::DBTK25& t) { return {t.TK25NR(), t.TK25NAME(), t.AGSLAND(), t.AGSORT()}; }

// The records of a server from the seek of `key` in the index `stem` on, while fits() holds.
template <class Server, class Record, class Fits>
std::vector<Record> records_from(Server* server, std::string_view stem, std::string_view key, std::size_t cap,
                                 Record (*record_of)(const Server&), Fits fits) {
  std::vector<Record> out;
  if (server == nullptr) return out;
  const OrderScope order(*server, Server::kTable, stem);
  if (!server->SEEK(key)) return out;
  std::size_t taken = 0;
  scan(*server, cap, taken, [&] { return fits(*server); }, [&] {
    out.push_back(record_of(*server));
    return true;
  });
  return out;
}

template <class Fits>
std::vector<PlaceRecord> places_from(std::string_view stem, std::string_view key, std::size_t cap, Fits fits) {
  return records_from(core::oDbLokal.get(), stem, key, cap, place_of, fits);
}

template <class Fits>
std::vector<SheetRecord> sheets_from(std::string_view stem, std::string_view key, std::size_t cap, Fits fits) {
  return records_from(core::oDbTk25.get(), stem, key, cap, sheet_of, fits);
}

// The server, table and index stems (by key, by name) of a unit.
struct UnitTable {
  core::DbServer* server;
  core::RegisterTable table;
  std::string_view key_stem;
  std::string_view name_stem;
  std::size_t name_width;  // 0: the whole name
};

UnitTable unit_table(Unit unit) {
  switch (unit) {
    case Unit::Land: return {core::oDbLand.get(), core::RegisterTable::Land, "LAND", "LANDNAME", 0};
    case Unit::RegBez: return {core::oDbRegBez.get(), core::RegisterTable::RegBez, "RBAGS", "RBREGBEZ", kNameKeyWidth};
    case Unit::Kreis: return {core::oDbKreis.get(), core::RegisterTable::Kreis, "KRAGS", "KRKREIS", kNameKeyWidth};
  }
  return {};
}

std::string unit_name_of(Unit unit) {
  switch (unit) {
    case Unit::Land: return core::oDbLand->BUNDESLAND();
    case Unit::RegBez: return core::oDbRegBez->REGBEZ();
    case Unit::Kreis: return core::oDbKreis->KREIS();
  }
  return {};
}

std::string unit_key_of(Unit unit) {
  switch (unit) {
    case Unit::Land: return core::oDbLand->AGS();
    case Unit::RegBez: return core::oDbRegBez->AGS();
    case Unit::Kreis: return core::oDbKreis->AGS();
  }
  return {};
}

}  // namespace

std::size_t unit_key_width(Unit unit) {
  switch (unit) {
    case Unit::Land: return 2;
    case Unit::RegBez: return 3;
    case Unit::Kreis: return 5;
  }
  return 0;
}

std::vector<std::string> unit_names(Unit unit, const std::vector<std::string>& without_keys) {
  std::vector<std::string> names;
  const UnitTable u = unit_table(unit);
  if (u.server == nullptr) return names;
  // States in key order (records without a key are no states), the others by name.
  const OrderScope order(*u.server, u.table, unit == Unit::Land ? u.key_stem : u.name_stem);
  for (u.server->go_top(); !u.server->eof(); u.server->skip()) {
    const std::string key = platform::all_trim(unit_key_of(unit));
    if (unit == Unit::Land && key.empty()) continue;
    if (std::find(without_keys.begin(), without_keys.end(), key) != without_keys.end()) continue;
    names.push_back(platform::r_trim(unit_name_of(unit)));
  }
  return names;
}

std::optional<UnitRecord> find_unit(Unit unit, std::string_view text) {
  const UnitTable u = unit_table(unit);
  if (u.server == nullptr) return std::nullopt;
  std::string key = upper_trimmed(text);
  if (u.name_width != 0 && key.size() > u.name_width) key.resize(u.name_width);
  const OrderScope order(*u.server, u.table, u.name_stem);
  if (!u.server->SEEK(key)) return std::nullopt;
  return UnitRecord{platform::r_trim(unit_name_of(unit)), platform::all_trim(unit_key_of(unit))};
}

std::string unit_label(Unit unit, std::string_view ags) {
  const UnitTable u = unit_table(unit);
  const std::size_t width = unit_key_width(unit);
  if (u.server == nullptr || ags.size() < width) return {};
  const OrderScope order(*u.server, u.table, u.key_stem);
  if (!u.server->SEEK(ags.substr(0, width))) return {};
  return platform::r_trim(unit_name_of(unit));
}

std::vector<PlaceRecord> places_by_name(std::string_view text, std::size_t cap) {
  const std::string such = upper_trimmed(text);
  return places_from("ORTORT", std::string_view(such).substr(0, kNameKeyWidth), cap,
                     [&](const core::DBLOKAL& t) { return begins_with(platform::cp1252_upper(t.ORT()), such); });
}

std::vector<PlaceRecord> places_containing(std::string_view text, std::size_t cap) {
  std::vector<PlaceRecord> out;
  if (!core::oDbLokal) return out;
  const std::string such = upper_trimmed(text);
  core::DBLOKAL& t = *core::oDbLokal;
  const OrderScope order(t, core::RegisterTable::Lokal, "ORTORT");
  t.go_top();
  std::size_t taken = 0;
  scan(t, cap, taken, [] { return true; }, [&] {
    if (platform::cp1252_upper(t.ORT()).find(such) == std::string::npos) return false;
    out.push_back(place_of(t));
    return true;
  });
  return out;
}

std::vector<PlaceRecord> places_by_id(std::string_view text, std::size_t cap) {
  const std::string such = platform::all_trim(text);
  return places_from("ORTAGS", std::string_view(such).substr(0, kIdWidth), cap,
                     [&](const core::DBLOKAL& t) { return begins_with(t.AGS(), such); });
}

std::vector<PlaceRecord> places_of_unit(Unit unit, std::string_view key, std::size_t cap) {
  const std::string_view stem = unit == Unit::Land ? "ORTLAND" : unit == Unit::RegBez ? "ORTREGBZ" : "ORTKREIS";
  const std::string k(key);
  if (k.empty()) return {};
  return places_from(stem, k, cap, [&](const core::DBLOKAL& t) { return begins_with(t.AGS(), k); });
}

std::vector<SheetRecord> sheets_by_number(std::string_view text, std::size_t cap) {
  const std::string such = platform::all_trim(text);
  return sheets_from("TKMENR", such, cap, [&](const core::DBTK25& t) { return begins_with(t.TK25NR(), such); });
}

std::vector<SheetRecord> sheets_by_name(std::string_view text, std::size_t cap) {
  const std::string such = upper_trimmed(text);
  return sheets_from("TKMENAME", std::string_view(such).substr(0, kNameKeyWidth), cap,
                     [&](const core::DBTK25& t) { return begins_with(platform::cp1252_upper(t.TK25NAME()), such); });
}

std::vector<SheetRecord> sheets_of_unit(Unit unit, std::string_view key, std::size_t cap) {
  const std::string k(key);
  if (k.empty()) return {};
  if (unit == Unit::Land)
    return sheets_from("TKMELAND", k, cap, [&](const core::DBTK25& t) { return t.AGSLAND() == k; });
  return sheets_from("TKMEORT", k, cap, [&](const core::DBTK25& t) { return begins_with(t.AGSORT(), k); });
}

}  // namespace bx::lists
