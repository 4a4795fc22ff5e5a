#pragma once
// The fixed halftone colour table of the picture writers: the 20 colours of the stock default
// palette followed by a 6 x 6 x 6 colour cube. Pictures with colours of their own (8 bits per
// pixel) keep them; every other picture is reduced to this table.

#include <array>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QRgb>

namespace bx::graphics {

using ColourTable = std::array<QRgb, 256>;

// The 20 entries of the platform's stock default palette, in palette order.
const std::array<QRgb, 20>& stock_default_palette();

// FILLHALFTONEPAL: entries 0 to 19 the stock palette, 20 to 235 the colour cube (red slowest,
// blue fastest, steps of 51); entries 236 to 255 stay black. Being copies of entry 0 they are
// never the nearest colour of a pixel.
ColourTable FILLHALFTONEPAL();

// A picture of one colour index per pixel under a table of 256 colours; rows top row first.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height, no row padding
  ColourTable colours{};

  std::uint8_t at(int x, int row) const {
    return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// The picture as 8-bit indices: an 8-bit indexed image keeps its own table (missing entries
// black); any other image takes for each pixel the nearest colour of the halftone table (the
// first of equally near entries).
IndexedPicture to_indexed(const QImage& image);

}  // namespace bx::graphics
