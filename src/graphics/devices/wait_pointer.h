#pragma once
// The wait pointer (the hourglass) for the time of a drawing on a window: a drawing that loads or
// reads much (a picture file, a shapefile layer) shows it; the pointer before it comes back when
// the drawing ends. Other devices have no pointer to change.

#include "graphics/devices/canvas_device.h"

namespace bx::graphics {

class WaitPointer {
 public:
  // On only for a window device and while an application runs.
  explicit WaitPointer(CanvasDevice* device);
  ~WaitPointer();
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;

 private:
  bool on_;
};

}  // namespace bx::graphics
