#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "charts/fractal/fractal_colouring.h"
#include "graphics/canvas/graphics.h"
#include "graphics/colour/colour_table.h"
#include "graphics/globals.h"

using namespace bx::charts;
using bx::platform::ColorRef;
using bx::platform::rgb;

namespace {

constexpr ColorRef kWhite = rgb(255, 255, 255), kBlack = rgb(0, 0, 0), kRed = rgb(255, 0, 0);

Escape escaped(int k) { return {k, 0.0f}; }
Escape captured(int limit, float m) { return {limit + 1, m}; }

// The tested settings of a parameter array given by (element number, value) pairs.
FractalSettings settings(std::initializer_list<std::pair<int, double>> elements) {
  FractalParams a(22);
  for (const auto& [n, v] : elements) a[static_cast<std::size_t>(n - 1)] = v;
  return check_fractal_params(a);
}

std::optional<ColorRef> colour_of(const FractalSettings& s, ColorRef line, const Escape& e) {
  FractalColouring c(s, line, kWhite, {});
  return c.colour(e, kWhite);
}

}  // namespace

TEST(FractalColouring, DefaultsWithBlackLinePaintEverythingWhite) {
  // The pure reduction turns black (and every grey) into white.
  const FractalSettings s = settings({});
  FractalColouring c(s, kBlack, kWhite, {});
  for (int k : {1, 2, 32, 64}) EXPECT_EQ(c.colour(escaped(k), kWhite), kWhite) << k;
  for (float m : {0.0f, 1.0f, 4.0f}) EXPECT_EQ(c.colour(captured(64, m), kWhite), kWhite) << m;
}

TEST(FractalColouring, ShadingFromTheLineColour) {
  const struct {
    double options;
    int k;
    ColorRef expected;
  } cases[] = {
      {0, 1, rgb(255, 90, 90)},   {0, 2, rgb(255, 107, 107)}, {0, 64, kWhite},  // toward white
      {1, 1, rgb(165, 0, 0)},     {1, 64, kBlack},                               // darken: toward black
      {2, 1, rgb(255, 165, 165)}, {2, 64, kRed},                                 // reverse
      {3, 1, rgb(90, 0, 0)},      {3, 64, kRed},                                 // darken and reverse
  };
  for (const auto& c : cases)
    EXPECT_EQ(colour_of(settings({{12, c.options}}), kRed, escaped(c.k)), c.expected)
        << "options " << c.options << " k " << c.k;
}

TEST(FractalColouring, RampCurves) {
  // Line colour black is pure white; with darken the shade runs toward black: c' = 255 - whole(255 P).
  const struct {
    double ramp;
    int channel;  // at k = 16 of 64 (t = 0.25)
  } cases[] = {{0, 255 - 214}, {1, 255 - 180}, {2, 255 - 128}, {3, 255 - 64}, {4, 255 - 16}};
  for (const auto& c : cases) {
    const auto got = colour_of(settings({{12, 1}, {13, c.ramp}}), kBlack, escaped(16));
    EXPECT_EQ(got, rgb(c.channel, c.channel, c.channel)) << "ramp " << c.ramp;
  }
}

TEST(FractalColouring, BaseColoursOfTheShadingModes) {
  // A captured pixel with measure 0 has t = 0 and shows the base colour itself.
  const ColorRef line = rgb(200, 100, 50), background = rgb(10, 20, 200);
  const struct {
    double mode, options;
    ColorRef base;
  } cases[] = {
      {3, 4, rgb(200, 100, 50)},  // not pure: the line colour as it is
      {4, 4, rgb(55, 155, 205)},  // inverted line colour
      {3, 0, rgb(255, 0, 0)},     // pure: only the largest channel stays, at full strength
      {4, 0, rgb(0, 255, 255)},
      {5, 4, background},
      {5, 0, rgb(0, 0, 255)},
  };
  for (const auto& c : cases) {
    FractalColouring colouring(settings({{14, c.mode}, {15, c.options}}), line, background, {});
    EXPECT_EQ(colouring.colour(captured(64, 0.0f), background), c.base) << c.mode << "/" << c.options;
  }
  // Orange 255/128/0 is reduced to red.
  EXPECT_EQ(colour_of(settings({{14, 3}}), rgb(255, 128, 0), captured(64, 0.0f)), kRed);
}

TEST(FractalColouring, ModesThatLeavePixelsUnpaintedOrFixed) {
  FractalColouring none_escaped(settings({{11, 0}}), kRed, kWhite, {});
  EXPECT_FALSE(none_escaped.colour(escaped(5), kWhite));
  EXPECT_TRUE(none_escaped.colour(captured(64, 1.0f), kWhite));
  FractalColouring none_captured(settings({{14, 0}}), kRed, kWhite, {});
  EXPECT_TRUE(none_captured.colour(escaped(5), kWhite));
  EXPECT_FALSE(none_captured.colour(captured(64, 1.0f), kWhite));

  FractalColouring fixed(settings({{11, 1}, {14, 2}}), kRed, kWhite, {});
  EXPECT_EQ(fixed.colour(escaped(5), kWhite), kBlack);
  // Mode 2 shows the background colour of the moment.
  EXPECT_EQ(fixed.colour(captured(64, 1.0f), rgb(1, 2, 3)), rgb(1, 2, 3));
  EXPECT_EQ(fixed.colour(captured(64, 1.0f), rgb(4, 5, 6)), rgb(4, 5, 6));
}

