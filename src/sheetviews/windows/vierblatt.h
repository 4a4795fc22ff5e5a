#pragma once
// The matching sheets: every TK25 sheet that the current position lists (up to four) with its
// outline, corner circles, the longitude and latitude of each corner written inside the sheet,
// its number and name, and the current point.

#include <string>
#include <vector>

#include "sheetviews/frame/sheet_group.h"

namespace bx::sheetviews {

// One listed sheet: its number, name, stored south-west corner and corner texts.
struct MatchingSheet {
  std::string nummer;
  std::string name;
  GkPoint sw;
  double lang = 0.0;
  double breit = 0.0;
  std::string lang_text;
  std::string breit_text;
  Corners natural;
};

class VierblattDrawing final : public SheetGroupDrawing<MatchingSheet> {
 public:
  static constexpr double kFontWidth = 350.0;
  static constexpr double kFontHeight = 500.0;

  std::optional<double> prepare() override;

 private:
  // The outline with its corner circles and the corners' longitude and latitude.
  void draw_outline(graphics::GRAPHICS& g, const MatchingSheet& s, const Corners& drawn, GkPoint centre) override;
};

}  // namespace bx::sheetviews
