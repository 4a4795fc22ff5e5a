#pragma once
// The map series: where the current TK25 sheet lies inside its TK50, TK100 and TK200 sheets,
// schematically on a grid of 8 x 8 equal TK25 cells (the TK200 sheet), with the sheets' numbers
// and names. The layout follows from the sheet numbers alone.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sheetviews/frame/sheet_drawing.h"

namespace bx::sheetviews {

// The lower-left corner of the cell of a sheet number (its last four digits, row then column)
// inside its TK200 sheet, in units of the schematic world (one TK25 cell is 1000 x 1000, the
// TK200 square reaches from -4000 to 4000).
WorldPoint series_cell(std::int32_t nummer);

struct SeriesRect {
  WorldPoint lower_left;
  WorldPoint upper_right;
};
struct SeriesLabel {
  WorldPoint at;
  std::string nummer;
  std::string name;  // empty: the number alone
  double scale = 1.0;
  double max_width = 9000.0;
};
struct SeriesLayout {
  std::vector<SeriesRect> rects;
  std::vector<SeriesLabel> labels;
};

// The rectangles and labels for a TK25 sheet number (4 digits) and the sheet names the
// registers hold (empty: the sheet is not drawn).
struct SeriesSheets {
  std::string tk25, tk50, tk100, tk200;  // numbers
  std::string name25, name50, name100, name200;
};
SeriesSheets series_sheets(const std::string& nummer);
SeriesLayout series_layout(const SeriesSheets& s);

class BlattwerkeDrawing final : public SheetDrawing {
 public:
  // The schematic world spans 8200 units: the TK200 square and a margin of 100 on each side.
  static constexpr double kExtent = 8200.0;

  std::optional<double> prepare() override;
  void draw(graphics::GRAPHICS& g) override;

  const SeriesLayout& layout() const { return layout_; }

 private:
  SeriesLayout layout_;
};

}  // namespace bx::sheetviews
