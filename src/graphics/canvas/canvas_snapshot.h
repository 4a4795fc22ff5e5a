#pragma once
// CanvasSnapshot: everything drawing code can change on a canvas, as values, so that it can be
// put back (GRAPHICS::snapshot and GRAPHICS::restore). A printer takes one at the first copy of a
// job and puts it back before every further copy, so that a page that changes the canvas after
// it has drawn prints every copy the same.
//
// Not in it: the device (the canvas's owner) and whether the canvas is destroyed (a destroyed
// canvas stays so). The global colour table is not the canvas's either: SETCOLORCODE only adds
// numbers, which keep their colours.

#include <optional>

#include <QImage>
#include <QRect>

#include "graphics/canvas/canvas_state.h"
#include "graphics/shape/shapefile.h"
#include "graphics/shape/shapehandle.h"
#include "platform/qt/gdi/gdi_types.h"

namespace bx::graphics {

// An image of the canvas (refresh or save image) with what its context keeps between drawings
// (every drawing object puts back the other settings it makes, and starts its lines itself).
struct CanvasImage {
  QImage pixels;   // shares the pixels until one side draws (Qt copies them then)
  int y_base = 0;  // the context's logical y 0 row (see platform::ImageDc)
  std::optional<QRect> clip;
  platform::ColorRef background = 0;
};

struct CanvasSnapshot {
  CanvasState drawing;
  CanvasBinding binding;
  std::optional<CanvasImage> refresh;  // none: no refresh image
  std::optional<CanvasImage> save;     // none: nothing saved by SETSAVEAREA
  std::optional<ShapeLayersState> layers;  // none: the canvas had no layer registry yet
  // The random record colours of the layers are drawn from one sequence of the program: where
  // it stood, so that a layer whose random colours were not fixed yet gets the same ones again.
  RandomColourSequence random_colours;
};

}  // namespace bx::graphics
