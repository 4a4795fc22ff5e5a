/*
 * Draws legends on a recording canvas and compares the recorded calls, some pixels and the
 * completed settings with values worked out here. The geometry tests first measure the legend font
 * on a separate canvas and then express the layout in g, half a row height, which is also the gap
 * between parts. Rows are drawn from the bottom up, so recorded call 0 belongs to the last entry.
 * Several tests also check that the canvas gets the caller's drawing state back.
 */
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "charts/chart/legend.h"

using namespace bx::charts;
using bx::graphics::Color;
using bx::graphics::GRAPHICS;
using bx::test::ChartCanvas;

namespace {

// The first and last texts differ in length (4 and 3 characters), which lets a test tell from a
// recorded TextOut which row it belongs to.
const std::vector<LegendEntry> kEntries{{"Wald", ColourArg(12.0), std::nullopt},
                                        {"Siedlung und Verkehr", ColourArg(10.0), std::nullopt},
                                        {"See", ColourArg(9.0), std::nullopt}};

// Row height and widest text of the legend font, measured as the legend measures them.
struct Metrics {
  double row = 0.0, widest = 0.0;
};
// Measures on a canvas of its own, so neither the font change nor any recorded call reaches the
// canvas under test. The font and the factor 0.75 must match the legend's own, or every expected
// position shifts. Without entries the widest text stays 0.
Metrics metrics_of(const std::vector<LegendEntry>& entries, DIMENSION cell = {6, 9}) {
  ChartCanvas probe;
  probe.g.SETSTRINGFONT(GRAPHICS::FontFace(32.0), cell.WIDTH, cell.HEIGHT, 0.0, 4.0, 0.0);
  Metrics m;
  m.row = probe.g.GETSTRINGHEIGHT("A") * 0.75;
  for (const auto& e : entries) m.widest = std::max(m.widest, probe.g.GETSTRINGWIDTH(e.text));
  return m;
}

// Returns the SelectPen calls in force at the recorded calls of op; their arguments 0, 1 and 2 are
// the pen's style, width and colour.
std::vector<bx::platform::DcCall> pens_at(const bx::platform::DcRecorder& rec, std::string_view op) {
  return bx::test::selected_at(rec, "SelectPen", op);
}

}  // namespace

TEST(Legend, SettingsCompletedInPlace) {
  ChartCanvas c;
  // Unusual colours, so that the defaults checked below can only have come from the canvas: the
  // frame takes its line colour, the background its fill colour.
  c.g.SETLINECOLOR(Color(4, 5, 6));
  c.g.SETFILLCOLOR(Color(7, 8, 9));
  LegendArray absent;
  PAINTCHARTLEGEND(c.g, 10, 10, absent, kEntries);
  EXPECT_EQ(absent.line_factor, 5.0);
  EXPECT_EQ(absent.font, FontCell(DIMENSION{6, 9}));
  EXPECT_EQ(absent.frame_width, 1.0);
  EXPECT_EQ(absent.frame_colour, ColourArg(Color(4, 5, 6)));
  EXPECT_EQ(absent.frame_on, 0.0);
  EXPECT_EQ(absent.background_colour, ColourArg(Color(7, 8, 9)));
  EXPECT_EQ(absent.background_on, 0.0);
  EXPECT_TRUE(c.calls({"Rectangle"}).empty());  // neither frame nor background

  const struct {
    std::optional<double> factor;
    std::optional<FontCell> font;
    std::optional<double> frame_on;
    double want_factor;
    FontCell want_font;
    double want_frame_on;
  } cases[] = {
      {0.0, 12.0, 2.0, 5.0, 12.0, 0.0},
      {11.0, 1.0, 1.0, 5.0, DIMENSION{6, 9}, 1.0},
      {10.0, 51.0, -1.0, 10.0, DIMENSION{6, 9}, 0.0},
      {1.4, DIMENSION{40, 60}, 0.6, 1.4, DIMENSION{6, 9}, 0.6},
  };
  // The array is completed in place, so each case needs a fresh one. A rejected value becomes the
  // default and is not moved to the nearest limit: factor 11 becomes 5, not 10, and frame_on 2
  // becomes 0, not 1. Accepted values stay as given, even fractions such as 0.6.
  for (const auto& k : cases) {
    LegendArray a{k.factor, k.font, std::nullopt, ColourArg(3.0), k.frame_on, std::nullopt, std::nullopt};
    PAINTCHARTLEGEND(c.g, 10, 10, a, kEntries);
    EXPECT_EQ(a.line_factor, k.want_factor);
    EXPECT_EQ(a.font, k.want_font);
    EXPECT_EQ(a.frame_on, k.want_frame_on);
    EXPECT_EQ(a.frame_colour, ColourArg(3.0));
  }
}

