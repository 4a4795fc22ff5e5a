/*
 * Turns a key (a sheet number, an id or a name) into a value from the register's tables. The
 * string look-ups go through look_up, except ORTAUSID, which has to switch the place filter around
 * its search; sheet_entry and state_entry call find themselves and return several fields at once.
 * Values are read from the record on which the search left the shared server, so each must be
 * copied out before the next search on that server. The servers are dereferenced unchecked, so the
 * register must be open before a call.
 */
#include "core/lookup/lookups.h"

#include "core/register/globals.h"
#include "core/register/query.h"
#include "platform/sys/numbers.h"

namespace bx::core {

namespace {

// The frame of every look-up: find `key` in `order`, then run found(server) or not_found(). An
// empty key finds nothing: as a prefix it would match the first record of the index.
template <typename Server, typename Found, typename NotFound>
std::string look_up(Server& server, typename Server::Order order, std::string_view key, Found found,
                    NotFound not_found) {
  // The emptiness test comes first, so an empty key runs no search and leaves the server's record
  // where it was.
  return !key.empty() && find(server, order, key) ? found(server) : not_found();
}

template <typename Server, typename Found>
std::string look_up(Server& server, typename Server::Order order, std::string_view key, Found found) {
  return look_up(server, order, key, found, [] { return std::string(); });
}

// The state id of a sheet, then a value of that state's record.
template <typename Found>
std::string state_of_sheet(std::string_view cNummer, Found found) {
  // A missing sheet and a sheet with a blank AGSLAND both give an empty id here, so callers cannot
  // tell the two apart.
  const std::string land =
      look_up(*oDbTk25, DBTK25::Order::Nummer, cNummer, [](DBTK25& s) { return s.trimmed(DBTK25::Field::AGSLAND); });
  if (land.empty()) return {};
  return look_up(*oDbLand, DBLAND::Order::Ags, land, found);
}

// The register holds coordinates as packed text: "094950.0" becomes 94950.0, which is 9°49'50".
void read_position(const DBLOKAL& s, double& fLaenge, double& fBreite) {
  fLaenge = platform::text_value(s.LAENGE());
  fBreite = platform::text_value(s.BREITE());
}

}  // namespace

std::string ADRESSEAUSNUMMER(std::string_view cNummer) {
  return state_of_sheet(cNummer, [](DBLAND& s) {
    return s.BEHOERDE() + "\r\n" + s.STRASSE() + "\r\n" + s.PLZORT() + "\r\nTel.: " + s.TELEFON() +
           "\r\nFax:  " + s.FAX();
  });
}

std::string NAMEAUSNUMMER(std::string_view cNummer, std::string* cNummerNormiert) {
  std::string nummer;
  std::string name = look_up(*oDbTk25, DBTK25::Order::Nummer, cNummer, [&](DBTK25& s) {
    nummer = s.TK25NR();
    return s.trimmed(DBTK25::Field::TK25NAME);
  });
  // Written on both outcomes, so a caller's old number never survives a failed search.
  if (cNummerNormiert) *cNummerNormiert = nummer;
  return name;
}

std::string IDAUSNUMMER(std::string_view cNummer) {
  return look_up(*oDbTk25, DBTK25::Order::Nummer, cNummer, [](DBTK25& s) { return s.trimmed(DBTK25::Field::AGSORT); });
}

std::string BEZUGAUSNUMMER(std::string_view cNummer) {
  return state_of_sheet(cNummer, [](DBLAND& s) { return s.trimmed(DBLAND::Field::BEZUG); });
}

std::string ORTAUSID(std::string_view cId) {
  // Returns before the filter is touched; past this point both outcomes of the search reach
  // FILTERTYP(4).
  if (cId.empty()) return {};
  oDbLokal->FILTERTYP(3);
  std::string result = find(*oDbLokal, DBLOKAL::Order::Ags, cId) ? oDbLokal->trimmed(DBLOKAL::Field::ORT) : std::string();
  oDbLokal->FILTERTYP(4);
  return result;
}

std::string KREISAUSID(std::string_view cId) {
  return look_up(*oDbKreis, DBKREIS::Order::Ags, cId, [](DBKREIS& s) { return s.trimmed(DBKREIS::Field::KREIS); });
}

std::string REGBEZAUSID(std::string_view cId) {
  // Callers cannot test this result with empty() to detect a missing district: the fallback text
  // is returned for an empty id too.
  return look_up(
      *oDbRegBez, DBREGBEZ::Order::Ags, cId, [](DBREGBEZ& s) { return s.trimmed(DBREGBEZ::Field::REGBEZ); },
      [] { return std::string(kNichtVorhanden); });
}

std::string LANDAUSID(std::string_view cId) {
  return look_up(*oDbLand, DBLAND::Order::Ags, cId, [](DBLAND& s) { return s.trimmed(DBLAND::Field::BUNDESLAND); });
}

std::string NUMMERAUSNAME(std::string& cName) {
  return look_up(*oDbTk25, DBTK25::Order::Name, name_key(cName), [&](DBTK25& s) {
    // Runs only on a hit, after the search has used the key; otherwise cName keeps the caller's
    // spelling.
    cName = s.trimmed(DBTK25::Field::TK25NAME);
    return s.trimmed(DBTK25::Field::TK25NR);
  });
}

std::string GEOAUSORT(std::string_view cOrt, double& fLaenge, double& fBreite) {
  return look_up(*oDbLokal, DBLOKAL::Order::Name, name_key(cOrt), [&](DBLOKAL& s) {
    read_position(s, fLaenge, fBreite);
    return s.trimmed(DBLOKAL::Field::ORT);
  });
}

std::string IDAUSORT(std::string_view cOrt) {
  return look_up(*oDbLokal, DBLOKAL::Order::Name, name_key(cOrt), [](DBLOKAL& s) { return s.trimmed(DBLOKAL::Field::AGS); });
}

std::string GEOAUSID(std::string_view cId, double& fLaenge, double& fBreite) {
  // A longer id is cut to kAgsWidth characters, a shorter one is searched as it stands. Unlike
  // ORTAUSID, this leaves the place filter as the caller set it.
  return look_up(*oDbLokal, DBLOKAL::Order::Ags, cId.substr(0, kAgsWidth), [&](DBLOKAL& s) {
    read_position(s, fLaenge, fBreite);
    return s.trimmed(DBLOKAL::Field::AGS);
  });
}

std::optional<DBTK25::Entry> sheet_entry(std::string_view cNummer) {
  if (!find(*oDbTk25, DBTK25::Order::Nummer, cNummer)) return std::nullopt;
  return oDbTk25->entry();
}

// The optional separates a missing state from one whose fields are blank, which LANDAUSID's empty
// string cannot.
std::optional<StateEntry> state_entry(std::string_view cId) {
  if (!find(*oDbLand, DBLAND::Order::Ags, cId)) return std::nullopt;
  return StateEntry{oDbLand->trimmed(DBLAND::Field::BUNDESLAND), oDbLand->trimmed(DBLAND::Field::BEZUG)};
}

}  // namespace bx::core
