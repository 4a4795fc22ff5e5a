/*
 * Reduces pictures to one byte per pixel under a 256-colour table. to_indexed copies indices and
 * colours of an 8-bit indexed image directly; for other formats it builds the halftone table and
 * looks up the nearest entry for each distinct colour. The order of the table matters, because the
 * first of equally near entries wins.
 */
#include "graphics/pictures/halftone.h"

#include <unordered_map>

namespace bx::graphics {

const std::array<QRgb, 20>& stock_default_palette() {
  static const std::array<QRgb, 20> palette = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192),
      qRgb(192, 220, 192), qRgb(166, 202, 240), qRgb(255, 251, 240), qRgb(160, 160, 164),
      qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),     qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255)};
  return palette;
}

ColourTable FILLHALFTONEPAL() {
  ColourTable table{};
  table.fill(qRgb(0, 0, 0));
  std::size_t i = 0;
  for (QRgb c : stock_default_palette()) table[i++] = c;
  // Cube colour (r, g, b) lands at index 20 + 36r + 6g + b: r = 1, g = 2, b = 3 gives 71, the
  // colour (51, 102, 153).
  for (int r = 0; r < 6 && i < table.size(); ++r)
    for (int g = 0; g < 6 && i < table.size(); ++g)
      for (int b = 0; b < 6 && i < table.size(); ++b) table[i++] = qRgb(51 * r, 51 * g, 51 * b);
  return table;
}

namespace {

// Compares squared RGB distances, which order the same way as the distances themselves and need no
// root.
std::uint8_t nearest(const ColourTable& table, QRgb c) {
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 256; ++i) {
    const QRgb t = table[static_cast<std::size_t>(i)];
    const long dr = qRed(c) - qRed(t), dg = qGreen(c) - qGreen(t), db = qBlue(c) - qBlue(t);
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lower index on a tie: white is found at entry 19 although
    // the cube's last entry, 235, is white too. best_d of -1 makes entry 0 the first candidate.
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

IndexedPicture to_indexed(const QImage& image) {
  IndexedPicture out;
  out.width = image.width();
  out.height = image.height();
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  if (image.format() == QImage::Format_Indexed8) {
    out.colours.fill(qRgb(0, 0, 0));
    const QList<QRgb> own = image.colorTable();
    for (qsizetype i = 0; i < own.size() && i < 256; ++i) out.colours[static_cast<std::size_t>(i)] = own[i] | 0xFF000000u;
    for (int row = 0; row < out.height; ++row) {
      // Rows are fetched one by one because QImage pads its scan lines, while out.pixels is packed
      // without gaps.
      const uchar* line = image.constScanLine(row);
      for (int x = 0; x < out.width; ++x)
        out.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] = line[x];
    }
    return out;
  }
  out.colours = FILLHALFTONEPAL();
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  // Remembers the result per colour, so the 256-entry search runs once for each distinct colour
  // instead of once per pixel.
  std::unordered_map<QRgb, std::uint8_t> seen;
  for (int row = 0; row < out.height; ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
    for (int x = 0; x < out.width; ++x) {
      const QRgb c = line[x] | 0xFF000000u;
      auto it = seen.find(c);
      if (it == seen.end()) it = seen.emplace(c, nearest(out.colours, c)).first;
      out.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] = it->second;
    }
  }
  return out;
}

}  // namespace bx::graphics
