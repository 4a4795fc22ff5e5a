#pragma once
// Colour gradients from the canvas's background colour toward its gradient colour: linear
// gradients over the whole drawing area in one-pixel bands (OBJECTGRADIENTCANVAS), the same
// gradient shown only inside a rectangle (OBJECTGRADIENTAREA), and the curved "spot" gradients
// (OBJECTSPOTCANVAS), whose linear types hand over to the canvas's linear gradient.
//
// Intensity, limited to 0 to 20: below 0.1 the area is plainly erased; otherwise the reach factor
// r (gradient_reach) stretches the colour steps so that the gradient colour is reached exactly at
// the far edge at 10, short of it below 10 and before it above 10.
//
// Directions of the linear gradients (the first band lies on the background-colour side): 0 rows
// from the top, 1 rows from the bottom, 2 columns from the right, 3 columns from the left; any other
// code columns from the right with as many bands as the area has rows. Spot types: 0 to 3 the
// linear directions, 4 upper right, 5 lower right, 6 lower left, 7 and any other upper left.

#include <cstdint>
#include <optional>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::graphics {

// The intensity of a gradient whose intensity is left out.
inline constexpr double kDefaultGradientIntensity = 6.0;

// The intensity limited to 0 to 20.
double gradient_intensity(double fIntensity);
// The reach factor of a limited intensity of at least 0.1: 5 - 0.4 I up to 10, 1 - 0.09 (I - 10) above.
double gradient_reach(double I);
// One colour step: every channel of running that has not yet reached the gradient colour becomes
// background + whole((gradient - background) * k), limited to 0 to 255.
RgbValue gradient_step(RgbValue background, RgbValue gradient, RgbValue running, double k);

class OBJECTGRADIENTCANVAS final : public OBJECTSHAPE {
 public:
  OBJECTGRADIENTCANVAS(GRAPHICS& canvas, std::optional<double> fIntensity = {}, int nDirection = 0)
      : OBJECTSHAPE(canvas), direction_(static_cast<std::uint16_t>(nDirection)),
        intensity_(fIntensity.value_or(kDefaultGradientIntensity)) {}
  void DRAW() override;

 private:
  std::uint16_t direction_;
  double intensity_;
};

class OBJECTGRADIENTAREA final : public OBJECTSHAPE {
 public:
  OBJECTGRADIENTAREA(GRAPHICS& canvas, double x, double y, double w, double h, int nOrigin = 0,
                     std::optional<double> fIntensity = {}, int nDirection = 0)
      : OBJECTSHAPE(canvas), x_(x), y_(y), w_(w), h_(h), intensity_(fIntensity.value_or(kDefaultGradientIntensity)),
        direction_(static_cast<std::uint16_t>(nDirection)), origin_(static_cast<std::uint16_t>(nOrigin)) {}
  void DRAW() override;

 private:
  double x_, y_, w_, h_, intensity_;
  std::uint16_t direction_, origin_;
};

class OBJECTSPOTCANVAS final : public OBJECTSHAPE {
 public:
  OBJECTSPOTCANVAS(GRAPHICS& canvas, std::optional<double> fIntensity = {}, int nType = 7)
      : OBJECTSHAPE(canvas), _NTYPE(static_cast<std::uint16_t>(nType)),
        _FINTENSITY(fIntensity.value_or(kDefaultGradientIntensity)) {}
  void DRAW() override;

 private:
  std::uint16_t _NTYPE;
  double _FINTENSITY;
};

}  // namespace bx::graphics
