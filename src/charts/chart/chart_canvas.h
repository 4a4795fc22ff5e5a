#pragma once
// What every chart method needs of the canvas: colour arguments handed to the setters, the
// canvas state a method saves and writes back, and the axis mapping of data values.

#include <cstdint>
#include <optional>
#include <vector>

#include "charts/chart/chart_array.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

using graphics::GRAPHICS;

void set_line_colour(GRAPHICS& g, const ColourArg& c);
void set_fill_colour(GRAPHICS& g, const ColourArg& c);
void set_string_colour(GRAPHICS& g, const ColourArg& c);

// The canvas fields a chart method changes, saved when it starts and written back directly
// (without the setters) when it ends. With kFont the caller's font is taken out of the canvas,
// so the method's own SETSTRINGFONT never deletes it; the method's last font is released at the
// end and the caller's font put back.
class SavedCanvas {
 public:
  enum Part : unsigned {
    kText = 1u,
    kLine = 2u,
    kFill = 4u,
    kWidth = 8u,
    kPattern = 16u,
    kFont = 32u,
  };
  SavedCanvas(GRAPHICS& g, unsigned parts);
  ~SavedCanvas();
  SavedCanvas(const SavedCanvas&) = delete;
  SavedCanvas& operator=(const SavedCanvas&) = delete;

  // The saved values, for methods that put one back before they end.
  graphics::RgbValue text() const { return text_; }
  graphics::RgbValue line() const { return line_; }
  graphics::RgbValue fill() const { return fill_; }
  std::int32_t width() const { return width_; }

 private:
  GRAPHICS& g_;  // not owned: the canvas of the chart call, which outlives this helper of the call
  unsigned parts_;
  graphics::RgbValue text_, line_, fill_;
  std::int32_t width_, pattern_;
  std::optional<platform::Font> font_;
};

// Colours of the value positions of multi-value series: entry k for value k of every row; an
// empty entry stands for a missing one.
using ColourList = std::vector<std::optional<ColourArg>>;

// Grows the list to n entries and fills each empty entry among the first n with fill(). Entries
// beyond n stay as they are.
template <class Fill>
void complete_colours(ColourList& colours, std::size_t n, Fill fill) {
  if (colours.size() < n) colours.resize(n);
  for (std::size_t k = 0; k < n; ++k)
    if (!colours[k]) colours[k] = fill();
}

// The placing of data values on one axis: value v lies at origin + d * (low + (v - start) * scale).
struct AxisMap {
  double origin = 0.0;
  double low = 0.0;
  double start_value = 0.0;
  double scale = 0.0;
  double direction = 1.0;
  double length = 0.0;  // high offset - low offset

  double offset(double v) const { return low + (v - start_value) * scale; }
  double position(double v) const { return origin + direction * offset(v); }
};

// What a series makes of an axis without a scale: equal start and end values, or equal offsets
// (an axis without length). The line and area series draw nothing on it; the bar series take the
// scale as 0, so every value lies at the low offset and each bar stands there.
enum class EmptyScale { DrawNothing, Zero };

// The mapping of axis X or Y of a completed chart array with its origin coordinate. Empty when
// the axis cannot place values: an element missing, no finite scale, or an axis without a scale
// where the series draws nothing on it.
std::optional<AxisMap> axis_map(const AxisBlock& axis, double origin, EmptyScale empty = EmptyScale::DrawNothing);

}  // namespace bx::charts