TEST(FractalColouring, SkipDivisorLeavesLowCountsUnpainted) {
  FractalColouring c(settings({{6, 1}}), kRed, kWhite, {});  // divisor 2: counts below 64 div 2
  EXPECT_FALSE(c.colour(escaped(1), kWhite));
  EXPECT_FALSE(c.colour(escaped(31), kWhite));
  EXPECT_TRUE(c.colour(escaped(32), kWhite));
  EXPECT_TRUE(c.colour(captured(64, 0.0f), kWhite));  // captured pixels are never skipped
}

TEST(FractalColouring, ColourTable) {
  std::vector<bx::graphics::ColourEntry> table(411);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = {static_cast<int>(i % 256), static_cast<int>(i / 256), 7};
  const auto entry = [&](int n) {
    const auto& e = table[static_cast<std::size_t>(n - 1)];
    return rgb(e[0], e[1], e[2]);
  };
  FractalColouring c(settings({{11, 6}, {14, 6}}), kRed, kWhite, table);
  EXPECT_EQ(c.colour(escaped(1), kWhite), entry(6));
  EXPECT_EQ(c.colour(escaped(64), kWhite), entry(411));
  // Captured pixels use m / B unclamped: 0 is raised to entry 1, beyond the bound stays at 411.
  EXPECT_EQ(c.colour(captured(64, 0.0f), kWhite), entry(1));
  EXPECT_EQ(c.colour(captured(64, 2.0f), kWhite), entry(205));
  EXPECT_EQ(c.colour(captured(64, 9.0f), kWhite), entry(411));
}

TEST(FractalColouring, RainbowOfEscapedPixels) {
  FractalColouring c(settings({{5, 60}, {11, 7}}), kRed, kWhite, {});
  EXPECT_EQ(c.colour(escaped(10), kWhite), rgb(0, 128, 255));
  EXPECT_EQ(c.colour(escaped(20), kWhite), rgb(0, 255, 255));
  EXPECT_EQ(c.colour(escaped(40), kWhite), rgb(0, 255, 0));
  EXPECT_EQ(c.colour(escaped(50), kWhite), rgb(128, 127, 0));
  EXPECT_EQ(c.colour(escaped(60), kWhite), kRed);
}

TEST(FractalColouring, RainbowOfCapturedPixelsTakesItsScaleFromTheFirst) {
  FractalColouring c(settings({{14, 7}}), kRed, kWhite, {});
  // The first captured pixel sets the scale from its own value (2 / 4 = 0.5): red.
  EXPECT_EQ(c.colour(captured(64, 2.0f), kWhite), kRed);
  // 1.5 / 4 = 0.375 lies a quarter into the band from green to red of the scale 1/6.
  EXPECT_EQ(c.colour(captured(64, 1.5f), kWhite), rgb(64, 191, 0));
  // Beyond three scale widths the value is inverted: 1 / 1.5 lies beyond the scale too.
  EXPECT_EQ(c.colour(captured(64, 6.0f), kWhite), kRed);
  // A measure of 0 is blue and makes the next pixel set the scale anew.
  EXPECT_EQ(c.colour(captured(64, 0.0f), kWhite), rgb(0, 0, 255));
  EXPECT_EQ(c.colour(captured(64, 1.0f), kWhite), kRed);
}

TEST(FractalColouring, RainbowBands) {
  const struct {
    float v, d;
    ColorRef expected;
  } cases[] = {{-1.0f, 1.0f, rgb(0, 0, 255)}, {0.0f, 1.0f, rgb(0, 0, 255)}, {0.5f, 1.0f, rgb(0, 128, 255)},
               {1.0f, 1.0f, rgb(0, 255, 255)}, {1.5f, 1.0f, rgb(0, 255, 127)}, {2.0f, 1.0f, rgb(0, 255, 0)},
               {2.5f, 1.0f, rgb(128, 127, 0)}, {3.0f, 1.0f, kRed},           {4.0f, 1.0f, kRed},
               {1.0f, 0.0f, kRed}};
  for (const auto& c : cases) EXPECT_EQ(rainbow_band(c.v, c.d), c.expected) << c.v << "/" << c.d;
}

TEST(FractalColouring, ZeroBoundNeverDividesByZero) {
  // Under a bound of 0 only a measure of 0 is captured; it counts as ratio 0 in every mode.
  EXPECT_EQ(measure_ratio(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(measure_ratio(3.0f, 0.0f), 1.0f);
  EXPECT_EQ(measure_ratio(3.0f, 4.0f), 0.75f);
  std::vector<bx::graphics::ColourEntry> table = {{1, 2, 3}, {4, 5, 6}};
  const struct {
    double mode;
    ColorRef expected;
  } cases[] = {{3, kRed}, {4, rgb(0, 255, 255)}, {6, rgb(1, 2, 3)}, {7, rgb(0, 0, 255)}};
  for (const auto& c : cases) {
    FractalColouring colouring(settings({{7, 0}, {14, c.mode}}), kRed, kWhite, table);
    EXPECT_EQ(colouring.colour(captured(64, 0.0f), kWhite), c.expected) << c.mode;
  }
}
