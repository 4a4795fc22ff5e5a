#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/canvas/graphics.h"
#include "graphics/kit/kit.h"
#include "drawing_probe.h"
#include "platform/qt/gdi/image_dc.h"
#include "support/ink.h"
#include "support/qt_app.h"

using namespace bx::graphics;
using bx::platform::DcRecorder;
using bx::test::calls_of;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;

namespace {

// Extent of a text in the given font, measured as the canvas measures it.
QSize extent_of(const bx::platform::Font& f, std::string_view text) {
  QImage img = bx::platform::make_dc_image({4, 4});
  bx::platform::ImageDc dc(img);
  dc.select_font(f);
  return dc.text_extent(text);
}

std::vector<bx::platform::DcCall> text_outs(const DcRecorder& rec, std::string_view tag = {}) {
  return rec.named("TextOut", tag);
}

}  // namespace

TEST(Fonts, SizeModesGivePixelWidthAndHeight) {
  bx::test::qt_app();
  const struct {
    int w, h;  // drawing area
    double width, height, mode;
    int px_width, px_height;
  } cases[] = {
      {300, 200, 20, 30, 2, 20, 30},   {1280, 960, 10, 10, 0, 20, 20}, {2000, 1000, 10, 10, 3, 20, 10},
      {1120, 560, 10, 10, 4, 20, 10},  {300, 200, 9, 12, 5, 12, 16},   {300, 200, 10, 10, 9, 0, 0},
  };
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {c.w, c.h});
    GRAPHICS g(memory);
    g.SETSTRINGFONT("Arial", c.width, c.height, 2, c.mode, 0.0);
    ASSERT_TRUE(g._PFONT);
    EXPECT_EQ(g._PFONT->width, c.px_width) << "mode " << c.mode;
    EXPECT_EQ(g._PFONT->height, -c.px_height) << "mode " << c.mode;
    EXPECT_EQ(g._NFONTPIXHEIGHT, c.px_height);
    EXPECT_EQ(g._PFONT->face, "Arial");
    EXPECT_EQ(g._PFONT->weight, 700);
  }
}

TEST(Fonts, AnglesWithTheAreaProportions) {
  bx::test::qt_app();
  const struct {
    int w, h;
    double angle;
    int escapement;
  } cases[] = {
      {300, 100, 90, 900}, {300, 100, 180, 1800}, {300, 100, 270, 2700}, {100, 100, 37, 370},
      {300, 100, 60, 300}, {300, 100, 450, 4500}, {100, 100, 400, 400}, {300, 100, -30, 300},
      {200, 100, 45, 266}, {300, 100, 0, 0},
  };
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {c.w, c.h});
    GRAPHICS g(memory);
    g.SETSTRINGFONT({}, {}, {}, {}, {}, c.angle);
    EXPECT_EQ(g._PFONT->escapement, c.escapement) << c.angle << " on " << c.w << "x" << c.h;
    EXPECT_EQ(g._PFONT->orientation, c.escapement);
  }
}

TEST(Fonts, DesignQualityAndFace) {
  bx::test::qt_app();
  const struct {
    double design;
    bool strike, underline, italic;
    int weight;
  } designs[] = {{12, false, false, true, 700}, {1101, true, true, false, 300}, {3, false, false, false, 400},
                 {2222, true, true, true, 400}};
  FakeImageDevice memory(2, {640, 480});
  GRAPHICS g(memory);
  for (const auto& d : designs) {
    g.SETSTRINGFONT({}, {}, {}, d.design);
    EXPECT_EQ(g._PFONT->strike_out, d.strike) << d.design;
    EXPECT_EQ(g._PFONT->underline, d.underline) << d.design;
    EXPECT_EQ(g._PFONT->italic, d.italic) << d.design;
    EXPECT_EQ(g._PFONT->weight, d.weight) << d.design;
  }
  for (const auto& [code, quality] : {std::pair{0.0, 2}, {2.0, 2}, {5.0, 2}, {4.0, 4}, {3.0, 3}, {1.0, 1}}) {
    g.SETSTRINGFONT({}, {}, {}, {}, {}, {}, code);
    EXPECT_EQ(g._PFONT->quality, quality) << code;
  }
  g.SETSTRINGFONT(0.0);
  EXPECT_EQ(g._PFONT->face, "");
  EXPECT_EQ(g._PFONT->pitch_and_family, 0);
  g.SETSTRINGFONT("");
  EXPECT_EQ(g._PFONT->face, "");
  EXPECT_EQ(g._PFONT->pitch_and_family, 0);

  GRAPHICS fresh(memory);
  ASSERT_TRUE(fresh._PFONT) << "every canvas starts with a font";
  EXPECT_EQ(fresh._PFONT->pitch_and_family, 32);
  EXPECT_EQ(fresh._PFONT->height, -10) << "10 relative to 480 rows on 480 rows";
  fresh.SETSTRINGFONT("Times New Roman", 5, 7, 2, 2, 0.0, 4);
  const auto state = fresh._PFONT;
  fresh.SETSTRINGFONT();
  EXPECT_EQ(fresh._PFONT, state) << "no arguments keep the whole state";
}

