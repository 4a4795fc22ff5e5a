/*
 * Splits packed values into degrees, minutes and seconds by division and remainder. GRAAD adds in
 * whole seconds, so carries and borrows resolve themselves on repacking; GRADROUND stays packed
 * and carries by hand.
 */
#include "core/geodesy/notation.h"

#include <cmath>
#include <cstdint>

#include "platform/sys/numbers.h"

namespace bx::core {

using platform::fmod_whole;
using platform::INTEG;
using platform::round_half_away;

namespace {

// Whole seconds of a packed value.
std::int32_t whole_seconds(double v) {
  return static_cast<std::int32_t>(std::lround(INTEG(v / 10000) * 3600 +
                                               fmod_whole(INTEG(v / 100), 100) * 60 +
                                               fmod_whole(v, 100)));
}

}  // namespace

double GRADROUND(double v) {
  double r = round_half_away(v * 10) / 10;
  if (fmod_whole(r, 100) >= 60) {
    // Adding 40 turns 60 seconds into a minute: 95960 becomes 96000, then 4000 more gives 100000.
    r += 40;
    if (fmod_whole(r, 10000) - fmod_whole(r, 100) >= 6000) r += 4000;
  }
  return r;
}

double GRADTODEZI(double v) {
  return INTEG(v / 10000) + (fmod_whole(INTEG(v / 100), 100) * 60 + fmod_whole(v, 100)) / 3600;
}

double DEZITOGRAD(double d) {
  const double seconds = d * 3600;
  return INTEG(d) * 10000 + INTEG(fmod_whole(seconds, 3600) / 60) * 100 + fmod_whole(seconds, 60);
}

double GRAAD(double& v, double delta) {
  const std::int32_t sign = delta < 0 ? -1 : 1;
  // The sign stays apart so that delta is split as a magnitude: 100500 - 1000 is 36300 - 600 =
  // 35700 seconds, repacked as 95500.
  const std::int32_t s = whole_seconds(v) + sign * whole_seconds(round_half_away(std::fabs(delta)));
  v = s / 3600 * 10000 + s % 3600 / 60 * 100 + s % 60;
  return v;
}

bool minutes_or_seconds_above_59(std::string_view packed) {
  // The length test comes first: shorter texts give false without reaching substr.
  return packed.size() >= 6 &&
         (platform::text_value(packed.substr(2, 2)) > 59 || platform::text_value(packed.substr(4, 2)) > 59);
}

}  // namespace bx::core
