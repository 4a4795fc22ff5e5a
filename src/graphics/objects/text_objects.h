#pragma once
// Text on the canvas: OBJECTSTRING draws a text with the canvas font, text colour and raster mode
// at a world point placed by an anchor code, or only measures it in world units; OBJECTSTRINGRING
// sets a text character by character along a circle.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::graphics {

class OBJECTSTRING final : public OBJECTSHAPE {
 public:
  // nBkMode 10 (also when left out) leaves the background visible; any other value fills the
  // text cell.
  OBJECTSTRING(GRAPHICS& canvas, double x, double y, std::string_view cText, int nOrigin = 0,
               std::optional<int> nBkMode = {}, bool lMeasure = false)
      : OBJECTSHAPE(canvas), x_(x), y_(y), text_(cText), origin_(static_cast<std::uint16_t>(nOrigin)),
        bk_mode_(static_cast<std::uint16_t>(nBkMode.value_or(10))), measure_(lMeasure) {}
  void DRAW() override;

  // Measured width and height in world units (0.0 until a measuring draw).
  double _FWEITE = 0.0;
  double _FHOEHE = 0.0;

 private:
  double x_, y_;
  std::string text_;
  std::uint16_t origin_, bk_mode_;
  bool measure_;
};

// Characters along a circle of fRadius (world units of x) around (x, y): placement 0 starts the
// text at fAngle (degrees, 0 straight below the centre, 90 to its right), 1 ends it there, 2
// centres it; sense 3 lets the angle grow from character to character, any other sense lets it
// fall and turns the characters over, half an "A" further inside. Origin code 10 makes (x, y) the
// centre; other codes place a square box of the circle's diameter. Left out, placement is 2,
// sense 3 and the origin code 10. At most 200 characters; a character wider than the radius
// cancels the whole ring.
class OBJECTSTRINGRING final : public OBJECTSHAPE {
 public:
  OBJECTSTRINGRING(GRAPHICS& canvas, double x, double y, double fRadius, double fAngle,
                   std::optional<int> nPlacement = {}, std::optional<int> nSense = {}, std::string_view cText = {},
                   std::optional<int> nOrigin = {})
      : OBJECTSHAPE(canvas), _FX(x), _FY(y), _FRADIUS(fRadius), _FANGLE(fAngle), _CTEXT(cText),
        _NORIGIN(static_cast<std::uint16_t>(nOrigin.value_or(10))),
        _NALIGN(static_cast<std::uint16_t>(nPlacement.value_or(2))),
        _NMODE(static_cast<std::uint16_t>(nSense.value_or(3))) {}
  void DRAW() override;

 private:
  double _FX, _FY, _FRADIUS, _FANGLE;
  std::string _CTEXT;
  std::uint16_t _NORIGIN, _NALIGN, _NMODE;
};

}  // namespace bx::graphics
