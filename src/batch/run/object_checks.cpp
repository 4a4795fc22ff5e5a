/*
 * Turns an object of the control file into the input of the position computation, and the reason
 * for a refusal into its message. Object types map to a kind of input plus a map series; the
 * overload taking text first finds the type by its name and then uses the same mapping. The
 * functions keep no state.
 */
#include "batch/run/object_checks.h"

#include <array>
#include <string>

#include "batch/output/layout.h"

namespace bx::batch {

using core::InputKind;
using core::Refusal;
using core::Series;

// Each type gives a kind and a series: BLATTNAME_TK100 becomes sheet_name with Series::tk100.
// Types without a series of their own, such as coordinates and place names, carry the default
// tk25.
core::PositionInput position_input(ObjectType type, std::string_view wert1, std::string_view wert2) {
  const auto input = [&](InputKind kind, Series series = Series::tk25) {
    // Both values are copied into strings, so the input may outlive the line the views point into.
    return core::PositionInput{kind, series, std::string(wert1), std::string(wert2)};
  };
  switch (type) {
    case ObjectType::GKRECHTS: return input(InputKind::gauss_krueger);
    case ObjectType::UTMOST: return input(InputKind::utm);
    case ObjectType::GEOLANGGR: return input(InputKind::packed);
    case ObjectType::GEOLANGDEZ: return input(InputKind::decimal);
    case ObjectType::BLATTNUMMER_TK25: return input(InputKind::sheet_number);
    case ObjectType::BLATTNUMMER_TK50: return input(InputKind::sheet_number, Series::tk50);
    case ObjectType::BLATTNUMMER_TK100: return input(InputKind::sheet_number, Series::tk100);
    case ObjectType::BLATTNUMMER_TK200: return input(InputKind::sheet_number, Series::tk200);
    case ObjectType::BLATTNAME_TK25: return input(InputKind::sheet_name);
    case ObjectType::BLATTNAME_TK50: return input(InputKind::sheet_name, Series::tk50);
    case ObjectType::BLATTNAME_TK100: return input(InputKind::sheet_name, Series::tk100);
    case ObjectType::BLATTNAME_TK200: return input(InputKind::sheet_name, Series::tk200);
    case ObjectType::ORTSNAME: return input(InputKind::place_name);
    case ObjectType::ORTSID: return input(InputKind::place_id);
  }
  // Reached only by a value that is none of the cases above. The switch has no default label, so a
  // compiler can warn when a new ObjectType lacks its case.
  return input(InputKind::place_id);
}

// Names are compared exactly, including case. The second name of a pair changes only the type
// found, not the order of the values: for "GKHOCH", as for "GKRECHTS", wert1 is passed on first.
std::optional<core::PositionInput> position_input(std::string_view typ, std::string_view wert1,
                                                  std::string_view wert2) {
  // A type left out of this list would not be found by its input name, even with a case in the
  // switch above.
  static constexpr std::array kTypes = {
      ObjectType::GKRECHTS,          ObjectType::UTMOST,           ObjectType::GEOLANGGR,
      ObjectType::GEOLANGDEZ,        ObjectType::BLATTNUMMER_TK25, ObjectType::BLATTNUMMER_TK50,
      ObjectType::BLATTNUMMER_TK100, ObjectType::BLATTNUMMER_TK200, ObjectType::BLATTNAME_TK25,
      ObjectType::BLATTNAME_TK50,    ObjectType::BLATTNAME_TK100,  ObjectType::BLATTNAME_TK200,
      ObjectType::ORTSNAME,          ObjectType::ORTSID};
  // The second names of the pairs.
  if (typ == "GKHOCH") return position_input(ObjectType::GKRECHTS, wert1, wert2);
  if (typ == "UTMNORD") return position_input(ObjectType::UTMOST, wert1, wert2);
  if (typ == "GEOBREITGR") return position_input(ObjectType::GEOLANGGR, wert1, wert2);
  if (typ == "GEOBREITDEZ") return position_input(ObjectType::GEOLANGDEZ, wert1, wert2);
  for (const ObjectType type : kTypes)
    if (typ == input_name(type)) return position_input(type, wert1, wert2);
  return std::nullopt;
}

std::string_view refusal_message(Refusal why, Series series, std::string_view sixty) {
  // The sheet messages have two wordings: one for TK25 and one shared by the other series.
  const bool tk25 = series == Series::tk25;
  switch (why) {
    case Refusal::gk_easting: return meldung::kGkRechtswert;
    case Refusal::gk_northing: return meldung::kGkHochwert;
    case Refusal::gk_invalid: return meldung::kGkUngueltig;
    case Refusal::longitude_packed: return meldung::kLaengeGrad;
    // Longitude and latitude share the caller's text here; the returned view is then only valid as
    // long as that text.
    case Refusal::longitude_sixty:
    case Refusal::latitude_sixty: return sixty;
    case Refusal::latitude_packed: return meldung::kBreiteGrad;
    case Refusal::longitude_decimal: return meldung::kLaengeDez;
    case Refusal::latitude_decimal: return meldung::kBreiteDez;
    case Refusal::utm_easting: return meldung::kUtmOst;
    case Refusal::utm_northing: return meldung::kUtmNord;
    case Refusal::utm_invalid: return meldung::kUtmUngueltig;
    case Refusal::sheet_number_short: return tk25 ? meldung::kTk25Stellen : meldung::kKleinStellen;
    case Refusal::sheet_number_unknown: return tk25 ? meldung::kTk25Ungueltig : meldung::kKleinUngueltig;
    case Refusal::sheet_name_unknown: return tk25 ? meldung::kTk25Name : meldung::kKleinName;
    case Refusal::place_name_unknown: return meldung::kOrtsname;
    case Refusal::place_id_unknown: return meldung::kGemeindeId;
    case Refusal::coordinates: return meldung::kKoordinaten;
    case Refusal::none: break;
  }
  // Refusal::none yields an empty text.
  return {};
}

void write_refusal(OutputFile& out, const RunOptions& options, std::string_view message) {
  if (options.WEIT(4)) write_error(out, options.format, message);
}

}  // namespace bx::batch
