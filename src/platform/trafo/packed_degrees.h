#pragma once
// The packed degree notation: degrees × 10000 + minutes × 100 + seconds in one number
// (51°54'30.5" is 515430.5), and its conversion to and from decimal degrees.

#include <cmath>

#include "platform/sys/numbers.h"

namespace bx::platform {

// Decimal degrees of a packed value; each part keeps the sign of the whole value.
inline double packed_to_decimal(double v) {
  return INTEG(v / 10000) + (std::fmod(INTEG(v / 100), 100.0) * 60 + std::fmod(v, 100.0)) / 3600;
}

// Packed value of decimal degrees, the seconds with their full fraction (not rounded).
inline double decimal_to_packed(double d) {
  const double seconds = d * 3600;
  return INTEG(d) * 10000 + INTEG(std::fmod(seconds, 3600.0) / 60) * 100 + std::fmod(seconds, 60.0);
}

}  // namespace bx::platform
