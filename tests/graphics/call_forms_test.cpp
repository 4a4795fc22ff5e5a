// The drawing kit called as its callers write the calls: whole numbers wherever it takes a
// number, arguments left out in favour of the stated defaults, the release methods of the
// canvas, the devices and the shapefile layers, the steps of the spline object, the GIF code
// stream, and picture files in their natural size on devices of every resolution.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "drawing_probe.h"
#include "graphics/canvas/graphics.h"
#include "graphics/curves/bezier_object.h"
#include "graphics/curves/spline_object.h"
#include "graphics/devices/memory_device.h"
#include "graphics/devices/metafile_device.h"
#include "graphics/devices/printer_device.h"
#include "graphics/objects/area_objects.h"
#include "graphics/objects/ellipse_objects.h"
#include "graphics/objects/gradient_objects.h"
#include "graphics/objects/line_objects.h"
#include "graphics/objects/marker_objects.h"
#include "graphics/objects/refresh_objects.h"
#include "graphics/objects/text_objects.h"
#include "graphics/pictures/gif_writer.h"
#include "graphics/pictures/picture_source.h"
#include "graphics/shape/shapefile.h"
#include "graphics/shape/shapehandle.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "support/fake_devices.h"
#include "support/fake_print.h"
#include "support/paths.h"
#include "support/qt_app.h"
#include "support/shape_writer.h"

using namespace bx::graphics;
using bx::platform::ColorRef;
using bx::test::at;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;
using bx::test::pixel;
using bx::test::TempDir;

namespace {

// The red part is the lowest byte, the reverse of the order in which qRgb packs its colours.
constexpr ColorRef kRed = 0x0000FFu, kGreen = 0x00FF00u, kBlack = 0u;

using Calls = std::function<void(GRAPHICS&, CanvasDevice&)>;

// What the calls draw on a fresh 80 x 60 memory-bitmap canvas painted green, with a pixel font.
QImage drawn(const Calls& calls) {
  // A new device and canvas for each call keep colours, fonts and layers set by one case from
  // reaching the next.
  FakeImageDevice dev(2, {80, 60});
  // The device hands out its image as const, so the cast is needed to paint it. Green serves as
  // the ground because all_green later takes any other colour as a sign that something was drawn.
  const_cast<QImage&>(dev.image()).fill(qRgb(0, 255, 0));
  GRAPHICS g(dev);
  g.SETSTRINGFONT("Arial", 8, 12, 0, 2);
  // The device is passed along with the canvas because drawing objects are drawn through the
  // device's Draw, while the canvas methods need the canvas alone.
  calls(g, dev);
  return dev.image();
}

// Guards the comparisons: two untouched images are equal too, so a case that draws nothing would
// otherwise pass unnoticed.
bool all_green(const QImage& img) { return bx::test::count_of(img, kGreen) == img.width() * img.height(); }

// The bounding box of the pixels of colour c, rows counted from the top.
QRect box_of(const QImage& img, ColorRef c) {
  // Starts as a null rectangle, which takes the first matching pixel as it is and then grows. If
  // the colour does not occur, the null rectangle is returned.
  QRect box;
  for (int row = 0; row < img.height(); ++row)
    for (int x = 0; x < img.width(); ++x)
      if (pixel(img, x, row) == c) box |= QRect(x, row, 1, 1);
  return box;
}

// A printer-like device (type 1) drawing on an image of the given resolution.
class ResolutionDevice final : public CanvasDevice {
 public:
  ResolutionDevice(QSize area, int dpi) : image_(bx::platform::make_dc_image(area, dpi)), dc_(image_) {}
  int device_type() const override { return 1; }
  QSize CANVASAREA() const override { return image_.size(); }
  // The handle is a named local so that it stays alive until DRAW has returned; a temporary would
  // be gone before the drawing starts.
  void Draw(bx::platform::DrawObject& o) override {
    const bx::platform::DrawHandle handle(o, &dc_);
    o.DRAW();
  }
  bx::platform::Dc& dc() { return dc_; }
  const QImage& image() const { return image_; }

 private:
  // Must stay declared before dc_, which is constructed on this image and has to be destroyed
  // before it.
  QImage image_;
  bx::platform::ImageDc dc_;
};

// A 20 x 10 red picture file.
std::string red_picture(const TempDir& dir) {
  const std::string file = dir.folder() + "rot.png";
  // Width and height differ so that swapped sides would show in the size checks.
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(qRgb(255, 0, 0));
  EXPECT_TRUE(img.save(QString::fromStdString(file)));
  return file;
}

std::string two_squares(const TempDir& dir) {
  bx::test::ShapeFileWriter w;
  // The ring repeats its first corner at the end to close the square. Each add makes one record,
  // so the file holds two figures that can take different colours.
  w.add(bx::test::parts_content(5, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}));
  w.add(bx::test::parts_content(5, {{{20, 20}, {20, 30}, {30, 30}, {30, 20}, {20, 20}}}));
  return bx::platform::path_text(w.write(dir.path() / "grenze"));
}

}  // namespace

