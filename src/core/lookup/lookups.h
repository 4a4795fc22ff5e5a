#pragma once
// The register look-ups: each answers one question with one indexed search (two for the
// authority's address and the supply source) on the global table servers. Each sets the index
// order it needs and sets the server's previous order back afterwards; the record position is
// not restored. An empty text answers "not found", except in REGBEZAUSID.

#include <optional>
#include <string>
#include <string_view>

#include "core/register/servers.h"

namespace bx::core {

// Address of the surveying authority of the sheet's state: authority, street, town, "Tel.: ",
// "Fax:  ", lines joined by CR LF.
std::string ADRESSEAUSNUMMER(std::string_view cNummer);
// Name of a TK25 sheet (a number prefix finds the first sheet beginning with it). When
// cNummerNormiert is given it receives the number as the register stores it ("" when not found).
std::string NAMEAUSNUMMER(std::string_view cNummer, std::string* cNummerNormiert = nullptr);
// Municipality id of the sheet's reference place.
std::string IDAUSNUMMER(std::string_view cNummer);
// Supply source of the sheet's state.
std::string BEZUGAUSNUMMER(std::string_view cNummer);
// Place name of a municipality id, whatever the place filter shows.
std::string ORTAUSID(std::string_view cId);
std::string KREISAUSID(std::string_view cId);
// District of a 3-digit id; "nicht vorhanden" when the register has none.
std::string REGBEZAUSID(std::string_view cId);
std::string LANDAUSID(std::string_view cId);
// Number of a sheet by name (first 20 characters, any case); on success cName becomes the
// stored name.
std::string NUMMERAUSNAME(std::string& cName);
// The place (under the current place filter) with its packed longitude and latitude; the
// coordinates are left unchanged when it is not found.
std::string GEOAUSORT(std::string_view cOrt, double& fLaenge, double& fBreite);
std::string IDAUSORT(std::string_view cOrt);
std::string GEOAUSID(std::string_view cId, double& fLaenge, double& fBreite);

inline constexpr std::string_view kNichtVorhanden = "nicht vorhanden";

// For a computation that needs several values of one record: each record is visited once.
// The entry of the sheet that NAMEAUSNUMMER finds (IDAUSNUMMER's and BEZUGAUSNUMMER's sheet
// too); none when there is none.
std::optional<DBTK25::Entry> sheet_entry(std::string_view cNummer);
// A state's name (LANDAUSID) and supply source (BEZUGAUSNUMMER of its sheets), read in one
// visit to the record that LANDAUSID finds; none when there is none.
struct StateEntry {
  std::string name;
  std::string bezug;
};
std::optional<StateEntry> state_entry(std::string_view cId);

}  // namespace bx::core
