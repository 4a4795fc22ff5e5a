#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chart_fixture.h"
#include "charts/chart/pie_chart.h"
#include "support/ink.h"

using namespace bx::charts;
using bx::graphics::Color;
using bx::graphics::GRAPHICS;
using bx::test::at;
using bx::test::ChartCanvas;

namespace {

using Angles = std::vector<std::pair<double, double>>;

// The pixel at distance r from the centre in the direction of angle a (degrees clockwise from up).
bx::platform::ColorRef pixel_at(const ChartCanvas& c, double cx, double cy, double r, double a) {
  const double rad = a * std::numbers::pi / 180.0;
  return at(c.image(), static_cast<int>(std::lround(cx + r * std::sin(rad))),
            static_cast<int>(std::lround(cy + r * std::cos(rad))));
}

PieRow pie_row(double value, std::string label = {}, std::optional<ColourArg> colour = {}) {
  return {value, std::move(label), colour, std::nullopt};
}

}  // namespace

TEST(PieChart, SectorAnglesAndPercentages) {
  const struct {
    std::vector<double> values;
    Angles angles;
    std::vector<double> percentages;
  } cases[] = {
      {{1, 1, 1}, {{0, 120}, {120, 240}, {240, 360}}, {33, 33, 34}},
      {{1, 3}, {{0, 90}, {90, 360}}, {25, 75}},
      {{449.5, 449.5, 1}, {{0, 180}, {180, 360}, {360, 360}}, {50, 50, 0}},
      {{0, 2, 2}, {{0, 0}, {0, 180}, {180, 360}}, {0, 50, 50}},
      {{3, -1, 2}, {{0, 270}, {270, 180}, {180, 360}}, {75, -25, 50}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(pie_angles(k.values), k.angles);
    EXPECT_EQ(pie_percentages(k.values), k.percentages);
  }
  // Nothing to divide by: no angles, no percentages.
  EXPECT_TRUE(pie_angles({}).empty());
  EXPECT_TRUE(pie_angles({2, -2}).empty());
  EXPECT_TRUE(pie_percentages({0, 0}).empty());
}

TEST(PieChart, SectorsFilledInTheirColours) {
  ChartCanvas c;
  PieRows rows{pie_row(1, "", 12.0), pie_row(1, "", 10.0), pie_row(1, "", 9.0)};
  PAINTCHARTPIE(c.g, 200, 200, 100, rows);
  EXPECT_EQ(pixel_at(c, 200, 200, 60, 60), bx::test::kRed);
  EXPECT_EQ(pixel_at(c, 200, 200, 60, 180), bx::test::kGreen);
  EXPECT_EQ(pixel_at(c, 200, 200, 60, 300), bx::test::kBlue);
  EXPECT_EQ(pixel_at(c, 200, 200, 110, 60), bx::test::kWhite);
  // Edges at 0, 120 and 240 degrees: just either side of 120 the colours change.
  EXPECT_EQ(pixel_at(c, 200, 200, 80, 115), bx::test::kRed);
  EXPECT_EQ(pixel_at(c, 200, 200, 80, 125), bx::test::kGreen);
  EXPECT_EQ(pixel_at(c, 200, 200, 80, 235), bx::test::kGreen);
  EXPECT_EQ(pixel_at(c, 200, 200, 80, 245), bx::test::kBlue);
}

TEST(PieChart, RowsAreCompletedForTheCaller) {
  ChartCanvas c;
  c.g.SETFILLCOLOR(Color(10, 20, 30));
  PieRows rows{pie_row(5), {5, "x", Color(1, 1, 1), true}};
  rows[0].label.reset();
  PAINTCHARTPIE(c.g, 200, 200, 100, rows);
  EXPECT_EQ(rows[0].label, std::string());
  EXPECT_EQ(rows[0].colour, ColourArg(Color(10, 20, 30)));
  EXPECT_EQ(rows[0].pulled, false);
  EXPECT_EQ(rows[1].pulled, true);

  // Without a total the rows are completed all the same, and nothing is drawn.
  for (PieRows empty : {PieRows{}, PieRows{pie_row(0), pie_row(0)}, PieRows{pie_row(1), pie_row(-1)}}) {
    ChartCanvas d;
    PAINTCHARTPIE(d.g, 200, 200, 100, empty);
    EXPECT_TRUE(d.calls({"Pie"}).empty());
    for (const PieRow& r : empty) EXPECT_TRUE(r.colour && r.label && r.pulled);
  }
}

TEST(PieChart, PulledOutSectorMovesAFifthOfTheRadius) {
  ChartCanvas c;
  PieRows rows{{1, "", 12.0, true}, {3, "", 10.0, false}};
  PAINTCHARTPIE(c.g, 200, 200, 100, rows);
  // The first sector (0 to 90 degrees) moved 20 along 45 degrees: its tip lies at about
  // (214, 214), so the point 10 beyond the centre along 45 degrees is red, and the centre itself
  // belongs to the green sector only.
  EXPECT_EQ(pixel_at(c, 200, 200, 25, 45), bx::test::kRed);
  EXPECT_EQ(pixel_at(c, 200, 200, 110, 45), bx::test::kRed);
  EXPECT_EQ(pixel_at(c, 200, 200, 110, 200), bx::test::kWhite);
}

TEST(PieChart, LabelsTextsPlacesAndColours) {
  const struct {
    const char* what;
    std::vector<std::string> labels;
    std::vector<std::size_t> lengths;  // of the drawn texts
  } cases[] = {
      {"percent mode", {"%", "Wald %"}, {3, 8}},                  // "25%", "Wald 75%"
      {"value mode: the % stays plain text", {"#", "%"}, {1, 1}},  // "1", "%"
      {"a label with both decides for percent", {"% #", "#"}, {5, 1}},
      {"no placeholder", {"a", "bc"}, {1, 2}},
  };
  for (const auto& k : cases) {
    ChartCanvas c;
    PieRows rows{pie_row(1, k.labels[0], 12.0), pie_row(3, k.labels[1], 10.0)};
    PAINTCHARTPIE(c.g, 200, 200, 100, rows);
    const auto texts = c.rec.named("TextOut");
    ASSERT_EQ(texts.size(), 2u) << k.what;
    EXPECT_EQ(static_cast<std::size_t>(texts[0].args[2]), k.lengths[0]) << k.what;
    EXPECT_EQ(static_cast<std::size_t>(texts[1].args[2]), k.lengths[1]) << k.what;
  }

  // Labels take the inverse of their sector's colour unless a label colour is given.
  ChartCanvas c;
  PieRows rows{pie_row(1, "%", 12.0), pie_row(1, "b", 9.0)};
  PAINTCHARTPIE(c.g, 200, 200, 100, rows);
  const auto colours = bx::test::selected_at(c.rec, "SetTextColor", "TextOut");
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0].args[0], 0xFFFF00);  // on red: cyan
  EXPECT_EQ(colours[1].args[0], 0x00FFFF);  // on blue: yellow

  ChartCanvas d;
  d.g.SETSTRINGCOLOR(Color(1, 2, 3));
  PAINTCHARTPIE(d.g, 200, 200, 100, rows, std::nullopt, ColourArg(10.0));
  const auto given = bx::test::selected_at(d.rec, "SetTextColor", "TextOut");
  ASSERT_EQ(given.size(), 2u);
  for (const auto& t : given) EXPECT_EQ(t.args[0], bx::test::kGreen);
  EXPECT_EQ(d.g._NTEXTCOLOR, GRAPHICS::CHANGECOLOR2RGB(Color(1, 2, 3)));
}

