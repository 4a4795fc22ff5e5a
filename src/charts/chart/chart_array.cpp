// Completion of the chart array: every element checked by its kind, defaults written back.

#include "charts/chart/chart_array.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/kit/kit.h"

namespace bx::charts {

using graphics::GRAPHICS;

namespace {

// Completes a chart array and derives from it the settings used for drawing. complete_chart_array
// takes the canvas colours once, runs complete_axis for both axes and then handles the general
// elements. Each helper returns the value to use and writes a default back into the array, so a
// second completion finds those elements filled and keeps them, even if the canvas colours have
// changed since.
constexpr double kOffsetLimit = 1'000'000'000.0;

// A number element: accepted inside [lo, hi], else the default is written and used.
double number(std::optional<double>& e, double lo, double hi, double fallback) {
  // NaN fails both comparisons and is replaced like an empty element.
  if (e && *e >= lo && *e <= hi) return *e;
  e = fallback;
  return fallback;
}

// A colour element: any number or colour object.
ColourArg colour(std::optional<ColourArg>& e, const ColourArg& fallback) {
  if (!e) e = fallback;
  return *e;
}

bool not_three(int v) { return v != 3; }
bool four_or_five(int v) { return v == 4 || v == 5; }

struct CanvasColours {
  ColourArg text, line, fill;
};

// The order matters, since later defaults build on earlier results: an empty block gets offsets
// -100 and 100, the same values as start and end, a span of 200 and a step of 20.
AxisSettings complete_axis(AxisBlock& b, const CanvasColours& canvas, int default_tick_marks) {
  AxisSettings s;
  s.start_offset = number(b.start_offset, -kOffsetLimit, kOffsetLimit, -100.0);
  s.end_offset = number(b.end_offset, -kOffsetLimit, kOffsetLimit, s.start_offset + 200.0);
  s.reversed = s.start_offset > s.end_offset ? 1 : 0;
  s.low = std::min(s.start_offset, s.end_offset);
  s.high = std::max(s.start_offset, s.end_offset);
  s.start_value = number(b.start_value, -kOffsetLimit, kOffsetLimit, s.low);
  s.end_value = number(b.end_value, -kOffsetLimit, kOffsetLimit, s.high);
  const double span = std::abs(s.end_value - s.start_value);
  // The limits follow the span: for values 0..48 a step from 0.048 to 48 is kept, anything else
  // becomes 4.8. Equal start and end values leave only 0.
  s.tick_step = number(b.tick_step, span / 1000.0, span, span / 10.0);
  s.tick_marks = checked_whole(b.tick_marks, 0, 3, default_tick_marks);
  s.tick_size = number(b.tick_size, 0.0, 1000.0, 10.0);
  s.tick_alignment = checked_whole(b.tick_alignment, 0, 2, 0);
  s.label_side = checked_whole(b.label_side, 0, 3, 3);
  s.label_direction = checked_whole(b.label_direction, 0, 1, 0);
  // Filled before the copy, so the settings always hold a block that can be called.
  if (!b.label_block) b.label_block = default_label;
  s.label_block = b.label_block;
  s.label_colour = colour(b.label_colour, canvas.text);
  s.label_font = checked_font_cell(b.label_font, {6.0, 9.0});
  // Only the setting loses its sign; a gap of -5 stays -5 in the array and is used as 5.
  s.label_gap = std::abs(number(b.label_gap, -kOffsetLimit, kOffsetLimit, 0.0));
  if (!b.title) b.title = std::string();
  s.title = *b.title;
  const int title_default = s.title.empty() ? 0 : 4;
  s.title_side = checked_whole(b.title_side, 0, 4, title_default, not_three);
  s.title_position = checked_whole(b.title_position, 0, 4, title_default);
  // Side and position count only together, so one 0 clears both, even over a value the caller
  // gave. The zeros stay in the array, so adding a title text later does not bring back the
  // default 4.
  if (s.title_side == 0 || s.title_position == 0) {
    s.title_side = s.title_position = 0;
    b.title_side = b.title_position = 0.0;
  }
  s.title_colour = colour(b.title_colour, canvas.text);
  s.title_font = checked_font_cell(b.title_font, {8.0, 12.0});
  s.hidden = checked_whole(b.hidden, 0, 1, 0) == 1;
  // axis_map takes the direction from this element, so a series needs the array completed first.
  b.reversed = s.reversed;
  s.axis_colour = colour(b.axis_colour, canvas.line);
  s.arrow = checked_whole(b.arrow, 0, 3, 0);
  s.arrow_fill = colour(b.arrow_fill, 2.0);
  return s;
}

}  // namespace

ChartSettings complete_chart_array(const GRAPHICS& g, ChartArray& aChart) {
  const CanvasColours canvas{GRAPHICS::CHANGERGB2COLOR(g._NTEXTCOLOR), GRAPHICS::CHANGERGB2COLOR(g._NLINECOLOR),
                             GRAPHICS::CHANGERGB2COLOR(g._NFILLCOLOR)};
  ChartSettings s;
  s.x = complete_axis(aChart.x, canvas, 2);
  s.y = complete_axis(aChart.y, canvas, 1);
  s.frame_width = checked_whole(aChart.frame_width, 0, 50, 1);
  s.frame_colour = colour(aChart.frame_colour, canvas.line);
  s.frame_on = checked_whole(aChart.frame_on, 0, 1, 0) == 1;
  s.grid = checked_whole(aChart.grid, 0, 3, 0);
  s.background_colour = colour(aChart.background_colour, canvas.fill);
  s.background_on = checked_whole(aChart.background_on, 0, 1, 0) == 1;
  // Emptied on every completion, so lists from an earlier drawing do not linger.
  aChart.tick_lists = {};
  s.tick_list_kind = checked_whole(aChart.tick_list_kind, 0, 2, 0);
  s.grid_colour = colour(aChart.grid_colour, canvas.line);
  s.label_font_unit = checked_whole(aChart.label_font_unit, 4, 5, 4, four_or_five);
  s.title_font_unit = checked_whole(aChart.title_font_unit, 4, 5, 4, four_or_five);
  return s;
}

std::string default_label(double value) {
  // Rounding first sends halves away from zero, 2.5 to 3, where the usual formatting of "%.0f"
  // alone would give 2.
  double r = std::round(value);
  if (r == 0.0) r = 0.0;  // no "-0"
  // Room for the largest double, which has 309 digits before the point, plus sign and terminator.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}

}  // namespace bx::charts
