/*
 * Supplies the kit's rounding, angle functions, version code, monitor size and clock seconds. The
 * two conversion functions share the 32-bit limits below and round alike, so convertible tells
 * whether whole returns the rounded value itself or a substitute. INITFUNCTION stores the version
 * code through GETUIVERSION.
 */
#include "graphics/kit/kit.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "graphics/globals.h"
#include "platform/qt/ui/screen.h"
#include "platform/qt/ui/service.h"

namespace bx::graphics {

namespace {
constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
}  // namespace

// The range is tested after rounding: 2147483647.4 still passes, 2147483647.5 rounds up to
// 2147483648 and fails.
bool convertible(double v) {
  if (!std::isfinite(v)) return false;
  const double r = std::round(v);
  return r >= kMin && r <= kMax;
}

std::int32_t whole(double v) {
  if (!std::isfinite(v)) return 0;
  const double r = std::round(v);  // halves away from zero
  // Clamped before the cast, since casting a double outside the integer's range is undefined
  // behaviour.
  if (r <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (r >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

double GINTEG(double f) { return f >= 0.0 ? std::floor(f) : std::ceil(f); }

double GATAN2(double fY, double fX) {
  if (fX > 0.0) return std::atan(fY / fX);
  // atan covers the right half plane only, so a negative fX shifts the result by pi: (1, -1) gives
  // -pi/4 + pi = 3pi/4. An fY of 0 takes the minus branch.
  if (fX < 0.0) return fY > 0.0 ? std::atan(fY / fX) + std::numbers::pi : std::atan(fY / fX) - std::numbers::pi;
  if (fY > 0.0) return std::numbers::pi / 2.0;
  if (fY < 0.0) return -std::numbers::pi / 2.0;
  return 0.0;
}

double GASIN(double f) {
  // The ends are handled apart because the divisor below is 0 there. An f beyond them makes the
  // root, and so the result, NaN.
  if (f == 1.0) return std::numbers::pi / 2.0;
  if (f == -1.0) return -std::numbers::pi / 2.0;
  return std::atan(f / std::sqrt(1.0 - f * f));
}

double GETGRAPHICSVERSION() { return 12.05; }

std::uint16_t ui_version_code(std::string_view text) {
  static constexpr struct {
    // The texts are string literals: the table is static.
    std::string_view text;
    std::uint16_t code;
  } kVersions[] = {{"2.0", 20}, {"2.5", 25}, {"2.6", 26}, {"2.7", 27}, {"2.8", 28}};
  // Table order decides, not the position in the text: "2.8 2.5" gives 25.
  for (const auto& v : kVersions)
    if (text.find(v.text) != std::string_view::npos) return v.code;
  return 27;
}

std::uint16_t GETUIVERSION() {
  nUIVersion = ui_version_code({});
  return nUIVersion;
}

void INITFUNCTION() { GETUIVERSION(); }

namespace {
QSize monitor_size() {
  platform::Screen& s = platform::ui<platform::Screen>();
  return s.monitor_count() > 1 ? s.virtual_size() : s.primary_size();
}
}  // namespace

int GETMONITORWIDTH() { return monitor_size().width(); }
int GETMONITORHEIGHT() { return monitor_size().height(); }

std::uint32_t seconds_since_midnight() {
  const auto now = std::chrono::system_clock::now();
  // The clock counts from a UTC midnight, so flooring to days gives today's; the result stays
  // below 86400.
  const auto since_midnight = now - std::chrono::floor<std::chrono::days>(now);
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(since_midnight).count());
}

}  // namespace bx::graphics
