#pragma once
// One data series drawn into an empty chart as a polyline, a smoothing spline or single points
// and marker symbols. The chart array and the data rows are only read; values outside an axis's
// range are drawn beyond its end, on the straight continuation of the mapping.

#include <optional>

#include "charts/chart/chart_array.h"
#include "charts/chart/chart_types.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

// The rows {x, y} joined in row order, in uColour (absent: the canvas's line colour). With
// nMarker equal to 1 the points get markers filled with the chart's background colour (when the
// background is on) or white. The canvas's line and fill colours are as before afterwards.
graphics::GRAPHICS& PAINTCHARTLINE(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                   const DataRows& aData, NumberArg nMarker = {},
                                   const std::optional<ColourArg>& uColour = {});

// As PAINTCHARTLINE with a smoothing spline; points whose first x lies right of the last are
// handed to the spline in reverse order.
graphics::GRAPHICS& PAINTCHARTSPLINE(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                     const DataRows& aData, double fSmoothing = 0.0,
                                     NumberArg nMarker = {},
                                     const std::optional<ColourArg>& uColour = {});

// One point per row: single pixels when the canvas's marker code is 1, else marker symbols. A
// row's third element colours its point and the following ones; the canvas is left unchanged.
graphics::GRAPHICS& PAINTCHARTSCATTER(graphics::GRAPHICS& g, double nX, double nY, const ChartArray& aChart,
                                      const DataRows& aData);

}  // namespace bx::charts
