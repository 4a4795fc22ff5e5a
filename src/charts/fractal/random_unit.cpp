/*
 * Converts the local wall-clock time to seconds since midnight, giving 0 when the local time
 * cannot be obtained.
 */
#include "charts/fractal/random_unit.h"

#include <ctime>

namespace bx::charts {

std::uint32_t RandomUnit::seconds_since_midnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

}  // namespace bx::charts
