#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "graphics/pictures/gif_writer.h"
#include "graphics/pictures/halftone.h"
#include "platform/sys/atomic_file.h"
#include "support/paths.h"

using namespace bx::graphics;

namespace {

std::string hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (char ch : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(ch));
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// One row of 8-bit pixels under a table whose entry i is grey i.
QImage indexed_row(const std::vector<int>& values) {
  QImage img(static_cast<int>(values.size()), 1, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int i = 0; i < 256; ++i) table.push_back(qRgb(i, i, i));
  img.setColorTable(table);
  for (std::size_t x = 0; x < values.size(); ++x) img.setPixel(static_cast<int>(x), 0, static_cast<uint>(values[x]));
  return img;
}

// The image data of a GIF file: the sub-blocks behind the code-size byte, without terminator.
std::string image_data(const std::string& gif) { return gif.substr(792, gif.size() - 794); }

// The 9-bit codes of the concatenated data bytes of the sub-blocks.
std::vector<unsigned> unpack_codes(const std::string& blocks) {
  std::string data;
  for (std::size_t i = 0; i < blocks.size();) {
    const std::size_t n = static_cast<unsigned char>(blocks[i]);
    data += blocks.substr(i + 1, n);
    i += n + 1;
  }
  std::vector<unsigned> codes;
  for (std::size_t bit = 0; bit + 9 <= data.size() * 8; bit += 9) {
    unsigned c = 0;
    for (unsigned k = 0; k < 9; ++k) {
      const std::size_t b = bit + k;
      if (static_cast<unsigned char>(data[b / 8]) & (1u << (b % 8))) c |= 1u << k;
    }
    codes.push_back(c);
  }
  return codes;
}

QImage decode(const std::string& bytes) {
  QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buf(&raw);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf, "gif");
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(GifWriter, OnePixelFileLayout) {
  QImage img = indexed_row({5});
  const std::string gif = encode_gif87a(img);
  ASSERT_EQ(gif.size(), 799u);
  EXPECT_EQ(gif.substr(0, 6), "GIF87a");
  EXPECT_EQ(hex(gif.substr(6, 7)), "01 00 01 00 F7 00 00");
  // Colour table: entry i written red, green, blue.
  EXPECT_EQ(hex(gif.substr(13 + 3 * 200, 3)), "C8 C8 C8");
  EXPECT_EQ(hex(gif.substr(781, 11)), "2C 00 00 00 00 01 00 01 00 07 08");
  EXPECT_EQ(hex(gif.substr(791)), "08 04 00 0B 04 04 00 3B");
}

TEST(GifWriter, RowsOfRepeatedAndDistinctPixels) {
  // Clear, 7, then the string 7,7 (258), then 7, end of information.
  EXPECT_EQ(hex(image_data(encode_gif87a(indexed_row({7, 7, 7, 7})))), "06 00 0F 08 3C 10 10");

  // 256 distinct pixels: every pair is a new string; the 254th (code 511) is followed by a
  // clear code, and the row goes on from the pixel that did not match.
  std::vector<int> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = i;
  const std::string data = image_data(encode_gif87a(indexed_row(all)));
  std::vector<unsigned> expected{256};
  for (unsigned i = 0; i <= 253; ++i) expected.push_back(i);
  for (unsigned c : {256u, 254u, 255u, 257u}) expected.push_back(c);
  EXPECT_EQ(unpack_codes(data), expected);
  // 259 codes of 9 bits: 292 bytes, a full sub-block of 255 and one of 37.
  ASSERT_EQ(data.size(), 256u + 38u);
  EXPECT_EQ(static_cast<unsigned char>(data[0]), 255u);
  EXPECT_EQ(static_cast<unsigned char>(data[256]), 37u);
}

TEST(GifWriter, ExactlyFullLastSubBlockHasNoEmptyBlockBehindIt) {
  // 226 codes (clear, 224 pixels, end) fill exactly 255 bytes.
  std::vector<int> row(224);
  for (int i = 0; i < 224; ++i) row[static_cast<std::size_t>(i)] = i;
  const std::string gif = encode_gif87a(indexed_row(row));
  ASSERT_EQ(gif.size(), 792u + 256u + 2u);
  EXPECT_EQ(static_cast<unsigned char>(gif[792]), 255u);
  EXPECT_EQ(hex(gif.substr(gif.size() - 2)), "00 3B");
}

TEST(GifWriter, HalftoneTable) {
  const ColourTable t = FILLHALFTONEPAL();
  const struct {
    int index;
    QRgb colour;
  } cases[] = {{0, qRgb(0, 0, 0)},        {7, qRgb(192, 192, 192)}, {8, qRgb(192, 220, 192)},
               {19, qRgb(255, 255, 255)}, {20, qRgb(0, 0, 0)},      {21, qRgb(0, 0, 51)},
               {26, qRgb(0, 51, 0)},      {56, qRgb(51, 0, 0)},     {235, qRgb(255, 255, 255)}};
  for (const auto& c : cases) EXPECT_EQ(t[static_cast<std::size_t>(c.index)], c.colour) << c.index;
}

TEST(GifWriter, LargerPictureDecodesToItsHalftoneColoursBottomRowFirst) {
  // 300 x 40 pixels of cube and palette colours in a pattern that overflows the string table in
  // every row, plus two colours that are not in the table.
  QImage img(300, 40, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, qRgb(51 * ((x * 7 + y) % 6), 51 * ((x / 3) % 6), 51 * ((x + y / 5) % 6)));
  img.setPixel(0, 0, qRgb(250, 3, 4));   // nearest: pure red
  img.setPixel(1, 0, qRgb(190, 219, 193));  // nearest: entry 8 of the stock palette
  QImage expected = img.copy();
  expected.setPixel(0, 0, qRgb(255, 0, 0));
  expected.setPixel(1, 0, qRgb(192, 220, 192));

  const QImage back = decode(encode_gif87a(img));
  ASSERT_EQ(back.size(), img.size());
  EXPECT_EQ(back, expected.mirrored(false, true));
}

TEST(GifWriter, IndexedPictureKeepsItsOwnColours) {
  QImage img(2, 2, QImage::Format_Indexed8);
  img.setColorTable({qRgb(1, 2, 3), qRgb(250, 100, 7)});
  img.setPixel(0, 0, 0);
  img.setPixel(1, 0, 1);
  img.setPixel(0, 1, 1);
  img.setPixel(1, 1, 1);
  const std::string gif = encode_gif87a(img);
  EXPECT_EQ(hex(gif.substr(13, 6)), "01 02 03 FA 64 07");
  const QImage back = decode(gif);
  EXPECT_EQ(back.pixel(0, 1), qRgb(1, 2, 3));  // the first bitmap row is the last in the file
  EXPECT_EQ(back.pixel(0, 0), qRgb(250, 100, 7));
}

TEST(GifWriter, SaveWritesWholeFileOrNothing) {
  bx::test::TempDir dir;
  const std::string file = dir.folder() + "bild.gif";
  ASSERT_TRUE(SAVEIMAGEGIF(file, indexed_row({5})));
  std::string bytes;
  ASSERT_TRUE(bx::platform::read_file(file, bytes));
  EXPECT_EQ(bytes, encode_gif87a(indexed_row({5})));

  const std::string missing = dir.folder() + "fehlt/bild.gif";
  EXPECT_FALSE(SAVEIMAGEGIF(missing, indexed_row({5})));
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(SAVEIMAGEGIF(dir.folder() + "leer.gif", QImage()));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "leer.gif"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
