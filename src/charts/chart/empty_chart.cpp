// The empty chart: axes with ticks, labels and titles, grid, background and frame.

#include "charts/chart/empty_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/chart/chart_canvas.h"
#include "graphics/kit/kit.h"

namespace bx::charts {

using graphics::GINTEG;
using graphics::PointList;

namespace {

enum class Which { X, Y };

// The geometry of one axis: where it lies and where its ticks are.
struct AxisLayout {
  const AxisSettings& s;  // the chart's settings; the layout lives only inside the call that draws the chart
  Which which;
  double o;  // origin coordinate along the axis
  double d;  // +1, or -1 for a reversed axis
  double start, end;  // start point (value p) and end point (value q) along the axis
  std::vector<double> positions, values;

  AxisLayout(const AxisSettings& settings, Which w, double origin)
      : s(settings), which(w), o(origin), d(settings.direction()), start(origin + d * settings.low),
        end(origin + d * settings.high) {}

  double length() const { return s.high - s.low; }
  double lower() const { return std::min(start, end); }
  double upper() const { return std::max(start, end); }

  // Ticks at whole multiples of the world step from the origin (alignment 0, 1) or from the
  // start point (alignment 2). An axis whose values, offsets or step leave the world step
  // undefined or 0 gets no ticks.
  void compute_ticks() {
    const double L = length();
    const double scale = L / (s.end_value - s.start_value);
    const double w = std::abs(s.tick_step * scale);
    if (!std::isfinite(scale) || scale == 0.0 || !std::isfinite(w) || w == 0.0) return;
    double f = 0.0;
    if (s.tick_alignment != 2) {
      const double r = -s.low / w;
      f = (r - GINTEG(r)) * w;
    }
    const double n = GINTEG(L / w);
    for (double i = 0.0; i <= n + 1.0; i += 1.0) {
      const double t = i * w + f;
      if (t < -0.000001 || t > L + 0.000001) continue;
      positions.push_back(o + d * (s.low + t));
      values.push_back(s.start_value + t / scale);
    }
  }
};

// A line across the chart at a tick, from one end of the other axis to the other.
void grid_line(GRAPHICS& g, const AxisLayout& axis, const AxisLayout& other, double at) {
  if (axis.which == Which::X) g.PAINTLINE(at, other.start, at, other.end);
  else g.PAINTLINE(other.start, at, other.end, at);
}

class EmptyChart {
 public:
  EmptyChart(GRAPHICS& g, double nX, double nY, ChartArray& chart, const ChartSettings& s)
      : g_(g), nX_(nX), nY_(nY), chart_(chart), s_(s), x_(s.x, Which::X, nX), y_(s.y, Which::Y, nY) {}

  void draw() {
    if (s_.background_on) background();
    axis(x_, y_);
    axis(y_, x_);
    if (s_.frame_on) frame();
  }

 private:
  // A point at distance `along` on the axis and `across` from its cross line.
  std::pair<double, double> point(const AxisLayout& a, double along, double across) const {
    return a.which == Which::X ? std::pair{along, nY_ + across} : std::pair{nX_ + across, along};
  }

  void background() {
    set_line_colour(g_, s_.background_colour);
    set_fill_colour(g_, s_.background_colour);
    g_.PAINTRECTANGLEALIGNED(x_.start, y_.start, x_.end, y_.end, 1);
    g_._NFILLCOLOR = saved_fill_;
    g_._NLINECOLOR = saved_line_;
  }

  void frame() {
    g_.SETLINEWIDTH(s_.frame_width);
    set_line_colour(g_, s_.frame_colour);
    g_.PAINTRECTANGLEALIGNED(x_.start, y_.start, x_.end, y_.end, 0);
  }

