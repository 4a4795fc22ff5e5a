/*
 * Checks the global colour table and the way canvases turn colour numbers and Color objects into
 * packed values. A colour number is a position in aColorArray counted from 1; RGB values hold red
 * in the lowest byte and BGR values hold blue there. The first canvas fills an empty table and
 * SETCOLORCODE appends to it, so tests that look up numbers build a canvas first. Setters pass
 * their argument through these conversions and, in grey mode, replace the result with grey or
 * black.
 */
#include <gtest/gtest.h>

#include "graphics/canvas/graphics.h"
#include "graphics/colour/colour_table.h"
#include "graphics/globals.h"
#include "support/fake_devices.h"

using namespace bx::graphics;
using bx::test::FakeImageDevice;
using bx::test::FakeWindow;

namespace {

// Every test starts from the predefined table (the table is global and SETCOLORCODE grows it).
class Colours : public ::testing::Test {
 protected:
  void SetUp() override { aColorArray.clear(); }
  // The table outlives each test, so it is emptied and set up again here; otherwise colours that a
  // test added or removed would reach later tests in the same process.
  void TearDown() override {
    aColorArray.clear();
    SETCOLORARRAY();
  }
  FakeImageDevice device{2, {100, 100}};
};

// Multiplying by 0x010101 copies v into all three bytes, 128 becoming 0x808080, so RGB and BGR
// order give the same value. v must lie in 0 to 255.
constexpr RgbValue grey(int v) { return static_cast<RgbValue>(v) * 0x010101u; }

}  // namespace

TEST_F(Colours, FirstCanvasFillsTheTableWithTheExact411Entries) {
  GRAPHICS g(device);
  ASSERT_EQ(aColorArray.size(), 411u);
  // The sums cover every entry, but two swapped entries would leave them unchanged. The samples
  // below therefore fix single positions as well.
  long red = 0, green = 0, blue = 0;
  for (const auto& e : aColorArray) red += e[0], green += e[1], blue += e[2];
  EXPECT_EQ(red, 68489);
  EXPECT_EQ(green, 61368);
  EXPECT_EQ(blue, 58822);

  const struct {
    int number;
    ColourEntry rgb;
  } samples[] = {{1, {0, 0, 160}},      {7, {192, 192, 192}},   {15, {255, 255, 255}}, {16, {0, 0, 0}},
                 {17, {240, 248, 255}}, {143, {32, 32, 32}},    {150, {240, 240, 240}}, {264, {0, 0, 128}},
                 {410, {205, 205, 0}},  {411, {139, 139, 0}}};
  for (const auto& s : samples) EXPECT_EQ(aColorArray[static_cast<std::size_t>(s.number - 1)], s.rgb) << s.number;
}

TEST_F(Colours, ASecondCanvasLeavesAGrownTableAlone) {
  GRAPHICS first(device);
  // The return value is the number of the new entry, which equals the new table size.
  EXPECT_EQ(GRAPHICS::SETCOLORCODE(10, 20, 30), 412u);
  GRAPHICS second(device);
  EXPECT_EQ(aColorArray.size(), 412u);
  EXPECT_EQ(GRAPHICS::CHANGENUM2RGB(412), 10u + 20u * 256u + 30u * 65536u);
  EXPECT_EQ(GRAPHICS::CHANGENUM2BGR(412), 30u + 20u * 256u + 10u * 65536u);
  // Components are stored unchecked; only their lowest byte counts.
  EXPECT_EQ(GRAPHICS::SETCOLORCODE(256 + 1, -1, 512), 413u);
  EXPECT_EQ(aColorArray.back(), (ColourEntry{257, -1, 512}));
  // 257 keeps 1, -1 keeps 255 and 512 keeps 0, giving 1 + 255 * 256 = 0x00FF01.
  EXPECT_EQ(GRAPHICS::CHANGENUM2RGB(413), 0x00FF01u);
}