// Without a legend array the legend is drawn with the settings an empty one is completed to:
// no box, samples of factor 5, the 6 x 9 cell; the anchor still places it.
TEST(Legend, WithoutALegendArrayTheDefaultsAreUsed) {
  const std::initializer_list<std::string_view> ops{"SelectPen", "SelectFont", "MoveToEx", "LineTo", "TextOut",
                                                    "Rectangle"};
  for (int anchor : {0, 4}) {
    ChartCanvas with, without;
    LegendArray empty;
    PAINTCHARTLEGEND(with.g, 150, 150, empty, kEntries, anchor);
    PAINTCHARTLEGEND(without.g, 150, 150, kEntries, anchor);
    EXPECT_EQ(without.calls(ops), with.calls(ops)) << anchor;
    EXPECT_TRUE(without.calls({"Rectangle"}).empty());
  }
  // The anchor moves the rows: the upper-right corner at the point puts every row below it.
  ChartCanvas lower_left, upper_right;
  PAINTCHARTLEGEND(lower_left.g, 150, 150, kEntries);
  PAINTCHARTLEGEND(upper_right.g, 150, 150, kEntries, 4);
  // Segments come lowest row first. If low[0] lies above the point, so do the rows over it; if
  // high[2], the top row, lies below it, so do the rows under it.
  const auto low = bx::test::segments(lower_left.rec), high = bx::test::segments(upper_right.rec);
  ASSERT_EQ(low.size(), 3u);
  ASSERT_EQ(high.size(), 3u);
  EXPECT_GT(low[0].y1, 150);
  EXPECT_LT(high[2].y1, 150);
}

TEST(Legend, BoxPlacedByItsAnchor) {
  const Metrics m = metrics_of(kEntries);
  const double g = m.row / 2.0;
  // Across: gap g, sample 8g, gap g, the widest text, gap g, which makes 11g plus the text.
  // Upward: a margin g below and above, two gaps g between the three rows, and the rows
  // themselves, 10g in all as a row is 2g high.
  const double width = 11.0 * g + m.widest, height = 2.0 * g + 2.0 * g + 3.0 * m.row;
  const struct {
    int anchor;
    double left, bottom;  // expected lower-left corner
  } cases[] = {{0, 200, 200}, {-3, 200, 200}, {4, 200 - width, 200 - height}, {10, 200 - width / 2, 200 - height / 2},
               {7, 200 - width / 2, 200}};
  // Anchor -3 must act like 0, with the lower-left corner at the point. Anchor 4 puts the
  // upper-right corner there, 10 the centre and 7 the middle of the lower edge. The tolerance 0.51
  // allows for rounding to whole pixels.
  for (const auto& k : cases) {
    ChartCanvas c;
    LegendArray a;
    a.frame_on = 1;
    PAINTCHARTLEGEND(c.g, 200, 200, a, kEntries, k.anchor);
    const auto rects = c.rec.named("Rectangle");
    ASSERT_EQ(rects.size(), 1u) << k.anchor;
    // Rectangle(left, bottom - 1, right + 1, top) in pixels of one world unit.
    EXPECT_NEAR(static_cast<double>(rects[0].args[0]), k.left, 0.51) << k.anchor;
    EXPECT_NEAR(static_cast<double>(rects[0].args[1] + 1), k.bottom, 0.51) << k.anchor;
    EXPECT_NEAR(static_cast<double>(rects[0].args[2] - 1), k.left + width, 0.51) << k.anchor;
    EXPECT_NEAR(static_cast<double>(rects[0].args[3]), k.bottom + height, 0.51) << k.anchor;
  }
}

TEST(Legend, SamplesLineUpWithTheirTexts) {
  const Metrics m = metrics_of(kEntries);
  const double g = m.row / 2.0;
  ChartCanvas c;
  LegendArray a;
  a.frame_on = 1;
  PAINTCHARTLEGEND(c.g, 100, 100, a, kEntries);
  const auto lines = bx::test::segments(c.rec);
  const auto texts = c.rec.named("TextOut");
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(texts.size(), 3u);
  // Drawn from the lowest row up: the last entry first.
  EXPECT_EQ(static_cast<std::size_t>(texts[0].args[2]), kEntries[2].text.size());
  EXPECT_EQ(static_cast<std::size_t>(texts[2].args[2]), kEntries[0].text.size());
  for (std::size_t i = 0; i < 3; ++i) {
    // The lowest centre lies one margin g and half a row g above the box's lower edge, at 100 +
    // 2g. Each further row adds its height 2g and a gap g, so the centres are 3g apart.
    const double row_centre = 100.0 + g + g + 3.0 * g * static_cast<double>(i);
    EXPECT_NEAR(static_cast<double>(lines[i].y1), row_centre, 0.51) << i;
    EXPECT_EQ(lines[i].y1, lines[i].y2);
    EXPECT_NEAR(static_cast<double>(lines[i].x1), 100.0 + g, 0.51);
    EXPECT_NEAR(static_cast<double>(lines[i].x2), 100.0 + 9.0 * g, 0.51);
    // Each text starts a gap after its sample and sits at the same height against its line.
    EXPECT_NEAR(static_cast<double>(texts[i].args[0]), 100.0 + 10.0 * g, 0.51) << i;
    EXPECT_EQ(lines[i].y1 - texts[i].args[1], lines[0].y1 - texts[0].args[1]) << i;
    EXPECT_GT(lines[i].y1, texts[i].args[1]);
  }
}

