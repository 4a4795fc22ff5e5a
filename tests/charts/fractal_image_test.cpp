#include <gtest/gtest.h>

#include <string>

#include "charts/fractal/object_fractal.h"
#include "charts/fractal/paint_fractal.h"
#include "fractal_fixture.h"
#include "support/fake_clock.h"

using namespace bx::charts;
using bx::platform::ColorRef;
using bx::platform::rgb;
using bx::test::at;
using bx::test::box_of;
using bx::test::kBlack;
using bx::test::kWhite;
using bx::test::count_of;
using bx::test::FractalCanvas;
using bx::test::fractal_params;

namespace {

constexpr double kRedColour = 12.0;

}  // namespace

TEST(FractalImage, DefaultImageWithARedLine) {
  FractalCanvas c(2, {201, 221});
  c.g.SETLINECOLOR(kRedColour);
  PAINTFRACTAL(c.g, 0, 0, 201, 221);
  // The lower-left pixel is the plane's corner -1.5 - 1.1i, which escapes at the second count.
  EXPECT_EQ(at(c.image(), 0, 0), rgb(255, 107, 107));
  // Column 100, row 110 is -0.5 + 0i inside the set: captured, shaded from the white background.
  EXPECT_EQ(at(c.image(), 100, 110), kWhite);
  // The Mandelbrot set is symmetric about the real axis (row 110).
  for (int x = 0; x < 201; x += 7) EXPECT_EQ(at(c.image(), x, 100), at(c.image(), x, 120)) << x;
  EXPECT_EQ(c.g._R4TOPV, 1.1f);
  EXPECT_EQ(c.g._R4BOTTOMV, -1.1f);
  EXPECT_EQ(c.g._R4RIGHTV, 0.5f);
  EXPECT_EQ(c.g._R4LEFTV, -1.5f);
  EXPECT_EQ(c.g._R4TOP, 0.0f);  // no zoom asked for
  const std::string png = std::string(BLATTIX_BINARY_DIR) + "/fractal_default.png";
  EXPECT_TRUE(c.image().save(QString::fromStdString(png), "PNG")) << png;
}

TEST(FractalImage, DrawingCompletesTheCallersArray) {
  FractalCanvas c(2, {20, 20});
  FractalParams a(10);
  PAINTFRACTAL(c.g, 0, 0, 20, 20, 0, &a);
  ASSERT_EQ(a.size(), 22u);
  EXPECT_EQ(std::get<double>(a[4]), 64.0);
  EXPECT_EQ(std::get<double>(a[19]), 5.0);
}

TEST(FractalImage, DrawingObjectTakesTheDefaultsOfItsOptionalArguments) {
  // Made with the image rectangle alone, the object paints the image of PAINTFRACTAL's defaults.
  FractalCanvas painted(2, {25, 20}), object(2, {25, 20});
  for (FractalCanvas* c : {&painted, &object}) c->g.SETLINECOLOR(kRedColour);
  PAINTFRACTAL(painted.g, 0, 0, 25, 20);
  object.g.draw_new<OBJECTFRACTAL>(0.0, 0.0, 25.0, 20.0);
  EXPECT_NE(at(painted.image(), 0, 0), at(painted.image(), 12, 10));  // an escaped and a captured pixel
  EXPECT_EQ(object.image(), painted.image());
  // A caller's short array is grown when the object is made, before anything is drawn.
  FractalParams a(10);
  const OBJECTFRACTAL fractal(object.g, 0, 0, 25, 20, 0, &a);
  EXPECT_EQ(a.size(), kFractalParamCount);
  EXPECT_FALSE(fractal._LSTOP);
}

TEST(FractalImage, EveryPixelOrderGivesTheSameFinishedImage) {
  FractalCanvas rows(2, {37, 23});
  rows.g.SETLINECOLOR(kRedColour);
  FractalParams a = fractal_params({{17, 0}});
  PAINTFRACTAL(rows.g, 0, 0, 37, 23, 0, &a);
  for (int order = 1; order <= 4; ++order) {
    FractalCanvas other(2, {37, 23});
    other.g.SETLINECOLOR(kRedColour);
    FractalParams b = fractal_params({{17, static_cast<double>(order)}});
    PAINTFRACTAL(other.g, 0, 0, 37, 23, 0, &b);
    EXPECT_EQ(other.image(), rows.image()) << "order " << order;
  }
}

