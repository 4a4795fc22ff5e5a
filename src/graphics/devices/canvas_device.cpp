/*
 * Passes drawing objects to the device one at a time; a window's handle scope closes before the
 * update request.
 */
#include "graphics/devices/canvas_device.h"

namespace bx::graphics {

void CanvasDevice::DRAW(std::span<platform::DrawObject* const> aObjects) {
  for (platform::DrawObject* o : aObjects)
    if (o != nullptr) Draw(*o);
}

void WindowDevice::Draw(platform::DrawObject& o) {
  {
    platform::DrawHandle handle(o, &screen_dc());
    o.DRAW();
  }
  request_update();
}

}  // namespace bx::graphics
