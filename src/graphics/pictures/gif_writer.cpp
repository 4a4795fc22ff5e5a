/*
 * Encodes a bitmap as a GIF and writes it to a file in one step. write_gif takes the busy flag,
 * encode_gif87a lays out the file around the indexed picture, and gif_image_data compresses the
 * rows, sending its codes through OUTPUTBITS into one shared static stream. That stream is reset
 * at the start of each compression and emptied by finish(), so two compressions must not overlap.
 * Calling encode_gif87a or gif_image_data directly bypasses the busy flag.
 */
#include "graphics/pictures/gif_writer.h"

#include <array>
#include <vector>

#include "graphics/pictures/window_picture.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::graphics {

using namespace platform::literals;

namespace {

constexpr unsigned kClearCode = 256;
constexpr unsigned kEndCode = 257;
constexpr unsigned kFirstFree = 258;
constexpr unsigned kLastCode = 511;  // the 254th new string; a clear code follows at once

// Set while a GIF file is being written; the writer refuses to start again meanwhile.
bool gif_busy = false;

// Scope guard for gif_busy. acquired_ takes the old value before the constructor body sets the
// flag, so a nested guard sees that it came second, and its destructor leaves the flag to the
// outer one.
class BusyFlag {
 public:
  BusyFlag() : acquired_(!gif_busy) { gif_busy = true; }
  ~BusyFlag() {
    if (acquired_) gif_busy = false;
  }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;
  bool acquired() const { return acquired_; }

 private:
  bool acquired_;
};

void put16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The string table of one row: each entry is a known string (by its code) followed by a pixel.
class StringTable {
 public:
  void clear() { entries_.clear(); }
  // The code of (prefix, pixel), or 0 when it is not in the table.
  unsigned find(unsigned prefix, std::uint8_t pixel) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].prefix == prefix && entries_[i].pixel == pixel) return kFirstFree + static_cast<unsigned>(i);
    return 0;
  }
  unsigned add(unsigned prefix, std::uint8_t pixel) {
    entries_.push_back({prefix, pixel});
    return kFirstFree + static_cast<unsigned>(entries_.size() - 1);
  }

 private:
  struct Entry {
    unsigned prefix;
    std::uint8_t pixel;
  };
  std::vector<Entry> entries_;
};

}  // namespace

// The table holds 2 to 256 at indices 0 to 7, hence n - 1. n must not exceed 8; put_code passes 0
// to 7.
std::int32_t POW2(int n) {
  static const std::array<std::int32_t, 8> powers = [] {
    std::array<std::int32_t, 8> p{};
    std::int32_t v = 1;
    for (auto& e : p) e = (v *= 2);
    return p;
  }();
  return n <= 0 ? 1 : powers[static_cast<std::size_t>(n - 1)];
}

// Writes bit by bit, so a code may straddle bytes and sub-blocks. After a reset, code 256 gives
// the bytes 00 01, and a following 7 starts at bit 1 of the second byte, making it 0F.
void GifCodeStream::put_code(unsigned nCode) {
  for (int bit = 0; bit < 9; ++bit) {
    // A new byte is opened only when another bit arrives. The initial bits_ of 8 therefore opens
    // the first byte, and a full block stays in block_ until more data comes or finish() takes it.
    if (bits_ == 8) {
      if (block_[0] == 255) {
        // All 256 bytes go out, the count byte 255 and its data; the count then restarts at 1 for
        // the byte being opened.
        blocks_.append(reinterpret_cast<const char*>(block_), 256);
        block_[0] = 1;
      } else {
        ++block_[0];
      }
      block_[block_[0]] = 0;
      bits_ = 0;
    }
    if ((nCode >> bit) & 1u) block_[block_[0]] = static_cast<std::uint8_t>(block_[block_[0]] | POW2(bits_));
    ++bits_;
  }
}

std::string GifCodeStream::finish() {
  std::string out = std::move(blocks_);
  // The count byte plus its data. With no data nothing is appended, since a sub-block of length 0
  // would end the image data.
  if (block_[0] > 0) out.append(reinterpret_cast<const char*>(block_), std::size_t{block_[0]} + 1);
  blocks_.clear();
  block_[0] = 0;
  bits_ = 8;
  return out;
}

