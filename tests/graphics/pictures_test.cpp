#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/picture_objects.h"
#include "graphics/pictures/bmp_writer.h"
#include "support/fake_devices.h"
#include "support/paths.h"
#include "support/qt_app.h"

using namespace bx::graphics;
using bx::platform::ColorRef;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;
using bx::test::pixel;

namespace {

constexpr ColorRef kWhite = 0xFFFFFFu, kBlack = 0u, kRed = 0x0000FFu, kGreen = 0x00FF00u, kCyan = 0xFFFF00u,
                   kBlue = 0xFF0000u;

// w x h white pixels with a red upper-left pixel.
QImage marked(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setPixel(0, 0, qRgb(255, 0, 0));
  return img;
}

// Where on a device image (rows from the top) a picture of size w x h drawn with its lower-left
// corner at device (0, 0) has each corner.
struct Corners {
  QPoint ul, ur, ll, lr;
};
Corners corners_at_origin(const QImage& device, int w, int h) {
  const int bottom = device.height() - 1;
  return {{0, bottom - h + 1}, {w - 1, bottom - h + 1}, {0, bottom}, {w - 1, bottom}};
}

// A window whose screen context notes the application's pointer at every drawing on it.
class PointerProbeWindow final : public WindowDevice {
 public:
  explicit PointerProbeWindow(QSize client) : client_(client), image_(client, QImage::Format_RGB32), dc_(*this) {}
  QSize CANVASAREA() const override { return client_; }
  Kind window_kind() const override { return Kind::Ordinary; }
  int own_toolbar_height() const override { return 0; }
  bx::platform::Dc& screen_dc() override { return dc_; }
  void request_update() override {}

  // The pointer shape while each drawing ran (Qt::ArrowCursor: the program's own pointer).
  std::vector<Qt::CursorShape> pointers;

 private:
  class ProbeDc final : public bx::platform::Dc {
   public:
    explicit ProbeDc(PointerProbeWindow& w) : Dc(w.client_.height() - 1), w_(w) {}

   protected:
    void with_painter(const std::function<void(QPainter&)>& f) override {
      const QCursor* c = QGuiApplication::overrideCursor();
      w_.pointers.push_back(c != nullptr ? c->shape() : Qt::ArrowCursor);
      QPainter p(&w_.image_);
      f(p);
    }
    int dpi_x() const override { return 96; }
    int dpi_y() const override { return 96; }

   private:
    PointerProbeWindow& w_;
  };

  QSize client_;
  QImage image_;
  ProbeDc dc_;
};

}  // namespace

TEST(Pictures, TurnCodesMoveTheMarkedCornerAndInvert) {
  enum Corner { UL, UR, LL, LR };
  const struct {
    int turn;
    QSize size;
    Corner red_at;
    bool inverted;
  } cases[] = {
      {0, {40, 20}, UL, false}, {1, {20, 40}, UR, false}, {2, {40, 20}, LR, false}, {3, {20, 40}, LL, false},
      {4, {40, 20}, LL, false}, {5, {40, 20}, UR, false}, {7, {40, 20}, UL, false}, {10, {40, 20}, UL, true},
      {13, {20, 40}, LL, true},
  };
  const QImage picture = marked(40, 20);
  for (const auto& c : cases) {
    FakeImageDevice dev(2, {60, 60});
    GRAPHICS g(dev);
    g.PAINTBMPORIGINAL(0, 0, BitmapObject{&picture}, 0, false, 9999, c.turn);
    const Corners k = corners_at_origin(dev.image(), c.size.width(), c.size.height());
    const QPoint at[] = {k.ul, k.ur, k.ll, k.lr};
    const ColorRef mark = c.inverted ? kCyan : kRed, rest = c.inverted ? kBlack : kWhite;
    for (int corner = 0; corner < 4; ++corner)
      EXPECT_EQ(pixel(dev.image(), at[corner].x(), at[corner].y()), corner == c.red_at ? mark : rest)
          << "turn " << c.turn << " corner " << corner;
    // Nothing beyond the turned size.
    EXPECT_EQ(pixel(dev.image(), c.size.width(), 59), kWhite) << c.turn;
    EXPECT_EQ(pixel(dev.image(), 0, 59 - c.size.height()), kWhite) << c.turn;
  }
}

