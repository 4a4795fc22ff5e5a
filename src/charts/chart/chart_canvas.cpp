// Colour arguments, saved canvas state and the axis mapping of the chart methods.

#include "charts/chart/chart_canvas.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace bx::charts {

namespace {
// Passes colour arguments to the canvas setters, keeps and restores canvas state around a chart
// method, and turns a completed axis block into a mapping for data values. The three colour
// functions share one visit, which calls the setter with whichever kind of value the argument
// holds.
template <class Setter>
void set_colour(const ColourArg& c, Setter set) {
  std::visit([&](const auto& v) { set(v); }, c);
}
}  // namespace

void set_line_colour(GRAPHICS& g, const ColourArg& c) {
  set_colour(c, [&](const auto& v) { g.SETLINECOLOR(v); });
}
void set_fill_colour(GRAPHICS& g, const ColourArg& c) {
  set_colour(c, [&](const auto& v) { g.SETFILLCOLOR(v); });
}
void set_string_colour(GRAPHICS& g, const ColourArg& c) {
  set_colour(c, [&](const auto& v) { g.SETSTRINGCOLOR(v); });
}

SavedCanvas::SavedCanvas(GRAPHICS& g, unsigned parts)
    : g_(g), parts_(parts), text_(g._NTEXTCOLOR), line_(g._NLINECOLOR), fill_(g._NFILLCOLOR),
      width_(g._NLINEWIDTH), pattern_(g._NLINEPATTERN) {
  if (parts_ & kFont) {
    // The field is emptied after the move, so the method starts without a font and cannot touch
    // the caller's.
    font_ = std::move(g._PFONT);
    g._PFONT.reset();
  }
}

// Runs on every way out of the method, early returns included; parts not asked for keep what the
// method set.
SavedCanvas::~SavedCanvas() {
  if (parts_ & kText) g_._NTEXTCOLOR = text_;
  if (parts_ & kLine) g_._NLINECOLOR = line_;
  if (parts_ & kFill) g_._NFILLCOLOR = fill_;
  if (parts_ & kWidth) g_._NLINEWIDTH = width_;
  if (parts_ & kPattern) g_._NLINEPATTERN = pattern_;
  if (parts_ & kFont) g_._PFONT = std::move(font_);
}

std::optional<AxisMap> axis_map(const AxisBlock& axis, double origin, EmptyScale empty) {
  if (!axis.start_offset || !axis.end_offset || !axis.start_value || !axis.end_value) return std::nullopt;
  const double low = std::min(*axis.start_offset, *axis.end_offset);
  const double high = std::max(*axis.start_offset, *axis.end_offset);
  const double range = *axis.end_value - *axis.start_value;
  // Either case would make the scale useless or divide by zero, so it is settled before the
  // division.
  const bool no_scale = range == 0.0 || high == low;
  if (no_scale && empty == EmptyScale::DrawNothing) return std::nullopt;
  // Offsets -100..100 with values 0..50 give 4 units per value, which puts 25 at offset 0, on the
  // origin.
  const double scale = no_scale ? 0.0 : (high - low) / range;
  if (!std::isfinite(scale) || !std::isfinite(origin)) return std::nullopt;
  return AxisMap{origin, low, *axis.start_value, scale, axis.reversed == 1 ? -1.0 : 1.0, high - low};
}

}  // namespace bx::charts