  void axis(AxisLayout& a, const AxisLayout& other) {
    if (a.s.hidden) return;
    a.compute_ticks();
    tick_list(a);
    grid_lines(a, other);
    set_line_colour(g_, a.s.axis_colour);
    const auto [x1, y1] = point(a, a.start, 0.0);
    const auto [x2, y2] = point(a, a.end, 0.0);
    g_.PAINTLINE(x1, y1, x2, y2);
    if (a.s.arrow != 0) arrow_head(a);
    const int label_side = label_side_used(a);
    tick_marks(a);
    int title_side = a.s.title_side;
    double D = 0.0;
    bool title_after_labels = false;
    if (title_side != 0) {
      if (title_side == 4) title_side = label_side != 0 ? label_side : (a.which == Which::X ? 2 : 1);
      if (a.s.tick_marks != 0) D = a.s.tick_size;
      if ((title_side == 1 && label_side == 2) || (title_side == 2 && label_side == 1)) {
        D = a.s.tick_marks == 3 ? a.s.tick_size : 0.0;
      } else {
        title_after_labels = label_side != 0;
      }
    }
    if (label_side != 0) {
      const double extent = labels(a, label_side);
      if (title_after_labels) D = a.s.tick_size + extent;
    }
    if (title_side != 0) title(a, title_side, D);
  }

  void tick_list(const AxisLayout& a) {
    if (s_.tick_list_kind == 1) {
      std::vector<double> out;
      out.reserve(a.positions.size());
      for (double p : a.positions) out.push_back(p - a.o);
      chart_.tick_lists.push_back(std::move(out));
    } else if (s_.tick_list_kind == 2) {
      chart_.tick_lists.push_back(a.values);
    }
  }

  void grid_lines(const AxisLayout& a, const AxisLayout& other) {
    const bool on = a.which == Which::X ? (s_.grid == 1 || s_.grid == 3) : (s_.grid == 2 || s_.grid == 3);
    if (s_.grid != 0) set_line_colour(g_, s_.grid_colour);
    if (!on) return;
    for (double p : a.positions)
      if (p != a.o) grid_line(g_, a, other, p);
  }

  void arrow_head(const AxisLayout& a) {
    int arrow = a.s.arrow;
    if (arrow == 1) arrow = a.s.reversed == 1 ? 3 : 2;
    const double e = arrow == 2 ? a.upper() : a.lower();
    const double u = arrow == 2 ? 1.0 : -1.0;
    const double s = a.s.tick_size;
    const auto p1 = point(a, e, -0.75 * s), p2 = point(a, e, 0.75 * s), p3 = point(a, e + 1.5 * s * u, 0.0);
    const PointList points{{p1.first, p1.second}, {p2.first, p2.second}, {p3.first, p3.second}};
    set_fill_colour(g_, a.s.arrow_fill);
    g_.PAINTPOLYGON(points, 1);
    g_._NFILLCOLOR = saved_fill_;
  }

  static int label_side_used(const AxisLayout& a) {
    if (a.s.label_side == 0) return 0;
    if (a.s.tick_marks == 1 || a.s.tick_marks == 2) return a.s.tick_marks;
    if (a.s.label_side == 3) return a.which == Which::X ? 2 : 1;
    return a.s.label_side;
  }

  // Side 1 lies above axis X and left of axis Y; `across` grows toward side 1 on axis X and
  // toward side 2 on axis Y, hence the sign.
  double side_sign(const AxisLayout& a, int side) const {
    const double toward_side1 = a.which == Which::X ? 1.0 : -1.0;
    return side == 1 ? toward_side1 : -toward_side1;
  }

  void tick_marks(const AxisLayout& a) {
    if (a.s.tick_marks == 0) return;
    const double s = a.s.tick_size;
    const double e1 = (a.s.tick_marks == 1 || a.s.tick_marks == 3) ? s : 0.0;
    const double e2 = (a.s.tick_marks == 2 || a.s.tick_marks == 3) ? s : 0.0;
    for (double p : a.positions) {
      if (a.s.tick_alignment == 1 && std::abs(p - a.o) < 1.0) continue;
      const auto [x1, y1] = point(a, p, side_sign(a, 1) * e1);
      const auto [x2, y2] = point(a, p, side_sign(a, 2) * e2);
      g_.PAINTLINE(x1, y1, x2, y2);
    }
  }

