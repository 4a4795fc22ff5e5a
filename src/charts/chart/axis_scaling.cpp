// Axis scaling and data preparation.

#include "charts/chart/axis_scaling.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "graphics/kit/kit.h"

namespace bx::charts {

using graphics::GINTEG;
using graphics::GRAPHICS;

namespace {

// Turns data rows into rounded axis limits and tick steps, and builds rows for plotting.
// SETAUTOSCALE gathers a range through x_range or y_range, each feeding a RangeScan, and
// scale_axis rounds it and writes it into the axis block. An axis with a negative low end also
// gets new offsets and a moved origin, so the series must be drawn with the origin handed back.
// SETLOGARITHMIC and SETMATHGRAPHARRAY stand apart and return new rows.
double round_to(double x, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(x * f) / f;
}

// The power of ten of v's leading digit, 1 for 47; zero is caught first because log10(0) is minus
// infinity.
double decade(double v) { return v == 0.0 ? 0.0 : GINTEG(std::log10(std::abs(v))); }

struct Range {
  double low = 0.0, high = 0.0;
};

// Keeps the running range as the rows are read: a value above the maximum raises it, otherwise
// one below the minimum lowers it.
class RangeScan {
 public:
  void start(double v) { range_ = Range{v, v}; }
  void take(double v) {
    if (!range_) return start(v);
    if (v > range_->high) range_->high = v;
    else if (v < range_->low) range_->low = v;
  }
  std::optional<Range> result() const { return range_; }

