#pragma once
// The GIF picture writer: one image of 8 bits per pixel under a global colour table of 256
// colours (GIF87a), compressed by LZW with codes of a fixed width of 9 bits. A clear code opens
// every row and follows the 254th new string, so a standard reader never widens its codes.
//
// The rows are written in the order of a bottom-up device-independent bitmap: the last row of
// the given bitmap (its lowest row) first. A bitmap held upright in memory therefore comes out
// mirrored; callers that hold a picture upright hand the writer its upside-down copy.

#include <cstdint>
#include <string>

#include <QImage>

#include "graphics/pictures/halftone.h"
#include "platform/sys/atomic_file.h"

class QWidget;

namespace bx::graphics {

// 2 to the power n for n = 0 to 8 (1 for n = 0).
std::int32_t POW2(int n);

// Packs 9-bit codes, lowest bit first, into sub-blocks of at most 255 data bytes, each behind
// its count byte.
class GifCodeStream {
 public:
  // Appends the 9 low bits of nCode.
  void put_code(unsigned nCode);
  // The packed sub-blocks, the open one closed; the free high bits of the last byte are 0. The
  // stream is empty again afterwards.
  std::string finish();

 private:
  std::string blocks_;
  std::uint8_t block_[256]{};  // [0] count of data bytes, [1..255] data
  int bits_ = 8;               // bits used in the current data byte
};

// The writer's code stream: one in the program, started afresh by every compression, which
// packs its codes into it through OUTPUTBITS.
GifCodeStream& gif_code_stream();
// OUTPUTBITS: appends the 9 low bits of nCode to the writer's code stream.
void OUTPUTBITS(unsigned nCode);

// The compressed image data of an indexed picture (sub-blocks, without the code size byte and
// the terminator): rows from the last to the first.
std::string gif_image_data(const IndexedPicture& picture);

// The whole file of a bitmap; empty when it cannot be written as GIF (no pixels, or a side
// beyond 65535 pixels).
std::string encode_gif87a(const QImage& bitmap);

// SAVEIMAGEGIF: writes the bitmap as GIF87a file cFile (CP1252 path). An 8-bit indexed bitmap
// keeps its own colours, any other is reduced to the halftone table. The file is written whole
// or not at all: false when a write is already running, the bitmap cannot be encoded, or the
// file cannot be written (an existing file is then left as it was).
bool SAVEIMAGEGIF(const std::string& cFile, const QImage& hBitmap);
// The same, with the reason where the file was not written.
platform::WriteStatus write_gif(const std::string& cFile, const QImage& hBitmap);

// SAVEWIN2GIF: the window's picture, rendered by the window itself (never read from the
// screen, so covering windows stay out), upright, as GIF file. lWholeWindow takes the whole
// top-level window, else the window's own area. True when the file was written.
bool SAVEWIN2GIF(QWidget& oWindow, const std::string& cFile, bool lWholeWindow = false);
// The same, with the reason where the file was not written.
platform::WriteStatus write_window_gif(QWidget& oWindow, const std::string& cFile, bool lWholeWindow);

}  // namespace bx::graphics
