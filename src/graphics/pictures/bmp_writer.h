#pragma once
// Windows bitmap files (BMP) of pictures: the drawing kit's own BMP writer, the picture save
// that stands in for the platform's OLE picture save, and window pictures as BMP files.

#include <string>

#include <QImage>

#include "platform/sys/atomic_file.h"

class QWidget;

namespace bx::graphics {

// The bits per pixel a bitmap is written with: 8 for an indexed image, 1 for a monochrome one,
// 24 for every other (16- and 32-bit pixels are written as 24 bits).
int bmp_bits_per_pixel(const QImage& bitmap);

// The whole BMP file of an upright bitmap (its first row the upper edge): file header,
// 40-byte information header, a colour table of 2^bpp entries for 8 bits and fewer, and the
// rows lowest first, each padded to a multiple of 4 bytes. Empty for a bitmap without pixels.
std::string encode_bmp(const QImage& bitmap);

// Writes encode_bmp(bitmap) as file cFile (CP1252 path), whole or not at all; false when the
// bitmap has no pixels or the file cannot be written.
bool write_bmp_file(const std::string& cFile, const QImage& bitmap);
// The same, with the reason where the file was not written.
platform::WriteStatus write_bmp(const std::string& cFile, const QImage& bitmap);

// SAVEIMAGEOLE: saves an upright bitmap as picture file cFile (a Windows bitmap file); false for
// an empty name or a failed write, which leaves no file.
bool SAVEIMAGEOLE(const std::string& cFile, const QImage& hBitmap);

// SAVEWIN2BMP: the window's picture, rendered by the window itself (never read from the
// screen), as BMP file; lWholeWindow as for SAVEWIN2GIF. True when the file was written.
bool SAVEWIN2BMP(QWidget& oWindow, const std::string& cFile, bool lWholeWindow = false);
// The same, with the reason where the file was not written.
platform::WriteStatus write_window_bmp(QWidget& oWindow, const std::string& cFile, bool lWholeWindow);

}  // namespace bx::graphics
