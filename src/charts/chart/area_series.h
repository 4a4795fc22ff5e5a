#pragma once
// PAINTCHARTINTEGRAL: stacked areas drawn into an empty chart, one filled polygon per stacking
// level from the base line y = nY up to the running sum of the row's values.

#include <optional>

#include "charts/chart/chart_array.h"
#include "charts/chart/chart_canvas.h"
#include "charts/chart/chart_types.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

// Rows {x, {v1, ..., vn}}; shorter value lists are padded with 0 in the caller's rows. Colour
// entry 1 colours the uppermost band (the last value of every row), entry n the bottom band;
// aColours is grown to n and its empty entries get random colour numbers of the colour table.
// nOutline 1 traces every level's upper edge in the caller's line colour, 1 pixel wide (which
// stays in force for the following levels); nMarker 1 marks its points. The canvas's line and
// fill colours, line width and pattern are as before afterwards.
graphics::GRAPHICS& PAINTCHARTINTEGRAL(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                       DataRows& aData, ColourList& aColours, NumberArg nOutline = {},
                                       NumberArg nMarker = {});
// The same without a colour array: every band takes a random colour for this call only.
graphics::GRAPHICS& PAINTCHARTINTEGRAL(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                       DataRows& aData, NumberArg nOutline = {},
                                       NumberArg nMarker = {});

}  // namespace bx::charts