TEST(PieChart, LonePlaceholderIsCentredAndLevel) {
  ChartCanvas c;
  PieRows rows{pie_row(1, "%", 12.0), pie_row(1, "links", 9.0), pie_row(2, "", 10.0)};
  PAINTCHARTPIE(c.g, 200, 200, 100, rows);
  const auto fonts = bx::test::selected_at(c.rec, "SelectFont", "TextOut");
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].args[2], 0);  // escapement of the lone "%": level
  EXPECT_NE(fonts[1].args[2], 0);  // the word runs along its sector (middle angle 135)
  // The lone label is centred on the point 0.8 R from the centre along 45 degrees, about
  // (256.6, 256.6): its text starts left of that point and its lower edge lies below it.
  const auto texts = c.rec.named("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_LT(texts[0].args[0], 256);
  EXPECT_GT(texts[0].args[0], 216);
  EXPECT_LT(texts[0].args[1], 257);
}

TEST(PieChart, OutlineInTheLineColourOrTheSectorsOwn) {
  const struct {
    NumberArg outline;
    bool own;
  } cases[] = {{1.0, false}, {std::nullopt, true}, {0.0, true}, {2.0, true}, {-1.0, true}, {true, true}};
  for (const auto& k : cases) {
    ChartCanvas c;
    c.g.SETLINECOLOR(9.0);
    PieRows rows{pie_row(1, "", 12.0), pie_row(1, "", 10.0)};
    PAINTCHARTPIE(c.g, 200, 200, 100, rows, k.outline);
    const auto pens = c.rec.named("SelectPen");
    ASSERT_FALSE(pens.empty());
    EXPECT_EQ(pens.front().args[2], k.own ? bx::test::kRed : bx::test::kBlue) << k.outline.value().value_or(-9);
    EXPECT_EQ(c.g._NLINECOLOR, GRAPHICS::CHANGENUM2RGB(9.0));
  }
}

