/*
 * Builds a complete bitmap file in memory and passes it to the atomic file writer. encode_bmp
 * settles depth and sizes first, then appends headers, colour table and rows strictly in file
 * order, because no field is patched afterwards. An empty string is its failure sign, which
 * write_bmp turns into a failure status. The window functions render a picture and take the same
 * path; the bool functions only reduce the status to ok().
 */
#include "graphics/pictures/bmp_writer.h"

#include <cstdint>

#include "graphics/pictures/window_picture.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"

namespace bx::graphics {

namespace {

void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Low half first, so the whole value comes out little-endian: 0x01020304 becomes 04 03 02 01.
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

int bmp_bits_per_pixel(const QImage& bitmap) {
  switch (bitmap.format()) {
    case QImage::Format_Indexed8: return 8;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    default: return 24;
  }
}

std::string encode_bmp(const QImage& bitmap) {
  if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1) return {};
  const int bpp = bmp_bits_per_pixel(bitmap);
  const auto w = static_cast<std::uint32_t>(bitmap.width());
  const auto h = static_cast<std::uint32_t>(bitmap.height());
  const std::uint32_t colours = bpp <= 8 ? (1u << bpp) : 0u;
  // Rounds the row's bits up to whole 32-bit words. Width 5 at 24 bits is 120 bits: (120 + 31) /
  // 32 = 4 words, so 16 bytes, of which 15 hold pixels.
  const std::uint32_t row_bytes = ((w * static_cast<std::uint32_t>(bpp) + 31u) / 32u) * 4u;
  const std::uint64_t image_size = std::uint64_t{row_bytes} * h;
  const std::uint32_t info_size = 40 + 4 * colours;
  // image_size is 64 bits wide, so this sum cannot wrap before it is compared with the limit of
  // the 32-bit size fields.
  if (14 + info_size + image_size > 0xFFFFFFFFu) return {};

  std::string out;
  out.reserve(static_cast<std::size_t>(14 + info_size + image_size));
  out += "BM";
  put32(out, static_cast<std::uint32_t>(14 + info_size + image_size));
  put16(out, 0);
  put16(out, 0);
  // Offset of the first pixel row: 54 for 24 bits, 62 for 1 bit (2 colours), 1078 for 8 bits (256
  // colours).
  put32(out, 14 + info_size);
  put32(out, 40);
  put32(out, w);
  put32(out, h);  // positive: rows stored lowest first
  put16(out, 1);
  put16(out, static_cast<std::uint32_t>(bpp));
  put32(out, 0);  // no compression
  put32(out, static_cast<std::uint32_t>(image_size));
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);

  // Brings the pixels into the layout the row loop reads: QRgb values for 24 bits, high bit first
  // for 1 bit. An indexed image already fits.
  const QImage src = bpp == 24 ? bitmap.convertToFormat(QImage::Format_RGB32)
                     : bpp == 1 ? bitmap.convertToFormat(QImage::Format_Mono)
                                : bitmap;
  if (colours > 0) {
    const QList<QRgb> table = src.colorTable();
    for (std::uint32_t i = 0; i < colours; ++i) {
      // The table must have its full length, or the pixel offset above would be wrong; entries the
      // image lacks are written as black.
      const QRgb c = i < static_cast<std::uint32_t>(table.size()) ? table[static_cast<qsizetype>(i)] : 0u;
      out.push_back(static_cast<char>(qBlue(c)));
      out.push_back(static_cast<char>(qGreen(c)));
      out.push_back(static_cast<char>(qRed(c)));
      out.push_back(0);
    }
  }
  for (int row = static_cast<int>(h) - 1; row >= 0; --row) {
    const std::size_t start = out.size();
    const uchar* line = src.constScanLine(row);
    if (bpp == 24) {
      const auto* px = reinterpret_cast<const QRgb*>(line);
      for (std::uint32_t x = 0; x < w; ++x) {
        out.push_back(static_cast<char>(qBlue(px[x])));
        out.push_back(static_cast<char>(qGreen(px[x])));
        out.push_back(static_cast<char>(qRed(px[x])));
      }
    } else {
      // Indexed and monochrome rows are stored as in the file, first pixel in the high bits.
      out.append(reinterpret_cast<const char*>(line), (w * static_cast<std::uint32_t>(bpp) + 7u) / 8u);
    }
    // Fills the row with zeros up to row_bytes, counted from the row's own start.
    out.resize(start + row_bytes, '\0');
  }
  return out;
}

platform::WriteStatus write_bmp(const std::string& cFile, const QImage& bitmap) {
  if (cFile.empty()) return platform::WriteStatus::failure("kein Dateiname");
  const std::string bytes = encode_bmp(bitmap);
  if (bytes.empty()) return platform::WriteStatus::failure(cFile + ": das Bild ist leer");
  return platform::write_file_atomically(platform::fs_path(cFile), bytes);
}

bool write_bmp_file(const std::string& cFile, const QImage& bitmap) { return write_bmp(cFile, bitmap).ok(); }

bool SAVEIMAGEOLE(const std::string& cFile, const QImage& hBitmap) { return write_bmp_file(cFile, hBitmap); }

platform::WriteStatus write_window_bmp(QWidget& oWindow, const std::string& cFile, bool lWholeWindow) {
  return write_bmp(cFile, render_window_picture(oWindow, lWholeWindow));
}

bool SAVEWIN2BMP(QWidget& oWindow, const std::string& cFile, bool lWholeWindow) {
  return write_window_bmp(oWindow, cFile, lWholeWindow).ok();
}

}  // namespace bx::graphics