// Draws each call once with whole numbers and once with decimals and compares the images pixel by
// pixel. A number type that is converted wrongly, or taken by another overload, shows as a
// difference.
TEST(CallForms, WholeNumbersDrawAsTheirDecimalForms) {
  bx::test::qt_app();
  const struct {
    const char* what;
    Calls whole, decimal;
  } cases[] = {
      {"point group with colour numbers",
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTPOINTGROUP({{1, 1, 2}, {2, 2}, {3, 3, 4}}); },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTPOINTGROUP({{1.0, 1.0, 2.0}, {2.0, 2.0}, {3.0, 3.0, 4.0}}); }},
      {"filled polygon", [](GRAPHICS& g, CanvasDevice&) { g.PAINTPOLYGON({{0, 0}, {10, 0}, {10, 10}}, 1); },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTPOLYGON({{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}}, 1); }},
      {"line group", [](GRAPHICS& g, CanvasDevice&) { g.PAINTLINEGROUP({{0, 0, 0, 0}, {20, 30}, {50, 5}}, 2, 1); },
       [](GRAPHICS& g, CanvasDevice&) {
         g.PAINTLINEGROUP({{0.0, 0.0, 0.0, 0.0}, {20.0, 30.0}, {50.0, 5.0}}, 2.0, 1.0);
       }},
      {"marker group", [](GRAPHICS& g, CanvasDevice&) { g.PAINTMARKERGROUP({{10, 10, 12}, {30, 20}}); },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTMARKERGROUP({{10.0, 10.0, 12.0}, {30.0, 20.0}}); }},
      {"spline", [](GRAPHICS& g, CanvasDevice&) { g.PAINTSPLINE({{0, 5}, {20, 30}, {40, 10}, {55, 25}}); },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTSPLINE({{0.0, 5.0}, {20.0, 30.0}, {40.0, 10.0}, {55.0, 25.0}}, 0.0); }},
      {"Bezier", [](GRAPHICS& g, CanvasDevice&) { g.PAINTBEZIER({{0, 0}, {10, 30}, {30, 30}, {40, 0}}, true, 1); },
       [](GRAPHICS& g, CanvasDevice&) {
         g.PAINTBEZIER({{0.0, 0.0}, {10.0, 30.0}, {30.0, 30.0}, {40.0, 0.0}}, true, 1);
       }},
      {"fill pattern",
       [](GRAPHICS& g, CanvasDevice&) {
         // The setters return the canvas, so pattern and hatch are in force when the rectangle at
         // the end of the chain is painted.
         g.SETFILLPATTERN({{12, 13}}).SETFILLHATCH(64).PAINTRECTANGLE(0, 0, 40, 30, 1);
       },
       [](GRAPHICS& g, CanvasDevice&) {
         g.SETFILLPATTERN({{12.0, 13.0}}).SETFILLHATCH(64.0).PAINTRECTANGLE(0.0, 0.0, 40.0, 30.0, 1);
       }},
      {"font by pitch-and-family number",
       [](GRAPHICS& g, CanvasDevice&) { g.SETSTRINGFONT(32, 20, 30, 2, 2, 0).PAINTSTRING(5, 5, "Ab"); },
       [](GRAPHICS& g, CanvasDevice&) {
         // Here the font is chosen by a number in the place where other calls pass a name, and
         // that number too has to be accepted as a decimal.
         g.SETSTRINGFONT(32.0, 20.0, 30.0, 2.0, 2.0, 0.0).PAINTSTRING(5.0, 5.0, "Ab");
       }},
      {"text shadow with a colour number",
       [](GRAPHICS& g, CanvasDevice&) { g.SETSTRINGSHADOW(6, 12, 3).PAINTSTRINGSHADOW(30, 20, "Ab"); },
       [](GRAPHICS& g, CanvasDevice&) { g.SETSTRINGSHADOW(6.0, 12.0, 3).PAINTSTRINGSHADOW(30.0, 20.0, "Ab"); }},
      {"numbers held in floats and other arithmetic types",
       [](GRAPHICS& g, CanvasDevice&) {
         // Named variables are used because a compiler can check a literal's value, whereas these
         // reach the call with the types float and short.
         const float colour = 12, x = 30;
         const short y = 20;
         g.SETSTRINGSHADOW(4, colour, 7).PAINTSTRINGSHADOW(x, y, "Ab");
         // One list mixes float, int, long double, short, unsigned, char and long long. The
         // character with the code 5 has to count as the number 5, as the row {5.0, 40.0} of the
         // decimal form shows.
         g.PAINTMARKERGROUP({{x, 2, colour}, {10.0L, y, 9u}, {'\x05', 40LL}});
       },
       [](GRAPHICS& g, CanvasDevice&) {
         g.SETSTRINGSHADOW(4.0, 12.0, 7).PAINTSTRINGSHADOW(30.0, 20.0, "Ab");
         g.PAINTMARKERGROUP({{30.0, 2.0, 12.0}, {10.0, 20.0, 9.0}, {5.0, 40.0}});
       }},
      {"colour numbers of every integer type",
       [](GRAPHICS& g, CanvasDevice&) { g.SETLINECOLOR(12L).SETFILLCOLOR(9u).PAINTELLIPSE(30, 20, 10, 5, 1); },
       [](GRAPHICS& g, CanvasDevice&) {
         g.SETLINECOLOR(12.0).SETFILLCOLOR(9.0).PAINTELLIPSE(30.0, 20.0, 10.0, 5.0, 1);
       }},
  };
  for (const auto& c : cases) {
    const QImage whole = drawn(c.whole);
    // Tested before the comparison, because two blank images would agree and prove nothing about
    // the conversion.
    EXPECT_FALSE(all_green(whole)) << c.what << ": nothing drawn";
    EXPECT_EQ(whole, drawn(c.decimal)) << c.what;
  }
}

