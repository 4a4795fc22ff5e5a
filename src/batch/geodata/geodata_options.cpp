/*
 * Tests the value boxes by number on each call; nothing is cached, so current ticks count.
 */
#include "batch/geodata/geodata_options.h"

namespace bx::batch {

bool GeoOptions::any_value() const {
  for (int n = 1; n <= 18; ++n)
    if (n != 8 && WERT(n)) return true;
  return false;
}

bool GeoOptions::ohne_suche() const {
  for (const int n : {5, 6, 7, 9, 10, 15, 16, 17, 18})
    if (WERT(n)) return false;
  return true;
}

}  // namespace bx::batch
