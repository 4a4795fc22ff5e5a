// Saving the canvas as picture files.

#include "graphics/canvas/graphics.h"
#include "graphics/objects/picture_file_objects.h"

namespace bx::graphics {

namespace {

// Saves the whole canvas or a part of it as a picture file. The public methods choose the format
// by the object type they give this template, which checks the device type and then passes
// position, size, file name and anchor to draw_new. Device type 1 returns before an object is
// made, so no file is written and the caller gets no sign of it.
template <class Object>
GRAPHICS& save_area(GRAPHICS& g, double x, double y, double w, double h, const std::string& file, int anchor) {
  if (g.GETDEVICETYPE() == 1) return g;
  return g.draw_new<Object>(x, y, w, h, file, anchor);
}

}  // namespace

GRAPHICS& GRAPHICS::SETBMPCANVASTOFILE(const std::string& cFile) {
  // The whole-canvas call has no rectangle to give, so it passes zeros for position, size and
  // anchor.
  return save_area<OBJECTBMPFILE>(*this, 0, 0, 0, 0, cFile, 0);
}

GRAPHICS& GRAPHICS::SETBMPAREATOFILE(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                                     int nAnchor) {
  return save_area<OBJECTBMPFILE>(*this, nX, nY, nWidth, nHeight, cFile, nAnchor);
}

GRAPHICS& GRAPHICS::SETIMGCANVASTOFILE(const std::string& cFile) {
  return save_area<OBJECTIMGFILE>(*this, 0, 0, 0, 0, cFile, 0);
}

GRAPHICS& GRAPHICS::SETIMGAREATOFILE(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                                     int nAnchor) {
  return save_area<OBJECTIMGFILE>(*this, nX, nY, nWidth, nHeight, cFile, nAnchor);
}

GRAPHICS& GRAPHICS::SETGIFCANVASTOFILE(const std::string& cFile) {
  return save_area<OBJECTGIFFILE>(*this, 0, 0, 0, 0, cFile, 0);
}

GRAPHICS& GRAPHICS::SETGIFAREATOFILE(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                                     int nAnchor) {
  return save_area<OBJECTGIFFILE>(*this, nX, nY, nWidth, nHeight, cFile, nAnchor);
}

}  // namespace bx::graphics