// A drawing object keeps the point list it is made with: made from a list written in the call
// and drawn after that statement, or from a named list that is emptied before the drawing, it
// draws what the canvas method draws from the list.
TEST(CallForms, ObjectsDrawTheListTheyWereMadeWith) {
  bx::test::qt_app();
  // The shared points of all cases. It is const, and the cases that change or empty a list work on
  // their own copy.
  const PointList wave{{5, 10}, {25, 40}, {45, 15}, {70, 50}};
  const struct {
    const char* what;
    Calls in_call, emptied_after, method;
  } cases[] = {
      {"marker group",
       [](GRAPHICS& g, CanvasDevice& d) {
         // The list in braces ceases to exist at the end of this statement, before Draw runs. An
         // object that kept a reference to it would read freed memory.
         OBJECTMARKERGROUP o(g, {{5, 10, 12}, {25, 40}, {45, 15, 9}, {70, 50}});
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice& d) {
         PointList points = wave;
         // Adds the colour numbers to the first and third rows, so that the list equals the one
         // written out in the other two forms: {5, 10} becomes {5, 10, 12}.
         points[0].push_back(12);
         points[2].push_back(9);
         OBJECTMARKERGROUP o(g, points);
         // Emptied between construction and drawing: an object that looked at the caller's list
         // would now find no points.
         points.clear();
         d.Draw(o);
       },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTMARKERGROUP({{5, 10, 12}, {25, 40}, {45, 15, 9}, {70, 50}}); }},
      {"spline",
       [](GRAPHICS& g, CanvasDevice& d) {
         OBJECTSPLINE o(g, {{5, 10}, {25, 40}, {45, 15}, {70, 50}});
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice& d) {
         PointList points = wave;
         OBJECTSPLINE o(g, points);
         // The curve is worked out when the object is drawn, so the points have to have been
         // copied at construction.
         points.clear();
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice&) { g.PAINTSPLINE(wave); }},
      {"point group",
       [](GRAPHICS& g, CanvasDevice& d) {
         OBJECTPOINTGROUP o(g, {{5, 10}, {25, 40}, {45, 15}, {70, 50}}, 1, 2);
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice& d) {
         PointList points = wave;
         OBJECTPOINTGROUP o(g, points, 1, 2);
         points.clear();
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice&) { g.PAINTPOINTGROUP(wave, 1, 2); }},
      {"line group",
       [](GRAPHICS& g, CanvasDevice& d) {
         OBJECTLINIENGROUP o(g, {{5, 10}, {25, 40}, {45, 15}, {70, 50}, {0, 0, 30, 5}});
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice& d) {
         PointList points = wave;
         // A row of four numbers stands among rows of two, so the copy has to keep the length of
         // each row.
         points.push_back({0, 0, 30, 5});
         OBJECTLINIENGROUP o(g, points);
         points.clear();
         d.Draw(o);
       },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTLINEGROUP({{5, 10}, {25, 40}, {45, 15}, {70, 50}, {0, 0, 30, 5}}); }},
      {"polygon",
       [](GRAPHICS& g, CanvasDevice& d) {
         OBJECTPOLYGON o(g, {{5, 10}, {25, 40}, {45, 15}, {70, 50}}, 1);
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice& d) {
         PointList points = wave;
         OBJECTPOLYGON o(g, points, 1);
         points.clear();
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice&) { g.PAINTPOLYGON(wave, 1); }},
      {"Bezier",
       [](GRAPHICS& g, CanvasDevice& d) {
         OBJECTBEZIER o(g, {{5, 10}, {25, 40}, {45, 15}, {70, 50}}, true, 1);
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice& d) {
         PointList points = wave;
         // The flags after the list are the same in the three forms; a difference in the images
         // can then come from the points alone.
         OBJECTBEZIER o(g, points, true, 1);
         points.clear();
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice&) { g.PAINTBEZIER(wave, true, 1); }},
  };
  for (const auto& c : cases) {
    // The canvas method sets the standard. Each form is drawn on its own fresh canvas, so nothing
    // left over from one helps the next.
    const QImage expected = drawn(c.method);
    EXPECT_FALSE(all_green(expected)) << c.what << ": nothing drawn";
    EXPECT_EQ(drawn(c.in_call), expected) << c.what << ": list written in the call";
    EXPECT_EQ(drawn(c.emptied_after), expected) << c.what << ": named list emptied after";
  }
}

// The colour array of a shapefile layer: written in the call, named, or left out (the layer
// keeps its array); all three colour the squares alike.
TEST(CallForms, ShapeColourArrayWrittenInTheCallNamedOrLeftOut) {
  bx::test::qt_app();
  TempDir dir;
  const std::string shapes = two_squares(dir);
  // In hexadecimal the two numbers are 0x0000FF and 0xFF0000, red and blue, the colours counted
  // below.
  const std::vector<RgbValue> named{255, 16711680};
  const QImage expected = drawn([&](GRAPHICS& g, CanvasDevice&) {
    // The order matters: the layer has to be opened under its alias before an array can be given
    // to it, and the array has to be there before the figures are painted.
    g.SETSHAPEFILEOBJECT("grenze", shapes).SETSHAPECOLORARRAY("grenze", named).PAINTSHAPEFIGURES("grenze");
  });
  EXPECT_GT(bx::test::count_of(expected, kRed), 0) << "the first square takes the first colour";
  EXPECT_GT(bx::test::count_of(expected, 0xFF0000u), 0) << "the second square takes the second colour";
  const struct {
    const char* what;
    Calls calls;
  } forms[] = {
      {"array in the call",
       [&](GRAPHICS& g, CanvasDevice&) {
         g.SETSHAPEFILEOBJECT("grenze", shapes).SETSHAPECOLORARRAY("grenze", {255, 16711680}).PAINTSHAPEFIGURES("grenze");
       }},
      {"no array keeps the one set before",
       [&](GRAPHICS& g, CanvasDevice&) {
         g.SETSHAPEFILEOBJECT("grenze", shapes).SETSHAPECOLORARRAY("grenze", {255, 16711680});
         // The second call names the layer but gives no array. If it cleared the colours instead
         // of keeping them, the squares would differ from the expected image.
         g.SETSHAPECOLORARRAY("grenze").PAINTSHAPEFIGURES("grenze");
       }},
      {"no value keeps the one set before",
       [&](GRAPHICS& g, CanvasDevice&) {
         g.SETSHAPEFILEOBJECT("grenze", shapes).SETSHAPECOLORARRAY("grenze", named);
         g.SETSHAPECOLORARRAY("grenze", std::nullopt).PAINTSHAPEFIGURES("grenze");
       }},
      {"registry and layer with the array in the call",
       [&](GRAPHICS& g, CanvasDevice&) {
         g.SETSHAPEFILEOBJECT("grenze", shapes);
         // Sets other colours through the registry first, so the right image can come about only
         // if the layer's own call on the next line replaces them.
         g._OSHAPEHANDLE->SETSHAPECOLORARRAY("grenze", {1, 2});
         // The layer is looked up in capitals although it was registered in small letters.
         g._OSHAPEHANDLE->layer("GRENZE")->SETSHAPECOLORARRAY({255, 16711680});
         g.PAINTSHAPEFIGURES("grenze");
       }},
  };
  for (const auto& f : forms) EXPECT_EQ(drawn(f.calls), expected) << f.what;
}