TEST(Legend, PatternOfAnEntryCarriesUpward) {
  ChartCanvas c;
  c.g.SETLINEPATTERN(0);
  std::vector<LegendEntry> entries = kEntries;
  entries[1].pattern = 2;
  LegendArray a;
  PAINTCHARTLEGEND(c.g, 100, 100, a, entries);
  const auto pens = pens_at(c.rec, "LineTo");
  ASSERT_EQ(pens.size(), 3u);
  // The low four bits of a GDI pen style hold the line pattern; the mask removes the flags for
  // caps, joins and pen type.
  EXPECT_EQ(pens[0].args[0] & 0xF, 0);  // the third entry, with the caller's pattern
  EXPECT_EQ(pens[1].args[0] & 0xF, 2);
  EXPECT_EQ(pens[2].args[0] & 0xF, 2);  // the first entry keeps the second's pattern
  EXPECT_EQ(c.g._NLINEPATTERN, 0);
}

TEST(Legend, FrameAndBackgroundColours) {
  const struct {
    const char* what;
    double frame_on, background_on;
    std::int64_t pen_width;
    bx::platform::ColorRef pen_colour;
    bool filled;
  } cases[] = {
      {"frame only", 1, 0, 4, bx::test::kRed, false},
      {"frame and background", 1, 1, 4, bx::test::kRed, true},
      {"background only: outline in its colour, caller's width", 0, 1, 2, bx::test::kYellow, true},
  };
  for (const auto& k : cases) {
    ChartCanvas c;
    c.g.SETLINEWIDTH(2);
    c.g.SETLINECOLOR(Color(4, 5, 6));
    c.g.SETSTRINGCOLOR(Color(1, 2, 3));
    // The frame width 4 differs from the canvas's 2, so the recorded pen shows which of them was
    // used.
    LegendArray a{3.0, std::nullopt, 4.0, ColourArg(12.0), k.frame_on, ColourArg(14.0), k.background_on};
    PAINTCHARTLEGEND(c.g, 100, 100, a, kEntries);
    const auto pens = pens_at(c.rec, "Rectangle");
    ASSERT_EQ(pens.size(), 1u) << k.what;
    EXPECT_EQ(pens[0].args[1], k.pen_width) << k.what;
    EXPECT_EQ(pens[0].args[2], k.pen_colour) << k.what;
    const auto box = c.rec.named("Rectangle")[0];
    // A point 8 pixels in from the lower-right corner is inside the outline, whose pen is at most
    // 4 wide. It is also clear of text, because the lowest row holds the short last entry.
    EXPECT_EQ(bx::test::at(c.image(), static_cast<int>(box.args[2]) - 8, static_cast<int>(box.args[1]) + 8),
              k.filled ? bx::test::kYellow : bx::test::kWhite)
        << k.what;
    EXPECT_EQ(c.g._NLINEWIDTH, 2);
    EXPECT_EQ(c.g._NLINECOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(4, 5, 6)));
    EXPECT_EQ(c.g._NTEXTCOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(1, 2, 3)));
  }
}

// With n rows the height is 2g + (n - 1)g + 2gn, so n = 0 leaves 2g - g = g. The width is 11g, as
// there is no text to add. Both are differences of two rounded coordinates, hence the doubled
// tolerance.
TEST(Legend, NoEntriesStillGiveABox) {
  const double g = metrics_of({}).row / 2.0;
  ChartCanvas c;
  LegendArray a;
  a.frame_on = 1;
  PAINTCHARTLEGEND(c.g, 100, 100, a, {});
  const auto rects = c.rec.named("Rectangle");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_NEAR(static_cast<double>(rects[0].args[2] - 1 - rects[0].args[0]), 11.0 * g, 1.01);
  EXPECT_NEAR(static_cast<double>(rects[0].args[3] - rects[0].args[1] - 1), g, 1.01);
  EXPECT_TRUE(c.rec.named("TextOut").empty());
}
