// Single bars, pillars and grouped bars.

#include "charts/chart/bar_series.h"

#include <algorithm>
#include <cmath>

namespace bx::charts {

using graphics::GRAPHICS;

namespace {

// The common frame of the three bar series: the mappings of both axes, the saved colours and
// the outline in the label colour of axis X. Usable only when both axes place values and there
// are rows. An axis without a scale (equal start and end values) has the scale 0: the bars still
// stand, each at the position that gives.
class BarFrame {
 public:
  BarFrame(GRAPHICS& g, double nX, double nY, const ChartArray& chart, const DataRows& rows)
      : g_(g), saved_(g, SavedCanvas::kLine | SavedCanvas::kFill), x_(axis_map(chart.x, nX, EmptyScale::Zero)),
        y_(axis_map(chart.y, nY, EmptyScale::Zero)), outline_(chart.x.label_colour), rows_(rows.size()) {}

  bool usable() const { return x_ && y_ && rows_ > 0; }
  void set_outline() {
    if (outline_) set_line_colour(g_, *outline_);
  }
  // The axis length per row.
  double pitch() const { return x_->length / static_cast<double>(rows_); }
  const AxisMap& x() const { return *x_; }
  const AxisMap& y() const { return *y_; }

  void bar(double centre, double width, double bottom, double top) {
    g_.PAINTRECTANGLEALIGNED(centre - width / 2.0, bottom, centre + width / 2.0, top, 1);
  }

 private:
  GRAPHICS& g_;  // the canvas of the call; the object lives only inside that call
  SavedCanvas saved_;
  std::optional<AxisMap> x_, y_;
  std::optional<ColourArg> outline_;
  std::size_t rows_;
};

// The row's own width: a number not below 0 as element 3.
double row_width(const DataRow& row, double fallback) {
  if (row.third)
    if (const double* w = std::get_if<double>(&*row.third); w && *w >= 0.0) return *w;
  return fallback;
}

std::size_t longest(const DataRows& rows) {
  std::size_t n = 0;
  for (const DataRow& r : rows) n = std::max(n, values_of(r).size());
  return n;
}

ColourList completed_colours(const GRAPHICS& g, ColourList& colours, std::size_t n) {
  const graphics::RgbValue fill = g._NFILLCOLOR;
  complete_colours(colours, n, [&] { return ColourArg(GRAPHICS::CHANGERGB2COLOR(fill)); });
  return colours;
}

}  // namespace

GRAPHICS& PAINTCHARTBAR(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, const DataRows& aData,
                        const std::optional<ColourArg>& uColour) {
  BarFrame frame(g, nX, nY, aChart, aData);
  if (!frame.usable()) return g;
  frame.set_outline();
  set_fill_colour(g, uColour ? *uColour : ColourArg(GRAPHICS::CHANGERGB2COLOR(g._NFILLCOLOR)));
  const double w0 = frame.pitch() * 0.6;
  for (const DataRow& row : aData) {
    const double* y = std::get_if<double>(&row.y);
    if (!y) continue;  // a row of several values has no single bar
    frame.bar(frame.x().position(row.x), row_width(row, w0), nY, frame.y().position(*y));
  }
  return g;
}

GRAPHICS& PAINTCHARTPILLAR(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, const DataRows& aData,
                           ColourList& aColours) {
  BarFrame frame(g, nX, nY, aChart, aData);
  const ColourList colours = completed_colours(g, aColours, longest(aData));
  if (!frame.usable()) return g;
  frame.set_outline();
  const double w0 = frame.pitch() * 0.6;
  for (const DataRow& row : aData) {
    const double c = frame.x().position(row.x), w = row_width(row, w0);
    double bottom = nY;
    const std::vector<double> values = values_of(row);
    for (std::size_t k = 0; k < values.size(); ++k) {
      set_fill_colour(g, *colours[k]);
      const double top = bottom + frame.y().direction * frame.y().offset(values[k]);
      frame.bar(c, w, bottom, top);
      bottom = top;
    }
  }
  return g;
}

GRAPHICS& PAINTCHARTPILLAR(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, const DataRows& aData) {
  ColourList colours;
  return PAINTCHARTPILLAR(g, nX, nY, aChart, aData, colours);
}

GRAPHICS& PAINTCHARTMULTIBAR(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, const DataRows& aData,
                             ColourList& aColours, NumberArg nOverlap) {
  BarFrame frame(g, nX, nY, aChart, aData);
  const std::size_t n_max = longest(aData);
  const ColourList colours = completed_colours(g, aColours, n_max);
  if (!frame.usable()) return g;
  const std::optional<double>& overlap = nOverlap.value();
  const double f = overlap && *overlap >= -1.0 && *overlap <= 1.0 ? 1.0 - *overlap : 0.0;
  frame.set_outline();
  const double w0 = frame.pitch() / ((static_cast<double>(n_max) - 1.0) * f + 1.0 + 1.33333333);
  for (const DataRow& row : aData) {
    const double c = frame.x().position(row.x), w = row_width(row, w0);
    const std::vector<double> values = values_of(row);
    double centre = c - (static_cast<double>(values.size()) - 1.0) * w * f / 2.0;
    for (std::size_t k = 0; k < values.size(); ++k) {
      set_fill_colour(g, *colours[k]);
      frame.bar(centre, w, nY, frame.y().position(values[k]));
      centre += w * f;
    }
  }
  return g;
}

GRAPHICS& PAINTCHARTMULTIBAR(GRAPHICS& g, double nX, double nY, const ChartArray& aChart, const DataRows& aData,
                             NumberArg nOverlap) {
  ColourList colours;
  return PAINTCHARTMULTIBAR(g, nX, nY, aChart, aData, colours, nOverlap);
}

}  // namespace bx::charts
