#pragma once
// GCOLORWINDOW: a canvas child window that shows every entry of the colour table as a numbered,
// filled tile in a grid, and one tile "Current Color" in the colour chosen last. A left click on
// a tile makes its number the current colour number (one value for all colour windows), shows it
// in the caption, repaints only the "Current Color" tile and calls COLORCHANGED, which a
// subclass overrides to use the choice.
//
// The window works in its canvas's pixels, x to the right from the left edge, y upward from the
// lower edge of the drawing area; mouse positions are taken into the same system.

#include <QMouseEvent>
#include <cstdint>
#include <string>
#include <vector>

#include "library/windows/app_windows.h"

namespace bx::library {

class GCOLORWINDOW : public GCHILDAPPWINDOW {
 public:
  // A tile: x of its left edge, y of its upper edge, width and height, in canvas pixels.
  struct ColorBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ColorBox&) const = default;
  };

  // The colour number chosen last, shared by all colour windows; 0 at program start.
  static std::uint16_t nCurrentColorNumber;
  static std::string caption_text(std::uint16_t number);

  explicit GCOLORWINDOW(QWidget* oOwner = nullptr);

  void PAINT() override { PAINT(nullptr); }
  // Draws on g (null: the window's canvas): the full grid, or only the "Current Color" tile
  // after a click.
  GCOLORWINDOW& PAINT(graphics::GRAPHICS* oGraphics);
  // A left button release at (X, Y) in canvas pixels: chooses the colour of the tile hit.
  GCOLORWINDOW& MOUSEBUTTONUP(Qt::MouseButton button, int X, int Y);
  // The hook after each change of the current colour.
  virtual std::uint16_t COLORCHANGED(std::uint16_t nColorNumber) { return nColorNumber; }
  GCOLORWINDOW& DESTROY();

  const std::vector<ColorBox>& _ACOLORBOXES() const { return boxes_; }
  // The "Current Color" tile (its width and height less 1, as kept).
  ColorBox current_tile() const { return {_NCURRENTX, _NCURRENTY, _NCURRENTWIDTH, _NCURRENTHEIGHT}; }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void paint_current(graphics::GRAPHICS& g);

  bool _LCOLORCHANGED = false;
  std::vector<ColorBox> boxes_;
  int _NCURRENTWIDTH = 0;
  int _NCURRENTHEIGHT = 0;
  int _NCURRENTX = 0;
  int _NCURRENTY = 0;
};

}  // namespace bx::library
