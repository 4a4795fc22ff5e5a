#pragma once
// Bar series drawn into an empty chart: single bars, pillars of stacked segments and groups of
// bars side by side. Bars stand on the line of axis X (y = nY), are filled in their colour and
// outlined in the label colour of axis X. On an axis whose start and end values are equal (or
// whose offsets are) the scale is 0: every value of that axis lies at its low offset, and each bar
// stands there. The chart array is only read.

#include <optional>

#include "charts/chart/chart_array.h"
#include "charts/chart/chart_canvas.h"
#include "charts/chart/chart_types.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

// One bar per row {x, y [, width]}, all in uColour (absent: the canvas's fill colour). A row's
// own width (a number not below 0) is taken in world units; otherwise 0.6 of the axis length
// divided by the number of rows.
graphics::GRAPHICS& PAINTCHARTBAR(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                  const DataRows& aData, const std::optional<ColourArg>& uColour = {});

// One pillar per row {x, {y1, ..., yn} [, width]}: segment k in colour entry k, stacked on the
// segment before. aColours is grown to the longest row and its empty entries filled with the
// canvas's fill colour; without it those colours serve for this call only.
graphics::GRAPHICS& PAINTCHARTPILLAR(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                     const DataRows& aData, ColourList& aColours);
graphics::GRAPHICS& PAINTCHARTPILLAR(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                     const DataRows& aData);

// One group of bars per row, bar k in colour entry k. nOverlap from -1 to 1 sets how far
// neighbouring bars overlap (0 they touch, 1 they lie on each other, -1 a bar width apart); any
// other value, absence included, counts as 1.
graphics::GRAPHICS& PAINTCHARTMULTIBAR(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                       const DataRows& aData, ColourList& aColours,
                                       NumberArg nOverlap = {});
graphics::GRAPHICS& PAINTCHARTMULTIBAR(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                       const DataRows& aData, NumberArg nOverlap = {});

}  // namespace bx::charts
