/*
 * Binds the corner form to its options: toggles fill options_, from which make_variant builds the
 * CornerRun.
 */
#include "batch/window/dtadateiparaeck.h"

#include "batch/run/corner_run.h"

namespace bx::batch {

DTADATEIPARAECK::DTADATEIPARAECK(BatchHost& host) : BatchWindow(host, dateiparaeck_kind()) {
  // Called here because restored toggles need this class's value_changed and run_options.
  PROFILLADEN();
  FARBENNEU();
  TOOLTIPNEU();
  control("SCHALTOEFFNEN")->setFocus();
}

std::unique_ptr<RunVariant> DTADATEIPARAECK::make_variant() { return std::make_unique<CornerRun>(options_); }

void DTADATEIPARAECK::value_changed(int n, bool on) {
  if (n >= 1 && n < static_cast<int>(options_.wert.size())) options_.wert.at(static_cast<std::size_t>(n)) = on;
}

}  // namespace bx::batch
