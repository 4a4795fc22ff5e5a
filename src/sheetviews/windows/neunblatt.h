#pragma once
// The neighbouring sheets: the current TK25 sheet and those of its eight neighbours that the
// register holds, as a 3 x 3 block of outlines with numbers and names, and the current point.

#include <string>
#include <vector>

#include "sheetviews/frame/sheet_group.h"

namespace bx::sheetviews {

struct NeighbourSheet {
  std::string nummer;
  std::string name;
  double lang = 0.0;  // packed south-west corner
  double breit = 0.0;
  Corners natural;
};

// The sheets after prepare: the current sheet first, then the neighbours that exist, north-west
// to south-east row by row.
class NeunblattDrawing final : public SheetGroupDrawing<NeighbourSheet> {
 public:
  std::optional<double> prepare() override;

 private:
  void draw_outline(graphics::GRAPHICS& g, const NeighbourSheet& s, const Corners& drawn, GkPoint centre) override;
};

}  // namespace bx::sheetviews
