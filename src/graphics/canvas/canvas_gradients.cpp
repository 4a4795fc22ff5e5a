// Gradient backgrounds: linear gradients over the drawing area or inside a rectangle, and the
// spot gradients of window backgrounds.

#include "graphics/canvas/graphics.h"
#include "graphics/objects/gradient_objects.h"

namespace bx::graphics {

namespace {

// Black-and-white mode paints every gradient from white at intensity 5; the background colour is
// put back once the gradient is drawn.
class MonochromeGradient {
 public:
  explicit MonochromeGradient(GRAPHICS& g) : g_(g), saved_(g._NBACKGRCOLOR) {
    if (g_._LBLACKWHITE) g_._NBACKGRCOLOR = 0xFFFFFFu;
  }
  ~MonochromeGradient() { g_._NBACKGRCOLOR = saved_; }
  MonochromeGradient(const MonochromeGradient&) = delete;
  MonochromeGradient& operator=(const MonochromeGradient&) = delete;
  std::optional<double> intensity(std::optional<double> fIntensity) const {
    return g_._LBLACKWHITE ? 5.0 : fIntensity;
  }

 private:
  GRAPHICS& g_;  // the canvas drawing, which outlives this guard of one call
  RgbValue saved_;
};

}  // namespace

GRAPHICS& GRAPHICS::PAINTGRADIENTCANVAS(std::optional<double> fIntensity, int nDirection) {
  const MonochromeGradient mode(*this);
  return draw_new<OBJECTGRADIENTCANVAS>(mode.intensity(fIntensity), nDirection);
}

GRAPHICS& GRAPHICS::PAINTGRADIENTAREA(double x, double y, double w, double h, std::optional<double> fIntensity,
                                      int nOrigin, int nDirection) {
  const MonochromeGradient mode(*this);
  return draw_new<OBJECTGRADIENTAREA>(x, y, w, h, nOrigin, mode.intensity(fIntensity), nDirection);
}

GRAPHICS& GRAPHICS::PAINTSPOTCANVAS(std::optional<double> fIntensity, int nType) {
  const MonochromeGradient mode(*this);
  return draw_new<OBJECTSPOTCANVAS>(mode.intensity(fIntensity), nType);
}

GRAPHICS& GRAPHICS::PAINTSPOTAREA(double x, double y, double w, double h, std::optional<double> fIntensity,
                                  int nOrigin, int nType) {
  const std::int32_t cx = _NCLIPX, cy = _NCLIPY, cw = _NCLIPWIDTH, ch = _NCLIPHEIGHT;
  const int unit_mode = _FFACTORX != 1.0 || _FFACTORY != 1.0 ? 1 : 0;
  SETCLIPREGION(x, y, w, h, unit_mode, nOrigin);
  PAINTSPOTCANVAS(fIntensity, nType);
  return SETCLIPREGION(cx, cy, cw, ch, 0);
}

}  // namespace bx::graphics
