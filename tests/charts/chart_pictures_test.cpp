/*
 * Draws a sample of each chart kind on its own canvas and saves it as a PNG file. A table pairs
 * file names with drawing functions, and the loop at the end runs them and checks the results.
 * Kinds with axes share one helper that paints the empty chart and completes the array used by the
 * series.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "chart_fixture.h"
#include "charts/chart/charts.h"

using namespace bx::charts;
using bx::graphics::Color;
using bx::graphics::GRAPHICS;
using bx::test::ChartCanvas;

// One picture of each chart kind, saved under the build folder for a reviewer to look at; the
// test checks only that each was drawn and written.
TEST(ChartPictures, OneOfEachKindIsSaved) {
  const std::filesystem::path folder = std::filesystem::path(BLATTIX_BINARY_DIR) / "chart_pictures";
  std::filesystem::create_directories(folder);

  // Takes the array by reference, because PAINTCHARTEMPTY completes it for the series call that
  // follows. It must run first, as its background would cover a series painted earlier.
  const auto axes = [](ChartCanvas& c, ChartArray& a) {
    a.x.title = "Jahr";
    a.y.title = "Anzahl";
    a.grid = 3;
    a.frame_on = 1;
    a.background_on = 1;
    a.background_colour.emplace(Color(240, 240, 255));
    a.y.arrow = 1;
    PAINTCHARTEMPTY(c.g, 300, 220, a);
  };
  const DataRows bars{{-60, 40.0, std::nullopt}, {-20, 80.0, std::nullopt}, {20, -30.0, std::nullopt},
                      {60, 60.0, std::nullopt}};
  // No row adds up to more than 90, so the stacked pillars stay below the default axis end of 100.
  const DataRows groups{{-60, std::vector<double>{20, 40, 30}, std::nullopt},
                        {-20, std::vector<double>{30, 10, 50}, std::nullopt},
                        {20, std::vector<double>{10, 20, 30}, std::nullopt},
                        {60, std::vector<double>{40, 30, 20}, std::nullopt}};
  const DataRows curve = SETMATHGRAPHARRAY([](double x) { return 80.0 * std::sin(x / 30.0); }, -90, 90, 13);

  // The functions hold the data and the helper by reference, so they may run only while this
  // test's locals exist.
  const std::vector<std::pair<std::string, std::function<void(ChartCanvas&)>>> kinds{
      {"empty", [&](ChartCanvas& c) { ChartArray a; axes(c, a); }},
      {"bar", [&](ChartCanvas& c) { ChartArray a; axes(c, a); PAINTCHARTBAR(c.g, 300, 220, a, bars, ColourArg(9.0)); }},
      {"pillar", [&](ChartCanvas& c) {
         ChartArray a; axes(c, a);
         // Local to this entry, since the painter can grow the list and fill its empty cells.
         ColourList colours{ColourArg(12.0), ColourArg(10.0), ColourArg(9.0)};
         PAINTCHARTPILLAR(c.g, 300, 220, a, groups, colours);
       }},
      {"multibar", [&](ChartCanvas& c) {
         ChartArray a; axes(c, a);
         ColourList colours{ColourArg(12.0), ColourArg(10.0), ColourArg(9.0)};
         PAINTCHARTMULTIBAR(c.g, 300, 220, a, groups, colours, 0.2);
       }},
      {"line", [&](ChartCanvas& c) { ChartArray a; axes(c, a); PAINTCHARTLINE(c.g, 300, 220, a, curve, 1.0, ColourArg(12.0)); }},
      {"spline", [&](ChartCanvas& c) { ChartArray a; axes(c, a); PAINTCHARTSPLINE(c.g, 300, 220, a, curve, 0.0, 1.0, ColourArg(9.0)); }},
      {"scatter", [&](ChartCanvas& c) { ChartArray a; axes(c, a); PAINTCHARTSCATTER(c.g, 300, 220, a, curve); }},
      {"area", [&](ChartCanvas& c) {
         ChartArray a; axes(c, a);
         // groups is const and shared with other entries, so this one works on its own copy.
         DataRows rows = groups;
         ColourList colours{ColourArg(13.0), ColourArg(11.0), ColourArg(14.0)};
         PAINTCHARTINTEGRAL(c.g, 300, 220, a, rows, colours, 1.0, 1.0);
       }},
      {"pie", [&](ChartCanvas& c) {
         PieRows rows{{3, "%", ColourArg(12.0), false}, {2, "Wald %", ColourArg(10.0), true}, {1, "See", ColourArg(9.0), false}};
         PAINTCHARTPIE(c.g, 300, 220, 150, rows, 1.0);
       }},
      {"legend", [&](ChartCanvas& c) {
         LegendArray l{5.0, 12.0, 1.0, ColourArg(16.0), 1.0, ColourArg(7.0), 1.0};
         PAINTCHARTLEGEND(c.g, 300, 220, l,
                          {{"Wald", ColourArg(10.0), std::nullopt}, {"Siedlung", ColourArg(12.0), 2.0},
                           {"See", ColourArg(9.0), std::nullopt}},
                          10);
       }},
  };
  for (const auto& [name, draw] : kinds) {
    // A new canvas for each kind keeps colours and fonts from carrying over to the next picture.
    ChartCanvas c(600, 450);
    draw(c);
    // One pixel of the 270000 that is not white is enough to pass.
    EXPECT_LT(bx::test::count_of(c.image(), bx::test::kWhite), 600 * 450) << name;
    const std::filesystem::path file = folder / (name + ".png");
    // The result of save() matters, because a picture left by an earlier run would satisfy the
    // file check alone.
    EXPECT_TRUE(c.image().save(QString::fromStdString(file.string()), "PNG")) << name;
    EXPECT_TRUE(std::filesystem::exists(file)) << name;
  }
}