TEST(Pictures, OwnSizeWhateverTheWorldScaleAndPlacedByTheAnchor) {
  const QImage picture = marked(8, 6);
  FakeImageDevice dev(2, {100, 80});
  GRAPHICS g(dev);
  g.SETWORLDSYSTEM(2.0, 2.0);
  // World (20, 15) is device (40, 30); anchor 10 centres the 8 x 6 picture there.
  g.PAINTBMPORIGINAL(20, 15, BitmapObject{&picture}, 10);
  EXPECT_EQ(pixel(dev.image(), 36, 79 - 32), kRed);  // upper-left at device (36, 32)
  EXPECT_EQ(pixel(dev.image(), 35, 79 - 32), kWhite);
  // Width 0 draws the own size too; anchor 8 places like 0.
  FakeImageDevice dev2(2, {100, 80});
  GRAPHICS g2(dev2);
  g2.SETWORLDSYSTEM(2.0, 2.0).PAINTBMPSTRETCHED(5, 5, 0, 30, BitmapObject{&picture}, 8);
  EXPECT_EQ(pixel(dev2.image(), 10, 79 - 15), kRed);  // lower-left at (10, 10), 6 high

  // Anchor 101 is the whole-area mode: own size at the device point of world (0, 0).
  FakeImageDevice dev3(2, {100, 80});
  GRAPHICS g3(dev3);
  g3.SETWORLDORIGIN(3, 4).SETWORLDSYSTEM(2.0, 2.0).PAINTBMPORIGINAL(20, 15, BitmapObject{&picture}, 101);
  EXPECT_EQ(pixel(dev3.image(), 3, 79 - 4 - 5), kRed);
}

TEST(Pictures, StretchedToAWorldSizeAndOverTheWholeArea) {
  QImage four(2, 2, QImage::Format_RGB32);
  four.setPixel(0, 0, qRgb(255, 0, 0));
  four.setPixel(1, 0, qRgb(0, 255, 0));
  four.setPixel(0, 1, qRgb(0, 0, 255));
  four.setPixel(1, 1, qRgb(255, 255, 255));
  FakeImageDevice dev(2, {40, 30});
  GRAPHICS g(dev);
  g.PAINTBMPCANVAS(BitmapObject{&four});
  EXPECT_EQ(pixel(dev.image(), 19, 14), kRed);
  EXPECT_EQ(pixel(dev.image(), 20, 14), kGreen);
  EXPECT_EQ(pixel(dev.image(), 19, 15), kBlue);
  EXPECT_EQ(pixel(dev.image(), 39, 29), kWhite);

  FakeImageDevice dev2(2, {40, 30});
  GRAPHICS g2(dev2);
  g2.SETWORLDSYSTEM(0.5, 0.5).PAINTBMPSTRETCHED(10, 10, 20, 12, BitmapObject{&four});  // 10 x 6 at (5, 5)
  EXPECT_EQ(pixel(dev2.image(), 5, 29 - 10), kRed);
  EXPECT_EQ(pixel(dev2.image(), 14, 29 - 5), kWhite);
  EXPECT_EQ(pixel(dev2.image(), 15, 29 - 5), kWhite);  // outside: untouched background
  EXPECT_EQ(pixel(dev2.image(), 10, 29 - 10), kGreen);
}

TEST(Pictures, TilesStartAtTheUpperLeftAndAreCutAtTheEdges) {
  const QImage tile = marked(100, 100);
  FakeImageDevice dev(2, {250, 120});
  GRAPHICS g(dev);
  g.SETWORLDORIGIN(7, 9).PAINTBMPREPEAT(BitmapObject{&tile});
  // The 250 x 120 tiled area has its lower-left corner at the device point of world (0, 0), so
  // its upper edge lies 9 rows above the image; tile (col, row) starts at (7 + 100 col, 100 row - 9).
  for (int col = 0; col < 3; ++col) {
    const int x = 7 + 100 * col;
    if (x < 250) {
      EXPECT_EQ(pixel(dev.image(), x, 91), kRed) << col;
    }
  }
  EXPECT_EQ(pixel(dev.image(), 6, 50), kWhite);   // left of the area: not drawn
  EXPECT_EQ(pixel(dev.image(), 107, 91), kRed);   // second row of tiles, second column
}