GifCodeStream& gif_code_stream() {
  static GifCodeStream stream;
  return stream;
}

void OUTPUTBITS(unsigned nCode) { gif_code_stream().put_code(nCode); }

// LZW with a fresh table for each row. A row 7 7 7 7 gives the codes 256, 7, 258, 7: the first
// pair becomes 258, the next two pixels match it, and the last pixel is left over.
std::string gif_image_data(const IndexedPicture& picture) {
  GifCodeStream& stream = gif_code_stream();
  stream = GifCodeStream{};
  StringTable table;
  for (int row = picture.height - 1; row >= 0; --row) {
    if (picture.width <= 0) continue;
    OUTPUTBITS(kClearCode);
    table.clear();
    // A single pixel's code is its own colour index, so strings of length one need no table entry.
    unsigned current = picture.at(0, row);
    for (int x = 1; x < picture.width; ++x) {
      const std::uint8_t p = picture.at(x, row);
      if (const unsigned code = table.find(current, p); code != 0) {
        current = code;
        continue;
      }
      const unsigned made = table.add(current, p);
      OUTPUTBITS(current);
      current = p;
      // Code 511 is the last that fits 9 bits. The clear code goes out after the string just
      // ended, and p carries over as the start of the next one.
      if (made == kLastCode) {
        OUTPUTBITS(kClearCode);
        table.clear();
      }
    }
    // current always holds at least one pixel that has not been sent yet, so each row ends with
    // this code.
    OUTPUTBITS(current);
  }
  OUTPUTBITS(kEndCode);
  return stream.finish();
}

std::string encode_gif87a(const QImage& bitmap) {
  const int w = bitmap.width(), h = bitmap.height();
  if (bitmap.isNull() || w < 1 || h < 1 || w > 0xFFFF || h > 0xFFFF) return {};
  const IndexedPicture picture = to_indexed(bitmap);
  std::string out = "GIF87a";
  put16(out, w);
  put16(out, h);
  out.push_back(static_cast<char>(0xF7));
  out.push_back(0);  // background colour index
  out.push_back(0);  // pixel aspect ratio
  for (QRgb c : picture.colours) {
    out.push_back(static_cast<char>(qRed(c)));
    out.push_back(static_cast<char>(qGreen(c)));
    out.push_back(static_cast<char>(qBlue(c)));
  }
  out.push_back(0x2C);
  put16(out, 0);
  put16(out, 0);
  put16(out, w);
  put16(out, h);
  out.push_back(0x07);
  out.push_back(8);  // LZW minimum code size
  out += gif_image_data(picture);
  out.push_back(0x00);
  out.push_back(0x3B);
  return out;
}

platform::WriteStatus write_gif(const std::string& cFile, const QImage& hBitmap) {
  using platform::WriteStatus;
  // Stands before the first return, so every way out of the function releases the flag again.
  const BusyFlag busy;
  if (!busy.acquired()) return WriteStatus::failure(cFile + ": es wird gerade ein anderes GIF-Bild geschrieben");
  if (cFile.empty()) return WriteStatus::failure("kein Dateiname");
  const std::string bytes = encode_gif87a(hBitmap);
  if (bytes.empty()) return WriteStatus::failure(cFile + std::string(": das Bild ist leer oder breiter oder höher als 65535 Pixel"_cp));
  return platform::write_file_atomically(platform::fs_path(cFile), bytes);
}

bool SAVEIMAGEGIF(const std::string& cFile, const QImage& hBitmap) { return write_gif(cFile, hBitmap).ok(); }

platform::WriteStatus write_window_gif(QWidget& oWindow, const std::string& cFile, bool lWholeWindow) {
  // The writer puts the last row first: hand it the picture upside down so the file is upright.
  return write_gif(cFile, render_window_picture(oWindow, lWholeWindow).mirrored(false, true));
}

bool SAVEWIN2GIF(QWidget& oWindow, const std::string& cFile, bool lWholeWindow) {
  return write_window_gif(oWindow, cFile, lWholeWindow).ok();
}

}  // namespace bx::graphics