// Labels on the picture: each word runs along the middle of its sector, inside the pie, and
// touches its label point at R / 1.05 with its end (right half of the pie) or its start (left
// half); the lone placeholder stands level on its point at 0.8 R.
TEST(PieChart, LabelsStandOnTheirLabelPointsInsideThePie) {
  ChartCanvas c;
  PieRows rows{pie_row(1, "Wald", 14.0), pie_row(1, "Feld", 10.0), pie_row(1, "%", 11.0), pie_row(1, "Ort", 13.0)};
  PAINTCHARTPIE(c.g, 200, 200, 150, rows, 0.0, ColourArg(Color(0, 0, 0)));
  const double middles[] = {45.0, 135.0, 225.0, 315.0};  // degrees from the upward vertical, clockwise
  const char* const names[] = {"Wald", "Feld", "%", "Ort"};
  for (int i = 0; i < 4; ++i) {
    const double m = middles[i] / 180.0 * std::numbers::pi;
    const bool lone = i == 2;
    const double reach = lone ? 150 / 1.25 : 150 / 1.05;
    const double lx = 200 + reach * std::sin(m), ly = 200 + reach * std::cos(m);
    // The label's ink: the black pixels within its sector's quarter of the canvas.
    const int left = std::sin(m) > 0 ? 200 : 0, bottom = std::cos(m) > 0 ? 200 : 0;
    const auto ink = bx::test::ink_box(c.image(), bx::test::ink_of(bx::test::kBlack),
                                       {left + 1, bottom + 1, left + 198, bottom + 198});
    ASSERT_TRUE(ink) << names[i];
    for (const int x : {ink->left, ink->right})
      for (const int y : {ink->bottom, ink->top})
        EXPECT_LT(std::hypot(x - 200.0, y - 200.0), 151.0) << names[i] << ": inside the pie";
    if (lone) {
      EXPECT_NEAR(ink->centre_x(), lx, 2.0);
      EXPECT_NEAR(ink->centre_y(), ly, 2.0);
      continue;
    }
    // Along the radius: the box's outer corner is the label point, its inner corner nearer the
    // centre by the word's length.
    const double outer_x = std::sin(m) > 0 ? ink->right : ink->left;
    const double outer_y = std::cos(m) > 0 ? ink->top : ink->bottom;
    EXPECT_LT(std::hypot(outer_x - lx, outer_y - ly), 8.0) << names[i] << ": at its label point";
    EXPECT_GT(ink->right - ink->left, 10) << names[i] << ": turned along the radius";
    EXPECT_GT(ink->top - ink->bottom, 10) << names[i] << ": turned along the radius";
  }
}
