/*
 * Tests saving canvases, parts of them and widgets as BMP and GIF files. The first tests compare
 * the encoded bytes with fixed offsets and values; the later ones draw known corner pixels, save,
 * read the file back and compare images. Canvas coordinates count upwards from the lower left,
 * while images read back count rows from the top. Cases where no file may appear, such as a
 * printer canvas or a missing folder, are checked through an empty temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

#include "graphics/canvas/graphics.h"
#include "graphics/pictures/bmp_writer.h"
#include "graphics/pictures/gif_writer.h"
#include "platform/sys/atomic_file.h"
#include "support/fake_devices.h"
#include "support/paths.h"
#include "support/qt_app.h"

using namespace bx::graphics;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;
using bx::test::TempDir;

namespace {

// The result of the read is not passed on, so callers check the length before they pick out single
// bytes.
std::string read_bytes(const std::string& file) {
  std::string bytes;
  bx::platform::read_file(file, bytes);
  return bytes;
}

// Reads four bytes, lowest first; at + 3 must lie inside the text. The step through unsigned char
// matters where char is signed: a byte FF would otherwise widen to FFFFFFFF and overwrite the
// higher bytes.
std::uint32_t u32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}
std::uint32_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// Converts to RGB32 so that the result can equal a device image; QImage equality fails on
// different formats.
QImage read_image(const std::string& file) {
  QImageReader reader(QString::fromStdString(file));
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

// A red pixel at the lower-left and a green one at the upper-right corner.
void mark_corners(GRAPHICS& g) {
  g.SETLINECOLOR(12).PAINTPOINT(0, 0);                       // lower-left
  g.SETLINECOLOR(10).PAINTPOINT(g._ODIM.width() - 1, g._ODIM.height() - 1);  // upper-right
}

}  // namespace

TEST(BmpWriter, HeaderAndPixelBytesOfASmallCanvas) {
  FakeImageDevice dev(2, {3, 2});
  GRAPHICS g(dev);
  g.SETLINECOLOR(9).PAINTPOINT(0, 0);   // lower-left, blue
  g.SETLINECOLOR(12).PAINTPOINT(2, 1);  // upper-right, red
  TempDir dir;
  const std::string file = dir.folder() + "klein.bmp";
  g.SETBMPCANVASTOFILE(file);
  const std::string b = read_bytes(file);
  // The two headers take 14 + 40 = 54 bytes. A row of three pixels has 9 bytes and is padded to
  // 12, so the file has 54 + 2 x 12 = 78.
  ASSERT_EQ(b.size(), 54u + 2 * 12);
  EXPECT_EQ(b.substr(0, 2), "BM");
  const struct {
    std::size_t at;
    std::uint32_t value;
  } fields[] = {{2, 78}, {10, 54}, {14, 40}, {18, 3}, {22, 2}, {34, 24}, {30, 0}, {38, 0}, {46, 0}};
  for (const auto& f : fields) EXPECT_EQ(u32(b, f.at), f.value) << "offset " << f.at;
  EXPECT_EQ(u16(b, 26), 1u);
  EXPECT_EQ(u16(b, 28), 24u);
  // Lowest row first, blue-green-red, padded to 12 bytes.
  const std::string rows = b.substr(54);
  // The length is given because the bytes contain zeros, at which a plain literal would end.
  EXPECT_EQ(rows.substr(0, 3), std::string("\xFF\x00\x00", 3));
  EXPECT_EQ(rows.substr(3, 6), std::string(6, '\xFF'));
  EXPECT_EQ(rows.substr(9, 3), std::string(3, '\0'));
  // The upper row comes second in the file: two white pixels, then red as 00 00 FF.
  EXPECT_EQ(rows.substr(12, 9), std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00\xFF", 9));
}

TEST(BmpWriter, IndexedAndMonochromeBitmapsCarryAColourTable) {
  QImage eight(5, 1, QImage::Format_Indexed8);
  eight.setColorTable({qRgb(10, 20, 30), qRgb(1, 2, 3)});
  eight.fill(1);
  const std::string b8 = encode_bmp(eight);
  // The table is written with all 256 entries of 4 bytes although only two colours are set, so the
  // pixels start at 54 + 1024 = 1078.
  EXPECT_EQ(u32(b8, 10), 1078u);
  EXPECT_EQ(u16(b8, 28), 8u);
  // Table entries are blue, green, red and a zero: (10, 20, 30) becomes 1E 14 0A 00.
  EXPECT_EQ(b8.substr(54, 8), std::string("\x1E\x14\x0A\x00\x03\x02\x01\x00", 8));
  // The row of five one-byte pixels is padded to 8.
  EXPECT_EQ(b8.size(), 1078u + 8u);

  QImage mono(9, 1, QImage::Format_Mono);
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mono.fill(0);
  mono.setPixel(0, 0, 1);
  mono.setPixel(8, 0, 1);
  const std::string b1 = encode_bmp(mono);
  // Two table entries of 4 bytes put the pixels at 54 + 8 = 62.
  EXPECT_EQ(u32(b1, 10), 62u);
  EXPECT_EQ(u16(b1, 28), 1u);
  // The leftmost pixel is the highest bit of a byte. Pixel 0 sets 80 in the first byte and pixel 8
  // sets 80 in the second; two more bytes fill the row to 4.
  EXPECT_EQ(b1.substr(62), std::string("\x80\x80\x00\x00", 4));
}

TEST(PictureFiles, AreaIsClampedToTheDrawingArea) {
  FakeImageDevice dev(2, {40, 30});
  GRAPHICS g(dev);
  // A start below 0 is moved to 0 without shortening the area, so -5 with width 10 still gives 10
  // and not 5. At the far edges the size is cut instead: from 30 only 40 - 30 = 10 columns remain.
  const struct {
    double x, y, w, h;
    int anchor;
    int out_w, out_h;
  } cases[] = {
      {5, 5, 0, 12, 0, 40, 30},      // width 0: whole area
      {5, 5, 12, 0, 0, 40, 30},      // height 0: whole area
      {5, 5, 10, 8, 0, 10, 8},       // inside
      {30, 25, 20, 20, 0, 10, 5},    // cut at the right and upper edge
      {-5, -5, 10, 10, 0, 10, 10},   // starts at 0
      {100, 5, 10, 10, 0, 1, 10},    // wholly to the right: one pixel wide at W - 1
      {20, 15, 10, 6, 10, 10, 6},    // centred on the point
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string file = dir.folder() + "a.bmp";
    g.SETBMPAREATOFILE(c.x, c.y, c.w, c.h, file, c.anchor);
    const std::string b = read_bytes(file);
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(u32(b, 18), static_cast<std::uint32_t>(c.out_w)) << c.x << "," << c.y;
    EXPECT_EQ(u32(b, 22), static_cast<std::uint32_t>(c.out_h)) << c.x << "," << c.y;
  }
}

TEST(PictureFiles, AnchoredAreaShowsTheRightPixels) {
  FakeImageDevice dev(2, {40, 30});
  GRAPHICS g(dev);
  g.SETLINECOLOR(12).PAINTPOINT(15, 12);  // lower-left of the area below
  g.SETLINECOLOR(10).PAINTPOINT(24, 17);  // upper-right
  TempDir dir;
  const std::string file = dir.folder() + "a.bmp";
  // Anchor 10 centres the area on the point: 20 - 10 / 2 = 15 and 15 - 6 / 2 = 12 are its
  // lower-left corner. In the saved image that corner is in the last row, 5.
  g.SETBMPAREATOFILE(20, 15, 10, 6, file, 10);
  const QImage img = read_image(file);
  ASSERT_EQ(img.size(), QSize(10, 6));
  EXPECT_EQ(img.pixel(0, 5), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(9, 0), qRgb(0, 255, 0));
}

TEST(PictureFiles, BmpImgAndGifOfOneCanvasShowTheSameUprightPicture) {
  FakeImageDevice dev(2, {31, 17});
  GRAPHICS g(dev);
  // The slanted line and the two differently coloured corners make a picture that looks different
  // when flipped or mirrored. The width of 31 also needs padded BMP rows, as 93 bytes are no
  // multiple of 4.
  g.SETLINECOLOR(12).PAINTLINE(0, 0, 30, 16);
  mark_corners(g);
  TempDir dir;
  g.SETBMPCANVASTOFILE(dir.folder() + "a.bmp")
      .SETIMGCANVASTOFILE(dir.folder() + "b.bmp")
      .SETGIFCANVASTOFILE(dir.folder() + "c.gif");
  const QImage upright = dev.image();
  EXPECT_EQ(read_image(dir.folder() + "a.bmp"), upright);
  EXPECT_EQ(read_image(dir.folder() + "b.bmp"), upright);
  EXPECT_EQ(read_image(dir.folder() + "c.gif"), upright);  // only table colours were drawn
}

TEST(PictureFiles, WindowCanvasSavesItsRefreshImageNotTheScreen) {
  FakeWindow w({20, 10});
  GRAPHICS g(w);
  mark_corners(g);
  // Taken before the screen is blackened, so it holds what both files must show.
  const QImage refresh = *g._PREFRESHBMP;
  // Another window covering this one changes what the screen shows, not the refresh image.
  const_cast<QImage&>(w.screen()).fill(Qt::black);
  TempDir dir;
  g.SETBMPCANVASTOFILE(dir.folder() + "w.bmp").SETGIFCANVASTOFILE(dir.folder() + "w.gif");
  EXPECT_EQ(read_image(dir.folder() + "w.bmp"), refresh);
  EXPECT_EQ(read_image(dir.folder() + "w.gif"), refresh);
}

TEST(PictureFiles, NothingIsWrittenOnAPrinterOrToABadPath) {
  TempDir dir;
  FakeImageDevice printer(1, {50, 50});
  GRAPHICS p(printer);
  p.SETBMPCANVASTOFILE(dir.folder() + "a.bmp")
      .SETIMGCANVASTOFILE(dir.folder() + "b.bmp")
      .SETGIFCANVASTOFILE(dir.folder() + "c.gif")
      .SETGIFAREATOFILE(0, 0, 5, 5, dir.folder() + "d.gif");
  FakeImageDevice mem(2, {50, 50});
  GRAPHICS m(mem);
  m.SETBMPCANVASTOFILE(dir.folder() + "fehlt/a.bmp").SETGIFCANVASTOFILE(dir.folder() + "fehlt/a.gif");
  // One check covers both canvases: the printer writes none of its four files, and the bad path
  // does not cause its folder to be created.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_FALSE(SAVEIMAGEOLE("", mem.image()));
}

namespace {

// A window that paints a red upper-left quarter on white.
class QuarterWidget final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(0, 0, width() / 2, height() / 2, Qt::red);
  }
};

}  // namespace

TEST(PictureFiles, WindowPicturesAreRenderedUpright) {
  bx::test::qt_app();
  QuarterWidget w;
  // The widget is never shown here, so the pictures cannot be taken from the desktop; they come
  // from painting it at this size.
  w.resize(40, 20);
  TempDir dir;
  ASSERT_TRUE(SAVEWIN2BMP(w, dir.folder() + "w.bmp", false));
  ASSERT_TRUE(SAVEWIN2GIF(w, dir.folder() + "w.gif", false));
  for (const char* name : {"w.bmp", "w.gif"}) {
    const QImage img = read_image(dir.folder() + name);
    ASSERT_EQ(img.size(), QSize(40, 20)) << name;
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0)) << name;
    EXPECT_EQ(img.pixel(39, 19), qRgb(255, 255, 255)) << name;
    // The red quarter ends at row 20 / 2 - 1 = 9. Row 10 is the first white one, which fixes the
    // lower edge exactly.
    EXPECT_EQ(img.pixel(19, 10), qRgb(255, 255, 255)) << name;
  }
}
