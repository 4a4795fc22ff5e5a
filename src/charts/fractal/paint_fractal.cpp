/*
 * Hands its arguments on unchanged to the canvas's draw_new, with OBJECTFRACTAL as the object
 * type, and returns that call's result.
 */
#include "charts/fractal/paint_fractal.h"

#include "charts/fractal/object_fractal.h"

namespace bx::charts {

graphics::GRAPHICS& PAINTFRACTAL(graphics::GRAPHICS& g, double nX, double nY, double nWidth, double nHeight,
                                 int nAnchor, FractalParams* aParams, bool lInterruptible) {
  return g.draw_new<OBJECTFRACTAL>(nX, nY, nWidth, nHeight, nAnchor, aParams, lInterruptible);
}

}  // namespace bx::charts