TEST(CallForms, WholeNumbersForDevicesAndPlaces) {
  bx::test::qt_app();
  // The memory device's blank bitmap by the number 2, its sizes 500 unless given.
  const struct {
    // The devices are made by functions because the constructor call itself is under test: each
    // entry leaves out a different number of sizes or uses another integer type.
    std::function<std::unique_ptr<GMEMORY>()> make;
    QSize size;
  } memories[] = {
      {[] { return std::make_unique<GMEMORY>(2); }, {500, 500}},
      {[] { return std::make_unique<GMEMORY>(2, 300); }, {300, 500}},
      {[] { return std::make_unique<GMEMORY>(2L, 40, 30); }, {40, 30}},
  };
  for (const auto& m : memories) {
    const auto memory = m.make();
    // Stops the test here on failure, since the canvas is dereferenced further down.
    ASSERT_NE(memory->GETMEMORYDC(), nullptr) << m.size.width();
    EXPECT_EQ(memory->CANVASAREA(), m.size);
    ASSERT_NE(memory->graphics(), nullptr);
    // The canvas that the memory device makes for itself has to take over the device's size,
    // defaults included.
    EXPECT_EQ(memory->graphics()->_ODIM, m.size);
  }

  // A point passed by reference in whole-number variables of any width.
  FakeImageDevice dev(2, {10, 10});
  GRAPHICS g(dev);
  long lx = 100, ly = 100;
  // Changes the point in place from an anchor to the corner of a 10 x 4 box. Origin 10 takes off
  // half of each side: 100 - 5 = 95 and 100 - 2 = 98.
  g.GETORIGINPOINT(lx, ly, 10, 4, 10);
  EXPECT_EQ(lx, 95);
  EXPECT_EQ(ly, 98);
  short sx = 100, sy = 100;
  // Origin 4 takes off the full sides: 100 - 10 = 90 and 100 - 4 = 96. The results are written
  // back into short variables.
  g.GETORIGINPOINT(sx, sy, 10, 4, 4);
  EXPECT_EQ(sx, 90);
  EXPECT_EQ(sy, 96);
  int tx = 100, ty = 100;  // a text point: with the angle 0 as the plain anchor
  // The angle is left out; the result equals that of the plain method for the same box and origin.
  g.GETORIGINPOINTANGLE(tx, ty, 10, 4, 4);
  EXPECT_EQ(tx, 90);
  EXPECT_EQ(ty, 96);
}

TEST(CallForms, LeftOutArgumentsDrawAsTheStatedDefaults) {
  bx::test::qt_app();
  const PointList marks{{20, 20, 12}, {40, 30}};
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 255));
  // A single yellow pixel in the upper left corner, the rest blue. If yellow is taken as the
  // transparent colour, the blue remains visible on the green ground and the case does not count
  // as blank.
  picture.setPixel(0, 0, qRgb(255, 255, 0));
  const struct {
    const char* what;
    Calls left_out, stated;
  } cases[] = {
      {"marker group offsets 0.0",
       [&](GRAPHICS& g, CanvasDevice& d) {
         // The object is made without offsets and compared with the canvas method given both,
         // which checks the object's defaults against the method's meaning.
         OBJECTMARKERGROUP o(g, marks);
         d.Draw(o);
       },
       [&](GRAPHICS& g, CanvasDevice&) { g.PAINTMARKERGROUP(marks, 0.0, 0.0); }},
      {"ring text: placement 2, sense 3, origin 10",
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTSTRINGRING(40, 30, 25, 0, {}, {}, "Ring"); },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTSTRINGRING(40, 30, 25, 0, 2, 3, "Ring", 10); }},
      {"ring text object",
       [](GRAPHICS& g, CanvasDevice& d) {
         // The empty braces leave placement and sense out in the middle of the argument list,
         // where a C++ default argument could not be used because the text follows.
         OBJECTSTRINGRING o(g, 40, 30, 25, 180, {}, {}, "Ring");
         d.Draw(o);
       },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTSTRINGRING(40, 30, 25, 180, 2, 3, "Ring", 10); }},
      {"spot object: intensity 6.0, type 7",
       [](GRAPHICS& g, CanvasDevice& d) {
         OBJECTSPOTCANVAS o(g);
         d.Draw(o);
       },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTSPOTCANVAS(6.0, 7); }},
      {"spot canvas", [](GRAPHICS& g, CanvasDevice&) { g.PAINTSPOTCANVAS(); },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTSPOTCANVAS(6.0, 7); }},
      {"linear gradient intensity", [](GRAPHICS& g, CanvasDevice&) { g.PAINTGRADIENTCANVAS({}, 1); },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTGRADIENTCANVAS(6.0, 1); }},
      {"gradient area intensity", [](GRAPHICS& g, CanvasDevice&) { g.PAINTGRADIENTAREA(10, 10, 40, 30, {}, 0, 3); },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTGRADIENTAREA(10, 10, 40, 30, 6.0, 0, 3); }},
      {"spot area intensity", [](GRAPHICS& g, CanvasDevice&) { g.PAINTSPOTAREA(40, 30, 40, 30, {}, 10); },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTSPOTAREA(40, 30, 40, 30, 6.0, 10, 7); }},
      {"transparent colour of the upper-left pixel",
       [&](GRAPHICS& g, CanvasDevice&) { g.PAINTBMPORIGINAL(5, 5, BitmapObject{&picture}, 0, true, {}, 1); },
       [&](GRAPHICS& g, CanvasDevice&) { g.PAINTBMPORIGINAL(5, 5, BitmapObject{&picture}, 0, true, 9999, 1); }},
      {"ellipse part of no kind: a sector",
       [](GRAPHICS& g, CanvasDevice& d) {
         // The kind of part is left empty. The image has to equal a sector with the same centre,
         // radii and angles.
         OBJECTELLIPSEPART o(g, 40, 30, 20, 20, 0, 90, {}, 1);
         d.Draw(o);
       },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTELLIPSESECTOR(40, 30, 20, 20, 0, 90, 1); }},
      {"text background mode 10",
       [](GRAPHICS& g, CanvasDevice& d) {
         // The empty last argument stands for the background mode, which the stated form gives as
         // 10.
         OBJECTSTRING o(g, 5, 5, "Ab", 0, {});
         d.Draw(o);
       },
       [](GRAPHICS& g, CanvasDevice&) { g.PAINTSTRING(5, 5, "Ab", 0, 10); }},
  };
  for (const auto& c : cases) {
    const QImage left_out = drawn([&](GRAPHICS& g, CanvasDevice& d) {
      // Sets the same two colours on both sides before the call, so the gradients run between
      // known colours and the images differ only if a default differs.
      g.SETGRADIENTCOLOR(4).SETFILLCOLOR(12);
      c.left_out(g, d);
    });
    EXPECT_FALSE(all_green(left_out)) << c.what << ": nothing drawn";
    EXPECT_EQ(left_out, drawn([&](GRAPHICS& g, CanvasDevice& d) {
                g.SETGRADIENTCOLOR(4).SETFILLCOLOR(12);
                c.stated(g, d);
              }))
        << c.what;
  }
}

