#pragma once
// Value types shared by the chart methods: size objects, font cells, data rows and code blocks.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "graphics/colour/color.h"
#include "graphics/objects/point_list.h"

namespace bx::charts {

using graphics::Color;
using graphics::ColourArg;

// The size object of the GUI library: a width and a height.
struct DIMENSION {
  double WIDTH = 0.0;
  double HEIGHT = 0.0;
  bool operator==(const DIMENSION&) const = default;
};

// A font cell: a number n (a cell n wide and n high) or a size object.
using FontCell = std::variant<double, DIMENSION>;

// One data row. Element 1 is the x value; element 2 one y value or the values at x (stacked or
// side by side, by the series); element 3, where given, the row's own bar width (bar series) or
// the colour of the point and the following ones (scatter series).
struct DataRow {
  double x = 0.0;
  std::variant<double, std::vector<double>> y = 0.0;
  std::optional<graphics::PointValue> third;
};
using DataRows = std::vector<DataRow>;

// A number argument of a series (nMarker, nOutline, nOverlap), which takes effect only when it is
// a number: a logical value counts as absent, so that `true` never stands in for the number 1.
class NumberArg {
 public:
  NumberArg() = default;
  NumberArg(std::nullopt_t) {}
  NumberArg(std::optional<double> v) : v_(v) {}
  NumberArg(bool) {}
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  NumberArg(T v) : v_(static_cast<double>(v)) {}

  const std::optional<double>& value() const { return v_; }
  // A number equal to v.
  bool is(double v) const { return v_ && *v_ == v; }

 private:
  std::optional<double> v_;
};

// Code blocks: the label of a tick value, and a function of one number.
using LabelBlock = std::function<std::string(double)>;
using ValueBlock = std::function<double(double)>;

// Completion of settings elements: an element that is empty or fails its check is overwritten
// with the default, which is then used; an accepted element stays exactly as given.
// A whole-number element: its whole value (halves away from zero) lies in [lo, hi] and passes
// the extra test.
int checked_whole(std::optional<double>& e, int lo, int hi, int fallback, bool (*extra)(int) = nullptr);
// A font cell: width and height, as whole numbers, each from 2 to 50; the cell used is returned.
DIMENSION checked_font_cell(std::optional<FontCell>& e, DIMENSION fallback);

// The values of a row's y part: one number becomes a list of one.
std::vector<double> values_of(const DataRow& row);

}  // namespace bx::charts
