#include "lists/search/list_queries.h"

#include <algorithm>

#include "core/register/definitions.h"
#include "core/register/globals.h"
#include "core/register/query.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::lists {

namespace {

using core::DBKREIS;
using core::DBLAND;
using core::DBLOKAL;
using core::DBREGBEZ;
using core::DBTK25;

bool begins_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string upper_trimmed(std::string_view text) { return platform::cp1252_upper(platform::all_trim(text)); }

PlaceRecord place_of(const DBLOKAL& t) { return {t.ORT(), t.AGS(), t.LAENGE(), t.BREITE(), t.recno()}; }
SheetRecord sheet_of(const DBTK25& t) { return {t.TK25NR(), t.TK25NAME(), t.AGSLAND(), t.AGSORT()}; }

// The records of an order whose key begins with `prefix` and that `fits`, at most `cap`; the scan
// ends at the first record that does not fit. The server stays on the order.
template <class Server, class Record, class Fits>
std::vector<Record> records(Server* server, typename Server::Order order, std::string_view prefix, std::size_t cap,
                            Record (*record_of)(const Server&), Fits fits) {
  std::vector<Record> out;
  if (server == nullptr) return out;
  core::select_order(*server, order);
  if (cap == 0) return out;
  core::scan_prefix(*server, order, prefix, [&](Server& t) {
    if (!fits(t)) return false;
    out.push_back(record_of(t));
    return out.size() < cap;
  });
  return out;
}

// The name and key of the current record of a unit's server.
template <class Server>
UnitRecord unit_of(const Server& t);
template <>
UnitRecord unit_of(const DBLAND& t) {
  return {platform::r_trim(t.BUNDESLAND()), platform::all_trim(t.AGS())};
}
template <>
UnitRecord unit_of(const DBREGBEZ& t) {
  return {platform::r_trim(t.REGBEZ()), platform::all_trim(t.AGS())};
}
template <>
UnitRecord unit_of(const DBKREIS& t) {
  return {platform::r_trim(t.KREIS()), platform::all_trim(t.AGS())};
}

// Runs action(server, by-key order, by-name order) on the server of a unit.
template <class Action>
auto on_unit_server(Unit unit, Action action) {
  switch (unit) {
    case Unit::Land: return action(core::oDbLand.get(), DBLAND::Order::Ags, DBLAND::Order::Name);
    case Unit::RegBez: return action(core::oDbRegBez.get(), DBREGBEZ::Order::Ags, DBREGBEZ::Order::Name);
    case Unit::Kreis: break;
  }
  return action(core::oDbKreis.get(), DBKREIS::Order::Ags, DBKREIS::Order::Name);
}

}  // namespace

std::size_t unit_key_width(Unit unit) {
  switch (unit) {
    case Unit::Land: return core::kLandIdWidth;
    case Unit::RegBez: return core::kRegBezIdWidth;
    case Unit::Kreis: break;
  }
  return core::kKreisIdWidth;
}

std::vector<std::string> unit_names(Unit unit, const std::vector<std::string>& without_keys) {
  return on_unit_server(unit, [&](auto* server, auto, auto by_name) {
    std::vector<std::string> names;
    if (server == nullptr) return names;
    const auto take = [&](auto& t) {
      const UnitRecord u = unit_of(t);
      const bool left_out = std::find(without_keys.begin(), without_keys.end(), u.ags) != without_keys.end();
      if (!left_out && !(unit == Unit::Land && u.ags.empty())) names.push_back(u.name);
      return true;
    };
    // The states in the order the state table stands in (records without a key are no states):
    // its key order, or its name order once the addresses window has left it so. The districts
    // and counties by name.
    if (unit == Unit::Land) {
      for (server->go_top(); !server->eof(); server->skip()) take(*server);
    } else {
      core::select_order(*server, by_name);
      core::scan_prefix(*server, by_name, "", take);
    }
    return names;
  });
}

