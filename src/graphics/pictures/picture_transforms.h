#pragma once
// Turning, inverting, stretching and tiling of pictures held upright (first row the upper edge).

#include <QImage>
#include <QSize>

namespace bx::graphics {

// The turn code of the picture methods: a code of 10 or more inverts the colours and is then
// taken modulo 10; 1 turns 90 degrees clockwise, 2 by 180 degrees, 3 90 degrees
// counter-clockwise (1 and 3 exchange width and height), 4 mirrors upside down, 5 left to
// right; every other code leaves the picture as it is.
QImage turn_picture(const QImage& picture, int nTurn);

// Stretched (or shrunk) to size pixel by pixel, without blending colours.
QImage stretch_picture(const QImage& picture, QSize size);

// Tiles over an area of the given size from its upper-left corner; the last column and row are
// cut by the area's edges.
QImage tile_picture(const QImage& picture, QSize size);

}  // namespace bx::graphics
