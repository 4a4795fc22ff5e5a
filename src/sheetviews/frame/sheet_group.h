#pragma once
// A drawing of a group of TK25 sheets side by side: the extreme corners of all sheets set the
// drawing strip, centre and extent (with a margin of 3 %), every sheet is outlined in black in the
// drawing strip with its number and name, and the current point is circled in dark blue.

#include <vector>

#include "graphics/canvas/graphics.h"
#include "sheetviews/frame/sheet_drawing.h"

namespace bx::sheetviews {

// Sheet: a record with nummer, name and natural (its corners in their natural strips).
template <class Sheet>
class SheetGroupDrawing : public SheetDrawing {
 public:
  static constexpr double kMarginFactor = 1.03;

  // After prepare: the sheets drawn, in order, and the group's frame.
  const std::vector<Sheet>& sheets() const { return sheets_; }
  const GroupFrame& frame() const { return frame_; }

  void draw(graphics::GRAPHICS& g) override {
    const GkPoint centre = frame_.view.centre;
    g.SETLINECOLOR(colour::kBlack);
    for (const Sheet& s : sheets_) {
      const Corners drawn = into_strip(s.natural, frame_.strip);
      draw_outline(g, s, drawn, centre);
      paint_sheet_title(g, drawn, centre, s.nummer, s.name);
    }
    g.SETLINECOLOR(colour::kDarkBlue);
    paint_current_point(g, frame_.strip, centre);
  }

 protected:
  // Frames the sheets collected in sheets_; answers the drawing extent.
  std::optional<double> frame_sheets() {
    if (sheets_.empty()) return std::nullopt;
    std::vector<Corners> natural;
    natural.reserve(sheets_.size());
    for (const Sheet& s : sheets_) natural.push_back(s.natural);
    frame_ = group_frame(extreme_corners(natural));
    return frame_.view.extent * kMarginFactor;
  }
  // The outline of one sheet, its corners given in the drawing strip.
  virtual void draw_outline(graphics::GRAPHICS& g, const Sheet& s, const Corners& drawn, GkPoint centre) = 0;

  std::vector<Sheet> sheets_;
  GroupFrame frame_;
};

}  // namespace bx::sheetviews
