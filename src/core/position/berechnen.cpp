/*
 * Runs one input of the coordinate mask: the input name selects a kind, compute_position fills the
 * global record KARTENPARAMETER in place, and a refusal is turned into a hint text and the field
 * to focus. The result reaches the caller through the return value and through the globals
 * KARTENPARAMETER, cFokusFeld and lPositionUngueltig. A refused or unknown input ends with
 * LOESCHEN, so that no partly computed position stays behind.
 */
#include "core/position/berechnen.h"

#include <optional>
#include <string>

#include "core/current_position/kartenparameter.h"
#include "core/geodesy/strips.h"
#include "core/position/position_computation.h"
#include "core/services.h"
#include "platform/text/cp1252.h"

namespace bx::core {

using namespace bx::platform::literals;

namespace {

// The input names of the mask in the order in which they are tested, with their kind.
std::optional<InputKind> kind_of(std::string_view name) {
  // Both names of a pair give the same kind, since the call carries both values; which of the two
  // was named matters only for the focus field. The comparison is exact, including case.
  if (name == "GKRECHTS" || name == "GKHOCH") return InputKind::gauss_krueger;
  if (name == "GEOLANGGR" || name == "GEOBREITGR") return InputKind::packed;
  if (name == "GEOLANGDEZ" || name == "GEOBREITDEZ") return InputKind::decimal;
  if (name == "UTMOST" || name == "UTMNORD") return InputKind::utm;
  if (name == "BLATTNUMMER") return InputKind::sheet_number;
  if (name == "BLATTNAME") return InputKind::sheet_name;
  if (name == "ORTSNAME") return InputKind::place_name;
  if (name == "ORTSID") return InputKind::place_id;
  return std::nullopt;
}

// The hint of a refusal and the field in error; an empty field stands for the input name.
struct Hint {
  std::string text;
  // The texts are string literals: the table is static.
  std::string_view field;
};

Hint hint_of(Refusal why) {
  const std::string laenge("Die Geographische Länge ist zu klein, zu groß oder ungültig!"_cp);
  const std::string breite("Die Geographische Breite ist zu klein, zu groß oder ungültig!"_cp);
  const std::string sechzig("Die gradielle Notation erlaubt nur 60 Minuten / Sekunden!"_cp);
  const std::string grad = "\nSyntax: ggmmss.z";
  const std::string dez = "\nSyntax: gg.zhtzhm";
  const auto hint = [](std::string_view text, std::string_view field = {}) { return Hint{std::string(text), field}; };
  switch (why) {
    case Refusal::gk_easting: return hint("Der Gauß-Krüger-Rechtswert ist zu klein, zu groß oder ungültig!"_cp, "GKRECHTS");
    case Refusal::gk_northing: return hint("Der Gauß-Krüger-Hochwert ist zu klein, zu groß oder ungültig!"_cp, "GKHOCH");
    // The pair is refused as a whole, so no field is named and the focus falls to the input name.
    case Refusal::gk_invalid: return hint("Die Gauß-Krüger-Koordinaten sind ungültig!"_cp);
    case Refusal::longitude_packed: return hint(laenge + grad, "GEOLANGGR");
    case Refusal::longitude_sixty: return hint(sechzig + grad, "GEOLANGGR");
    case Refusal::latitude_packed: return hint(breite, "GEOBREITGR");
    case Refusal::latitude_sixty: return hint(sechzig + grad, "GEOBREITGR");
    case Refusal::longitude_decimal: return hint(laenge + dez, "GEOLANGDEZ");
    case Refusal::latitude_decimal: return hint(breite + dez, "GEOBREITDEZ");
    case Refusal::utm_easting: return hint("Der UTM-Rechtwert ist zu klein, zu groß oder ungültig!"_cp, "UTMOST");
    case Refusal::utm_northing: return hint("Der UTM-Nordwert ist zu klein, zu groß oder ungültig!"_cp, "UTMNORD");
    case Refusal::utm_invalid: return hint("Die UTM-Koordinaten sind ungültig!"_cp);
    case Refusal::sheet_number_short:
    case Refusal::sheet_number_unknown: return hint("Die Blattnummer ist ungültig!"_cp);
    // Pure ASCII texts like this one do without the _cp suffix that those with umlauts carry.
    case Refusal::sheet_name_unknown: return hint("Zum Blattnamen konnte keine Topographische Karte gefunden werden!");
    case Refusal::place_name_unknown: return hint("Zum Ortsnamen konnte keine Topographische Karte gefunden werden!");
    case Refusal::place_id_unknown: return hint("Zur Gemeinde-ID konnte keine Topographische Karte gefunden werden!");
    case Refusal::coordinates: return hint("Die Koordinaten sind zu klein, zu groß oder ungültig!"_cp);
    case Refusal::none: break;
  }
  return {};
}

// The mask wants every value and every look-up.
constexpr PositionOptions kMask{};

}  // namespace

bool BERECHNEN(std::string_view cName, std::string_view cWert1, std::string_view cWert2) {
  const std::optional<InputKind> kind = kind_of(cName);
  PositionOutcome outcome;
  if (kind) {
    outcome = compute_position({*kind, Series::tk25, std::string(cWert1), std::string(cWert2)}, kMask, KARTENPARAMETER);
    // The flag is set before the converted point is checked, so a moved pair that is then refused
    // gives two hints, this one first.
    if (outcome.moved_into_strip)
      services().hint(kInStreifenUmgerechnet);
    if (!outcome.ok()) {
      const Hint hint = hint_of(outcome.refusal);
      services().hint(hint.text);
      // With cName "GEOLANGDEZ", a valid longitude and a latitude of 95, the refusal
      // latitude_decimal puts the focus on "GEOBREITDEZ". After a success cFokusFeld is left as it
      // was.
      cFokusFeld = hint.field.empty() ? cName : hint.field;
    }
  } else {
    cFokusFeld.clear();
  }
  // An outcome that was never computed counts as ok, so an unknown name has to be caught by kind.
  const bool ok = kind && outcome.ok();
  // A computation can stop halfway: packed_pair, for one, writes the longitude before it checks
  // the latitude.
  if (!ok) LOESCHEN();
  lPositionUngueltig = !ok;
  return ok;
}

}  // namespace bx::core
