#pragma once
// PAINTCHARTLEGEND: a legend box of one row per entry, a line sample in the entry's colour (and
// pattern) followed by its text, optionally framed and filled, placed by an anchor code.

#include <optional>
#include <string>
#include <vector>

#include "charts/chart/chart_types.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

// The legend settings, completed in place: an empty or rejected element receives its default.
// Numbers are checked and used as whole numbers.
struct LegendArray {
  std::optional<double> line_factor;           // 1: 1 .. 10, default 5 (sample width in tenths of a row)
  std::optional<FontCell> font;                // 2: 2 .. 50, default 6 x 9
  std::optional<double> frame_width;           // 3: 0 .. 50 pixels, default 1
  std::optional<ColourArg> frame_colour;       // 4: default the canvas's line colour
  std::optional<double> frame_on;              // 5: 0 or 1
  std::optional<ColourArg> background_colour;  // 6: default the canvas's fill colour
  std::optional<double> background_on;         // 7: 0 or 1
};

struct LegendEntry {
  std::string text;
  ColourArg colour;
  std::optional<double> pattern;  // pen style of the sample; stays in force for the rows above
};

// The box's point named by nAnchor (0 or below: its lower-left corner) lies at (nX, nY). The
// first entry is the uppermost row. Afterwards the canvas's text and line colours, line width,
// pattern and font object are as before; the fill colour keeps the background colour.
graphics::GRAPHICS& PAINTCHARTLEGEND(graphics::GRAPHICS& g, double nX, double nY, LegendArray& aLegend,
                                     const std::vector<LegendEntry>& aEntries, int nAnchor = 0);
// The same without a legend array: the default settings, for this call only.
graphics::GRAPHICS& PAINTCHARTLEGEND(graphics::GRAPHICS& g, double nX, double nY,
                                     const std::vector<LegendEntry>& aEntries, int nAnchor = 0);

}  // namespace bx::charts