TEST(Texts, MeasuredInWorldUnits) {
  bx::test::qt_app();
  FakeImageDevice memory(2, {400, 300});
  GRAPHICS g(memory);
  g.SETSTRINGFONT("Arial", 8, 14, 0, 2, 0.0);
  const QSize px = extent_of(*g._PFONT, "Blattschnitt");
  ASSERT_GT(px.width(), 0);
  g.SETWORLDSYSTEM(0.5, 2.0);
  EXPECT_DOUBLE_EQ(g.GETSTRINGWIDTH("Blattschnitt"), px.width() / 0.5);
  EXPECT_DOUBLE_EQ(g.GETSTRINGHEIGHT("Blattschnitt"), px.height() / 2.0);
  g.SETSTRINGFONT({}, {}, {}, {}, {}, 90.0);
  const QSize turned = extent_of(*g._PFONT, "Blattschnitt");
  EXPECT_NEAR(g.GETSTRINGWIDTH("Blattschnitt"), turned.width() / 2.0, 1e-9);
  EXPECT_NEAR(g.GETSTRINGHEIGHT("Blattschnitt"), turned.height() / 0.5, 1e-9);
}

TEST(Texts, AnchorBackgroundAndBothPasses) {
  bx::test::qt_app();
  FakeWindow w({300, 200});
  GRAPHICS g(w);
  g.SETSTRINGFONT("Arial", 0, 20, 0, 2, 0.0);
  DcRecorder rec;
  w.record(rec);
  g._PREFRESHMEMDC->attach_recorder(&rec, "refresh");
  const QSize e = extent_of(*g._PFONT, "Karte");
  g.PAINTSTRING(100, 50, "Karte");
  g.PAINTSTRING(100, 50, "Karte", 10, 0);
  for (const char* tag : {"screen", "refresh"}) {
    const auto outs = text_outs(rec, tag);
    ASSERT_EQ(outs.size(), 2u) << tag;
    EXPECT_EQ(outs[0].str(), "TextOut(100,50,5)");
    EXPECT_EQ(outs[1].args[0], whole(100 - e.width() / 2.0));
    EXPECT_EQ(outs[1].args[1], whole(50 - e.height() / 2.0));
  }
  EXPECT_EQ(calls_of(rec, {"SetTextAlign", "SetBkMode"}, "screen").at(0), "SetTextAlign(8)");
  EXPECT_EQ(calls_of(rec, {"SetBkMode"}, "screen").at(0), "SetBkMode(1)");
  EXPECT_EQ(calls_of(rec, {"SetBkMode"}, "screen").at(2), "SetBkMode(2)");
  // Ink lies above and to the right of the lower-left point.
  int ink = 0;
  for (int y = 50; y < 50 + e.height(); ++y)
    for (int x = 100; x < 100 + e.width(); ++x) ink += bx::test::at(w.screen(), x, y) != bx::test::kWhite;
  EXPECT_GT(ink, 20);

  rec.clear();
  g.GETSTRINGWIDTH("Karte");
  EXPECT_TRUE(text_outs(rec).empty()) << "measuring draws nothing";
}

