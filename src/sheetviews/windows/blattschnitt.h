#pragma once
// The sheet cut: the current TK25 sheet's outline with a circle at each corner, the corner's
// Gauß-Krüger, UTM and geographic values written outside the sheet along its edges, the sheet
// number and name in the middle and the current point as a larger circle.

#include <string>

#include "sheetviews/frame/sheet_drawing.h"

namespace bx::sheetviews {

// The six texts of a corner, each the value followed by its label.
struct CutCornerTexts {
  std::string gk_rechts, gk_hoch, utm_ost, utm_nord, lang, breit;
};

class BlattschnittDrawing final : public SheetDrawing {
 public:
  // The corner texts' font, metres; the height is also the distance between the text rows.
  static constexpr double kFontWidth = 200.0;
  static constexpr double kFontHeight = 350.0;
  // Room for three text rows outside each edge.
  static constexpr double kMargin = 7.5 * kFontHeight;

  std::optional<double> prepare() override;
  void draw(graphics::GRAPHICS& g) override;

  // After prepare: the corners as drawn (drawing strip) and the sheet centre.
  const Corners& drawn() const { return drawn_; }
  GkPoint centre() const { return frame_.view.centre; }
  // The texts of a corner.
  CutCornerTexts corner_texts(Corner corner) const;

 private:
  Corners natural_;
  Corners drawn_;
  GroupFrame frame_;
};

}  // namespace bx::sheetviews
