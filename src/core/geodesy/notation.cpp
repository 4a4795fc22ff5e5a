#include "core/geodesy/notation.h"

#include <cmath>
#include <cstdint>

#include "platform/sys/numbers.h"

namespace bx::core {

using platform::INTEG;

namespace {

// Whole seconds of a packed value.
std::int32_t whole_seconds(double v) {
  return static_cast<std::int32_t>(std::lround(INTEG(v / 10000) * 3600 +
                                               std::fmod(INTEG(v / 100), 100.0) * 60 +
                                               std::fmod(v, 100.0)));
}

}  // namespace

double GRADROUND(double v) {
  double r = std::round(v * 10) / 10;
  if (std::fmod(r, 100.0) >= 60) {
    r += 40;
    if (std::fmod(r, 10000.0) - std::fmod(r, 100.0) >= 6000) r += 4000;
  }
  return r;
}

double GRADTODEZI(double v) {
  return INTEG(v / 10000) + (std::fmod(INTEG(v / 100), 100.0) * 60 + std::fmod(v, 100.0)) / 3600;
}

double DEZITOGRAD(double d) {
  const double seconds = d * 3600;
  return INTEG(d) * 10000 + INTEG(std::fmod(seconds, 3600.0) / 60) * 100 + std::fmod(seconds, 60.0);
}

double GRAAD(double& v, double delta) {
  const std::int32_t sign = delta < 0 ? -1 : 1;
  const std::int32_t s = whole_seconds(v) + sign * whole_seconds(std::round(std::fabs(delta)));
  v = s / 3600 * 10000 + s % 3600 / 60 * 100 + s % 60;
  return v;
}

}  // namespace bx::core