// The number of arguments decides, counting the device: with three or five a size is given and
// stays fixed, with one, two or four the canvas takes its size from the window.
TEST(CallForms, CanvasWithTwoOrFourArgumentsFollowsItsDevice) {
  FakeWindow w({300, 200});
  const struct {
    const char* what;
    std::function<std::unique_ptr<GRAPHICS>()> make;
    bool follows;
    QPoint origin;
    QSize fixed;
  } cases[] = {
      {"device alone", [&] { return std::make_unique<GRAPHICS>(w); }, true, {}, {}},
      {"two arguments", [&] { return std::make_unique<GRAPHICS>(w, 5); }, true, {}, {}},
      {"four arguments", [&] { return std::make_unique<GRAPHICS>(w, 1, 2, 3); }, true, {}, {}},
      {"three arguments", [&] { return std::make_unique<GRAPHICS>(w, 400, 300); }, false, {}, {400, 300}},
      {"five arguments", [&] { return std::make_unique<GRAPHICS>(w, 10, 20, 400, 300); }, false, {10, 20}, {400, 300}},
  };
  for (const auto& c : cases) {
    // The case before has left the window at 320 x 240, so it is set back before the next canvas
    // is made.
    w.resize({300, 200});
    const auto g = c.make();
    w.resize({320, 240});
    // Makes the canvas look at its device again after the resize. A following canvas now measures
    // 320 x 240, a fixed one still 400 x 300.
    g->INTERNSETDEVPAR();
    EXPECT_EQ(g->_LAUTOSIZE, c.follows) << c.what;
    // With four arguments the numbers 1 and 2 do not become an origin; it stays at 0, 0 as for the
    // device alone.
    EXPECT_EQ(g->_OORIGIN, c.origin) << c.what;
    EXPECT_EQ(g->_ODIM, c.follows ? QSize(320, 240) : c.fixed) << c.what;
  }
}

TEST(CallForms, ClipRegionObjectAppliesItsClipWhenMade) {
  FakeImageDevice dev(2, {300, 200});
  bx::platform::DcRecorder rec;
  dev.record(rec);
  GRAPHICS g(dev);
  // Drops the calls recorded while the canvas was being made, so the count below belongs to the
  // clip object.
  rec.clear();
  {
    // Nothing is passed to Draw: constructing the object is enough to set the clip, and the clip
    // is still in place after the object has gone out of scope.
    const OBJECTCLIPREGION clip(g, dev, 100, 80, 100, 50, 0, 10);
  }
  // Origin 10 centres the 100 x 50 area on (100, 80): 100 - 50 = 50 and 80 - 25 = 55.
  EXPECT_EQ((std::vector<int>{g._NCLIPX, g._NCLIPY, g._NCLIPWIDTH, g._NCLIPHEIGHT}),
            (std::vector<int>{50, 55, 100, 50}));
  EXPECT_EQ(rec.named("SelectClipRgn").size(), 1u);

  // Ten pixels per unit and an origin at (5, 5) make pixel and world readings of the same numbers
  // differ.
  g.SETWORLDSYSTEM(10, 10).SETWORLDORIGIN(5, 5);
  { const OBJECTCLIPREGION pixels(g, dev, 2, 3, 4, 5); }  // mode and origin left out: pixels
  EXPECT_EQ((std::vector<int>{g._NCLIPX, g._NCLIPY, g._NCLIPWIDTH, g._NCLIPHEIGHT}), (std::vector<int>{2, 3, 4, 5}));
  { const OBJECTCLIPREGION world(g, dev, 2, 3, 4, 5, 1); }
  // Mode 1 reads the numbers as world units: 5 + 2 x 10 = 25 and 5 + 3 x 10 = 35 for the position,
  // 40 and 50 for the size, to which the origin is not added.
  EXPECT_EQ((std::vector<int>{g._NCLIPX, g._NCLIPY, g._NCLIPWIDTH, g._NCLIPHEIGHT}),
            (std::vector<int>{25, 35, 40, 50}));
}

