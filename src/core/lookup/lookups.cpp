#include "core/lookup/lookups.h"

#include <cstddef>

#include "core/register/globals.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

// Index orders of the servers.
constexpr std::size_t kTk25Name = 1, kTk25Nummer = 2;
constexpr std::size_t kLandId = 1;
constexpr std::size_t kLokalName = 1, kLokalAgs = 4;
constexpr std::size_t kKreisId = 1, kRegBezId = 1;

// The key of a name index: the first 20 characters, upper case.
std::string name_key(std::string_view name) { return platform::cp1252_upper(name.substr(0, 20)); }

// The frame of every look-up: select `order`, seek `key`, run found(server) or not_found(),
// then select the previous order again.
template <typename Server, typename Found, typename NotFound>
std::string look_up(Server& server, std::size_t order, std::string_view key, Found found,
                    NotFound not_found) {
  const std::size_t previous = server.order();
  server.set_order(order);
  std::string result = server.SEEK(key) ? found(server) : not_found();
  server.set_order(previous);
  return result;
}

template <typename Server, typename Found>
std::string look_up(Server& server, std::size_t order, std::string_view key, Found found) {
  return look_up(server, order, key, found, [] { return std::string(); });
}

// The state id of a sheet, then a value of that state's record.
template <typename Found>
std::string state_of_sheet(std::string_view cNummer, Found found) {
  const std::string land =
      look_up(*oDbTk25, kTk25Nummer, cNummer, [](DBTK25& s) { return platform::all_trim(s.AGSLAND()); });
  if (land.empty()) return {};
  return look_up(*oDbLand, kLandId, land, found);
}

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
  std::string name = look_up(*oDbTk25, kTk25Nummer, cNummer, [&](DBTK25& s) {
    nummer = s.TK25NR();
    return platform::all_trim(s.TK25NAME());
  });
  if (cNummerNormiert) *cNummerNormiert = nummer;
  return name;
}

std::string IDAUSNUMMER(std::string_view cNummer) {
  return look_up(*oDbTk25, kTk25Nummer, cNummer, [](DBTK25& s) { return platform::all_trim(s.AGSORT()); });
}

std::string BEZUGAUSNUMMER(std::string_view cNummer) {
  return state_of_sheet(cNummer, [](DBLAND& s) { return platform::all_trim(s.BEZUG()); });
}

std::string ORTAUSID(std::string_view cId) {
  const std::size_t previous = oDbLokal->order();
  oDbLokal->set_order(kLokalAgs);
  oDbLokal->FILTERTYP(3);
  std::string result = oDbLokal->SEEK(cId) ? platform::all_trim(oDbLokal->ORT()) : std::string();
  oDbLokal->FILTERTYP(4);
  oDbLokal->set_order(previous);
  return result;
}

std::string KREISAUSID(std::string_view cId) {
  return look_up(*oDbKreis, kKreisId, cId, [](DBKREIS& s) { return platform::all_trim(s.KREIS()); });
}

std::string REGBEZAUSID(std::string_view cId) {
  return look_up(
      *oDbRegBez, kRegBezId, cId, [](DBREGBEZ& s) { return platform::all_trim(s.REGBEZ()); },
      [] { return std::string(kNichtVorhanden); });
}

std::string LANDAUSID(std::string_view cId) {
  return look_up(*oDbLand, kLandId, cId, [](DBLAND& s) { return platform::all_trim(s.BUNDESLAND()); });
}

std::string NUMMERAUSNAME(std::string& cName) {
  return look_up(*oDbTk25, kTk25Name, name_key(cName), [&](DBTK25& s) {
    cName = platform::all_trim(s.TK25NAME());
    return platform::all_trim(s.TK25NR());
  });
}

std::string GEOAUSORT(std::string_view cOrt, double& fLaenge, double& fBreite) {
  return look_up(*oDbLokal, kLokalName, name_key(cOrt), [&](DBLOKAL& s) {
    read_position(s, fLaenge, fBreite);
    return platform::all_trim(s.ORT());
  });
}

std::string IDAUSORT(std::string_view cOrt) {
  return look_up(*oDbLokal, kLokalName, name_key(cOrt), [](DBLOKAL& s) { return platform::all_trim(s.AGS()); });
}

std::string GEOAUSID(std::string_view cId, double& fLaenge, double& fBreite) {
  return look_up(*oDbLokal, kLokalAgs, cId.substr(0, 8), [&](DBLOKAL& s) {
    read_position(s, fLaenge, fBreite);
    return platform::all_trim(s.AGS());
  });
}

}  // namespace bx::core