TEST_F(Colours, NumbersConvertToRgbAndBgrAndOutsideTheTableToBlack) {
  GRAPHICS g(device);
  EXPECT_EQ(GRAPHICS::CHANGENUM2RGB(12), 0x0000FFu);  // red in the lowest byte
  EXPECT_EQ(GRAPHICS::CHANGENUM2BGR(12), 0xFF0000u);
  EXPECT_EQ(GRAPHICS::CHANGENUM2RGB(1), 0xA00000u);
  // 412 is the first number past the 411 entries. NaN must be caught too, since it cannot become
  // an index.
  for (double n : {0.0, -3.0, 412.0, 1e9, std::nan("")}) {
    EXPECT_EQ(GRAPHICS::CHANGENUM2RGB(n), 0u) << n;
    EXPECT_EQ(GRAPHICS::CHANGENUM2BGR(n), 0u) << n;
  }
  aColorArray.clear();  // even an empty table answers black
  EXPECT_EQ(GRAPHICS::CHANGENUM2RGB(5), 0u);
}

TEST_F(Colours, CanvasStartsWithItsDefaultColours) {
  GRAPHICS g(device);
  EXPECT_EQ(g._NBACKGRCOLOR, 0xFFFFFFu);
  EXPECT_EQ(g._NLINECOLOR, 0u);
  EXPECT_EQ(g._NTEXTCOLOR, 0u);
  EXPECT_EQ(g._NSHADOWCOLOR, grey(128));
  EXPECT_EQ(g._NGRADIENTCOLOR, 0u);
  EXPECT_EQ(g._NFILLCOLOR, 0xFFFFFFu);
  EXPECT_EQ(g._NFILLHATCHCOL, 0u);
  for (auto v : g._AFILLPATTERN) EXPECT_EQ(v, 0xFFFFFFu);
}

TEST_F(Colours, SettersTakeNumbersAndColourObjects) {
  GRAPHICS g(device);
  g.SETLINECOLOR(12);
  EXPECT_EQ(g._NLINECOLOR, 255u);
  g.SETLINECOLOR(Color(0, 0, 255));
  EXPECT_EQ(g._NLINECOLOR, 16711680u);
  // A number outside the table sets black rather than being ignored: the fill colour was white
  // before this call.
  g.SETFILLCOLOR(0);
  EXPECT_EQ(g._NFILLCOLOR, 0u);
  g.SETFILLCOLOR(412);
  EXPECT_EQ(g._NFILLCOLOR, 0u);
  g.SETSTRINGCOLOR(Color(1, 2, 3)).SETFILLHATCHCOLOR(2).SETGRADIENTCOLOR(Color(9, 8, 7));
  EXPECT_EQ(g._NTEXTCOLOR, 0x030201u);
  EXPECT_EQ(g._NFILLHATCHCOL, 0x00A000u);
  EXPECT_EQ(g._NGRADIENTCOLOR, 0x070809u);
}

