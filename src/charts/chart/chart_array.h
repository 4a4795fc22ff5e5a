#pragma once
// The chart array: the one record that describes a chart (axis X, axis Y and the general
// settings). The caller sets what it cares about and leaves the rest empty; PAINTCHARTEMPTY
// completes it in place (complete_chart_array): every empty or rejected element receives its
// default, the output elements (reversed flags, tick lists) are written, and accepted elements
// stay exactly as given. A default-constructed ChartArray is a chart array that holds nothing.
//
// Number elements are std::optional<double>; whole-number elements too, so that a fraction given
// for one stays in the array (the drawing uses its whole value, rounded halves away from zero).

#include <optional>
#include <string>
#include <vector>

#include "charts/chart/chart_types.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

// One axis block (elements 1 to 24 for axis X, 25 to 48 for axis Y).
struct AxisBlock {
  std::optional<double> start_offset;     // 1: -1e9 .. 1e9, default -100
  std::optional<double> end_offset;       // 2: -1e9 .. 1e9, default start offset + 200
  std::optional<double> start_value;      // 3: default the smaller offset
  std::optional<double> end_value;        // 4: default the larger offset
  std::optional<double> tick_step;        // 5: |q - p| / 1000 .. |q - p|, default |q - p| / 10
  std::optional<double> tick_marks;       // 6: 0 none, 1 side 1, 2 side 2, 3 both
  std::optional<double> tick_size;        // 7: 0 .. 1000, default 10
  std::optional<double> tick_alignment;   // 8: 0 .. 2
  std::optional<double> label_side;       // 9: 0 .. 3, default 3 (automatic)
  std::optional<double> label_direction;  // 10: 0 along, 1 across
  LabelBlock label_block;                 // 11: empty means missing
  std::optional<ColourArg> label_colour;  // 12
  std::optional<FontCell> label_font;     // 13: 2 .. 50, default 6 x 9
  std::optional<double> label_gap;        // 14
  std::optional<std::string> title;       // 15
  std::optional<double> title_side;       // 16: 0 .. 4 but not 3
  std::optional<double> title_position;   // 17: 0 .. 4
  std::optional<ColourArg> title_colour;  // 18
  std::optional<FontCell> title_font;     // 19: default 8 x 12
  std::optional<double> hidden;           // 20
  int reversed = 0;                       // 21: output, 1 when the start offset exceeds the end offset
  std::optional<ColourArg> axis_colour;   // 22
  std::optional<double> arrow;            // 23: 0 .. 3
  std::optional<ColourArg> arrow_fill;    // 24: default colour number 2
};

struct ChartArray {
  AxisBlock x;                                      // 1 to 24
  AxisBlock y;                                      // 25 to 48
  std::optional<double> frame_width;                // 49: 0 .. 50, default 1
  std::optional<ColourArg> frame_colour;            // 50
  std::optional<double> frame_on;                   // 51
  std::optional<double> grid;                       // 52: 0 .. 3
  std::optional<ColourArg> background_colour;       // 53
  std::optional<double> background_on;              // 54
  std::vector<std::vector<double>> tick_lists;      // 55: output, one list per drawn axis
  std::optional<double> tick_list_kind;             // 56: 0 nothing, 1 positions - origin, 2 values
  std::optional<ColourArg> grid_colour;             // 57
  std::optional<double> label_font_unit;            // 58: 4 or 5
  std::optional<double> title_font_unit;            // 59: 4 or 5
};

// The settings of one axis as the drawing uses them, after completion.
struct AxisSettings {
  double start_offset = 0.0, end_offset = 0.0;
  double low = 0.0, high = 0.0;  // the smaller and the larger offset (a, b)
  int reversed = 0;              // r; the direction d is +1 or -1
  double start_value = 0.0, end_value = 0.0, tick_step = 0.0;
  int tick_marks = 0;
  double tick_size = 0.0;
  int tick_alignment = 0, label_side = 0, label_direction = 0;
  LabelBlock label_block;
  ColourArg label_colour;
  DIMENSION label_font;
  double label_gap = 0.0;
  std::string title;
  int title_side = 0, title_position = 0;
  ColourArg title_colour;
  DIMENSION title_font;
  bool hidden = false;
  ColourArg axis_colour;
  int arrow = 0;
  ColourArg arrow_fill;

  double direction() const { return reversed == 1 ? -1.0 : 1.0; }
};

struct ChartSettings {
  AxisSettings x, y;
  int frame_width = 1;
  ColourArg frame_colour;
  bool frame_on = false;
  int grid = 0;
  ColourArg background_colour;
  bool background_on = false;
  int tick_list_kind = 0;
  ColourArg grid_colour;
  int label_font_unit = 4, title_font_unit = 4;
};

// Completes aChart in place and returns the settings it stands for. Colour defaults are new
// colour objects of the canvas's text, line or fill colour at the moment of the call.
ChartSettings complete_chart_array(const graphics::GRAPHICS& g, ChartArray& aChart);

// The default label block: the value rounded to a whole number, without blanks.
std::string default_label(double value);

}  // namespace bx::charts