TEST(ShadowTexts, ShadowAndTextPositions) {
  bx::test::qt_app();
  const struct {
    double distance;
    int direction;
    std::vector<std::string> outs;  // "x,y" of every TextOut in order
  } cases[] = {
      {6, 7, {"103,47", "97,53"}},
      {6, 2, {"97,47", "103,53"}},
      {6, 5, {"97,53", "103,47"}},
      {6, 3, {"103,53", "97,47"}},
      {-50, 7, {"105,45", "95,55"}},  // half of 50 % of a 20-pixel character height
  };
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {300, 200});
    GRAPHICS g(memory);
    g.SETSTRINGFONT("Arial", 0, 20, 0, 2, 0.0).SETSTRINGCOLOR(Color(0, 0, 255));
    g.SETSTRINGSHADOW(c.distance, Color(9, 9, 9), c.direction);
    DcRecorder rec;
    memory.record(rec);
    g.PAINTSTRINGSHADOW(100, 50, "Titel");
    std::vector<std::string> outs;
    for (const auto& o : text_outs(rec)) outs.push_back(std::to_string(o.args[0]) + "," + std::to_string(o.args[1]));
    EXPECT_EQ(outs, c.outs) << c.distance << " " << c.direction;
    EXPECT_EQ(calls_of(rec, {"SetTextColor"}),
              (std::vector<std::string>{"SetTextColor(592137)", "SetTextColor(0)", "SetTextColor(16711680)",
                                        "SetTextColor(0)"}));
  }
  FakeImageDevice memory(2, {30, 30});
  GRAPHICS g(memory);
  g.SETBLACKANDWHITE(true);
  const RgbValue colour = g._NSHADOWCOLOR;
  g.SETSTRINGSHADOW(8, Color(200, 0, 0), 3);
  EXPECT_EQ(g._NSHADOWCOLOR, colour);
  EXPECT_EQ(g._FSHADOWDIST, 8.0);
  EXPECT_EQ(g._NSHADOWDIR, 3);
}

TEST(ShadowTexts, ThreeDCopiesSkipHalfSteps) {
  bx::test::qt_app();
  const struct {
    double distance;
    std::vector<std::string> outs;
  } cases[] = {{4, {"102,48", "101,49", "100,50", "99,51", "98,52"}}, {0, {"100,50"}}};
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {300, 200});
    GRAPHICS g(memory);
    g.SETSTRINGSHADOW(c.distance, 8.0, 7);
    DcRecorder rec;
    memory.record(rec);
    g.PAINTSTRING3D(100, 50, "3D");
    std::vector<std::string> outs;
    for (const auto& o : text_outs(rec)) outs.push_back(std::to_string(o.args[0]) + "," + std::to_string(o.args[1]));
    EXPECT_EQ(outs, c.outs) << c.distance;
  }
}

TEST(RingTexts, CharactersAlongTheCircle) {
  bx::test::qt_app();
  constexpr double deg = 57.29577951308232;
  FakeImageDevice memory(2, {400, 400});
  GRAPHICS g(memory);
  g.SETSTRINGFONT("Arial", 0, 16, 0, 2, 0.0);
  DcRecorder rec;
  memory.record(rec);

  g.PAINTSTRINGRING(200, 200, 100, 0, 0, 3, "Ring");
  const double w1 = extent_of(*g._PFONT, "R").width();
  const auto fonts = rec.named("SelectFont");
  ASSERT_GE(fonts.size(), 2u);
  // The first turned font follows the canvas font's own selection.
  const int expected = -whole(GASIN(w1 / 2.0 / 100.0) * deg * 10.0) + 3600;
  EXPECT_EQ(fonts[1].args[2], expected);
  ASSERT_EQ(text_outs(rec).size(), 4u);
  EXPECT_LT(text_outs(rec)[0].args[1], 200 - 90) << "the ring starts below the centre";

  // Falling sense, centred on the top: one character straight above, turned over, inside by
  // half an "A".
  rec.clear();
  g.PAINTSTRINGRING(200, 200, 100, 180, 2, 7, "A");
  const auto over = rec.named("SelectFont");
  ASSERT_GE(over.size(), 2u);
  EXPECT_EQ(over[1].args[2], 0);
  const double inset = extent_of(*g._PFONT, "A").height() / 2.0;
  ASSERT_EQ(text_outs(rec).size(), 1u);
  EXPECT_NEAR(static_cast<double>(text_outs(rec)[0].args[1]), 200 + 100 - inset, 1.0);
}

