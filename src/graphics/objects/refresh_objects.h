#pragma once
// The canvas's housekeeping objects: making the refresh image, restoring from it, reading the
// device's resolution, and clipping.

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::graphics {

// Makes the refresh image of a window canvas and its context, cleared to the background colour.
class OBJECTREFRESHBMPGEN final : public OBJECTSHAPE {
 public:
  explicit OBJECTREFRESHBMPGEN(GRAPHICS& canvas) : OBJECTSHAPE(canvas) {}
  void DRAW() override;
};

// Copies a box (device pixels, y up) from the refresh image to the device.
class OBJECTREFRESHBMP final : public OBJECTSHAPE {
 public:
  OBJECTREFRESHBMP(GRAPHICS& canvas, const BoundingBox& box) : OBJECTSHAPE(canvas), box_(box) {}
  void DRAW() override;

 private:
  BoundingBox box_;
};

// Reads the device context's dots per inch into the canvas.
class OBJECTDEVICEVALUES final : public OBJECTSHAPE {
 public:
  explicit OBJECTDEVICEVALUES(GRAPHICS& canvas) : OBJECTSHAPE(canvas) {}
  void DRAW() override;
};

// Computes, records and applies a clip rectangle on the device and the refresh context; it is
// applied at once when the object is made: the given device (the canvas's) draws it.
// nMode 1: world units; any other value: device pixels. nOrigin: anchor code.
class OBJECTCLIPREGION final : public OBJECTSHAPE {
 public:
  OBJECTCLIPREGION(GRAPHICS& canvas, CanvasDevice& device, double x, double y, double width, double height,
                   int nMode = 0, int nOrigin = 0)
      : OBJECTSHAPE(canvas), device_(&device), x_(x), y_(y), width_(width), height_(height), mode_(nMode),
        origin_(nOrigin) {
    device.Draw(*this);
  }
  void DRAW() override;

 private:
  CanvasDevice* device_;  // not owned: the canvas's device, which outlives the drawing
  double x_, y_, width_, height_;
  int mode_, origin_;
};

}  // namespace bx::graphics