  void set_font(const DIMENSION& cell, int unit, double angle) {
    g_.SETSTRINGFONT(GRAPHICS::FontFace(32.0), cell.WIDTH, cell.HEIGHT, 0.0, static_cast<double>(unit), angle);
  }

  // Draws the labels; returns their extent away from the axis (for the title distance).
  double labels(const AxisLayout& a, int side) {
    const bool across = a.s.label_direction == 1;
    double angle = 0.0;
    int anchor = 0;
    if (a.which == Which::X) {
      angle = across ? 270.0 : 0.0;
      anchor = side == 1 ? (across ? 1 : 7) : (across ? 5 : 3);
    } else {
      angle = across ? 0.0 : 270.0;
      anchor = side == 1 ? (across ? 5 : 7) : (across ? 1 : 3);
    }
    set_font(a.s.label_font, s_.label_font_unit, angle);
    set_string_colour(g_, a.s.label_colour);
    const double across_at = side_sign(a, side) * a.s.tick_size;
    double widest = 0.0;
    for (std::size_t i = 0; i < a.positions.size(); ++i) {
      const double p = a.positions[i];
      if (a.s.label_gap > 0.0 && std::abs(p - a.o) < a.s.label_gap) continue;
      const std::string text = a.s.label_block(a.values[i]);
      const auto [x, y] = point(a, p, across_at);
      g_.PAINTSTRING(x, y, text, anchor);
      if (across) widest = std::max(widest, g_.GETSTRINGWIDTH(text));
    }
    g_._NTEXTCOLOR = saved_text_;
    return across ? widest : g_.GETSTRINGHEIGHT("A");
  }

  void title(const AxisLayout& a, int side, double D) {
    set_font(a.s.title_font, s_.title_font_unit, a.which == Which::X ? 0.0 : 270.0);
    D += g_.GETSTRINGHEIGHT("A") / 4.0;
    int position = a.s.title_position;
    if (position == 4) {
      const bool q_at_upper = a.s.reversed == 0;
      position = a.which == Which::X ? (q_at_upper ? 2 : 1) : (q_at_upper ? 1 : 2);
    }
    // Ends: position 1 is the left end of X or the upper end of Y, 2 the other end.
    const double first = a.which == Which::X ? a.lower() : a.upper();
    const double second = a.which == Which::X ? a.upper() : a.lower();
    const double middle = a.start + a.d * a.length() / 2.0;
    const double along = position == 1 ? first : position == 2 ? second : middle;
    static constexpr int kAnchors[2][2][3] = {
        {{0, 6, 7}, {2, 4, 3}},  // axis X: side 1, side 2; positions 1, 2, 3
        {{6, 0, 7}, {4, 2, 3}},  // axis Y
    };
    const int anchor = kAnchors[a.which == Which::X ? 0 : 1][side - 1][position - 1];
    const auto [x, y] = point(a, along, side_sign(a, side) * D);
    set_string_colour(g_, a.s.title_colour);
    g_.PAINTSTRING(x, y, a.s.title, anchor);
    g_._NTEXTCOLOR = saved_text_;
  }

  GRAPHICS& g_;  // the call's canvas, chart and settings; the object lives only inside that call
  double nX_, nY_;
  ChartArray& chart_;
  const ChartSettings& s_;
  AxisLayout x_, y_;
  graphics::RgbValue saved_text_ = g_._NTEXTCOLOR, saved_line_ = g_._NLINECOLOR, saved_fill_ = g_._NFILLCOLOR;
};

}  // namespace

GRAPHICS& PAINTCHARTEMPTY(GRAPHICS& g, double nX, double nY, ChartArray& aChart) {
  const ChartSettings settings = complete_chart_array(g, aChart);
  SavedCanvas saved(g, SavedCanvas::kText | SavedCanvas::kLine | SavedCanvas::kFill | SavedCanvas::kWidth |
                           SavedCanvas::kFont);
  EmptyChart(g, nX, nY, aChart, settings).draw();
  return g;
}

}  // namespace bx::charts
