#pragma once
// The chart methods of the canvas, as free functions taking the canvas: the chart array and the
// empty chart, the series drawn into it, the pie, the legend and the axis scaling.

#include "charts/chart/area_series.h"
#include "charts/chart/axis_scaling.h"
#include "charts/chart/bar_series.h"
#include "charts/chart/chart_array.h"
#include "charts/chart/empty_chart.h"
#include "charts/chart/legend.h"
#include "charts/chart/line_series.h"
#include "charts/chart/pie_chart.h"
