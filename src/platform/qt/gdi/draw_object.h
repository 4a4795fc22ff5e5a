#pragma once
// The drawing-object base of the GUI layer: an object that a window, printer or other device
// draws by handing it a device context (its Handle) for the time of its DRAW.

#include "platform/qt/gdi/dc.h"

namespace bx::platform {

class DrawObject {
 public:
  DrawObject() = default;
  virtual ~DrawObject() = default;
  DrawObject(const DrawObject&) = delete;
  DrawObject& operator=(const DrawObject&) = delete;

  // Draws the object; called by the device, which has handed it its context.
  virtual void DRAW() = 0;
  // The context of the device that is drawing the object; null outside a device's draw.
  Dc* Handle() const { return handle_; }

 private:
  friend class DrawHandle;
  Dc* handle_ = nullptr;  // not owned: set by a DrawHandle for the span of one device draw
};

// Hands a drawing object a device context for the lifetime of the scope, then gives back the one
// it had before (a device's draw may be entered again from inside an object's DRAW).
class DrawHandle {
 public:
  DrawHandle(DrawObject& o, Dc* dc) : o_(o), previous_(o.handle_) { o.handle_ = dc; }
  ~DrawHandle() { o_.handle_ = previous_; }
  DrawHandle(const DrawHandle&) = delete;
  DrawHandle& operator=(const DrawHandle&) = delete;

 private:
  // A scope guard inside a device's draw: it never outlives the object or the context it sets.
  DrawObject& o_;
  Dc* previous_;
};

}  // namespace bx::platform
