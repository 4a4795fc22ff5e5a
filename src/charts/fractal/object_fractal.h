#pragma once
// OBJECTFRACTAL: the drawing object of PAINTFRACTAL, an escape-time image of the Mandelbrot set or
// of a Julia set in a rectangle of the canvas, painted one device pixel at a time on the device
// and, for window devices, into the canvas's refresh image.
//
// DRAW tests and completes the parameter array (fractal_params.h), maps the plane rectangle onto
// the image's pixels, visits them in the chosen order (pixel_order.h), iterates each
// (escape_iteration.h), colours it (fractal_colouring.h) and watches the detail for the zoom aid
// (zoom_aid.h). It writes the plane rectangle it used into the canvas's _R4TOPV ... _R4RIGHTV
// and, with element 18 = 1 or 3, its zoom proposal into _R4TOP ... _R4RIGHT.
//
// Interruptible drawings (window devices only) handle the pending events after every pixel they
// paint. A newer interruptible drawing on the same window stops an older one (it runs to its end
// inside the older one's event handling; the older one then paints the pixel it was at and
// stops). A closed window (the canvas destroyed meanwhile) ends the drawing at once; a request to
// quit the application stops it, and the application's event loop then ends the program.

#include <cstdint>

#include "charts/fractal/fractal_params.h"
#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::platform {
class QuitWatch;
}

namespace bx::charts {

// Handles the events pending at the moment of the call once; true when a request to quit the
// application came among them (watch must have been alive while they were handled). The program
// is not ended here: the caller stops its work and the application's event loop ends it.
bool APPLICATIONEXECCLOSEONQUIT(const platform::QuitWatch& watch);
// The same for a caller that watches nothing beyond this one pass: true when a request to quit
// came among the events handled now; the application's event loop then ends the program.
bool APPLICATIONEXECCLOSEONQUIT();

class OBJECTFRACTAL final : public graphics::OBJECTSHAPE {
 public:
  // INIT: aParams null stands for a new array of 22 empty elements, a shorter caller's array is
  // grown to 22 here; the interruptible switch holds only on window devices.
  OBJECTFRACTAL(graphics::GRAPHICS& canvas, double nX, double nY, double nWidth, double nHeight, int nAnchor = 0,
                FractalParams* aParams = nullptr, bool lInterruptible = false);

  void DRAW() override;

  // The stop request: a running DRAW ends after the next pixel it paints.
  bool _LSTOP = false;

 private:
  double x_, y_, width_, height_;
  std::uint16_t anchor_;
  FractalParams own_params_;
  // The caller's array, which the drawing grows and fills, or own_params_ (no pointer is taken of a
  // temporary).
  FractalParams* params_;
  bool interruptible_;
};

}  // namespace bx::charts
