#pragma once
// Preparing a chart: axis limits and tick steps from data rows (SETAUTOSCALE), transformed
// copies of data rows (SETLOGARITHMIC) and sampled functions (SETMATHGRAPHARRAY).

#include "charts/chart/chart_array.h"
#include "charts/chart/chart_types.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

// Layout codes of the y part of data rows: 0 one number, 1 values stacked at x (their sum
// counts), 2 values side by side (each counts), 3 one number with 0 in the range, 4 as 1.
// Codes 1 to 4 include 0 in the y range.
enum Layout : int { kSingle = 0, kStacked = 1, kSideBySide = 2, kSingleFromZero = 3, kStackedFromZero = 4 };

// Writes rounded start and end values and a tick step into the axis blocks of aChart for the
// axes whose wanted number of intervals (integer part) is above 0. On an axis whose rounded
// minimum is below 0 the offsets are moved so that the value 0 lies at the origin while the axis
// keeps its length and start point; the origin coordinate (nX or nY, when given) moves with it.
// Rows without values, or a y layout other than 0 to 4, leave the axis alone.
graphics::GRAPHICS& SETAUTOSCALE(graphics::GRAPHICS& g, ChartArray& aChart, const DataRows& aData, double nStepsX,
                                 double nStepsY, int nMode = kSingle, double* nX = nullptr, double* nY = nullptr);

// A copy of aData whose x values went through bX and whose y values (by the layout code) went
// through bY; an empty block leaves its part as copied. Further row elements are copied.
DataRows SETLOGARITHMIC(const DataRows& aData, const ValueBlock& bX, const ValueBlock& bY, int nMode = kSingle);

// nPoints rows {x, bFunc(x)} at evenly spaced x from the smaller to the larger of nFrom and nTo.
// Fewer than 2 points, or more than 65535, give no rows.
DataRows SETMATHGRAPHARRAY(const ValueBlock& bFunc, double nFrom, double nTo, double nPoints);

}  // namespace bx::charts
