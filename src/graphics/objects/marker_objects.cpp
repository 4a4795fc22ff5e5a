#include "graphics/objects/marker_objects.h"

#include "graphics/canvas/graphics.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

void OBJECTCROSS::DRAW() {
  const GRAPHICS& g = canvas();
  const auto p = g.world_to_device(_FX, _FY);
  if (!p) return;
  const int x = p->x();
  const int y = p->y();
  for_each_pass([&](platform::Dc& dc) {
    platform::DcGuard guard(dc);
    guard.rop2(g._NRASTERMODE);
    dc.set_pixel(x, y, g._NLINECOLOR);
    dc.set_pixel(x - 1, y, g._NLINECOLOR);
    dc.set_pixel(x + 1, y, g._NLINECOLOR);
    dc.set_pixel(x, y - 1, g._NLINECOLOR);
    dc.set_pixel(x, y + 1, g._NLINECOLOR);
  });
}

}  // namespace bx::graphics
