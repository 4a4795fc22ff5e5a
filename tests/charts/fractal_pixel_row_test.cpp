/*
 * Paints short rows of colours with fill_pixel_row on two kinds of device. With a QImage behind
 * the device, the result is read back pixel by pixel. With a recording device, the list of fill
 * calls is compared as text.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QImage>

#include "platform/qt/gdi/dc.h"
#include "platform/qt/gdi/image_dc.h"
#include "support/fake_devices.h"

using namespace bx::platform;

// The fractal paints its pixels a row at a time: the same pixels as one-pixel FillRects.
TEST(FractalPixelRow, ImageRowsHonourTheClipAndTheSurface) {
  QImage img = make_dc_image({8, 4});
  ImageDc dc(img);
  const std::vector<ColorRef> colours = {rgb(1, 0, 0), rgb(2, 0, 0), rgb(3, 0, 0), rgb(4, 0, 0), rgb(5, 0, 0)};
  dc.set_rop2(rop2::XorPen);  // not applied, as FillRect applies none
  // Image rows count from the top and y from the bottom, so y = 1 on a surface 4 high is row 3 - 1
  // = 2. Cutting off x = -2 and -1 must drop their colours too: x = 0 gets the third colour.
  dc.fill_pixel_row(-2, 1, colours);  // two pixels left of the surface
  EXPECT_EQ(bx::test::pixel(img, 0, 2), rgb(3, 0, 0));
  EXPECT_EQ(bx::test::pixel(img, 2, 2), rgb(5, 0, 0));
  EXPECT_EQ(bx::test::pixel(img, 3, 2), rgb(255, 255, 255));
  dc.select_clip_rect(QRect(5, 0, 2, 4));  // surface columns 5 and 6
  dc.fill_pixel_row(4, 3, colours);
  EXPECT_EQ(bx::test::pixel(img, 4, 0), rgb(255, 255, 255));
  EXPECT_EQ(bx::test::pixel(img, 5, 0), rgb(2, 0, 0));
  EXPECT_EQ(bx::test::pixel(img, 6, 0), rgb(3, 0, 0));
  EXPECT_EQ(bx::test::pixel(img, 7, 0), rgb(255, 255, 255));
  dc.fill_pixel_row(0, 4, colours);  // above the surface: nothing
  dc.fill_pixel_row(0, -1, colours);
  QImage untouched = make_dc_image({8, 4});
  // Rows 1 and 3 are y = 2 and y = 0, which no call addressed.
  for (int r : {1, 3}) EXPECT_EQ(img.copy(0, r, 8, 1), untouched.copy(0, r, 8, 1)) << r;
}

// Runs of 2, 1 and 3 pixels starting at x = 10 give the edges 10, 12, 13 and 16; the right edge is
// exclusive, so the next fill starts on it.
TEST(FractalPixelRow, OtherSurfacesGetOneFillPerRunOfEqualColour) {
  DcRecorder rec;
  RecordingDc dc(rec);
  const ColorRef a = rgb(9, 9, 9), b = rgb(7, 7, 7);
  dc.fill_pixel_row(10, 5, std::vector<ColorRef>{a, a, b, a, a, a});
  std::vector<std::string> fills;
  for (const DcCall& c : rec.calls) fills.push_back(c.str());
  EXPECT_EQ(fills, (std::vector<std::string>{"FillRect(10,5,12,4,1," + std::to_string(a) + ")",
                                             "FillRect(12,5,13,4,1," + std::to_string(b) + ")",
                                             "FillRect(13,5,16,4,1," + std::to_string(a) + ")"}));
}
