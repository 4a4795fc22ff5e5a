#include "graphics/devices/canvas_device.h"

namespace bx::graphics {

void WindowDevice::Draw(platform::DrawObject& o) {
  {
    platform::DrawHandle handle(o, &screen_dc());
    o.DRAW();
  }
  request_update();
}

}  // namespace bx::graphics
