#pragma once
// Regions of the shaped controls, rasterised the way window regions are: a region given by the
// box (left, top, right, bottom) covers the pixels x in [left, right) and y in [top, bottom),
// device coordinates with y downward. A pixel belongs to an ellipse or a rounded corner when its
// centre lies inside the figure.

#include <QRegion>

namespace bx::library {

QRegion rect_region(int left, int top, int right, int bottom);
QRegion ellipse_region(int left, int top, int right, int bottom);
// A rectangle whose corners are quarters of an ellipse of corner_w x corner_h pixels.
QRegion round_rect_region(int left, int top, int right, int bottom, int corner_w, int corner_h);

}  // namespace bx::library