TEST(RingTexts, LimitsOriginsAndCancelling) {
  bx::test::qt_app();
  FakeWindow w({400, 400});
  GRAPHICS g(w);
  g.SETSTRINGFONT("Arial", 0, 10, 0, 2, 0.0);
  DcRecorder rec;
  w.record(rec);
  g._PREFRESHMEMDC->attach_recorder(&rec, "refresh");
  g.PAINTSTRINGRING(200, 200, 150, 0, 0, 3, std::string(250, 'i'));
  EXPECT_EQ(text_outs(rec, "screen").size(), 200u);
  EXPECT_EQ(text_outs(rec, "refresh").size(), 200u);

  rec.clear();
  g.PAINTSTRINGRING(200, 200, 5, 0, 2, 3, "iWi");
  EXPECT_TRUE(text_outs(rec).empty()) << "a character wider than the radius cancels the ring";
  EXPECT_TRUE(rec.named("SetTextColor").empty());
  rec.clear();
  g.PAINTSTRINGRING(200, 200, 50, 0, 2, 3, "");
  EXPECT_TRUE(text_outs(rec).empty());

  std::vector<std::vector<std::int64_t>> at_origin;
  for (const int origin : {10, 0, 4}) {
    rec.clear();
    g.PAINTSTRINGRING(200, 200, 50, 0, 2, 3, "x", origin);
    ASSERT_EQ(text_outs(rec, "screen").size(), 1u);
    at_origin.push_back(text_outs(rec, "screen")[0].args);
  }
  EXPECT_EQ(at_origin[0], at_origin[1]);
  EXPECT_EQ(at_origin[2][0], at_origin[0][0] - 100);
  EXPECT_EQ(at_origin[2][1], at_origin[0][1] - 100);
}

// Each character stands on the circle turned with it: in rising sense its foot lies on the circle
// and its head points to the centre, so an "I" at the right of the circle lies across it from
// the circle inward, and one at the left likewise from the circle toward the centre.
TEST(RingTexts, CharactersAreTurnedAlongTheCircle) {
  bx::test::qt_app();
  const struct {
    double angle;
    int rim_x;    // where the circle passes
    int inward;   // the direction toward the centre
  } cases[] = {{90.0, 300, -1}, {270.0, 100, 1}};
  for (const auto& c : cases) {
    FakeImageDevice memory(2, {400, 400});
    GRAPHICS g(memory);
    g.SETSTRINGFONT("Arial", 0, 16, 0, 2, 0.0);
    g.PAINTSTRINGRING(200, 200, 100, c.angle, 2, 3, "I");
    const auto ink = bx::test::ink_box(memory.image(), [](auto p) { return p != bx::test::kWhite; });
    ASSERT_TRUE(ink) << c.angle;
    EXPECT_GT(ink->right - ink->left, ink->top - ink->bottom) << c.angle << ": the I lies across the circle";
    EXPECT_NEAR(ink->centre_y(), 200, 3.0) << c.angle;
    const int outer = c.inward < 0 ? ink->right : ink->left, inner = c.inward < 0 ? ink->left : ink->right;
    EXPECT_NEAR(outer, c.rim_x, 3.0) << c.angle << ": its foot on the circle";
    EXPECT_GT((inner - c.rim_x) * c.inward, 5) << c.angle << ": its head toward the centre";
  }
}

namespace {

// Where a text cw x ch pixels turned by a multiple of 90 degrees lies on the device when its
// anchor point is (px, py): the text's frame has its reading direction u and its upward
// direction v (from the baseline to the glyphs' tops). The angle turns the reading direction
// clockwise, because the device's y grows upward: 90 reads downward, 270 upward.
struct TurnedFrame {
  double angle;
  int ux, uy, vx, vy;
};
constexpr TurnedFrame kFrames[] = {
    {0.0, 1, 0, 0, 1}, {90.0, 0, -1, 1, 0}, {180.0, -1, 0, 0, -1}, {270.0, 0, 1, -1, 0}};

bx::test::InkBox cell_of(const TurnedFrame& f, int px, int py, double cw, double ch, int anchor) {
  double dx = 0.0, dy = 0.0;  // the anchor point from the lower-left corner, in the text's frame
  switch (anchor) {
    case 1: dy = ch / 2.0; break;
    case 2: dy = ch; break;
    case 3: dx = cw / 2.0, dy = ch; break;
    case 4: dx = cw, dy = ch; break;
    case 5: dx = cw, dy = ch / 2.0; break;
    case 6: dx = cw; break;
    case 7: dx = cw / 2.0; break;
    case 10: dx = cw / 2.0, dy = ch / 2.0; break;
    default: break;
  }
  const double lx = px - dx * f.ux - dy * f.vx, ly = py - dx * f.uy - dy * f.vy;
  const double ex = cw * f.ux + ch * f.vx, ey = cw * f.uy + ch * f.vy;  // the far corner from it
  return {whole(std::min(lx, lx + ex)), whole(std::min(ly, ly + ey)), whole(std::max(lx, lx + ex)),
          whole(std::max(ly, ly + ey))};
}

}  // namespace

