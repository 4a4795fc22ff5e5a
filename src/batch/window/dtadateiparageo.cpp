/*
 * Binds the geodata form to its options, from which make_variant builds the GeoRun.
 */
#include "batch/window/dtadateiparageo.h"

#include "batch/run/geodata_run.h"

namespace bx::batch {

DTADATEIPARAGEO::DTADATEIPARAGEO(BatchHost& host) : BatchWindow(host, dateiparageo_kind()) {
  PROFILLADEN();
  FARBENNEU();
  TOOLTIPNEU();
  control("SCHALTOEFFNEN")->setFocus();
}

std::unique_ptr<RunVariant> DTADATEIPARAGEO::make_variant() { return std::make_unique<GeoRun>(options_); }

void DTADATEIPARAGEO::value_changed(int n, bool on) {
  // The bounds check keeps at() from throwing; 8 is left out, matching the missing WERT8.
  if (n >= 1 && n < static_cast<int>(options_.wert.size()) && n != 8) options_.wert.at(static_cast<std::size_t>(n)) = on;
}

}  // namespace bx::batch
