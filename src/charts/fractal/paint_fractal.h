#pragma once
// PAINTFRACTAL: the canvas paints an escape-time fractal image (see object_fractal.h) into the
// world rectangle nWidth x nHeight whose point named by the anchor code nAnchor (0 lower-left,
// 10 centre, ...) is (nX, nY). aParams is the caller's 22-element parameter array, completed in
// place (null: a new array of empty elements, every default applies). lInterruptible lets a
// window canvas handle events while it paints. Returns the canvas.

#include "charts/fractal/fractal_params.h"
#include "graphics/canvas/graphics.h"

namespace bx::charts {

graphics::GRAPHICS& PAINTFRACTAL(graphics::GRAPHICS& g, double nX, double nY, double nWidth, double nHeight,
                                 int nAnchor = 0, FractalParams* aParams = nullptr, bool lInterruptible = false);

}  // namespace bx::charts