TEST(FractalImage, UpperAndLowerEdgesAreExchangedButKeptInTheArray) {
  FractalCanvas given(2, {30, 30}), exchanged(2, {30, 30});
  given.g.SETLINECOLOR(kRedColour);
  exchanged.g.SETLINECOLOR(kRedColour);
  FractalParams a = fractal_params({{1, 1.0}, {2, -0.2}, {3, 1.0}, {4, -2.0}});
  FractalParams b = fractal_params({{1, -0.2}, {2, 1.0}, {3, -2.0}, {4, 1.0}});
  PAINTFRACTAL(given.g, 0, 0, 30, 30, 0, &a);
  PAINTFRACTAL(exchanged.g, 0, 0, 30, 30, 0, &b);
  EXPECT_EQ(exchanged.image(), given.image());
  EXPECT_EQ(std::get<double>(b[0]), -0.2);
  EXPECT_EQ(std::get<double>(b[1]), 1.0);
  EXPECT_EQ(exchanged.g._R4TOPV, 1.0f);
  EXPECT_EQ(exchanged.g._R4BOTTOMV, -0.2f);
  EXPECT_EQ(exchanged.g._R4LEFTV, -2.0f);
  // The lowest row lies on the lower edge: its first pixel is -2 - 0.2i, beyond the bound at once.
  EXPECT_EQ(at(given.image(), 0, 0), rgb(255, 90, 90));
}

TEST(FractalImage, PlaneSourcesOfTheCanvas) {
  const QSize size(24, 18);
  FractalCanvas reference(2, size), repeated(2, size), fresh(2, size);
  for (FractalCanvas* c : {&reference, &repeated, &fresh}) c->g.SETLINECOLOR(kRedColour);
  FractalParams other = fractal_params({{1, 0.5}, {2, -0.5}, {3, 0.2}, {4, -1.0}});
  PAINTFRACTAL(reference.g, 0, 0, 24, 18, 0, &other);

  // 4 repeats the last image's rectangle although the elements now name another one.
  PAINTFRACTAL(repeated.g, 0, 0, 24, 18, 0, &other);
  FractalParams last = fractal_params({{18, 4}});
  PAINTFRACTAL(repeated.g, 0, 0, 24, 18, 0, &last);
  EXPECT_EQ(repeated.image(), reference.image());
  EXPECT_EQ(repeated.g._R4TOPV, 0.5f);

  // 2 on a new canvas has no proposal to use: the elements apply.
  FractalParams proposal = fractal_params({{1, 0.5}, {2, -0.5}, {3, 0.2}, {4, -1.0}, {18, 2}});
  PAINTFRACTAL(fresh.g, 0, 0, 24, 18, 0, &proposal);
  EXPECT_EQ(fresh.image(), reference.image());
}

TEST(FractalImage, AnchorPlacesTheImage) {
  FractalCanvas c(2, {200, 120});
  FractalParams black = fractal_params({{11, 1}, {14, 1}});
  PAINTFRACTAL(c.g, 100, 60, 100, 50, 10, &black);  // centred on (100, 60)
  const auto b = box_of(c.image(), kBlack);
  EXPECT_EQ(b.left, 50);
  EXPECT_EQ(b.right, 149);
  EXPECT_EQ(b.bottom, 35);
  EXPECT_EQ(b.top, 84);
  EXPECT_EQ(count_of(c.image(), kBlack), 100 * 50);
  // Anchor 4 names the upper-right corner.
  FractalCanvas d(2, {200, 120});
  PAINTFRACTAL(d.g, 100, 60, 100, 50, 4, &black);
  const auto e = box_of(d.image(), kBlack);
  EXPECT_EQ(e.left, 0);
  EXPECT_EQ(e.right, 99);
  EXPECT_EQ(e.bottom, 10);
  EXPECT_EQ(e.top, 59);
}