TEST(CallForms, MetafileDescriptionLeftOut) {
  bx::test::qt_app();
  TempDir dir;
  // The empty fourth argument leaves the description out, so the application and the title have to
  // come from the built-in texts.
  GENHMETAFILE meta(dir.folder() + "m.emf", 0, 0, {}, false);
  EXPECT_EQ(meta.application(), "Tessaly");
  EXPECT_EQ(meta.title(), "Enhanced Meta File");
}

TEST(CallForms, CanvasDestroyReleasesAtOnceAndDrawsNothingAfter) {
  bx::test::qt_app();
  TempDir dir;
  const std::string shapes = two_squares(dir);
  FakeWindow w({60, 40});
  GRAPHICS g(w);
  // Opens a layer and sets a background so that the canvas holds a registry and a changed brush
  // when it is destroyed.
  g.SETSHAPEFILEOBJECT("grenze", shapes).SETBACKGROUNDCOLOR(15);
  // Shows that the resources exist beforehand; without this their absence after DESTROY would
  // prove nothing.
  ASSERT_TRUE(g._PREFRESHMEMDC && g._PFONT && g._OSHAPEHANDLE);
  // Picture and brush are kept as copies, to be compared after the calls on the destroyed canvas.
  const QImage screen = w.screen();
  const ColorRef brush = w.background;

  g.DESTROY();
  EXPECT_TRUE(g.destroyed());
  EXPECT_FALSE(g._PREFRESHMEMDC || g._PREFRESHBMP || g._PFONT || g._OSHAPEHANDLE);
  EXPECT_EQ(g.GETDEVICETYPE(), -1);

  // Every later call is harmless and reaches neither the window nor its background brush.
  g.INTERNSETDEVPAR().SETBACKGROUNDCOLOR(12).SETCLIPREGION().PAINTLINE(0, 0, 59, 39).PAINTSTRING(2, 2, "Ab");
  g.PAINTSHAPEFIGURES("grenze").PAINTSPOTCANVAS().INTERNREFRESH({0, 0, 60, 40});
  // Starts at a value the call would not leave by chance, so the 0 below shows that the output is
  // written even when there is no layer.
  std::uint32_t records = 9;
  std::optional<ShapeBox> box;
  g.SETSHAPEFILEOBJECT("grenze", shapes).GETSHAPEFILEBOX("grenze", records, box).PAINTSHAPECANVAS(shapes, true);
  EXPECT_EQ(records, 0u);  // no layer is opened any more
  // Queries still answer after the release, with neutral values: width 0, the invalid colour, and
  // no repaint begun.
  EXPECT_EQ(g.GETSTRINGWIDTH("Ab"), 0.0);
  EXPECT_EQ(g.GETPOINTCOLOR(1, 1), 0xFFFFFFFFu);
  EXPECT_FALSE(g.begin_repaint());
  EXPECT_EQ(w.screen(), screen);
  EXPECT_EQ(w.background, brush);
  // A second DESTROY has to be harmless, as owners may release a canvas that has already been
  // released.
  g.DESTROY();
  EXPECT_TRUE(g.destroyed());
}

TEST(CallForms, MemoryDeviceDestroyKeepsTheCallersBitmapObject) {
  bx::test::qt_app();
  TempDir dir;
  GMEMORY memory(2, 40, 30);
  // The canvas belongs to the memory device. The pointer is kept so that it can be used again
  // after DESTROY, when graphics() no longer returns it.
  GRAPHICS* g = memory.graphics();
  ASSERT_NE(g, nullptr);
  g->SETLINECOLOR(12).PAINTLINE(0, 0, 39, 0);
  // The shared pointer gives the caller a share in the bitmap, so the picture can outlive the
  // device's own hold on it.
  const std::shared_ptr<const QImage> object = memory.GETMEMORYOBJECT();
  ASSERT_NE(object, nullptr);

  memory.DESTROY();
  EXPECT_EQ(memory.GETMEMORYDC(), nullptr);
  EXPECT_EQ(memory.graphics(), nullptr);
  EXPECT_EQ(memory.bitmap(), nullptr);
  EXPECT_EQ(memory.GETMEMORYHANDLE(), nullptr);
  EXPECT_EQ(at(*object, 5, 0), kRed);  // the object keeps its picture

  g->PAINTLINE(0, 5, 39, 5);  // a canvas taken before draws nothing
  // The chain shows that each method still returns the device after the release, and the check
  // below that no file is written from it.
  memory.PAINTNEW().GETMEMORYFILE(dir.folder() + "bild.bmp").DESTROY();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bild.bmp"));
}

TEST(CallForms, MetafileDestroyCompletesTheFileOnce) {
  bx::test::qt_app();
  TempDir dir;
  const std::string file = dir.folder() + "m.emf";
  std::string written;
  {
    GENHMETAFILE meta(file, 10, 10);
    meta.graphics().SETLINECOLOR(12).PAINTLINE(0, 0, 30, 30);
    // Until the metafile is completed there is no file under its final name, so a half-drawn
    // picture cannot be found there.
    EXPECT_FALSE(std::filesystem::exists(file));
    meta.DESTROY();
    // Keeps the bytes as they are right after DESTROY, as the measure for the comparison at the
    // end.
    ASSERT_TRUE(bx::platform::read_file(file, written));
    ASSERT_TRUE(load_metafile(file).has_value());
    // From here on the file could be touched by drawing, by a new painting, by a second DESTROY
    // and by the destructor at the end of the block; none may change it.
    meta.graphics().PAINTLINE(0, 30, 30, 0);
    meta.PAINTNEW().DESTROY();
  }
  std::string after;
  ASSERT_TRUE(bx::platform::read_file(file, after));
  // Compares the contents byte by byte, because a rewritten file would also exist and might load
  // just as well.
  EXPECT_EQ(after, written);
}

namespace {

// Counts how often a print run gets as far as PAINT: the page callback calls PAINTNEW, which leads
// to PAINT as long as the printer still has its canvas.
class CountingPrinter final : public GPRINTER {
 public:
  using GPRINTER::GPRINTER;
  bool PrinterExpose(int) override {
    PAINTNEW();
    return false;
  }
  GPRINTER& PAINT() override {
    ++paints;
    graphics().PAINTLINE(0, 0, 100, 100);
    return *this;
  }
  int paints = 0;
};

}  // namespace

