// Ellipses, arcs, chords, sectors and rounded rectangles.

#include "graphics/canvas/graphics.h"
#include "graphics/objects/ellipse_objects.h"

namespace bx::graphics {

namespace {
// Passes ellipses, their parts and rounded rectangles to drawing objects through draw_new, with
// sizes and angles unchanged. Arcs, chords and sectors share OBJECTELLIPSEPART, and these
// constants tell it which of the three to draw. Whole ellipses and rounded rectangles have object
// types of their own.
constexpr int kArc = 0, kChord = 1, kSector = 2;
}

GRAPHICS& GRAPHICS::PAINTELLIPSE(double x, double y, double rx, double ry, int nFill, int nOrigin) {
  return draw_new<OBJECTELLIPSE>(x, y, rx, ry, nFill, nOrigin);
}

GRAPHICS& GRAPHICS::PAINTELLIPSECURVE(double x, double y, double rx, double ry, double fAngle1, double fAngle2,
                                      int nOrigin) {
  // The fill argument is a fixed 0, as an open curve encloses no area; chords and sectors pass
  // nFill in the same place.
  return draw_new<OBJECTELLIPSEPART>(x, y, rx, ry, fAngle1, fAngle2, kArc, 0, nOrigin);
}

GRAPHICS& GRAPHICS::PAINTELLIPSESEGMENT(double x, double y, double rx, double ry, double fAngle1, double fAngle2,
                                        int nFill, int nOrigin) {
  return draw_new<OBJECTELLIPSEPART>(x, y, rx, ry, fAngle1, fAngle2, kChord, nFill, nOrigin);
}

GRAPHICS& GRAPHICS::PAINTELLIPSESECTOR(double x, double y, double rx, double ry, double fAngle1, double fAngle2,
                                       int nFill, int nOrigin) {
  return draw_new<OBJECTELLIPSEPART>(x, y, rx, ry, fAngle1, fAngle2, kSector, nFill, nOrigin);
}

GRAPHICS& GRAPHICS::PAINTRECTANGLEROUNDED(double x, double y, double w, double h, double nCornerW, double nCornerH,
                                          int nFill, int nOrigin) {
  return draw_new<OBJECTRECTANGLEROUNDED>(x, y, w, h, nCornerW, nCornerH, nFill, nOrigin);
}

}  // namespace bx::graphics