TEST(Pictures, TransparentColourLeavesTheCanvas) {
  QImage picture = marked(4, 4);
  picture.setPixel(2, 2, qRgb(0, 0, 255));
  for (const std::uint32_t trans : {9999u, 0x0000FFu}) {
    FakeImageDevice dev(2, {10, 10});
    GRAPHICS g(dev);
    g.SETBACKGROUNDCOLOR(10);
    QImage& surface = const_cast<QImage&>(dev.image());
    surface.fill(qRgb(0, 255, 0));
    g.PAINTBMPORIGINAL(0, 0, BitmapObject{&picture}, 0, true, trans);
    // 9999 takes the upper-left pixel's red; the other value names red directly.
    EXPECT_EQ(pixel(dev.image(), 0, 6), kGreen) << trans;
    EXPECT_EQ(pixel(dev.image(), 1, 6), kWhite) << trans;
    EXPECT_EQ(pixel(dev.image(), 2, 8), kBlue) << trans;
  }
}

TEST(Pictures, OnAWindowBothContextsAgreeAndTheSourceObjectStays) {
  QImage picture = marked(6, 6);
  picture.fill(qRgb(0, 0, 255));
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  const QImage before = picture.copy();
  FakeWindow w({30, 20});
  GRAPHICS g(w);
  g.SETLINECOLOR(9).PAINTLINE(0, 0, 29, 19);
  // The screen shows something else where another window lay: the transparent picture is
  // composed from the refresh image and written to both.
  const_cast<QImage&>(w.screen()).fill(Qt::black);
  g.PAINTBMPORIGINAL(2, 2, BitmapObject{&picture}, 0, true);
  const QImage on_screen = w.screen().copy(2, 20 - 2 - 6, 6, 6);
  EXPECT_EQ(on_screen, g._PREFRESHBMP->copy(2, 20 - 2 - 6, 6, 6));
  EXPECT_EQ(pixel(w.screen(), 2, 12), kWhite);  // the transparent red shows the background
  EXPECT_EQ(pixel(w.screen(), 3, 12), kBlue);
  EXPECT_EQ(pixel(w.screen(), 1, 12), kBlack);  // beside the picture the screen is not touched
  EXPECT_EQ(picture, before);
}

TEST(Pictures, AWindowShowsTheWaitPointerWhileAPictureIsDrawn) {
  bx::test::qt_app();
  const QImage picture = marked(4, 4);
  PointerProbeWindow w({20, 20});
  GRAPHICS g(w);
  w.pointers.clear();
  g.PAINTBMPORIGINAL(1, 1, BitmapObject{&picture});
  ASSERT_FALSE(w.pointers.empty());
  EXPECT_EQ(w.pointers.front(), Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the pointer before it is back
}

TEST(Pictures, SourcesThatGiveNoPictureDrawNothing) {
  bx::test::TempDir dir;
  FakeImageDevice dev(2, {20, 20});
  GRAPHICS g(dev);
  const QImage untouched = dev.image();
  g.PAINTBMPCANVAS(PictureSource{dir.folder() + "fehlt.bmp"})
      .PAINTBMPCANVAS(PictureSource{})
      .PAINTBMPCANVAS(PictureSource{5.0})
      .PAINTBMPCANVAS(BitmapObject{nullptr})
      .PAINTBMPDIRECT(0, 0, 0, 0, dir.folder() + "fehlt.png");
  EXPECT_EQ(dev.image(), untouched);
}

TEST(Pictures, PictureFilesDirectlyAndFromTheLoaders) {
  bx::test::TempDir dir;
  const std::string file = dir.folder() + "bild.BMP";
  ASSERT_TRUE(write_bmp_file(file, marked(5, 3)));

  // Natural size at the device's resolution; width 0 with a height still draws it so.
  FakeWindow w({20, 20});
  GRAPHICS g(w);
  g.PAINTBMPDIRECT(1, 1, 0, 5, file);
  EXPECT_EQ(pixel(w.screen(), 1, 18 - 2), kRed);
  EXPECT_EQ(pixel(w.screen(), 5, 18), kWhite);
  EXPECT_EQ(pixel(*g._PREFRESHBMP, 1, 16), kRed);  // also in the refresh image

  // Stretched to a world size, placed by its upper-left corner.
  FakeImageDevice dev(2, {20, 20});
  GRAPHICS m(dev);
  m.PAINTBMPDIRECT(2, 15, 10, 6, file, 2);
  EXPECT_EQ(pixel(dev.image(), 2, 19 - 14), kRed);
  EXPECT_EQ(pixel(dev.image(), 1, 19 - 14), kWhite);

  BMPFROMFILE bmp(file);
  ASSERT_FALSE(bmp.bitmap().isNull());
  EXPECT_EQ(bmp.bitmap().size(), QSize(5, 3));
  EXPECT_TRUE(BMPFROMFILE(dir.folder() + "fehlt.bmp").bitmap().isNull());
}
