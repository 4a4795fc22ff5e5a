/*
 * Pairs an image with its drawing context; a resize replaces the image and its content.
 */
#include "graphics/devices/screen_surface.h"

namespace bx::graphics {

ScreenSurface::ScreenSurface(QSize size) : image_(platform::make_dc_image(size)), dc_(image_) {}

void ScreenSurface::resize(QSize size) {
  image_ = platform::make_dc_image(size);
  // The y base is the last row, 99 for a height of 100, so it must follow each new height.
  dc_.set_y_base(image_.height() - 1);
}

}  // namespace bx::graphics
