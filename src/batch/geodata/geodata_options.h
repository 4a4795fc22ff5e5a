#pragma once
// The options of the geodata batch window as the run and the computation read them: the value
// check boxes WERT1 to WERT18 (there is no WERT8), the further outputs WEIT1 to WEIT5 and the
// format. The window keeps one of these current while the user ticks; the run reads it line by
// line, so a change made during a run applies from the next line on.

#include <array>

#include "batch/run/run_options.h"

namespace bx::batch {

struct GeoOptions : RunOptions {
  // WERT1 .. WERT18 at their own numbers; element 0 and WERT8 are never set.
  std::array<bool, 19> wert{};

  bool WERT(int n) const { return wert.at(static_cast<std::size_t>(n)); }

  // Whether any of the seventeen value boxes is ticked (WEIT1 to WEIT5 do not count).
  bool any_value() const;
  // True when no sheet or place value is chosen: point inputs then skip the register look-ups.
  bool ohne_suche() const;
  // Whether the strip pair is wanted (western or eastern strip).
  bool strip_pair() const { return WERT(11) || WERT(12); }
};

}  // namespace bx::batch