std::optional<UnitRecord> find_unit(Unit unit, std::string_view text) {
  return on_unit_server(unit, [&](auto* server, auto, auto by_name) -> std::optional<UnitRecord> {
    if (server == nullptr) return std::nullopt;
    core::select_order(*server, by_name);
    // An empty text names no unit (a seek with it would find the first one).
    if (platform::is_blank(text)) return std::nullopt;
    // The state names are keyed whole, the district and county names by their beginning.
    const std::string key = unit == Unit::Land ? upper_trimmed(text) : core::name_key(platform::all_trim(text));
    if (!core::find(*server, by_name, key)) return std::nullopt;
    return unit_of(*server);
  });
}

std::string unit_label(Unit unit, std::string_view ags) {
  const std::size_t width = unit_key_width(unit);
  if (ags.size() < width) return {};
  return on_unit_server(unit, [&](auto* server, auto by_key, auto) -> std::string {
    if (server == nullptr) return {};
    core::select_order(*server, by_key);
    if (!core::find(*server, by_key, ags.substr(0, width))) return {};
    return unit_of(*server).name;
  });
}

std::vector<PlaceRecord> places_by_name(std::string_view text, std::size_t cap) {
  const std::string such = upper_trimmed(text);
  return records(core::oDbLokal.get(), DBLOKAL::Order::Name, such, cap, place_of,
                 [&](const DBLOKAL& t) { return begins_with(platform::cp1252_upper(t.ORT()), such); });
}

std::vector<PlaceRecord> places_containing(std::string_view text, std::size_t cap, std::uint32_t from) {
  std::vector<PlaceRecord> out;
  if (!core::oDbLokal || cap == 0) return out;
  DBLOKAL& t = *core::oDbLokal;
  const std::string such = upper_trimmed(text);
  core::select_order(t, DBLOKAL::Order::Name);
  if (from == 0)
    t.go_top();
  else
    t.go_to(from);
  for (; !t.eof() && out.size() < cap; t.skip())
    if (platform::cp1252_upper(t.ORT()).find(such) != std::string::npos) out.push_back(place_of(t));
  return out;
}

std::uint32_t place_taken_by_name(std::string_view name) {
  if (!core::oDbLokal || platform::is_blank(name)) return 0;
  DBLOKAL& t = *core::oDbLokal;
  core::select_order(t, DBLOKAL::Order::Name);
  return core::find(t, DBLOKAL::Order::Name, core::name_key(platform::all_trim(name))) ? t.recno() : 0;
}

std::vector<PlaceRecord> places_by_id(std::string_view text, std::size_t cap) {
  const std::string such = platform::all_trim(text);
  return records(core::oDbLokal.get(), DBLOKAL::Order::Ags, such, cap, place_of,
                 [&](const DBLOKAL& t) { return begins_with(t.AGS(), such); });
}

std::vector<PlaceRecord> places_of_unit(Unit unit, std::string_view key, std::size_t cap) {
  if (key.empty()) return {};
  const DBLOKAL::Order order = unit == Unit::Land     ? DBLOKAL::Order::LandName
                               : unit == Unit::RegBez ? DBLOKAL::Order::RegBezName
                                                      : DBLOKAL::Order::KreisName;
  return records(core::oDbLokal.get(), order, key, cap, place_of, [](const DBLOKAL&) { return true; });
}

std::vector<SheetRecord> sheets_by_number(std::string_view text, std::size_t cap) {
  const std::string such = platform::all_trim(text);
  return records(core::oDbTk25.get(), DBTK25::Order::Nummer, such, cap, sheet_of,
                 [&](const DBTK25& t) { return begins_with(t.TK25NR(), such); });
}

std::vector<SheetRecord> sheets_by_name(std::string_view text, std::size_t cap) {
  const std::string such = upper_trimmed(text);
  return records(core::oDbTk25.get(), DBTK25::Order::Name, such, cap, sheet_of,
                 [&](const DBTK25& t) { return begins_with(platform::cp1252_upper(t.TK25NAME()), such); });
}

std::vector<SheetRecord> sheets_of_unit(Unit unit, std::string_view key, std::size_t cap) {
  if (key.empty()) return {};
  // A state's sheets by their state key, a district's or county's by their reference place.
  const DBTK25::Order order = unit == Unit::Land ? DBTK25::Order::LandName : DBTK25::Order::Ort;
  return records(core::oDbTk25.get(), order, key, cap, sheet_of, [](const DBTK25&) { return true; });
}

}  // namespace bx::lists
