/*
 * Draws through GDI-style device contexts built on Qt and compares the resulting pixels, settings
 * or log lines with exact values. Most tests make a small image and draw into it through an
 * ImageDc, whose logical y grows upward: surface row = base row - logical y. Results are read back
 * either through the context, in logical coordinates, or straight from the QImage, in surface
 * rows. Pen, brush, mix mode, background, clip and current position stay in the context between
 * calls, so the order of setters and drawing calls matters. The last tests cover the guard that
 * restores settings, the context that logs its calls, the one over an open QPainter, and extreme
 * coordinates.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include "platform/qt/gdi/dc.h"
#include "platform/qt/gdi/dc_guard.h"
#include "platform/qt/gdi/image_dc.h"

using namespace bx::platform;

namespace {

constexpr ColorRef kWhite = 0xFFFFFFu, kBlack = 0u;

// Reads the image itself, in surface coordinates, so a wrong y mapping in a context cannot cancel
// itself out. The channels are repacked because a ColorRef keeps red in its low byte, while QRgb
// keeps blue there.
ColorRef at(const QImage& img, int x, int row) {
  const QRgb v = img.pixel(x, row);
  return rgb(qRed(v), qGreen(v), qBlue(v));
}

// Rows of the image (top down) in which pixel column x has colour c.
std::vector<int> rows_with(const QImage& img, int x, ColorRef c) {
  // The scan runs upward through the row numbers, so the result is sorted and can be compared with
  // range() directly; a gap in a line shows up as a missing number.
  std::vector<int> out;
  for (int r = 0; r < img.height(); ++r)
    if (at(img, x, r) == c) out.push_back(r);
  return out;
}

std::vector<int> cols_with(const QImage& img, int row, ColorRef c) {
  std::vector<int> out;
  for (int x = 0; x < img.width(); ++x)
    if (at(img, x, row) == c) out.push_back(x);
  return out;
}

std::vector<int> range(int from, int to) {  // from .. to inclusive
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

}  // namespace

TEST(ImageDc, LogicalYCountsUpFromTheBaseRow) {
  QImage img = make_dc_image({20, 10});
  ImageDc dc(img);  // base row 9
  dc.set_pixel(3, 0, kBlack);
  dc.set_pixel(4, 9, kBlack);
  EXPECT_EQ(at(img, 3, 9), kBlack);
  EXPECT_EQ(at(img, 4, 0), kBlack);
  ImageDc shifted(img, 5);
  shifted.set_pixel(7, 0, kBlack);
  EXPECT_EQ(at(img, 7, 5), kBlack);
  // Both contexts share one image: surface row 5 is logical 0 for base row 5, but logical 9 - 5 =
  // 4 for base row 9.
  EXPECT_EQ(dc.get_pixel(7, 4), kBlack);
  // Logical 40 would be surface row 9 - 40 = -31, off the image, so the read yields the invalid
  // colour.
  EXPECT_EQ(dc.get_pixel(7, 40), kInvalidColor);
  EXPECT_EQ(img.logicalDpiX(), 96);
}

TEST(ImageDc, RectanglesLeaveOutTheRightColumnAndTheLowerRow) {
  QImage img = make_dc_image({30, 30});
  ImageDc dc(img, 29);
  dc.select_pen(Pen{penstyle::Solid, 1, 0x0000FFu});
  dc.select_brush(Brush::solid(0x00FF00u));
  dc.rectangle(5, 5, 15, 12);  // rows 29-12 = 17 .. 29-5 = 24, lower row 24 left out
  EXPECT_EQ(cols_with(img, 17, 0x0000FFu), range(5, 14));
  EXPECT_EQ(cols_with(img, 23, 0x0000FFu), range(5, 14));
  EXPECT_EQ(rows_with(img, 5, 0x0000FFu), range(17, 23));
  EXPECT_EQ(rows_with(img, 14, 0x0000FFu), range(17, 23));
  // The pen takes columns 5 and 14 of the outline, which leaves 6 to 13 for the brush.
  EXPECT_EQ(cols_with(img, 20, 0x00FF00u), range(6, 13)) << "the brush fills the inside";
  EXPECT_EQ(at(img, 15, 20), kWhite);
  EXPECT_EQ(at(img, 10, 24), kWhite);

  // Corners given the other way round draw the same rectangle.
  QImage img2 = make_dc_image({30, 30});
  ImageDc dc2(img2, 29);
  dc2.select_pen(Pen{penstyle::Solid, 1, 0x0000FFu});
  dc2.select_brush(Brush::solid(0x00FF00u));
  dc2.rectangle(15, 12, 5, 5);
  // Comparing whole images also catches stray pixels that the samples above would miss.
  EXPECT_EQ(img2, img);
}

TEST(ImageDc, FillRectCoversTheSameCellsWithoutAPen) {
  QImage img = make_dc_image({20, 20});
  ImageDc dc(img, 19);
  // If the fill did mix, XOR of 0xFF0000 with the white surface would give 0x00FFFF, and the
  // checks below would find no cell.
  dc.set_rop2(rop2::XorPen);  // FillRect does not mix
  dc.fill_rect(2, 3, 6, 8, Brush::solid(0xFF0000u));
  // Columns 2 to 5 leave out the right edge 6; rows 19 - 8 = 11 to 15 leave out the lower edge 19
  // - 3 = 16.
  EXPECT_EQ(cols_with(img, 12, 0xFF0000u), range(2, 5));
  EXPECT_EQ(rows_with(img, 2, 0xFF0000u), range(11, 15));
}

// The case to (4,2) pins the rounding: at x = 1 the exact height 0.5 goes to 1, and at x = 3 the
// height 1.5 goes to 2. A line to its own start draws nothing.
TEST(ImageDc, LineToLeavesOutItsEndPixelAndMoves) {
  const struct {
    QPoint from, to;
    std::vector<QPoint> pixels;  // logical
  } cases[] = {
      {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {{6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {{1, 1}, {1, 4}, {{1, 1}, {1, 2}, {1, 3}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {{3, 3}, {3, 3}, {}},
  };
  for (const auto& c : cases) {
    QImage img = make_dc_image({10, 10});
    ImageDc dc(img);
    dc.move_to(c.from.x(), c.from.y());
    dc.line_to(c.to.x(), c.to.y());
    // The position becomes the end point although that pixel is not drawn, so a following line
    // starts by drawing it.
    EXPECT_EQ(dc.current_position(), c.to);
    std::vector<QPoint> drawn;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        if (dc.get_pixel(x, y) == kBlack) drawn.push_back({x, y});
    std::vector<QPoint> expected = c.pixels;
    // The pixels are collected by rising y, then x, while the table lists them in drawing order;
    // sorting makes the two comparable.
    auto by_row = [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
    std::sort(expected.begin(), expected.end(), by_row);
    EXPECT_EQ(drawn, expected) << c.from.x() << "," << c.from.y() << " -> " << c.to.x() << "," << c.to.y();
  }
}

TEST(ImageDc, RasterOperationsMixPenAndSurfaceBitwise) {
  // The low bytes 0xF0 and 0x3C hold all four pairs of source and surface bits, so each of the
  // sixteen modes gives a different result. M removes the top byte that ~ sets.
  const ColorRef S = 0x5AA0F0u, D = 0x0F5A3Cu, M = 0xFFFFFFu;
  const struct {
    int mode;
    ColorRef result;
  } cases[] = {
      {rop2::Black, 0u},          {rop2::NotMergePen, ~(S | D) & M}, {rop2::MaskNotPen, D & ~S & M},
      {rop2::NotCopyPen, ~S & M}, {rop2::MaskPenNot, S & ~D & M},     {rop2::Not, ~D & M},
      {rop2::XorPen, S ^ D},      {rop2::NotMaskPen, ~(S & D) & M},   {rop2::MaskPen, S & D},
      {rop2::NotXorPen, ~(S ^ D) & M}, {rop2::Nop, D},                {rop2::MergeNotPen, (D | ~S) & M},
      {rop2::CopyPen, S},         {rop2::MergePenNot, (S | ~D) & M},  {rop2::MergePen, S | D},
      {rop2::White, M},
  };
  for (const auto& c : cases) {
    QImage img = make_dc_image({4, 4});
    ImageDc dc(img);
    // The lower edge is left out, so it must be -1 for the fill to reach logical row 0.
    dc.fill_rect(0, -1, 4, 3, Brush::solid(D));
    dc.set_rop2(c.mode);
    dc.set_pixel(1, 1, S);
    dc.select_pen(Pen{penstyle::Solid, 1, S});
    // The line runs along y = 2, clear of the pixel at (1,1), so neither result is mixed twice.
    dc.move_to(0, 2);
    dc.line_to(4, 2);
    EXPECT_EQ(dc.get_pixel(1, 1), c.result) << "SetPixelV, mode " << c.mode;
    EXPECT_EQ(dc.get_pixel(2, 2), c.result) << "LineTo, mode " << c.mode;
    EXPECT_EQ(dc.get_pixel(0, 0), D) << "untouched, mode " << c.mode;
  }
}

TEST(ImageDc, XorTwiceRestoresWideLinesAndFilledPolygonsToo) {
  QImage img = make_dc_image({40, 40});
  ImageDc dc(img);
  dc.fill_rect(0, 10, 40, 30, Brush::solid(0x336699u));
  const QImage before = img;
  dc.set_rop2(rop2::XorPen);
  dc.select_pen(Pen{penstyle::Geometric | penstyle::EndCapFlat, 4, 0x00FF00u});
  dc.select_brush(Brush::hatched(hatch::Cross, 0xFF00FFu));
  dc.set_bk_mode(bkmode::Transparent);
  const QPoint tri[] = {{3, 3}, {30, 8}, {12, 33}};
  // The second pass restores the surface only if it touches the same pixels with the same colours
  // as the first, hatch lines included.
  for (int i = 0; i < 2; ++i) {
    dc.move_to(1, 35);
    dc.line_to(38, 20);
    dc.polygon(tri);
  }
  EXPECT_EQ(img, before);
}

TEST(ImageDc, ClipRectangleLimitsDrawingAndReading) {
  QImage img = make_dc_image({20, 20});
  ImageDc dc(img, 19);
  dc.select_clip_rect(QRect(5, 0, 5, 20));  // surface columns 5 .. 9
  dc.move_to(0, 10);
  dc.line_to(20, 10);
  EXPECT_EQ(cols_with(img, 9, kBlack), range(5, 9));
  EXPECT_EQ(dc.get_pixel(2, 10), kInvalidColor);
  EXPECT_EQ(dc.get_pixel(6, 10), kBlack);
  dc.select_clip_none();
  dc.set_pixel(1, 1, kBlack);
  EXPECT_EQ(at(img, 1, 18), kBlack);
}

TEST(ImageDc, FarOffLinesOnlyWalkTheVisiblePart) {
  QImage img = make_dc_image({30, 30});
  ImageDc dc(img);
  // The span of 4000000000 on each axis does not fit a 32-bit int, so the stepping needs wider
  // arithmetic.
  dc.move_to(-2000000000, -2000000000);
  dc.line_to(2000000000, 2000000000);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(dc.get_pixel(i, i), kBlack) << i;
  EXPECT_EQ(dc.get_pixel(3, 4), kWhite);
}

TEST(ImageDc, BitBltCopiesABlockBetweenContexts) {
  QImage src_img = make_dc_image({20, 20});
  ImageDc src(src_img);
  src.fill_rect(0, -1, 20, 19, Brush::solid(0x0000FFu));
  src.set_pixel(4, 5, kBlack);
  QImage dst_img = make_dc_image({20, 20});
  ImageDc dst(dst_img);
  // The block with lower-left logical (x, y + 1): rows y + 1 .. y + cy.
  dst.bit_blt(10, 9, 3, 2, src, 3, 4);
  // Source pixel (4,5) lies one column right in the bottom row of the block, which starts at
  // (3,5); the target block starts at (10,10), so it lands on (11,10).
  EXPECT_EQ(dst.get_pixel(11, 10), kBlack);
  EXPECT_EQ(dst.get_pixel(10, 10), 0x0000FFu);
  EXPECT_EQ(dst.get_pixel(12, 11), 0x0000FFu);
  EXPECT_EQ(dst.get_pixel(13, 10), kWhite);
  EXPECT_EQ(dst.get_pixel(10, 9), kWhite);
  EXPECT_EQ(dst.get_pixel(10, 12), kWhite);
}

TEST(ImageDc, HatchAndPatternBrushes) {
  QImage img = make_dc_image({16, 16});
  ImageDc dc(img, 15);
  dc.set_bk_color(0x00FF00u);
  dc.set_bk_mode(bkmode::Opaque);
  dc.fill_rect(0, -1, 8, 7, Brush::hatched(hatch::Horizontal, 0x0000FFu));  // surface rows 8 .. 15
  EXPECT_EQ(at(img, 3, 8), 0x0000FFu);
  EXPECT_EQ(at(img, 3, 9), 0x00FF00u) << "opaque: the background colour between hatch lines";
  dc.set_bk_mode(bkmode::Transparent);
  dc.fill_rect(8, -1, 16, 7, Brush::hatched(hatch::Vertical, 0x0000FFu));
  EXPECT_EQ(at(img, 8, 12), 0x0000FFu);
  EXPECT_EQ(at(img, 9, 12), kWhite) << "transparent: the surface stays between hatch lines";

  // Pattern values keep red in the high byte, unlike ColorRef: 0xFF0000 here is read back as
  // 0x0000FF. The first eight entries are the bottom row of the tile.
  std::array<std::uint32_t, 64> pattern{};
  pattern.fill(0x00FF00u);                                 // DIB values: green
  for (std::size_t k = 0; k < 8; ++k) pattern[k] = 0xFF0000u;  // bottom row red
  dc.fill_rect(0, 7, 16, 15, Brush::dib_pattern(pattern));  // surface rows 0 .. 7
  EXPECT_EQ(cols_with(img, 7, 0x0000FFu).size(), 16u) << "the bottom row of each tile";
  EXPECT_EQ(cols_with(img, 6, 0x00FF00u).size(), 16u);
}

TEST(ImageDc, StyledPensFillTheirGapsOnlyWithAnOpaqueBackground) {
  for (int mode : {bkmode::Opaque, bkmode::Transparent}) {
    QImage img = make_dc_image({40, 3});
    ImageDc dc(img);
    dc.set_bk_mode(mode);
    dc.set_bk_color(0x0000FFu);
    dc.select_pen(Pen{penstyle::Dash, 1, kBlack});
    dc.move_to(0, 1);
    dc.line_to(40, 1);
    const std::vector<int> ink = cols_with(img, 1, kBlack);
    // Stops the test before ink.begin() + 18 could run past the end of a shorter list.
    ASSERT_GE(ink.size(), 19u);
    EXPECT_EQ(std::vector<int>(ink.begin(), ink.begin() + 18), range(0, 17));
    EXPECT_EQ(at(img, 20, 1), mode == bkmode::Opaque ? 0x0000FFu : kWhite);
    EXPECT_EQ(at(img, 24, 1), kBlack) << "the next dash";
  }
}

TEST(DcGuard, PutsEverySettingBack) {
  QImage img = make_dc_image({4, 4});
  ImageDc dc(img);
  // A value other than the default shows that the guard returns to what was set before it, not to
  // a fresh state.
  dc.set_rop2(rop2::MergePen);
  {
    DcGuard g(dc);
    g.pen(Pen{penstyle::Dot, 3, 7}).brush(Brush::solid(5)).rop2(rop2::XorPen).bk_mode(bkmode::Transparent).bk_color(9).text_color(4);
    EXPECT_EQ(dc.rop2(), rop2::XorPen);
    EXPECT_EQ(dc.pen().width, 3);
  }
  EXPECT_EQ(dc.rop2(), rop2::MergePen);
  EXPECT_EQ(dc.pen(), Pen{});
  EXPECT_EQ(dc.brush(), Brush::solid(0xFFFFFFu));
  EXPECT_EQ(dc.bk_mode(), bkmode::Opaque);
  EXPECT_EQ(dc.bk_color(), 0xFFFFFFu);
  EXPECT_EQ(dc.text_color(), 0u);
}

TEST(RecordingDc, LogsEveryOperationWithItsArguments) {
  DcRecorder rec;
  RecordingDc dc(rec, "dev", 99, 300);
  dc.move_to(1, 2);
  dc.line_to(3, 4);
  const QPoint pts[] = {{0, 0}, {5, 0}, {5, 5}};
  dc.polygon(pts);
  dc.set_rop2(7);
  // Queries are logged as well, so this call and the next one add the last two lines expected
  // below.
  EXPECT_EQ(dc.get_pixel(0, 0), kInvalidColor);
  EXPECT_EQ(dc.logical_dpi_x(), 300);
  EXPECT_EQ(rec.lines(), (std::vector<std::string>{"dev:MoveToEx(1,2)", "dev:LineTo(3,4)",
                                                   "dev:Polygon(0,0,5,0,5,5)", "dev:SetROP2(7)",
                                                   "dev:GetPixel(0,0)", "dev:GetDeviceCaps(88)"}));
  EXPECT_EQ(rec.named("LineTo", "dev").size(), 1u);
  EXPECT_TRUE(rec.named("LineTo", "other").empty());
}

TEST(PainterDc, DrawsThroughAPainterThatStaysOpen) {
  QPicture picture;
  {
    // The inner block ends the painter before the picture is played; the context is declared after
    // the painter it draws through and so goes first.
    QPainter p(&picture);
    PainterDc dc(p, 99);
    dc.select_pen(Pen{penstyle::Solid, 1, 0x0000FFu});
    dc.move_to(0, 0);
    dc.line_to(50, 50);
    EXPECT_EQ(dc.get_pixel(0, 0), kInvalidColor) << "a picture cannot be read";
  }
  QImage img(100, 100, QImage::Format_RGB32);  // the picture's own resolution: played unscaled
  img.fill(Qt::white);
  {
    QPainter p(&img);
    picture.play(&p);
  }
  // Base row 99 puts logical (25,25), the middle of the line, on row 99 - 25 = 74.
  EXPECT_EQ(at(img, 25, 74), 0x0000FFu);
  EXPECT_EQ(at(img, 25, 70), kWhite);
}

TEST(ImageDc, CoordinatesAtThe32BitLimitsAreSafe) {
  // The minimum is written as a subtraction because 2147483648 does not fit an int, so negating it
  // would not give an int constant.
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
  QImage img = make_dc_image({30, 30});
  ImageDc dc(img);
  dc.select_brush(Brush::solid(0x0000FFu));
  dc.select_pen(Pen{penstyle::Geometric | penstyle::EndCapFlat, 7, kBlack});
  const QPoint huge[] = {{kMin, kMin}, {kMax, kMin}, {0, kMax}};
  dc.polygon(huge);
  EXPECT_EQ(dc.get_pixel(15, 15), 0x0000FFu) << "the huge triangle covers the image";
  dc.move_to(kMin, 10);
  dc.line_to(kMax, 10);
  EXPECT_EQ(dc.get_pixel(15, 10), kBlack);
  dc.select_pen(Pen{});
  dc.move_to(kMin, kMax);
  dc.line_to(kMax, kMin);
  dc.rectangle(kMin, kMax, kMax, kMin);
  // This covers the whole image, so the check after it does not depend on what the line and
  // rectangle before it left behind.
  dc.fill_rect(kMin, kMin, kMax, kMax, Brush::solid(0x00FF00u));
  EXPECT_EQ(dc.get_pixel(3, 3), 0x00FF00u);
  dc.set_pixel(kMax, kMin, kBlack);
  EXPECT_EQ(dc.get_pixel(kMax, kMin), kInvalidColor);
  dc.select_clip_rect(QRect(0, 0, 10, 10));

  QImage other = make_dc_image({30, 30});
  ImageDc src(other);
  src.fill_rect(0, -1, 30, 29, Brush::solid(0xFF0000u));
  dc.select_clip_none();
  // The target starts at the minimum and the source has only 30 columns and rows, so nothing
  // reaches the image; the next call aligns both at logical row 0 and fills it.
  dc.bit_blt(kMin, kMin, kMax, kMax, src, 0, 0);  // only what the source holds is copied
  dc.bit_blt(0, -1, kMax, kMax, src, 0, -1);
  EXPECT_EQ(dc.get_pixel(5, 5), 0xFF0000u);
}
