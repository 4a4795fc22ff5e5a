/*
 * Chooses the context for each drawing pass from the device's type, and makes pattern brushes.
 */
#include "graphics/objects/object_shape.h"

#include "graphics/canvas/graphics.h"

namespace bx::graphics {

platform::Dc* OBJECTSHAPE::SELECTDRAWDC(int n) const {
  CanvasDevice* device = _OGRAPHICS->_ODEVICE;
  if (device == nullptr) return nullptr;
  const int type = device->device_type();
  if (n == 1) {
    switch (type) {
      case 0:
      case 1: return Handle();
      case 2: return device->bitmap_dc();
      case 3: return device->metafile_dc();
      default: return nullptr;
    }
  }
  // A null here ends for_each_pass after pass 1, so other device types are painted once.
  if (n == 2 && type == 0) return _OGRAPHICS->_PREFRESHMEMDC.get();
  return nullptr;
}

platform::Brush OBJECTSHAPE::CREATEBMPBRUSH(const std::array<std::uint32_t, 64>& colours) {
  return platform::Brush::dib_pattern(colours);
}

}  // namespace bx::graphics
