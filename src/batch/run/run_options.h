#pragma once
// The options that both batch windows share: the further outputs WEIT1 to WEIT5 (line number,
// comment lines, empty lines, error messages, object description) and the format.

#include <array>
#include <cstddef>

#include "batch/output/layout.h"

namespace bx::batch {

struct RunOptions {
  // WEIT1 .. WEIT5 at their own numbers; element 0 is never set.
  std::array<bool, 6> weit{};
  Format format = Format::columns;

  bool WEIT(int n) const { return weit.at(static_cast<std::size_t>(n)); }
};

}  // namespace bx::batch
