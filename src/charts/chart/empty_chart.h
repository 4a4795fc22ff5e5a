#pragma once
// PAINTCHARTEMPTY: completes the chart array and draws the empty chart: background, both axes
// with their grid lines, axis line, arrow head, tick marks, labels and title, and the frame.

#include "charts/chart/chart_array.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

// The origin (nX, nY) is the point of the value mapping; the tick lists of the drawn axes go to
// aChart.tick_lists. The canvas's text, line and fill colours, line width and font object are
// as before when it returns; the font settings keep the chart's last font.
graphics::GRAPHICS& PAINTCHARTEMPTY(graphics::GRAPHICS& g, double nX, double nY, ChartArray& aChart);

}  // namespace bx::charts
