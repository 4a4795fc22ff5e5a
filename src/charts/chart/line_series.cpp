// Line, spline and scatter series.

#include "charts/chart/line_series.h"

#include "charts/chart/chart_canvas.h"
#include "graphics/kit/kit.h"

namespace bx::charts {

using graphics::GRAPHICS;
using graphics::PointList;

namespace {

// Exists only when both axes can be mapped; the series functions draw nothing otherwise.
struct Mapping {
  AxisMap x, y;
};

std::optional<Mapping> mapping(const ChartArray& chart, double nX, double nY) {
  const auto x = axis_map(chart.x, nX), y = axis_map(chart.y, nY);
  if (!x || !y) return std::nullopt;
  return Mapping{*x, *y};
}

// The world positions of the rows with one y value, in row order.
PointList positions(const Mapping& m, const DataRows& rows) {
  // Rows holding a list of y values are skipped, so the result can be shorter than rows and its
  // indexes need not match theirs.
  PointList points;
  points.reserve(rows.size());
  for (const DataRow& r : rows)
    if (const double* y = std::get_if<double>(&r.y)) points.push_back({m.x.position(r.x), m.y.position(*y)});
  return points;
}

// A series in one colour, as a line or a spline, with optional markers.
template <class Draw>
GRAPHICS& series(GRAPHICS& g, double nX, double nY, const ChartArray& chart, const DataRows& rows,
                 NumberArg nMarker, const std::optional<ColourArg>& uColour, Draw draw) {
  // This return comes before any canvas setting is touched.
  const auto m = mapping(chart, nX, nY);
  if (!m) return g;
  SavedCanvas saved(g, SavedCanvas::kLine | SavedCanvas::kFill);
  set_line_colour(g, uColour ? *uColour : ColourArg(GRAPHICS::CHANGERGB2COLOR(g._NLINECOLOR)));
  // The callback draws the curve and hands back the points in the order it used. The markers
  // follow afterwards so that they lie on top of the curve.
  const PointList points = draw(positions(*m, rows));
  if (nMarker.is(1.0) && !points.empty()) {
    // The chart array is only read here and may not have been completed, so each element is
    // checked for presence before use; if either is absent, the markers are filled with white.
    const bool background =
        chart.background_on && graphics::whole(*chart.background_on) == 1 && chart.background_colour;
    set_fill_colour(g, background ? *chart.background_colour : ColourArg(15.0));
    g.PAINTMARKERGROUP(points);
  }
  return g;
}

}  // namespace

GRAPHICS& PAINTCHARTLINE(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, const DataRows& aData,
                         NumberArg nMarker, const std::optional<ColourArg>& uColour) {
  // The points are taken by value, so the callback owns its list and can return it for the
  // markers.
  return series(g, nX, nY, aChart, aData, nMarker, uColour, [&](PointList points) {
    g.PAINTLINEGROUP(points);
    return points;
  });
}

GRAPHICS& PAINTCHARTSPLINE(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, const DataRows& aData,
                           double fSmoothing, NumberArg nMarker, const std::optional<ColourArg>& uColour) {
  return series(g, nX, nY, aChart, aData, nMarker, uColour, [&](PointList points) {
    // Only the first and last points are compared, and by mapped position rather than data value;
    // nothing is sorted. Positions 5, 3, 1 become 1, 3, 5, while 1, 5, 3 stay as they are.
    if (!points.empty() && graphics::number_at(points.front(), 0) > graphics::number_at(points.back(), 0))
      points = PointList(points.rbegin(), points.rend());
    if (!points.empty()) g.PAINTSPLINE(points, fSmoothing);
    return points;
  });
}

// No canvas state is saved because none is set here: colours travel inside the points.
GRAPHICS& PAINTCHARTSCATTER(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, const DataRows& aData) {
  const auto m = mapping(aChart, nX, nY);
  if (!m || aData.empty()) return g;
  PointList points;
  points.reserve(aData.size());
  for (const DataRow& r : aData) {
    const double* y = std::get_if<double>(&r.y);
    // A skipped row also loses its colour element, so the points after it keep the colour that was
    // in force before.
    if (!y) continue;
    // The entry has two elements, or three when the row brings its own, which is passed on
    // unchanged.
    graphics::PointEntry p{m->x.position(r.x), m->y.position(*y)};
    if (r.third) p.push_back(*r.third);
    points.push_back(std::move(p));
  }
  // The marker code is read from the canvas, so the caller chooses between pixels and symbols
  // before the call.
  if (g._NMARKERSURF == 1) g.PAINTPOINTGROUP(points);
  else g.PAINTMARKERGROUP(points);
  return g;
}

}  // namespace bx::charts
