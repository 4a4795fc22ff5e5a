#pragma once
// PAINTCHARTPIE: a pie of one sector per row, its angle the row's share of the total, with
// optional labels in which "%" stands for the row's percentage or "#" for its value.

#include <optional>
#include <string>
#include <vector>

#include "charts/chart/chart_types.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

// A pie row; the empty elements are completed in the caller's rows: no label, the canvas's fill
// colour, not pulled out.
struct PieRow {
  double value = 0.0;
  std::optional<std::string> label;
  std::optional<ColourArg> colour;
  std::optional<bool> pulled;  // true: the sector moved out of the pie by a fifth of the radius
};
using PieRows = std::vector<PieRow>;

// Sectors clockwise from straight up around (nX, nY) with radius nRadius. nOutline 1 outlines
// every sector in the canvas's line colour, anything else (a logical value too) in its own
// colour; uLabelColour colours every label, absent each label takes the inverse of its sector's
// colour. Rows without a total to divide by (none, or values adding up to 0) are completed but
// draw nothing.
graphics::GRAPHICS& PAINTCHARTPIE(graphics::GRAPHICS& g, double nX, double nY, double nRadius, PieRows& aData,
                                  NumberArg nOutline = {},
                                  const std::optional<ColourArg>& uLabelColour = {});

// The whole-degree sector angles of values (start and end per row), the last row closing at 360;
// empty when the values add up to 0 or to no finite total.
std::vector<std::pair<double, double>> pie_angles(const std::vector<double>& values);
// The whole percentages of values, the last row taking what the others leave of 100; empty as
// pie_angles.
std::vector<double> pie_percentages(const std::vector<double>& values);

}  // namespace bx::charts
