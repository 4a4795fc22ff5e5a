#pragma once
// Point lists of the group figures, in world units: each entry an array of values.
//   line groups:           {x, y} a vertex of a polyline, {x1, y1, x2, y2} a separate segment;
//   point / marker groups: {x, y} or {x, y, colour} (colour number or Color object).
// Entries with fewer than two numeric values are skipped by every group figure.

#include <optional>
#include <variant>
#include <vector>

#include "graphics/colour/color.h"

namespace bx::graphics {

using PointValue = ColourArg;  // a number, or a Color object in a colour position
using PointEntry = std::vector<PointValue>;
using PointList = std::vector<PointEntry>;

// Value i of an entry as a number; empty when it is missing or not a number.
inline std::optional<double> number_at(const PointEntry& e, std::size_t i) {
  if (i >= e.size()) return std::nullopt;
  if (const double* d = std::get_if<double>(&e[i])) return *d;
  return std::nullopt;
}

}  // namespace bx::graphics
