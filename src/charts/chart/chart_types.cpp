// Value types of the chart methods.

#include "charts/chart/chart_types.h"

#include "graphics/kit/kit.h"

namespace bx::charts {

namespace {
// The range is tested on the whole number, not on v, so 10.4 passes an upper bound of 10 as 10.
// The convertible test comes before the conversion.
std::optional<int> whole_within(double v, int lo, int hi) {
  if (!graphics::convertible(v)) return std::nullopt;
  const int w = graphics::whole(v);
  if (w < lo || w > hi) return std::nullopt;
  return w;
}
}  // namespace

// The caller computes with the returned whole number, while an accepted e may still hold a
// fraction. The fallback is not itself tested against lo, hi or extra.
int checked_whole(std::optional<double>& e, int lo, int hi, int fallback, bool (*extra)(int)) {
  if (e)
    if (const auto v = whole_within(*e, lo, hi); v && (!extra || extra(*v))) return *v;
  e = static_cast<double>(fallback);
  return fallback;
}

// Both sides stand or fall together: {60, 9} is replaced by the whole fallback, not just in its
// width.
DIMENSION checked_font_cell(std::optional<FontCell>& e, DIMENSION fallback) {
  if (e) {
    const DIMENSION d = std::holds_alternative<double>(*e) ? DIMENSION{std::get<double>(*e), std::get<double>(*e)}
                                                           : std::get<DIMENSION>(*e);
    const auto w = whole_within(d.WIDTH, 2, 50), h = whole_within(d.HEIGHT, 2, 50);
    if (w && h) return DIMENSION{static_cast<double>(*w), static_cast<double>(*h)};
  }
  e = fallback;
  return fallback;
}

// The variant has just these two alternatives, so a row without a single number holds a list,
// which is copied.
std::vector<double> values_of(const DataRow& row) {
  if (const double* v = std::get_if<double>(&row.y)) return {*v};
  return std::get<std::vector<double>>(row.y);
}

}  // namespace bx::charts