 private:
  std::optional<Range> range_;
};

const double* single(const DataRow& row) { return std::get_if<double>(&row.y); }
const std::vector<double>* several(const DataRow& row) { return std::get_if<std::vector<double>>(&row.y); }

std::optional<Range> x_range(const DataRows& rows) {
  RangeScan scan;
  for (const DataRow& r : rows) scan.take(r.x);
  return scan.result();
}

// Rows whose y part does not fit the layout code are skipped, except that the stacked layouts take
// a single number as its own sum. The rows must not be empty, since rows.front() is read;
// SETAUTOSCALE sees to that.
std::optional<Range> y_range(const DataRows& rows, int mode) {
  RangeScan scan;
  switch (mode) {
    case kSingle:
    case kSingleFromZero:
      for (const DataRow& r : rows)
        if (const double* v = single(r)) scan.take(*v);
      break;
    case kSideBySide:
      for (const DataRow& r : rows)
        if (const auto* vs = several(r))
          for (double v : *vs) scan.take(v);
      break;
    case kStacked:
    case kStackedFromZero: {
      // The range starts at the first value of the first row, then takes each row's sum.
      if (const auto* first = several(rows.front()); first && !first->empty()) scan.start(first->front());
      for (const DataRow& r : rows) {
        double sum = 0.0;
        if (const auto* vs = several(r))
          for (double v : *vs) sum += v;
        else if (const double* v = single(r))
          sum = *v;
        scan.take(sum);
      }
      break;
    }
    default: return std::nullopt;
  }
  auto range = scan.result();
  // Stacked rows {3, 4} and {5, 1} scan to 3..7 and become 0..7 here.
  if (range && mode != kSingle) {
    if (range->low > 0.0) range->low = 0.0;
    else if (range->high < 0.0) range->high = 0.0;
  }
  return range;
}

void scale_axis(AxisBlock& axis, Range range, int intervals, double* origin) {
  double u = range.low, t = range.high;
  // A NaN that comes first stays as both ends, because no later comparison with it is true; the
  // axis is then left unchanged.
  if (!std::isfinite(u) || !std::isfinite(t)) return;
  // A single value needs some width: 10 becomes 5..20 and -10 becomes -20..-5. Zero stays 0..0
  // here and gets its end of 0.1 from the rounding below.
  if (t == u) {
    if (u > 0.0) u /= 2.0, t *= 2.0;
    else u *= 2.0, t /= 2.0;
  }
  const double m = decade(t), o = decade(u);
  // A positive low end that is small against the high end drops to 0: with 5 intervals, 3 against
  // 47 is about 0.06, below 0.2.
  if (((u > 0.0 && t > 0.0) || (u < 0.0 && t < 0.0)) && u / t < 1.0 / intervals) u = 0.0;
  const double po = std::pow(10.0, o), pm = std::pow(10.0, m);
  u = u < 0.0 ? round_to(u / po - 0.1, 1) * po : GINTEG(u / po) * po;
  // A positive high end gains a tenth of its decade, so the largest value stays below the end of
  // the axis: 47 gives 4.7 + 0.1, thus 48.
  t = t < 0.0 ? GINTEG(t / pm) * pm : round_to(t / pm + 0.1, 1) * pm;
  const double F = (t - u) / intervals;
  const double G = F > 0.0 ? GINTEG(std::log10(F)) : 0.0;
  const double pg = std::pow(10.0, G);
  // Adding 0.5 before rounding pushes the step upwards: 0..48 in 5 intervals gives 9.6, then 10.1,
  // thus 10.
  const double step = round_to(F / pg + 0.5, 0) * pg;
  if (u < 0.0) {
    // These fallbacks match the defaults of complete_axis, so scaling an array not yet completed
    // moves the same axis that would be drawn.
    const double old_start = axis.start_offset.value_or(-100.0);
    const double old_end = axis.end_offset.value_or(old_start + 200.0);
    const double L = old_end - old_start;
    // With offsets -100..100 and values -21..48, v is about -60.9 and w about 139.1. The origin
    // moves by -39.1, so the axis still starts at the same point while value 0 falls on the new
    // origin.
    const double v = L * u / (std::max(t, 0.0) - u);
    const double w = L - std::abs(v);
    if (origin) *origin += old_start - v;
    axis.start_offset = v;
    axis.end_offset = w;
  }
  axis.start_value = u;
  axis.end_value = t;
  axis.tick_step = step;
}

}  // namespace

GRAPHICS& SETAUTOSCALE(GRAPHICS& g, ChartArray& aChart, const DataRows& aData, double nStepsX, double nStepsY,
                       int nMode, double* nX, double* nY) {
  if (aData.empty()) return g;
  // A step count that is not finite counts as 0 and switches scaling off for that axis.
  const double hx = std::isfinite(nStepsX) ? GINTEG(nStepsX) : 0.0;
  const double hy = std::isfinite(nStepsY) ? GINTEG(nStepsY) : 0.0;
  if (hx > 0.0)
    if (const auto r = x_range(aData)) scale_axis(aChart.x, *r, static_cast<int>(std::min(hx, 1e9)), nX);
  if (hy > 0.0)
    if (const auto r = y_range(aData, nMode)) scale_axis(aChart.y, *r, static_cast<int>(std::min(hy, 1e9)), nY);
  return g;
}

DataRows SETLOGARITHMIC(const DataRows& aData, const ValueBlock& bX, const ValueBlock& bY, int nMode) {
  DataRows copy = aData;
  for (std::size_t j = 0; j < aData.size(); ++j) {
    if (bX) copy[j].x = bX(aData[j].x);
    if (!bY) continue;
    if (nMode == kSingle || nMode == kSingleFromZero) {
      if (const double* v = single(aData[j])) copy[j].y = bY(*v);
    } else if (nMode == kStacked || nMode == kSideBySide || nMode == kStackedFromZero) {
      if (const auto* vs = several(aData[j])) {
        // The copy holds the same kind of y as its source row, so this get cannot throw.
        auto& out = std::get<std::vector<double>>(copy[j].y);
        for (std::size_t k = 0; k < vs->size(); ++k) out[k] = bY((*vs)[k]);
      }
    }
  }
  return copy;
}

DataRows SETMATHGRAPHARRAY(const ValueBlock& bFunc, double nFrom, double nTo, double nPoints) {
  if (!bFunc || !std::isfinite(nPoints)) return {};
  const double count = GINTEG(nPoints);
  // The lower bound also keeps count - 1 from being 0 in the division below.
  if (count < 2.0 || count > 65535.0) return {};
  const double lo = std::min(nFrom, nTo), hi = std::max(nFrom, nTo);
  const auto n = static_cast<std::size_t>(count);
  const double step = (hi - lo) / (count - 1.0);
  DataRows rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Each x is computed from lo rather than summed up, so rounding errors do not build up; 0 to
    // 10 with 5 points gives 0, 2.5, 5, 7.5, 10.
    const double x = lo + static_cast<double>(i) * step;
    rows.push_back({x, bFunc(x), std::nullopt});
  }
  return rows;
}

}  // namespace bx::charts