// Every anchor code names its point of the turned text: the ink lies in the text cell that the
// anchor puts around the point and fills it along the reading direction.
TEST(TurnedTexts, EachAnchorPointStaysOnItsPointOfTheTurnedText) {
  bx::test::qt_app();
  constexpr int kX = 200, kY = 200;
  for (const TurnedFrame& f : kFrames) {
    for (const int anchor : {0, 1, 2, 3, 4, 5, 6, 7, 10}) {
      FakeImageDevice memory(2, {400, 400});
      GRAPHICS g(memory);
      g.SETSTRINGFONT("Arial", 8, 12, 0, 2, f.angle);
      const QSize e = extent_of(*g._PFONT, "ABCDEFGH");
      g.PAINTSTRING(kX, kY, "ABCDEFGH", anchor);
      const auto ink = bx::test::ink_box(memory.image(), [](auto c) { return c != bx::test::kWhite; });
      ASSERT_TRUE(ink) << f.angle << " anchor " << anchor;
      const bx::test::InkBox cell = cell_of(f, kX, kY, e.width(), e.height(), anchor);
      const std::string where = "angle " + std::to_string(f.angle) + ", anchor " + std::to_string(anchor);
      EXPECT_GE(ink->left, cell.left - 1) << where;
      EXPECT_LE(ink->right, cell.right + 1) << where;
      EXPECT_GE(ink->bottom, cell.bottom - 1) << where;
      EXPECT_LE(ink->top, cell.top + 1) << where;
      const int along = f.ux != 0 ? ink->right - ink->left : ink->top - ink->bottom;
      EXPECT_GT(along, e.width() * 8 / 10) << where;
    }
  }
}

// The reading direction: a text's first character stands at the start of its cell, which for
// 270 is the lower end (the text reads from south to north) and for 90 the upper end.
TEST(TurnedTexts, TheFirstCharacterStandsWhereTheTextBegins) {
  bx::test::qt_app();
  for (const TurnedFrame& f : kFrames) {
    FakeImageDevice memory(2, {400, 400});
    GRAPHICS g(memory);
    g.SETSTRINGFONT("Arial", 8, 12, 0, 2, f.angle);
    const std::string text = "W" + std::string(9, ' ');
    const double half = extent_of(*g._PFONT, text).width() / 2.0;
    g.PAINTSTRING(200, 200, text, 10);
    const auto ink = bx::test::ink_box(memory.image(), [](auto p) { return p != bx::test::kWhite; });
    ASSERT_TRUE(ink) << f.angle;
    // The anchor point is the cell's centre; the "W" stands at the cell's start, half the text's
    // length back from it against the reading direction, and wholly on that side of the centre.
    const double start_x = 200 - half * f.ux, start_y = 200 - half * f.uy;
    const double near_x = f.ux > 0 ? ink->left : ink->right, near_y = f.uy > 0 ? ink->bottom : ink->top;
    const double far_x = f.ux > 0 ? ink->right : ink->left, far_y = f.uy > 0 ? ink->top : ink->bottom;
    if (f.ux != 0) {
      EXPECT_NEAR(near_x, start_x, 2.0) << f.angle;
      EXPECT_LT((far_x - 200) * f.ux, 0.0) << f.angle;
    } else {
      EXPECT_NEAR(near_y, start_y, 2.0) << f.angle;
      EXPECT_LT((far_y - 200) * f.uy, 0.0) << f.angle;
    }
  }
}
