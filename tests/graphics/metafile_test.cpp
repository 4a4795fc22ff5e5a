/*
 * Records drawing into enhanced metafiles and plays them back onto bitmaps and windows to see what
 * was stored. A file appears only when its recording is finished, either by finish() or when the
 * recording object is destroyed, so the tests close that object's scope before they play the file.
 * Playback is checked by single pixels at known corners. Sizes are given in millimetres and become
 * pixels of the drawing area.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphics/devices/memory_device.h"
#include "graphics/devices/metafile_device.h"
#include "graphics/objects/marker_objects.h"
#include "support/fake_devices.h"
#include "support/paths.h"
#include "support/qt_app.h"

using namespace bx::graphics;
using bx::test::FakeWindow;
using bx::test::pixel;
using bx::test::TempDir;

namespace {

constexpr bx::platform::ColorRef kRed = 0x0000FFu, kGreen = 0x00FF00u, kWhite = 0xFFFFFFu;

// A 10 x 10 mm picture (38 x 38 pixels) with a red lower-left and a green upper-right pixel.
std::string corner_picture(const TempDir& dir) {
  const std::string file = dir.folder() + "ecken.emf";
  GENHMETAFILE meta(file, 10, 10);
  meta.graphics().SETLINECOLOR(12).PAINTPOINT(0, 0).SETLINECOLOR(10).PAINTPOINT(37, 37);
  return file;
}

// Rows count from the top. Searching nine pixels allows for the scaling, which need not put a
// stretched pixel at one exact position.
bool colour_in_block(const QImage& img, int x0, int row0, bx::platform::ColorRef c) {
  for (int row = row0; row < row0 + 3; ++row)
    for (int x = x0; x < x0 + 3; ++x)
      if (pixel(img, x, row) == c) return true;
  return false;
}

}  // namespace

TEST(Metafile, SizeFrameAndDescription) {
  bx::test::qt_app();
  TempDir dir;
  const struct {
    double w, h;
    std::string description;
    QSize size;
    std::optional<QSize> frame;
    std::string application, title;
  } cases[] = {
      {0, 0, "Enhanced Meta File", {500, 500}, std::nullopt, "Tessaly", "Enhanced Meta File"},
      {100, 0, "A;B", {500, 500}, std::nullopt, "Tessaly / A", "B"},
      {210, 297, "A;B;C", {794, 1123}, QSize(21000, 29700), "Tessaly / A", "B;C"},
  };
  for (const auto& c : cases) {
    GENHMETAFILE meta(dir.folder() + "m.emf", c.w, c.h, c.description);
    EXPECT_EQ(meta.CANVASAREA(), c.size);
    EXPECT_EQ(meta.graphics()._ODIM, c.size);
    EXPECT_EQ(meta.graphics().GETDEVICETYPE(), 3);
    EXPECT_EQ(meta.frame(), c.frame);
    EXPECT_EQ(meta.application(), c.application);
    EXPECT_EQ(meta.title(), c.title);
  }
}

TEST(Metafile, FileIsCompleteOnlyWhenFinishedAndPlaysBack) {
  bx::test::qt_app();
  TempDir dir;
  const std::string file = dir.folder() + "bild.emf";
  {
    GENHMETAFILE meta(file, 10, 10);
    meta.graphics().SETLINECOLOR(12).PAINTPOINT(0, 0);
    // Nothing is visible under the final name while recording is still under way.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(meta.finish());
    meta.graphics().SETLINECOLOR(10).PAINTPOINT(5, 5);  // after the end: no effect
  }
  ASSERT_TRUE(std::filesystem::exists(file));

  // The bitmap has the picture's own 38 x 38 pixels, so playback maps one to one and single pixels
  // can be checked. Point (5, 5) would be at row 37 - 5 = 32.
  GMEMORY mem(PictureSource{2.0}, 38, 38);
  mem.graphics()->PAINTENHMETACANVAS(file);
  EXPECT_EQ(pixel(*mem.bitmap(), 0, 37), kRed);
  EXPECT_EQ(pixel(*mem.bitmap(), 5, 32), 0u);  // the blank bitmap, untouched
}

// DRAW of an array records each drawing object in the array's order; what is not a drawing
// object is passed over.
TEST(Metafile, DrawTakesAnArrayOfObjects) {
  bx::test::qt_app();
  TempDir dir;
  const std::string file = dir.folder() + "feld.emf";
  {
    GENHMETAFILE meta(file, 10, 10);
    GRAPHICS& g = meta.graphics();
    g.SETLINECOLOR(12);
    OBJECTCROSS red(g, 0, 0);
    OBJECTCROSS also_red(g, 37, 37);
    bx::platform::DrawObject* objects[] = {&red, nullptr, &also_red};
    meta.DRAW(objects);
  }
  GMEMORY mem(PictureSource{2.0}, 38, 38);
  mem.graphics()->PAINTENHMETACANVAS(file);
  EXPECT_EQ(pixel(*mem.bitmap(), 0, 37), kRed);
  EXPECT_EQ(pixel(*mem.bitmap(), 37, 0), kRed);
  EXPECT_EQ(pixel(*mem.bitmap(), 20, 20), 0u);
}

TEST(Metafile, AreaPlacedByOriginCodeOnBothWindowContexts) {
  bx::test::qt_app();
  TempDir dir;
  const std::string file = corner_picture(dir);
  FakeWindow w({100, 100});
  GRAPHICS g(w);
  g.PAINTENHMETAAREA(50, 50, 38, 38, file, 10);  // centred on (50, 50): lower-left (31, 31)
  // The cast gives both list entries the same pointer type. The upper-right corner is at 31 + 37 =
  // 68.
  for (const QImage* img : {&w.screen(), static_cast<const QImage*>(g._PREFRESHBMP.get())}) {
    EXPECT_EQ(pixel(*img, 31, 99 - 31), kRed);
    EXPECT_EQ(pixel(*img, 68, 99 - 68), kGreen);
  }
  // Width 0: the whole drawing area, the picture stretched over it.
  FakeWindow w2({76, 76});
  GRAPHICS g2(w2);
  g2.PAINTENHMETAAREA(50, 50, 0, 38, file, 10);
  // Stretched twice: each corner pixel lands in the 3 x 3 block of its corner.
  EXPECT_TRUE(colour_in_block(w2.screen(), 0, 73, kRed));
  EXPECT_TRUE(colour_in_block(w2.screen(), 73, 0, kGreen));
  EXPECT_EQ(pixel(w2.screen(), 30, 40), kWhite);
}

TEST(Metafile, UnwritableFolderRecordsNothingAndMissingFilePlaysNothing) {
  bx::test::qt_app();
  TempDir dir;
  {
    // The subfolder does not exist, so no recording context is made. The canvas still takes
    // drawing calls, and finish() reports the failure. The folder check afterwards shows that the
    // subfolder was not created either.
    GENHMETAFILE meta(dir.folder() + "fehlt/m.emf");
    EXPECT_EQ(meta.metafile_dc(), nullptr);
    meta.graphics().PAINTLINE(0, 0, 100, 100);
    EXPECT_FALSE(meta.finish());
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  GMEMORY mem(PictureSource{2.0}, 20, 20);
  const QImage before = *mem.bitmap();
  // Playback that finds no file leaves the bitmap as it was and still returns the canvas, so calls
  // can be chained.
  mem.graphics()->PAINTENHMETACANVAS(dir.folder() + "fehlt.emf").PAINTENHMETAAREA(0, 0, 5, 5, "");
  EXPECT_EQ(*mem.bitmap(), before);
}

TEST(Metafile, DefaultFileInTheWorkingFolder) {
  bx::test::qt_app();
  TempDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  { GENHMETAFILE meta; }
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "pinselwk.emf"));
}
