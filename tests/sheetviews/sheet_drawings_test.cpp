// What the five sheet drawings put on a 1000 x 1000 memory canvas for real sheets of a small
// register: geometry checked through the drawings' own results, the canvas by pixel probes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "canvas_probe.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/strips.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "platform/qt/gdi/dc.h"
#include "sheet_register.h"
#include "shell/globals.h"
#include "sheetviews/frame/paint_frame.h"
#include "sheetviews/windows/blattschnitt.h"
#include "sheetviews/windows/blattwerke.h"
#include "sheetviews/windows/grundkarten.h"
#include "sheetviews/windows/neunblatt.h"
#include "sheetviews/windows/vierblatt.h"

namespace bx::sheetviews {
namespace {

using test::ProbeCanvas;

constexpr platform::ColorRef kBlack = platform::rgb(0, 0, 0);
constexpr platform::ColorRef kDarkBlue = platform::rgb(0, 0, 160);
constexpr platform::ColorRef kDarkRed = platform::rgb(160, 0, 0);

class SheetDrawings : public test::SheetRegister {
 protected:
  void SetUp() override {
    SheetRegister::SetUp();
    // A flat background that none of the drawing colours has.
    shell::PROFIL.aFarben[3] = QColor(0, 128, 0);
    shell::PROFIL.aFarben[4] = QColor(0, 128, 0);
  }
};

WorldPoint midpoint(GkPoint a, GkPoint b, GkPoint centre) {
  return relative_to({(a.rechts + b.rechts) / 2.0, (a.hoch + b.hoch) / 2.0}, centre);
}

// The image column of the sheet's westernmost corner: with the margin factor 1.03 a single sheet
// (wider than high) leaves 1.5 % of the area on each side, 15 pixels of 1000.
int westernmost_column(const ProbeCanvas& canvas, const Corners& drawn, GkPoint centre) {
  int x = 1000;
  for (const GkPoint p : {drawn.sw, drawn.se, drawn.ne, drawn.nw})
    x = std::min(x, canvas.image_point(relative_to(p, centre).x, relative_to(p, centre).y).x());
  return x;
}

// A Gauß-Krüger point (texts) inside the sheet whose south-west corner is given, packed.
std::pair<std::string, std::string> point_inside(double lang, double breit) {
  double r = 0.0;
  double h = 0.0;
  core::GEOTOGK(graad(lang, 500.0), graad(breit, 300.0), r, h);
  return {core::zahl_text(r, 7, 0), core::zahl_text(h, 7, 0)};
}

TEST_F(SheetDrawings, EachWindowOfSheet5025IsSavedForReview) {
  select_sheet("5025");
  const std::vector<std::pair<std::string, std::unique_ptr<SheetDrawing>>> drawings = [] {
    std::vector<std::pair<std::string, std::unique_ptr<SheetDrawing>>> d;
    d.emplace_back("blattschnitt_5025", std::make_unique<BlattschnittDrawing>());
    d.emplace_back("vierblatt_5025", std::make_unique<VierblattDrawing>());
    d.emplace_back("neunblatt_5025", std::make_unique<NeunblattDrawing>());
    d.emplace_back("grundkarten_5025", std::make_unique<GrundkartenDrawing>());
    d.emplace_back("blattwerke_5025", std::make_unique<BlattwerkeDrawing>());
    return d;
  }();
  for (const auto& [name, drawing] : drawings) {
    ProbeCanvas canvas;
    ASSERT_TRUE(paint_in_frame(canvas.g, *drawing)) << name;
    canvas.save_for_review(name);
    EXPECT_TRUE(canvas.colour_near(0.0, 0.0, platform::rgb(0, 128, 0), 500)) << name << ": background painted";
  }
}

// ---- sheet cut ----

TEST_F(SheetDrawings, SheetCutOutlinesTheSheetWithItsCornerValues) {
  select_sheet("5025");
  ProbeCanvas canvas;
  BlattschnittDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  const Corners& c = d.drawn();
  for (const auto& [a, b] : {std::pair{c.sw, c.nw}, {c.nw, c.ne}, {c.ne, c.se}, {c.se, c.sw}}) {
    const WorldPoint m = midpoint(a, b, d.centre());
    EXPECT_TRUE(canvas.colour_near(m.x, m.y, kBlack)) << "edge midpoint " << m.x << "/" << m.y;
  }
  // 5025 reaches from 9°50' to 10°00' east and from 50°54' to 51°00' north.
  struct Expected {
    Corner corner;
    const char* lang;
    const char* breit;
  };
  for (const Expected& e : {Expected{Corner::SouthWest, "095000", "505400"}, {Corner::NorthWest, "095000", "510000"},
                            {Corner::NorthEast, "100000", "510000"}, {Corner::SouthEast, "100000", "505400"}}) {
    const CutCornerTexts t = d.corner_texts(e.corner);
    EXPECT_EQ(t.lang, e.lang + std::string(" Geogr. L\xE4nge"));
    EXPECT_EQ(t.breit, e.breit + std::string(" Geogr. Breite"));
    EXPECT_EQ(t.gk_rechts.substr(0, 1), "3") << t.gk_rechts;
    EXPECT_EQ(t.gk_rechts.size(), std::string("3565000 GK Rechts").size()) << t.gk_rechts;
    EXPECT_EQ(t.utm_ost.substr(0, 2), "32") << t.utm_ost;
    EXPECT_EQ(t.utm_ost.size(), std::string("32565000 UTM Ost").size()) << t.utm_ost;
  }
  // The title's margin keeps the outermost text rows, 1050 m out, inside the area.
  EXPECT_GT(canvas.image_point(relative_to(c.sw, d.centre()).x - 1050.0 - 175.0, 0.0).x(), 0);
}

// Where the texts along the edges of a corner stand: a band one text height wide, at the given
// distance outside (negative: inside) the edge, from 1000 to 2000 m along the edge from the corner
// toward its middle. Horizontal texts first, then vertical ones.
struct TextBand {
  Corner corner;
  bool vertical;
  double distance;
};
bool text_in_band(const ProbeCanvas& canvas, const Corners& drawn, GkPoint centre, const TextBand& b,
                  double height) {
  const GkPoint at = b.corner == Corner::SouthWest   ? drawn.sw
                     : b.corner == Corner::NorthWest ? drawn.nw
                     : b.corner == Corner::NorthEast ? drawn.ne
                                                     : drawn.se;
  const WorldPoint c = relative_to(at, centre);
  const bool west = b.corner == Corner::SouthWest || b.corner == Corner::NorthWest;
  const bool south = b.corner == Corner::SouthWest || b.corner == Corner::SouthEast;
  const double along = west ? 1.0 : -1.0;  // horizontal texts run from the corner toward the middle
  const double up = south ? 1.0 : -1.0;
  if (!b.vertical) {
    const double y = c.y - up * b.distance;
    return canvas.colour_in_box(c.x + along * 1000.0, y - height / 3.0, c.x + along * 2000.0, y + height / 3.0, kBlack);
  }
  const double x = c.x - along * b.distance;
  return canvas.colour_in_box(x - height / 3.0, c.y + up * 1000.0, x + height / 3.0, c.y + up * 2000.0, kBlack);
}

TEST_F(SheetDrawings, SheetCutTextsStandInRowsAndColumnsOutsideTheEdges) {
  select_sheet("5025");
  ProbeCanvas canvas;
  BlattschnittDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  for (const Corner corner : {Corner::SouthWest, Corner::NorthWest, Corner::NorthEast, Corner::SouthEast})
    for (const bool vertical : {false, true})
      for (const double distance : {350.0, 700.0, 1050.0}) {
        EXPECT_TRUE(text_in_band(canvas, d.drawn(), d.centre(), {corner, vertical, distance}, 350.0))
            << "corner " << static_cast<int>(corner) << (vertical ? " vertical " : " horizontal ") << distance;
      }
  // Nothing one text height beyond the outermost column and row.
  EXPECT_FALSE(text_in_band(canvas, d.drawn(), d.centre(), {Corner::SouthWest, true, 1400.0}, 350.0));
  EXPECT_FALSE(text_in_band(canvas, d.drawn(), d.centre(), {Corner::NorthEast, true, 1400.0}, 350.0));
}

TEST_F(SheetDrawings, MatchingSheetLabelsStandInsideTheirSheet) {
  const auto [r, h] = point_inside(100000.0, 505400.0);  // inside 5026
  select_point(r, h);
  ProbeCanvas canvas;
  VierblattDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  const Corners drawn = into_strip(d.sheets()[0].natural, d.frame().strip);
  for (const Corner corner : {Corner::SouthWest, Corner::NorthWest, Corner::NorthEast, Corner::SouthEast})
    for (const bool vertical : {false, true})
      EXPECT_TRUE(text_in_band(canvas, drawn, d.frame().view.centre, {corner, vertical, -500.0}, 500.0))
          << "corner " << static_cast<int>(corner) << (vertical ? " vertical" : " horizontal");
}

TEST_F(SheetDrawings, SheetCutAcrossAStripBoundaryIsDrawnInTheWesternStrip) {
  select_sheet("5028");  // 10°20' to 10°30': the eastern corners lie in strip 4
  ProbeCanvas canvas;
  BlattschnittDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  for (const GkPoint p : {d.drawn().sw, d.drawn().se, d.drawn().ne, d.drawn().nw}) EXPECT_EQ(core::STREIFEN(p.rechts), 3);
  const double width = d.drawn().se.rechts - d.drawn().sw.rechts;
  EXPECT_GT(width, 11000.0);
  EXPECT_LT(width, 12500.0);
  // The eastern corners still show the values of their own strip.
  EXPECT_EQ(d.corner_texts(Corner::NorthEast).gk_rechts.substr(0, 1), "4");
  EXPECT_EQ(d.corner_texts(Corner::SouthEast).gk_rechts.substr(0, 1), "4");
  EXPECT_EQ(d.corner_texts(Corner::NorthWest).gk_rechts.substr(0, 1), "3");
  const WorldPoint east = midpoint(d.drawn().ne, d.drawn().se, d.centre());
  EXPECT_TRUE(canvas.colour_near(east.x, east.y, kBlack));
}

// ---- matching sheets ----

TEST_F(SheetDrawings, MatchingSheetsAroundASharedCornerFormATwoByTwoGroup) {
  select_sheet("5025");  // the sheet and its neighbours sharing its south-west corner
  ProbeCanvas canvas;
  platform::DcRecorder rec;
  canvas.device.record(rec);
  VierblattDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  std::set<std::string> numbers;
  for (const auto& s : d.sheets()) numbers.insert(s.nummer);
  EXPECT_EQ(numbers, (std::set<std::string>{"5024", "5025", "5124", "5125"}));
  // Four circles per sheet, one shared corner circled by each sheet, and the current point.
  EXPECT_EQ(rec.named("Ellipse").size(), 4u * 4u + 1u);
  // The shared corner lies in the middle of the group.
  const WorldPoint shared = relative_to(into_strip(d.sheets().front().natural.sw, d.frame().strip), d.frame().view.centre);
  EXPECT_LT(std::abs(shared.x), 300.0);
  EXPECT_LT(std::abs(shared.y), 300.0);
}

TEST_F(SheetDrawings, ASingleMatchingSheetFillsTheAreaButForTheMargin) {
  const auto [r, h] = point_inside(100000.0, 505400.0);  // inside 5026
  select_point(r, h);
  ASSERT_EQ(core::KARTENPARAMETER.cBlattNummer2, "");
  ProbeCanvas canvas;
  VierblattDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  ASSERT_EQ(d.sheets().size(), 1u);
  const Corners drawn = into_strip(d.sheets()[0].natural, d.frame().strip);
  EXPECT_NEAR(westernmost_column(canvas, drawn, d.frame().view.centre), 15, 1);
  const WorldPoint edge = midpoint(drawn.sw, drawn.nw, d.frame().view.centre);
  EXPECT_TRUE(canvas.colour_near(edge.x, edge.y, kBlack));
}

// ---- neighbouring sheets ----

TEST_F(SheetDrawings, NeighbouringSheetsComeRowByRowFromTheNorthWest) {
  select_sheet("5025");
  ProbeCanvas canvas;
  NeunblattDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  std::vector<std::string> numbers;
  for (const auto& s : d.sheets()) numbers.push_back(s.nummer);
  EXPECT_EQ(numbers,
            (std::vector<std::string>{"5025", "4924", "4925", "4926", "5024", "5026", "5124", "5125", "5126"}));
  // The current sheet lies in the middle of the block; its outline is drawn.
  const Corners current = into_strip(d.sheets()[0].natural, d.frame().strip);
  const WorldPoint north = midpoint(current.nw, current.ne, d.frame().view.centre);
  EXPECT_LT(std::abs(north.x), 300.0);
  EXPECT_TRUE(canvas.colour_near(north.x, north.y, kBlack));
  // A neighbour's corners follow from the current sheet's corner: 4924 lies north-west of it.
  EXPECT_NEAR(d.sheets()[1].natural.se.rechts, d.sheets()[0].natural.nw.rechts, 1.0);
  EXPECT_NEAR(d.sheets()[1].natural.se.hoch, d.sheets()[0].natural.nw.hoch, 1.0);
}

TEST_F(SheetDrawings, ASheetWithoutNeighboursIsCentredAlone) {
  select_sheet("4611");
  ProbeCanvas canvas;
  NeunblattDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  ASSERT_EQ(d.sheets().size(), 1u);
  const Corners drawn = into_strip(d.sheets()[0].natural, d.frame().strip);
  const WorldPoint west = midpoint(drawn.sw, drawn.nw, d.frame().view.centre);
  EXPECT_TRUE(canvas.colour_near(west.x, west.y, kBlack));
  EXPECT_NEAR(westernmost_column(canvas, drawn, d.frame().view.centre), 15, 1);
  // The current point: a dark blue circle of 250 m.
  const WorldPoint p = relative_to(current_point(d.frame().strip), d.frame().view.centre);
  EXPECT_TRUE(canvas.colour_near(p.x + 250.0, p.y, kDarkBlue));
  EXPECT_FALSE(canvas.colour_near(p.x, p.y, kDarkBlue, 0)) << "outline only";
}

// ---- base-map grid ----

TEST_F(SheetDrawings, TheBaseMapGridRunsOnWholeKilometresAroundTheSheet) {
  select_sheet("5025");
  ProbeCanvas canvas;
  GrundkartenDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  ASSERT_TRUE(d.placed());
  const GrundkartenDrawing::Box& b = d.box();
  for (const double v : {b.west, b.east, b.south, b.north}) EXPECT_EQ(std::fmod(v, 2000.0), 0.0) << v;
  const Corners& s = d.drawn();
  EXPECT_LE(b.west, std::min(s.sw.rechts, s.nw.rechts));
  EXPECT_GT(b.west + 2000.0, std::min(s.sw.rechts, s.nw.rechts));
  EXPECT_GE(b.north, std::max(s.nw.hoch, s.ne.hoch));
  EXPECT_LT(b.north - 2000.0, std::max(s.nw.hoch, s.ne.hoch));

  // Grid lines in dark red on the kilometre lines (probed in the upper part of a cell, clear of
  // the labels), the sheet outline in dark blue.
  const GkPoint c = d.centre();
  for (double x = b.west; x <= b.east; x += 2000.0)
    EXPECT_TRUE(canvas.colour_near(x - c.rechts, b.south + 1500.0 - c.hoch, kDarkRed)) << "line at " << x;
  const double y = std::floor((s.sw.hoch + s.nw.hoch) / 2.0 / 2000.0) * 2000.0 + 1500.0;
  const double t = (y - s.sw.hoch) / (s.nw.hoch - s.sw.hoch);
  const double x = s.sw.rechts + t * (s.nw.rechts - s.sw.rechts);
  EXPECT_TRUE(canvas.colour_near(x - c.rechts, y - c.hoch, kDarkBlue)) << "west edge of the sheet";

  // Labels: every cell but those of the line E and of the line N, with its south-west corner's
  // kilometres; the northing falls by 2 from row to row.
  const auto labels = d.labels();
  const auto columns = static_cast<std::size_t>((b.east - b.west) / 2000.0);
  const auto rows = static_cast<std::size_t>((b.north - b.south) / 2000.0);
  ASSERT_EQ(labels.size(), 2 * columns * rows);
  for (std::size_t i = 0; i < labels.size(); i += 2) {
    const auto row = i / 2 / columns;
    const auto column = i / 2 % columns;
    const double west = b.west + 2000.0 * static_cast<double>(column);
    const double south = b.north - 2000.0 * static_cast<double>(row + 1);
    EXPECT_EQ(labels[i].text, "R" + core::zahl_text(west / 1000.0, 4, 0));
    EXPECT_EQ(labels[i + 1].text, "H" + core::zahl_text(south / 1000.0, 4, 0));
    EXPECT_EQ(labels[i].rechts, west + 75.0);
    EXPECT_EQ(labels[i].hoch, south);
    EXPECT_EQ(labels[i + 1].hoch, south + 400.0);
  }
}

TEST_F(SheetDrawings, TheWesternGridColumnOnAStripBoundaryCarriesTheWesternStripsValue) {
  select_sheet("5029");  // its western edge lies on 10°30', the boundary of strips 3 and 4
  ProbeCanvas canvas;
  GrundkartenDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  ASSERT_EQ(core::STREIFEN(d.box().west), 4);
  const auto columns = static_cast<std::size_t>((d.box().east - d.box().west) / 2000.0);
  const auto labels = d.labels();
  int western = 0;
  for (std::size_t i = 0; i < labels.size(); i += 2) {
    const std::string& r = labels[i].text;
    if (i / 2 % columns != 0) {
      EXPECT_EQ(r.substr(0, 2), "R4") << r;
      continue;
    }
    if (r.substr(0, 2) == "R4") continue;
    ++western;
    // The even kilometre at or west of the sheet's western edge, counted in strip 3.
    double r3 = 0.0;
    double h3 = 0.0;
    core::GEOTOGK(core::KARTENPARAMETER.fEckGeoLangGr1, core::KARTENPARAMETER.fEckGeoBreitGr1, r3, h3, 3);
    const double km = std::stod(r.substr(1));
    EXPECT_EQ(std::fmod(km, 2.0), 0.0) << r;
    EXPECT_LE(km * 1000.0, r3) << r;
    EXPECT_GT(km * 1000.0 + 2000.0, r3 - 10.0) << r;
  }
  EXPECT_GT(western, 0) << "no row took the western strip's value";
}

TEST_F(SheetDrawings, AFailedCornerConversionDrawsNoGrid) {
  select_sheet("5025");
  // A corner 6 minutes north of this latitude lies beyond the pole: its conversion fails.
  core::KARTENPARAMETER.fEckGeoBreitGr1 = 895800.0;
  ProbeCanvas canvas;
  platform::DcRecorder rec;
  canvas.device.record(rec);
  GrundkartenDrawing d;
  EXPECT_TRUE(paint_in_frame(canvas.g, d));
  EXPECT_FALSE(d.placed());
  EXPECT_TRUE(rec.named("LineTo").empty());
  EXPECT_TRUE(rec.named("TextOut").empty());
  EXPECT_EQ(test::pixel(canvas.device.image(), 500, 500), platform::rgb(0, 128, 0)) << "background only";
}

// ---- map series ----

TEST_F(SheetDrawings, MapSeriesOf4611PlacesEachSheetByItsNumber) {
  select_sheet("4611");
  ProbeCanvas canvas;
  BlattwerkeDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  const SeriesLayout& l = d.layout();
  struct R {
    double x1, y1, x2, y2;
  };
  const std::vector<R> rects = {{-4000, -4000, 4000, 4000}, {-3000, -3000, -2000, -2000},
                                {-4000, -4000, -2000, -2000}, {-4000, -4000, 0, 0}};
  ASSERT_EQ(l.rects.size(), rects.size());
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_EQ(l.rects[i].lower_left.x, rects[i].x1) << i;
    EXPECT_EQ(l.rects[i].lower_left.y, rects[i].y1) << i;
    EXPECT_EQ(l.rects[i].upper_right.x, rects[i].x2) << i;
    EXPECT_EQ(l.rects[i].upper_right.y, rects[i].y2) << i;
  }
  struct L {
    double x, y;
    std::string nummer;
    bool named;
    double scale;
  };
  const std::vector<L> labels = {{-2500, -2500, "4611", false, 0.25}, {2000, -1000, "4611", true, 0.3},
                                 {-3000, -3500, "L4710", false, 0.3}, {2000, -3000, "L4710", true, 0.3},
                                 {-2000, -1000, "C4710", true, 0.3},  {0, 2000, "CC4710", true, 0.6}};
  ASSERT_EQ(l.labels.size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(l.labels[i].at.x, labels[i].x) << i;
    EXPECT_EQ(l.labels[i].at.y, labels[i].y) << i;
    EXPECT_EQ(l.labels[i].nummer, labels[i].nummer) << i;
    EXPECT_EQ(!l.labels[i].name.empty(), labels[i].named) << i;
    EXPECT_EQ(l.labels[i].scale, labels[i].scale) << i;
  }
  EXPECT_EQ(l.labels[1].name, "Leverkusen-Ost");
  // Outlines on the canvas: the TK25 cell's lower edge and the square's right edge.
  EXPECT_TRUE(canvas.colour_near(-2500.0, -3000.0, kBlack));
  EXPECT_TRUE(canvas.colour_near(4000.0, 1000.0, kBlack));
}

TEST_F(SheetDrawings, MapSeriesLeavesOutTheSheetsTheRegistersLack) {
  struct Case {
    std::string name;
    SeriesSheets sheets;
    std::size_t rects;
    std::vector<std::string> labelled;
  };
  const std::vector<Case> cases = {
      {"no TK25 name", {"4611", "L4710", "C4710", "CC4710", "", "L", "C", "CC"}, 3, {"L4710", "L4710", "C4710", "CC4710"}},
      {"columns 0 and 1 have no TK100 and TK200", {"4601", "L4700", "", "", "A", "B", "", ""}, 3,
       {"4601", "4601", "L4700", "L4700"}},
      {"no smaller-scale names", {"4611", "L4710", "C4710", "CC4710", "A", "", "", ""}, 2, {"4611", "4611"}},
  };
  for (const Case& c : cases) {
    const SeriesLayout l = series_layout(c.sheets);
    EXPECT_EQ(l.rects.size(), c.rects) << c.name;
    std::vector<std::string> labelled;
    for (const SeriesLabel& label : l.labels) labelled.push_back(label.nummer);
    EXPECT_EQ(labelled, c.labelled) << c.name;
    EXPECT_EQ(l.rects.front().upper_right.x, 4000.0) << c.name << ": the square is always drawn";
  }
}

}  // namespace
}  // namespace bx::sheetviews