TEST_F(Colours, GreyModeGreysFillsKeepsPensBlackAndHoldsCopyPen) {
  GRAPHICS g(device);
  // These values are set beforehand to show what entering grey mode overwrites: the line colour
  // and raster mode change, the gradient colour does not.
  g.SETLINECOLOR(12).SETRASTERMODE(7).SETGRADIENTCOLOR(3);
  g.SETBLACKANDWHITE();
  EXPECT_TRUE(g._LBLACKWHITE);
  EXPECT_EQ(g._NLINECOLOR, 0u);
  EXPECT_EQ(g._NTEXTCOLOR, 0u);
  EXPECT_EQ(g._NFILLCOLOR, grey(192));
  EXPECT_EQ(g._NSHADOWCOLOR, grey(192));
  EXPECT_EQ(g._NBACKGRCOLOR, 0xFFFFFFu);
  EXPECT_EQ(g._NRASTERMODE, 13);
  EXPECT_EQ(g._NGRADIENTCOLOR, 0xA0A000u) << "grey mode leaves the gradient colour alone";

  // In grey mode fill, gradient and background colours are converted to grey, while line, text and
  // hatch colours become black whatever is passed. Raster mode requests are dropped and 13 stays.
  g.SETFILLCOLOR(12);
  EXPECT_EQ(g._NFILLCOLOR, grey(141));
  g.SETGRADIENTCOLOR(10);
  EXPECT_EQ(g._NGRADIENTCOLOR, grey(170));
  EXPECT_EQ(g._NFILLCOLOR, grey(141));
  g.SETBACKGROUNDCOLOR(9);
  EXPECT_EQ(g._NBACKGRCOLOR, grey(148));
  g.SETLINECOLOR(12).SETSTRINGCOLOR(12).SETFILLHATCHCOLOR(12).SETRASTERMODE(7);
  EXPECT_EQ(g._NLINECOLOR, 0u);
  EXPECT_EQ(g._NTEXTCOLOR, 0u);
  EXPECT_EQ(g._NFILLHATCHCOL, 0u);
  EXPECT_EQ(g._NRASTERMODE, 13);

  // Leaving grey mode changes no colour; later setters work again.
  g.SETBLACKANDWHITE(false);
  EXPECT_FALSE(g._LBLACKWHITE);
  // The red line colour from before grey mode is not brought back, because entering the mode
  // overwrote it and kept no copy.
  EXPECT_EQ(g._NLINECOLOR, 0u);
  EXPECT_EQ(g._NFILLCOLOR, grey(141));
  g.SETLINECOLOR(12).SETRASTERMODE(7);
  EXPECT_EQ(g._NLINECOLOR, 255u);
  EXPECT_EQ(g._NRASTERMODE, 7);
}

TEST_F(Colours, EnteringAndLeavingGreyModeKeepsItsColours) {
  GRAPHICS g(device);
  g.SETBLACKANDWHITE(true).SETBLACKANDWHITE(false);
  EXPECT_EQ(g._NLINECOLOR, 0u);
  EXPECT_EQ(g._NTEXTCOLOR, 0u);
  // The fill was white before, so a round trip through grey mode is not neutral: it leaves grey
  // 192.
  EXPECT_EQ(g._NFILLCOLOR, grey(192));
  EXPECT_EQ(g._NBACKGRCOLOR, 0xFFFFFFu);
}

// The conversion is no plain weighted sum: red, green and blue give 141, 170 and 148, together
// 459, yet white gives 255. Values that are already grey must come back unchanged.
TEST_F(Colours, GreyValuesOfColours) {
  const struct {
    RgbValue in;
    RgbValue out;
  } cases[] = {
      {0x0000FFu, grey(141)},  // red
      {0x00FF00u, grey(170)},  // green
      {0xFF0000u, grey(148)},  // blue
      {grey(80), grey(80)},    // greys stay
      {0u, 0u},
      {0xFFFFFFu, 0xFFFFFFu},
  };
  for (const auto& c : cases) EXPECT_EQ(GRAPHICS::CHANGERGB2GRAY(c.in), c.out) << std::hex << c.in;
}

TEST_F(Colours, NearestTableEntry) {
  GRAPHICS g(device);
  EXPECT_EQ(GRAPHICS::CHANGERGB2NUM(grey(192)), 7u) << "the lower of two equal entries wins";
  // Distance is the sum of the three component differences. Red 1 is one step from black, number
  // 16, and red 254 is one step from number 12.
  EXPECT_EQ(GRAPHICS::CHANGERGB2NUM(0x000001u), 16u);
  EXPECT_EQ(GRAPHICS::CHANGERGB2NUM(0x0000FEu), 12u);
  aColorArray.clear();
  // 0 means that no entry was found; valid numbers start at 1.
  EXPECT_EQ(GRAPHICS::CHANGERGB2NUM(0u), 0u);
  aColorArray.push_back({255, 255, 255});
  // White and black differ by 3 * 255 = 765, the largest possible distance. An entry must be
  // strictly nearer than that to be chosen, so the result stays 0.
  EXPECT_EQ(GRAPHICS::CHANGERGB2NUM(0u), 0u) << "distance 765 is never nearer";
}

