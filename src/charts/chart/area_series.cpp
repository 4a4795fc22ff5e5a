// Stacked area series.

#include "charts/chart/area_series.h"

#include <algorithm>
#include <random>

#include "graphics/globals.h"
#include "graphics/kit/kit.h"

namespace bx::charts {

using graphics::GRAPHICS;
using graphics::PointList;

namespace {

// Pads every row's values to n with 0 (a row of one value becomes a list of it); returns n.
std::size_t pad_rows(DataRows& rows) {
  std::size_t n = 0;
  for (DataRow& r : rows) {
    // The new list is built from *v before the assignment replaces the value v points to.
    if (const double* v = std::get_if<double>(&r.y)) r.y = std::vector<double>{*v};
    n = std::max(n, std::get<std::vector<double>>(r.y).size());
  }
  // n is the longest length, so this only lengthens lists.
  for (DataRow& r : rows) std::get<std::vector<double>>(r.y).resize(n, 0.0);
  return n;
}

// Random colour numbers for the missing colours, seeded at the first one.
void fill_random_colours(ColourList& colours, std::size_t n) {
  std::optional<std::mt19937> generator;
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double L = static_cast<double>(graphics::aColorArray.size());
  complete_colours(colours, n, [&] {
    if (!generator) generator.emplace(graphics::seconds_since_midnight());
    return ColourArg(std::max(1.0, graphics::GINTEG(uniform(*generator) * L)));
  });
}

void sort_by_x(PointList& points, bool reversed) {
  // An entry without a number at 0 sorts as x = 0. Points with equal x keep their row order, as
  // the sort is stable.
  const auto x = [](const graphics::PointEntry& e) { return graphics::number_at(e, 0).value_or(0.0); };
  bool ordered = true;
  for (std::size_t i = 1; i < points.size() && ordered; ++i)
    ordered = reversed ? x(points[i]) <= x(points[i - 1]) : x(points[i]) >= x(points[i - 1]);
  if (ordered) return;
  std::stable_sort(points.begin(), points.end(), [&](const auto& a, const auto& b) {
    return reversed ? x(a) > x(b) : x(a) < x(b);
  });
}

}  // namespace

GRAPHICS& PAINTCHARTINTEGRAL(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, DataRows& aData,
                             ColourList& aColours, NumberArg nOutline, NumberArg nMarker) {
  // Both lists are changed for the caller, even when nothing is drawn: aData keeps the padded rows
  // and aColours the added colours.
  const std::size_t n = pad_rows(aData);
  fill_random_colours(aColours, n);
  const auto mx = axis_map(aChart.x, nX), my = axis_map(aChart.y, nY);
  // With n above 0 there is at least one row, so points.front() below is valid.
  if (n == 0 || !mx || !my) return g;

  SavedCanvas saved(g, SavedCanvas::kLine | SavedCanvas::kFill | SavedCanvas::kWidth | SavedCanvas::kPattern);
  const bool background =
      aChart.background_on && graphics::whole(*aChart.background_on) == 1 && aChart.background_colour;
  std::vector<double> totals;
  for (const DataRow& r : aData) {
    double sum = 0.0;
    for (double v : std::get<std::vector<double>>(r.y)) sum += v;
    totals.push_back(sum);
  }
  // Painted from the top of the stack down, each area reaching to the base line and the next
  // covering its lower part. A row {2, 3, 4} starts with total 9, then 5, then 2. So aColours[0]
  // belongs to the last value of the rows, not the first.
  for (std::size_t j = 0; j < n; ++j) {
    PointList points;
    for (std::size_t k = 0; k < aData.size(); ++k) {
      points.push_back({mx->position(aData[k].x), my->position(totals[k])});
      // Subtracted after the point is taken, leaving the height of the next area. Only points is
      // sorted later, so totals[k] stays matched to aData[k].
      totals[k] -= std::get<std::vector<double>>(aData[k].y)[n - 1 - j];
    }
    sort_by_x(points, aChart.x.reversed == 1);
    // Down to the base line below the last point, back below the first, up to the first.
    const graphics::PointEntry first = points.front();
    const graphics::PointValue last_x = points.back()[0];
    points.push_back({last_x, nY});
    points.push_back({first[0], nY});
    points.push_back(first);
    set_line_colour(g, *aColours[j]);
    set_fill_colour(g, *aColours[j]);
    g.PAINTPOLYGON(points, 1);
    // Drops the three closing points, so that outline and markers follow the data only.
    points.resize(points.size() - 3);
    if (nOutline.is(1.0)) {
      // The canvas line colour is now that of the area, so the outline takes the one held in
      // saved.
      g.SETLINECOLOR(GRAPHICS::CHANGERGB2COLOR(saved.line()));
      g.SETLINEWIDTH(1);
      g.SETLINEPATTERN(0);
      g.PAINTLINEGROUP(points);
    }
    if (nMarker.is(1.0)) {
      set_fill_colour(g, background ? *aChart.background_colour : ColourArg(15.0));
      g.PAINTMARKERGROUP(points);
    }
  }
  return g;
}

GRAPHICS& PAINTCHARTINTEGRAL(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, DataRows& aData,
                             NumberArg nOutline, NumberArg nMarker) {
  // A fresh list on each call, so the colours are drawn anew and not handed back.
  ColourList colours;
  return PAINTCHARTINTEGRAL(g, nX, nY, aChart, aData, colours, nOutline, nMarker);
}

}  // namespace bx::charts
