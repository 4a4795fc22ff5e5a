#pragma once
// The options of the corner batch window: the value check boxes WERT1 to WERT13 besides the
// further outputs and the format that both batch windows share.

#include <array>
#include <cstddef>

#include "batch/run/run_options.h"

namespace bx::batch {

struct CornerOptions : RunOptions {
  // WERT1 .. WERT13 at their own numbers; element 0 is never set.
  std::array<bool, 14> wert{};

  bool WERT(int n) const { return wert.at(static_cast<std::size_t>(n)); }
  bool any_value() const {
    for (std::size_t n = 1; n < wert.size(); ++n)
      if (wert[n]) return true;
    return false;
  }
};

}  // namespace bx::batch
