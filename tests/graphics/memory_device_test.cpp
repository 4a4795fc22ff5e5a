/*
 * Exercises the bitmap canvas: how a picture source becomes a bitmap, how drawing reaches it, and
 * how it is handed out or saved. A source is a number, a file or resource name, or an existing
 * image; if it yields no bitmap, the device stays usable but has no canvas. Drawing goes through
 * the canvas with y counted upwards, while the checks read image rows from the top, so y becomes
 * height - 1 - y. Temporary folders hold the files that are written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>
#include <QImageReader>

#include "graphics/devices/memory_device.h"
#include "graphics/objects/marker_objects.h"
#include "graphics/pictures/bmp_writer.h"
#include "support/fake_devices.h"
#include "support/paths.h"
#include "support/qt_app.h"

using namespace bx::graphics;
using bx::test::pixel;
using bx::test::TempDir;

namespace {

// Red is in the lowest byte here, unlike in qRgb values, so these constants are for comparison
// with pixel() and not with QImage::pixel.
constexpr bx::platform::ColorRef kRed = 0x0000FFu, kGreen = 0x00FF00u;

// A picture with a red left half and a green right half.
QImage halves(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
  return img;
}

// A drawing object that notes its number when it is drawn.
class NotingObject final : public bx::platform::DrawObject {
 public:
  // The list is held by reference and must outlive the object. Several objects share one list,
  // which is how their drawing order becomes visible.
  NotingObject(std::vector<int>& drawn, int number) : drawn_(drawn), number_(number) {}
  void DRAW() override { drawn_.push_back(number_); }

 private:
  std::vector<int>& drawn_;
  int number_;
};

class CountingMemory final : public GMEMORY {
 public:
  using GMEMORY::GMEMORY;
  // Only counts and does not call the base method, so the count shows whether PAINTNEW reached it.
  GMEMORY& PAINT() override {
    ++paints;
    return *this;
  }
  int paints = 0;
};

}  // namespace

TEST(MemoryDevice, BlankBitmapSizes) {
  const struct {
    double w, h;
    QSize size;
  } cases[] = {{0, 0, {500, 500}}, {300, 0, {300, 500}}, {0, 40, {500, 40}}, {30, 20, {30, 20}}};
  // Source 2.0 gives a blank bitmap. A zero is replaced by 500 for its own axis only, so 300 x 0
  // becomes 300 x 500.
  for (const auto& c : cases) {
    GMEMORY m(PictureSource{2.0}, c.w, c.h);
    auto* graphics = m.graphics();
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(m.bitmap()->size(), c.size);
    EXPECT_EQ(m.CANVASAREA(), c.size);
    EXPECT_EQ(graphics->_ODIM, c.size);
    EXPECT_EQ(graphics->GETDEVICETYPE(), 2);
  }
}

TEST(MemoryDevice, SourcesWithoutABitmapGiveNoCanvas) {
  TempDir dir;
  const std::string garbage = dir.folder() + "kaputt.bmp";
  // The temporary stream is closed at the end of this statement, so the text is on disk before a
  // device tries to load it. The file exists but cannot be decoded, which is a different case from
  // a missing file.
  std::ofstream(garbage) << "not a picture";
  const PictureSource sources[] = {PictureSource{0.0}, PictureSource{1.0}, PictureSource{3.0}, PictureSource{},
                                   PictureSource{garbage}, PictureSource{std::string("KEINE_RESSOURCE")},
                                   PictureSource{BitmapObject{nullptr}}};
  for (const auto& s : sources) {
    GMEMORY m(s);
    EXPECT_EQ(m.graphics(), nullptr) << s.index();
    EXPECT_EQ(m.GETMEMORYDC(), nullptr);
    EXPECT_EQ(m.GETMEMORYHANDLE(), nullptr);
    EXPECT_EQ(m.GETMEMORYOBJECT(), nullptr);
    // Both calls must be harmless without a bitmap; the check after the loop shows that no file
    // was created.
    m.PAINTNEW().GETMEMORYFILE(dir.folder() + "x.bmp");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.bmp"));
}

TEST(MemoryDevice, PictureFileIsLoadedAndStretchedToTheWantedSize) {
  TempDir dir;
  const std::string file = dir.folder() + "bild.bmp";
  ASSERT_TRUE(write_bmp_file(file, halves(200, 100)));
  GMEMORY natural(PictureSource{file});
  ASSERT_NE(natural.bitmap(), nullptr);
  EXPECT_EQ(natural.bitmap()->size(), QSize(200, 100));

  // A height of 0 keeps the picture's own 100 rows here, not the 500 of a blank bitmap. Stretching
  // 200 columns to 400 moves the colour border from column 100 to column 200.
  GMEMORY wide(PictureSource{file}, 400, 0);
  ASSERT_NE(wide.bitmap(), nullptr);
  EXPECT_EQ(wide.bitmap()->size(), QSize(400, 100));
  EXPECT_EQ(pixel(*wide.bitmap(), 199, 50), kRed);
  EXPECT_EQ(pixel(*wide.bitmap(), 200, 50), kGreen);
}

TEST(MemoryDevice, DrawingGoesIntoTheBitmapYUpAndLeavesACallersObjectAlone) {
  const QImage mine = halves(40, 30);
  // copy() makes a deep copy. A plain assignment would share the pixels with the original, and a
  // write into them could then change both sides of the comparison.
  const QImage before = mine.copy();
  std::shared_ptr<const QImage> taken;
  {
    GMEMORY m(PictureSource{BitmapObject{&mine}});
    ASSERT_NE(m.graphics(), nullptr);
    // Colour 16 is black, which differs from the red and green already at these corners. Point (0,
    // 0) is row 30 - 1 - 0 = 29 and point (39, 29) is row 0.
    m.graphics()->SETLINECOLOR(16).PAINTPOINT(0, 0).PAINTPOINT(39, 29);
    EXPECT_EQ(pixel(*m.bitmap(), 0, 29), 0u);
    EXPECT_EQ(pixel(*m.bitmap(), 39, 0), 0u);
    taken = m.GETMEMORYOBJECT();
  }
  EXPECT_EQ(mine, before);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(pixel(*taken, 0, 29), 0u);  // the object outlives the device
}

TEST(MemoryDevice, CopiesAreMadeOnceAndTheFileShowsTheBitmap) {
  GMEMORY m(PictureSource{2.0}, 20, 20);
  m.graphics()->SETLINECOLOR(12).PAINTPOINT(3, 3);
  const QImage* first = m.GETMEMORYHANDLE();
  ASSERT_NE(first, nullptr);
  m.graphics()->SETLINECOLOR(10).PAINTPOINT(5, 5);
  // The second request returns the same copy although the canvas has changed since, so a caller
  // must not expect later drawing in it. The point (5, 5) would be at row 20 - 1 - 5 = 14.
  EXPECT_EQ(m.GETMEMORYHANDLE(), first);
  EXPECT_EQ(pixel(*first, 5, 14), 0u);  // drawn after the copy: not in it
  EXPECT_EQ(pixel(*first, 3, 16), kRed);

  TempDir dir;
  m.GETMEMORYFILE(dir.folder() + "m.bmp");
  QImageReader reader(QString::fromStdString(dir.folder() + "m.bmp"));
  // The file is compared with the current bitmap, not with the earlier copy. Conversion is needed
  // first because QImage equality also compares the pixel format.
  EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), *m.bitmap());
}

TEST(MemoryDevice, PaintNewCallsPaintOnlyFromElevenPixels) {
  const struct {
    double w, h;
    int paints;
  } cases[] = {{10, 400, 0}, {400, 10, 0}, {11, 11, 1}};
  for (const auto& c : cases) {
    CountingMemory m(PictureSource{2.0}, c.w, c.h, false);
    m.PAINTNEW();
    EXPECT_EQ(m.paints, c.paints) << c.w << "x" << c.h;
  }
}

// A text that names no file is the name of a bitmap resource of the program, matched without
// regard to case; {name, module} names one of a module. A name or module that the program has
// no resource of gives no bitmap.
TEST(MemoryDevice, BitmapResourcesByName) {
  bx::test::qt_app();
  const QImage fehler(QStringLiteral(":/bitmaps/bmpFehler"));
  // Makes sure that the reference picture was loaded; otherwise the pixel comparison below would
  // prove nothing.
  ASSERT_EQ(fehler.size(), QSize(64, 64));
  const struct {
    PictureSource source;
    QSize size;
  } found[] = {{PictureSource{std::string("bmpFehler")}, {64, 64}},
               {PictureSource{std::string("BMPFEHLER")}, {64, 64}},
               {PictureSource{BitmapResource{"bmpOrvelin", {}}}, {152, 116}},
               {PictureSource{BitmapResource{"id_toolbar", {}}}, {368, 16}}};
  for (const auto& c : found) {
    GMEMORY m(c.source);
    ASSERT_NE(m.graphics(), nullptr) << c.size.width();
    EXPECT_EQ(m.bitmap()->size(), c.size);
  }
  GMEMORY m(PictureSource{std::string("bmpfehler")});
  ASSERT_NE(m.bitmap(), nullptr);
  EXPECT_EQ(*m.bitmap(), fehler.convertToFormat(m.bitmap()->format()));

  // The added X shows that the beginning of a name is not enough for a match, and the last entry
  // that a known name is not found under a foreign module.
  const PictureSource unknown[] = {PictureSource{std::string("bmpFehlerX")}, PictureSource{BitmapResource{"", {}}},
                                   PictureSource{BitmapResource{"bmpFehler", "fremd"}}};
  for (const auto& s : unknown) {
    GMEMORY none(s);
    EXPECT_EQ(none.graphics(), nullptr);
    EXPECT_EQ(none.GETMEMORYDC(), nullptr);
  }
}

// DRAW of an array draws each drawing object in the array's order and passes over the rest;
// the objects find the bitmap's context as they do when drawn one by one.
TEST(MemoryDevice, DrawTakesOneObjectOrAnArray) {
  GMEMORY m(PictureSource{2.0}, 20, 20);
  GRAPHICS& g = *m.graphics();
  g.SETLINECOLOR(12);
  std::vector<int> drawn;
  NotingObject first(drawn, 1), second(drawn, 2);
  OBJECTCROSS cross(g, 5, 5);
  // The objects stand in another order than their numbers, so the result {2, 1} can come only from
  // the array order. The null entry must be skipped without ending the run.
  bx::platform::DrawObject* objects[] = {&second, nullptr, &cross, &first};
  m.DRAW(objects);
  EXPECT_EQ(drawn, (std::vector<int>{2, 1}));
  EXPECT_EQ(pixel(*m.bitmap(), 5, 14), kRed);
  EXPECT_EQ(pixel(*m.bitmap(), 6, 14), kRed);
  m.DRAW(first);
  EXPECT_EQ(drawn, (std::vector<int>{2, 1, 1}));
}