// No canvas is built here: these conversions work without the table, which is empty at this point.
TEST_F(Colours, ColourObjectConversions) {
  EXPECT_EQ(GRAPHICS::CHANGECOLOR2RGB(Color(1, 2, 3)), 0x030201u);
  EXPECT_EQ(GRAPHICS::CHANGECOLOR2BGR(Color(1, 2, 3)), 0x010203u);
  EXPECT_EQ(GRAPHICS::CHANGERGB2COLOR(0x030201u), Color(1, 2, 3));
  EXPECT_EQ(GRAPHICS::CHANGERGB2INVERT(0x0000FFu), 0xFFFF00u);
}

TEST_F(Colours, FillPatternRowsLandBottomRowFirst) {
  GRAPHICS g(device);
  const std::vector<ColourArg> row(8, ColourArg{12.0});
  g.SETFILLPATTERN({row});
  // The pattern is 8 x 8 with the first given row stored last, so row r and column c, counted from
  // 0, land at (7 - r) * 8 + c. Row 0 fills 56 to 63. Entries are in BGR order, which is why red
  // appears as 0xFF0000.
  for (std::size_t k = 0; k < 64; ++k) EXPECT_EQ(g._AFILLPATTERN[k], k >= 56 ? 0xFF0000u : 0xFFFFFFu) << k;

  g.SETFILLPATTERN({{}, {ColourArg{Color(1, 2, 3)}, ColourArg{9.0}}});  // row 2: entries 49, 50
  EXPECT_EQ(g._AFILLPATTERN[48], 0x010203u);
  EXPECT_EQ(g._AFILLPATTERN[49], 0x0000FFu);
  // A row shorter than eight colours fills only its own columns; the third entry of this row is
  // still white.
  EXPECT_EQ(g._AFILLPATTERN[50], 0xFFFFFFu);
}

TEST_F(Colours, FillPatternNeverWritesBeyondItsEntries) {
  GRAPHICS g(device);
  // Only the first eight rows and columns are used. The shadow colour is compared before and after
  // to show that the surplus does not spill into other canvas state.
  const std::vector<std::vector<ColourArg>> rows(12, std::vector<ColourArg>(12, ColourArg{16.0}));
  const RgbValue shadow_before = g._NSHADOWCOLOR;
  g.SETFILLPATTERN(rows);
  for (auto v : g._AFILLPATTERN) EXPECT_EQ(v, 0u);
  EXPECT_EQ(g._NSHADOWCOLOR, shadow_before);
  // An empty pattern does not reset anything: the entries stay black instead of returning to the
  // white default.
  g.SETFILLPATTERN({});
  for (auto v : g._AFILLPATTERN) EXPECT_EQ(v, 0u);
}

TEST_F(Colours, BackgroundColourReachesTheWindowAndTheRefreshContext) {
  FakeWindow w({50, 40});
  GRAPHICS g(w);
  // Building the canvas already passes its white default on to the window.
  EXPECT_EQ(w.background, 0xFFFFFFu);
  g.SETBACKGROUNDCOLOR(Color(10, 20, 30));
  EXPECT_EQ(w.background, 0x1E140Au);
  EXPECT_EQ(g._PREFRESHMEMDC->bk_color(), 0x1E140Au);

  // Without an argument the stored colour is applied again and nothing else changes.
  w.background = 0;
  // Both targets are zeroed behind the canvas's back, so the call without an argument has to write
  // them again from _NBACKGRCOLOR.
  g._PREFRESHMEMDC->set_bk_color(0);
  const RgbValue line = g._NLINECOLOR;
  g.SETBACKGROUNDCOLOR();
  EXPECT_EQ(w.background, 0x1E140Au);
  EXPECT_EQ(g._PREFRESHMEMDC->bk_color(), 0x1E140Au);
  EXPECT_EQ(g._NBACKGRCOLOR, 0x1E140Au);
  EXPECT_EQ(g._NLINECOLOR, line);
}
