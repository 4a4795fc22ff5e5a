#pragma once
// The base-map grid: the current TK25 sheet inside the 2 km grid of the base maps, every grid
// cell labelled with the kilometre values of its south-west corner, and the current point.

#include <cstdint>
#include <string>
#include <vector>

#include "sheetviews/frame/sheet_drawing.h"

namespace bx::sheetviews {

class GrundkartenDrawing final : public SheetDrawing {
 public:
  static constexpr double kGrid = 2000.0;
  static constexpr double kMarginFactor = 1.05;
  static constexpr double kFontWidth = 275.0;
  static constexpr double kFontHeight = 412.5;

  // The grid box in metres of the drawing strip, multiples of the grid width.
  struct Box {
    double west = 0.0;
    double east = 0.0;
    double south = 0.0;
    double north = 0.0;
  };
  // A cell label: its text and where it starts (metres of the drawing strip).
  struct Label {
    std::string text;
    double rechts = 0.0;
    double hoch = 0.0;
  };

  std::optional<double> prepare() override;
  void draw(graphics::GRAPHICS& g) override;

  // After prepare: whether the sheet could be placed on the grid (every corner converted), the
  // sheet's corners in the drawing strip, the grid box, the centre and the cell labels.
  bool placed() const { return placed_; }
  const Corners& drawn() const { return drawn_; }
  const Box& box() const { return box_; }
  GkPoint centre() const { return centre_; }
  std::vector<Label> labels() const;

 private:
  // The kilometre value of the western column's label in the row whose southern line is `hoch`.
  double western_kilometre(double hoch) const;

  bool placed_ = false;
  std::int32_t strip_ = 0;
  Corners drawn_;
  Box box_;
  GkPoint centre_;
  mutable double western_strip_km_ = 0.0;  // the western strip's value, found once per paint
};

}  // namespace bx::sheetviews