TEST(CallForms, PrinterDestroyReleasesTheCanvas) {
  bx::test::qt_app();
  bx::test::FakePrintService service;
  TempDir dir;
  auto device = std::make_shared<bx::platform::PrintingDevice>();
  // The printing device is directed to a file in the temporary folder before the printer is built
  // on it.
  device->pdf_file = dir.folder() + "seite.pdf";
  CountingPrinter p("Seite", device, 10, 10, 50, 50);
  // Checks that the canvas is attached to a printer device first, so that the destroyed state
  // afterwards is a change made by DESTROY.
  ASSERT_EQ(p.graphics().GETDEVICETYPE(), 1);
  p.DESTROY();
  EXPECT_TRUE(p.graphics().destroyed());
  // A print run after the release must neither paint a page nor give the printer a new canvas.
  p.Start();
  EXPECT_EQ(p.paints, 0);
  EXPECT_TRUE(p.graphics().destroyed()) << "a new copy must not bring the canvas back";
  p.DESTROY();
}

TEST(CallForms, ShapefileLayerAndRegistryDestroy) {
  bx::test::qt_app();
  TempDir dir;
  const std::string file = two_squares(dir);
  FakeImageDevice dev(2, {101, 101});
  GRAPHICS g(dev);
  // Two aliases are opened on the same file, so that one layer can be destroyed while the registry
  // still has another.
  g.SETSHAPEFILEOBJECT("grenze", file).SETSHAPEFILEOBJECT("zweite", file);
  SHAPEHANDLE& registry = *g._OSHAPEHANDLE;
  // A plain pointer into the registry. It is used up to the registry's DESTROY and no longer after
  // it.
  SHAPEFILE* layer = registry.layer("GRENZE");
  ASSERT_NE(layer, nullptr);
  std::uint32_t records = 0;
  std::optional<ShapeBox> box;
  layer->GETSHAPEFILEBOX(records, box);
  // The two records seen here make the 0 after the layer's DESTROY meaningful.
  ASSERT_EQ(records, 2u);
  const QImage blank = dev.image();

  layer->DESTROY();
  // Both outputs still hold the values of the first call, so the call has to overwrite the count
  // and empty the box.
  layer->GETSHAPEFILEBOX(records, box);
  EXPECT_EQ(records, 0u);
  EXPECT_FALSE(box.has_value());
  EXPECT_FALSE(layer->PAINTSHAPEFIGURES());
  layer->DESTROY();
  EXPECT_EQ(dev.image(), blank);

  registry.DESTROY();
  EXPECT_TRUE(registry.aliases().empty());
  EXPECT_EQ(registry.current(), nullptr);
  // The chain tries a new alias, an alias from before the release and the new one again; each call
  // has to return the registry without opening or painting anything.
  registry.SETSHAPEFILEOBJECT("dritte", file).PAINTSHAPEFIGURES("zweite").PAINTSHAPEFIGURES("dritte");
  EXPECT_TRUE(registry.aliases().empty());  // a destroyed registry opens no layer
  // The type starts at 0 so that the -1 expected below must have been written by the call.
  std::int32_t number = 5, type = 0;
  std::uint32_t parts = 0;
  registry.GETSHAPEFIGBOXREC("zweite", 1, number, type, box, parts);
  EXPECT_EQ(type, -1);
  registry.DESTROY();
  EXPECT_EQ(dev.image(), blank);
}

TEST(CallForms, SplineObjectStepsAndTheCurveItDrew) {
  FakeImageDevice dev(2, {80, 60});
  GRAPHICS g(dev);
  const PointList points{{5, 10}, {25, 40}, {45, 15}, {70, 50}};
  OBJECTSPLINE o(g, points);
  // Before a drawing the object has no points: the steps do nothing and there is no curve.
  o.CALCULATESPLINE();
  o.INITSPLINE();
  // With no points there is no system to solve, so the factor has nothing to act on and the curve
  // stays absent.
  o.SUBSTITUTION(0.5);
  EXPECT_FALSE(o.GETCOORDINATE(20).has_value());

  // Drawing the object loads the points and works out the curve, which GETCOORDINATE can then be
  // asked for.
  dev.Draw(o);
  // Smoothing 0 interpolates: the curve passes through every point ...
  for (const auto& p : points) EXPECT_EQ(o.GETCOORDINATE(*number_at(p, 0)), *number_at(p, 1));
  // ... and it is the curve drawn: one vertex per column, each on the device in the line colour.
  for (int x = 5; x < 70; ++x) {
    // The value is the one the object reports for this column. Reading the pixel at that height
    // ties the calculation to what was actually drawn.
    const auto y = o.GETCOORDINATE(x);
    ASSERT_TRUE(y.has_value()) << x;
    EXPECT_EQ(at(dev.image(), x, *y), kBlack) << x;
  }
  // The steps run again from the points: one system solved for p = 1 and the coefficients made
  // anew give the same curve.
  const auto middle = o.GETCOORDINATE(35);
  // The order is that of the calculation: set up the system, solve it, then form the coefficients
  // from the solution.
  o.INITSPLINE();
  o.SUBSTITUTION(1.0);
  o.CALCULATESPLINE();
  // Column 35 lies between the points at 25 and 45, so the value depends on the coefficients and
  // is not simply a given point.
  EXPECT_EQ(o.GETCOORDINATE(35), middle);
}

