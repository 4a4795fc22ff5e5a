// Pictures drawn on the canvas.

#include "graphics/canvas/graphics.h"
#include "graphics/objects/metafile_object.h"
#include "graphics/objects/picture_objects.h"

namespace bx::graphics {

// Draws pictures and metafiles by turning each call into the arguments of a drawing object. The
// PictureSource methods share OBJECTSOURCEBMP and differ in the rectangle and in the value after
// the source, which is either a picture mode or an anchor. PAINTBMPDIRECT and the metafile methods
// take a file name and use other objects.
GRAPHICS& GRAPHICS::PAINTBMPCANVAS(const PictureSource& uSource, bool lTransparent,
                                   std::optional<std::uint32_t> nTransColor, int nTurn) {
  // kPictureCanvas stands where PAINTBMPORIGINAL passes its anchor, so the mode constants and the
  // anchor values share one parameter and must stay distinct.
  return draw_new<OBJECTSOURCEBMP>(0, 0, 0, 0, uSource, kPictureCanvas, lTransparent, nTransColor, nTurn);
}

GRAPHICS& GRAPHICS::PAINTBMPREPEAT(const PictureSource& uSource, bool lTransparent,
                                   std::optional<std::uint32_t> nTransColor, int nTurn) {
  return draw_new<OBJECTSOURCEBMP>(0, 0, 0, 0, uSource, kPictureRepeat, lTransparent, nTransColor, nTurn);
}

GRAPHICS& GRAPHICS::PAINTBMPRESTORE(const PictureSource& uSource, bool lTransparent,
                                    std::optional<std::uint32_t> nTransColor, int nTurn) {
  return draw_new<OBJECTSOURCEBMP>(0, 0, 0, 0, uSource, kPictureRestore, lTransparent, nTransColor, nTurn);
}

GRAPHICS& GRAPHICS::PAINTBMPORIGINAL(double nX, double nY, const PictureSource& uSource, int nAnchor,
                                     bool lTransparent, std::optional<std::uint32_t> nTransColor, int nTurn) {
  // Width and height are 0 because this call takes no size; PAINTBMPSTRETCHED fills the same two
  // places.
  return draw_new<OBJECTSOURCEBMP>(nX, nY, 0, 0, uSource, nAnchor, lTransparent, nTransColor, nTurn);
}

GRAPHICS& GRAPHICS::PAINTBMPSTRETCHED(double nX, double nY, double nWidth, double nHeight,
                                      const PictureSource& uSource, int nAnchor, bool lTransparent,
                                      std::optional<std::uint32_t> nTransColor, int nTurn) {
  return draw_new<OBJECTSOURCEBMP>(nX, nY, nWidth, nHeight, uSource, nAnchor, lTransparent, nTransColor, nTurn);
}

GRAPHICS& GRAPHICS::PAINTBMPDIRECT(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                                   int nAnchor) {
  return draw_new<OBJECTDIRECTBMP>(nX, nY, nWidth, nHeight, cFile, nAnchor);
}

GRAPHICS& GRAPHICS::PAINTENHMETAAREA(double nX, double nY, double nWidth, double nHeight, const std::string& cFile,
                                     int nAnchor) {
  return draw_new<OBJECTENHMETA>(nX, nY, nWidth, nHeight, cFile, nAnchor);
}

GRAPHICS& GRAPHICS::PAINTENHMETACANVAS(const std::string& cFile) {
  // Uses the same object as PAINTENHMETAAREA, with zeros for the rectangle and the anchor.
  return draw_new<OBJECTENHMETA>(0, 0, 0, 0, cFile, 0);
}

}  // namespace bx::graphics
