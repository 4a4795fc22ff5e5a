#pragma once
// Number helpers shared by the whole program.

#include <cmath>

namespace bx::platform {

// The integral part of n, truncated toward zero (floor for n >= 0, ceiling for n < 0).
inline double INTEG(double n) { return std::trunc(n); }

}  // namespace bx::platform