TEST(CallForms, CodeBitsGoToTheWritersStreamWhichEveryCompressionStartsAfresh) {
  QImage img(3, 2, QImage::Format_Indexed8);
  img.setColorCount(2);
  img.setColor(0, qRgb(0, 0, 0));
  img.setColor(1, qRgb(255, 255, 255));
  img.fill(1);
  // Encoded before any loose codes are put out, as the standard for the encoding made after them.
  const std::string clean = encode_gif87a(img);

  OUTPUTBITS(256);
  OUTPUTBITS(7);
  // Nine bits each, lowest first, in one sub-block of three bytes behind its count.
  EXPECT_EQ(gif_code_stream().finish(), std::string("\x03\x00\x0F\x00", 4));

  OUTPUTBITS(5);  // left in the stream: the next compression starts without it
  // Were the code 5 still in the stream, it would be put before the picture's own codes and the
  // bytes would differ.
  EXPECT_EQ(encode_gif87a(img), clean);
}

TEST(CallForms, PictureFilesComeInTheirNaturalSizeForTheDevice) {
  bx::test::qt_app();
  TempDir dir;
  const std::string file = red_picture(dir);
  const struct {
    int dpi;
    // At 300 dpi the 20 pixels become 529 hundredths of a millimetre, and 529 x 300 / 2540 = 62.48
    // gives 62. The 10 pixels become 265 and then 31.
    QSize size;
  } cases[] = {{96, {20, 10}}, {300, {62, 31}}};
  for (const auto& c : cases) {
    // Three ways to the same picture. The first takes no size, the other two are given 0 for width
    // and height, which has to mean the natural size.
    const std::function<void(GRAPHICS&)> draws[] = {
        [&](GRAPHICS& g) { g.PAINTBMPORIGINAL(0, 0, file); },
        [&](GRAPHICS& g) { g.PAINTBMPSTRETCHED(0, 0, 0, 0, file); },
        [&](GRAPHICS& g) { g.PAINTBMPDIRECT(0, 0, 0, 0, file); },
    };
    for (std::size_t i = 0; i < std::size(draws); ++i) {
      // A new device for each call, so the red box measured below comes from this call alone.
      ResolutionDevice dev({100, 60}, c.dpi);
      GRAPHICS g(dev);
      draws[i](g);
      const QRect red = box_of(dev.image(), kRed);
      EXPECT_EQ(red.size(), c.size) << c.dpi << " dpi, call " << i;
      // The canvas counts from the bottom, so position 0, 0 puts the picture on the lowest of the
      // 60 rows, which is row 59 in the image.
      EXPECT_EQ(red.bottomLeft(), QPoint(0, 59)) << c.dpi << " dpi, call " << i;
    }
    // This device is smaller than the picture: the size found must depend on the resolution and
    // not on the area available.
    ResolutionDevice dev({10, 10}, c.dpi);
    int w = 0, h = 0;
    const std::optional<QImage> loaded = LOADIMAGEOLE(file, w, h, &dev.dc());
    ASSERT_TRUE(loaded.has_value()) << c.dpi;
    EXPECT_EQ(QSize(w, h), c.size);
    EXPECT_EQ(loaded->size(), c.size);
  }

  // Without a device context nothing is loaded, but the size is told at screen resolution; a
  // missing file tells 0.
  int w = -1, h = -1;
  // The -1 set before shows that both sizes are written although no image is returned.
  EXPECT_FALSE(LOADIMAGEOLE(file, w, h, nullptr).has_value());
  EXPECT_EQ(QSize(w, h), QSize(20, 10));
  EXPECT_FALSE(LOADIMAGEOLE(dir.folder() + "fehlt.png", w, h, nullptr).has_value());
  EXPECT_EQ(QSize(w, h), QSize(0, 0));
  // The memory device takes a picture file in its size on the screen.
  EXPECT_EQ(GMEMORY(file).CANVASAREA(), QSize(20, 10));
}

namespace {

// Prints one page with the picture file drawn by the picture object and by the direct one.
class PicturePrinter final : public GPRINTER {
 public:
  PicturePrinter(std::shared_ptr<bx::platform::PrintingDevice> device, std::string file)
      : GPRINTER("Bild", std::move(device)), file_(std::move(file)) {}
  // The recorder is attached just around PAINTNEW and taken off again before returning, so rec
  // holds the calls of the page's drawing and nothing the print run does afterwards.
  bool PrinterExpose(int) override {
    Handle()->attach_recorder(&rec, "page");
    PAINTNEW();
    Handle()->attach_recorder(nullptr, {});
    return false;
  }
  GPRINTER& PAINT() override {
    // The picture is drawn twice at the same place by two different methods; the test tells them
    // apart as two separate BitBlt records.
    graphics().PAINTBMPORIGINAL(0, 0, file_).PAINTBMPDIRECT(0, 0, 0, 0, file_);
    return *this;
  }
  bx::platform::DcRecorder rec;

 private:
  std::string file_;
};

}  // namespace

TEST(CallForms, APrintedPictureFileHasItsSizeOnThePage) {
  bx::test::qt_app();
  bx::test::FakePrintService service;
  TempDir dir;
  const std::string file = red_picture(dir);
  auto device = std::make_shared<bx::platform::PrintingDevice>();
  device->pdf_file = dir.folder() + "bild.pdf";
  PicturePrinter p(device, file);
  ASSERT_TRUE(p.Start());
  const int dpi = static_cast<int>(p.graphics()._NPIXPROINCHX);
  // At 96 dpi page and screen pixels would be the same size, and a missing conversion would go
  // unnoticed.
  ASSERT_GT(dpi, 96);
  const auto blits = p.rec.named("BitBlt");
  ASSERT_EQ(blits.size(), 2u);
  // 20 x 10 screen pixels in hundredths of a millimetre, in the page's pixels.
  const long width = std::lround(std::lround(20 * 2540 / 96.0) * dpi / 2540.0);
  const long height = std::lround(std::lround(10 * 2540 / 96.0) * dpi / 2540.0);
  for (const auto& b : blits) {
    // The arguments of BitBlt begin with the target's x and y; width and height come third and
    // fourth.
    EXPECT_EQ(b.args[2], width) << b.str();
    EXPECT_EQ(b.args[3], height) << b.str();
  }
}
