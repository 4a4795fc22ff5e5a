#include "batch/geodata/formatberechnen.h"

#include <optional>

#include "batch/run/object_checks.h"
#include "core/current_position/kartenparameter.h"

namespace bx::batch {

bool GeoComputation::FORMATBERECHNEN(std::string_view cTyp, std::string_view cWert1, std::string_view cWert2) {
  const std::optional<core::PositionInput> input = position_input(cTyp, cWert1, cWert2);
  if (!input) {
    core::LOESCHEN();
    return false;
  }
  return compute(*input);
}

bool GeoComputation::FORMATBERECHNEN(ObjectType type, std::string_view cWert1, std::string_view cWert2) {
  return compute(position_input(type, cWert1, cWert2));
}

// The values the output needs: the strip pair only for WERT11 or WERT12, UTMref only for WERT13,
// the neighbouring sheets only for WERT9, and the sheets of a point only when a sheet or place
// value is chosen. Labels of the strip pair and the supply source are not shown.
core::PositionOptions geodata_position_options(const GeoOptions& options, bool ohne_suche) {
  core::PositionOptions wanted;
  wanted.interactive = false;
  wanted.strip_pair = options.strip_pair();
  wanted.strip_labels = false;
  wanted.entered_pair = true;
  wanted.utmref = options.WERT(13);
  wanted.point_sheets = !ohne_suche;
  wanted.all_sheets = options.WERT(9);
  wanted.supply_source = false;
  return wanted;
}

void GeoComputation::refuse(const core::PositionInput& input, core::Refusal why) {
  write_refusal(out_, options_,
                refusal_message(why, input.series,
                                "Die gradielle Notation erlaubt nur 60 Minuten bzw. 60 Sekunden! [ggmmss.z]"));
}

bool GeoComputation::compute(const core::PositionInput& input) {
  const core::PositionOutcome outcome =
      core::compute_position(input, geodata_position_options(options_, _LOHNESUCHE), core::KARTENPARAMETER);
  if (outcome.ok()) return true;
  refuse(input, outcome.refusal);
  return false;
}

}  // namespace bx::batch