TEST(FractalImage, OnePixelWideOrHighImagesShowTheMiddleOfThePlane) {
  // The plane 0 ... 1 by -0.5 ... 0.5: its middle 0.5 + 0i escapes at count 5, its left edge 0
  // is captured (white), its right edge 1 escapes at count 3.
  FractalParams a = fractal_params({{1, 0.5}, {2, -0.5}, {3, 1.0}, {4, 0.0}});
  const ColorRef middle = rgb(255, 135, 135), right_edge = rgb(255, 119, 119);
  FractalCanvas dot(2, {5, 5}), column(2, {5, 5}), row(2, {5, 5});
  for (FractalCanvas* c : {&dot, &column, &row}) c->g.SETLINECOLOR(kRedColour);
  PAINTFRACTAL(dot.g, 1, 1, 1, 1, 0, &a);
  EXPECT_EQ(at(dot.image(), 1, 1), middle);
  PAINTFRACTAL(column.g, 1, 1, 1, 3, 0, &a);
  EXPECT_EQ(at(column.image(), 1, 2), middle);
  PAINTFRACTAL(row.g, 1, 1, 3, 1, 0, &a);
  EXPECT_EQ(at(row.image(), 1, 1), kWhite);
  EXPECT_EQ(at(row.image(), 2, 1), middle);
  EXPECT_EQ(at(row.image(), 3, 1), right_edge);
}

TEST(FractalImage, EmptyImagesPaintNothingAndProposeNothing) {
  const struct {
    double w, h;
  } cases[] = {{0, 10}, {10, 0}, {-10, 10}, {10, -5}};
  for (const auto& s : cases) {
    FractalCanvas c(2, {20, 20});
    const QImage before = c.image();
    c.g._R4TOP = 0.7f;  // a proposal of an earlier drawing
    FractalParams a = fractal_params({{11, 1}, {14, 1}, {18, 1}, {1, 0.9}});
    PAINTFRACTAL(c.g, 5, 5, s.w, s.h, 0, &a);
    EXPECT_EQ(c.image(), before) << s.w << "x" << s.h;
    EXPECT_EQ(c.g._R4TOP, 0.0f) << s.w << "x" << s.h;
    EXPECT_EQ(c.g._R4TOPV, 0.9f);
  }
}

TEST(FractalImage, DevicesThatPaint) {
  // A window canvas paints its screen and its refresh image alike; a printer the handed context.
  bx::test::FakeWindow window(QSize(30, 20));
  bx::graphics::GRAPHICS g(window);
  g.SETLINECOLOR(kRedColour);
  PAINTFRACTAL(g, 0, 0, 30, 20);
  FractalCanvas memory(2, {30, 20}), printer(1, {30, 20});
  memory.g.SETLINECOLOR(kRedColour);
  printer.g.SETLINECOLOR(kRedColour);
  PAINTFRACTAL(memory.g, 0, 0, 30, 20);
  PAINTFRACTAL(printer.g, 0, 0, 30, 20);
  EXPECT_EQ(window.screen(), memory.image());
  ASSERT_NE(g._PREFRESHBMP, nullptr);
  EXPECT_EQ(g._PREFRESHBMP->copy(0, 0, 30, 20), memory.image());
  EXPECT_EQ(printer.image(), memory.image());
  EXPECT_GT(window.updates, 0);
}

TEST(FractalImage, InterruptibleSwitchActsAsOffOffWindows) {
  bx::test::FakeClock clock;
  FractalParams black = fractal_params({{11, 1}, {14, 1}});
  for (int type : {1, 2}) {
    FractalCanvas c(type, {10, 10});
    PAINTFRACTAL(c.g, 0, 0, 10, 10, 0, &black, true);
    EXPECT_EQ(clock.processed, 0) << "device type " << type;
    EXPECT_EQ(count_of(c.image(), kBlack), 100) << "device type " << type;
  }
}
