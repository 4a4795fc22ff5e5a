// Shapefile layers on a canvas: the registry and its aliases, drawing with view box and layer
// area, record choice, colour states, the canvas put back after a drawing, and the overview map
// of the register's state borders.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <QGuiApplication>

#include "graphics/canvas/canvas_snapshot.h"
#include "graphics/canvas/graphics.h"
#include "graphics/shape/shapefile.h"
#include "graphics/shape/shapehandle.h"
#include "platform/sys/fs_path.h"
#include "support/fake_devices.h"
#include "support/qt_app.h"
#include "support/paths.h"
#include "support/shape_writer.h"

namespace bx::graphics {
namespace {

using platform::DcCall;
using platform::DcRecorder;
using test::ShapeFileWriter;

std::vector<ShapePoint> square(double x, double y, double size) {
  return {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}};
}

constexpr RgbValue kRed = 0x0000FF;
constexpr RgbValue kGreen = 0x00FF00;
constexpr RgbValue kBlue = 0xFF0000;
constexpr RgbValue kWhite = 0xFFFFFF;

// Four squares of side 10 at 0, 20, 40 and 200 (the last far outside the usual view box).
ShapeFileWriter squares() {
  ShapeFileWriter w;
  for (const double at : {0.0, 20.0, 40.0, 200.0}) w.add(test::parts_content(5, {square(at, at, 10)}));
  return w;
}

class ShapeLayer : public ::testing::Test {
 protected:
  ShapeLayer() : device_(2, {101, 101}), g_(device_) { device_.record(rec_); }

  std::string write(const ShapeFileWriter& w, const std::string& stem = "layer") {
    return platform::path_text(w.write(dir_.path() / stem));
  }
  // The colour at device pixel (x, y), y upward.
  RgbValue at(int x, int y) const { return test::pixel(device_.image(), x, device_.image().height() - 1 - y); }
  // The first point of every polygon drawn, in order.
  std::vector<std::pair<std::int64_t, std::int64_t>> polygons_drawn() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const DcCall& c : rec_.named("Polygon")) out.emplace_back(c.args[0], c.args[1]);
    return out;
  }
  SHAPEFILE* layer(std::string_view alias) const {
    return g_._OSHAPEHANDLE ? g_._OSHAPEHANDLE->layer(alias) : nullptr;
  }

  test::TempDir dir_;
  DcRecorder rec_;
  test::FakeImageDevice device_;
  GRAPHICS g_;
};

TEST_F(ShapeLayer, ColourArrayFillsRowsInOrderAndOutlinesTakeTheLineColour) {
  g_.SETLINECOLOR(Color(255, 0, 0));
  g_.SETSHAPEFILEOBJECT("grenze", write(squares()));
  g_.SETSHAPESELECTBOX("Grenze", 0, 0, 100, 100);
  g_.SETSHAPECOLORARRAY("GRENZE", std::vector<RgbValue>{kGreen, kBlue});
  g_.PAINTSHAPEFIGURES("GRENZE");
  // Factor 1: shapefile coordinates are device pixels here.
  EXPECT_EQ(at(5, 5), kGreen);
  EXPECT_EQ(at(25, 25), kBlue);
  EXPECT_EQ(at(45, 45), 0u);  // beyond the colour array: black
  EXPECT_EQ(at(0, 5), kRed);  // outline
  EXPECT_EQ(at(15, 15), kWhite);
  // The square outside the view box is not drawn at all.
  EXPECT_EQ(polygons_drawn(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 0}, {20, 20}, {40, 40}}));
}

TEST_F(ShapeLayer, CanvasIsPutBackAfterADrawing) {
  g_.SETWORLDSYSTEM(2.0, 3.0);
  g_.SETWORLDORIGIN(7, 9);
  g_.SETLINECOLOR(Color(1, 2, 3));
  g_.SETFILLCOLOR(Color(4, 5, 6));
  g_.SETCLIPREGION(3, 4, 50, 60, 0);
  const auto before = std::make_tuple(g_._FFACTORX, g_._FFACTORY, g_._NOFFSETX, g_._NOFFSETY, g_._NORIGINX,
                                      g_._NORIGINY, g_._NLINECOLOR, g_._NFILLCOLOR, g_._NCLIPX, g_._NCLIPY,
                                      g_._NCLIPWIDTH, g_._NCLIPHEIGHT, g_._NMARKERSURF);
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  g_.SETSHAPESELECTBOX("L", 0, 0, 100, 100);
  g_.SETSHAPESELECTAREA("L", 10, 20, 60, 50);  // area and box: the drawing clips
  g_.SETSHAPECOLORRANDOM("L");
  g_.PAINTSHAPEFIGURES("L");
  g_.PAINTSHAPECANVAS(write(squares(), "whole"), true, 7);
  const auto after = std::make_tuple(g_._FFACTORX, g_._FFACTORY, g_._NOFFSETX, g_._NOFFSETY, g_._NORIGINX,
                                     g_._NORIGINY, g_._NLINECOLOR, g_._NFILLCOLOR, g_._NCLIPX, g_._NCLIPY,
                                     g_._NCLIPWIDTH, g_._NCLIPHEIGHT, g_._NMARKERSURF);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(polygons_drawn().empty());
}

TEST_F(ShapeLayer, WithoutAViewBoxTheWholeFileFillsTheArea) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  g_.SETSHAPESELECTBOX("L", 0, 0, 30, 30);
  g_.SETSHAPEUNSELECTBOX("L");
  g_.PAINTSHAPEFIGURES("L");
  std::int64_t lo = 1000, hi = -1000;
  for (const DcCall& c : rec_.named("Polygon"))
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      lo = std::min(lo, c.args[i]);
      hi = std::max(hi, c.args[i]);
    }
  EXPECT_EQ(rec_.named("Polygon").size(), 4u);
  EXPECT_EQ(lo, 0);     // file Xmin / Ymin on the first column and row
  EXPECT_EQ(hi, 100);   // file Xmax / Ymax on the last (width - 1)
}

TEST_F(ShapeLayer, ViewBoxTestIsOnOnlyWhileTheFileSticksOut) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  SHAPEFILE* const found = layer("L");
  ASSERT_NE(found, nullptr);
  SHAPEFILE& l = *found;
  g_.SETSHAPESELECTBOX("L", 0, 0, 100, 100);
  EXPECT_TRUE(l.tests_selection());
  g_.SETSHAPEUNSELECTBOX("L");
  EXPECT_FALSE(l.tests_selection());
  g_.SETSHAPESELECTBOX("L", -5, -5, 500, 500);  // holds the whole file
  EXPECT_FALSE(l.tests_selection());
  EXPECT_EQ(l.view_box(), (ShapeBox{-5, -5, 500, 500}));
  // A box without width or height cannot be fitted and changes nothing.
  g_.SETSHAPESELECTBOX("L", 3, 0, 3, 100);
  g_.SETSHAPESELECTBOX("L", 0, 7, 100, 7);
  EXPECT_EQ(l.view_box(), (ShapeBox{-5, -5, 500, 500}));
  EXPECT_FALSE(l.tests_selection());
  g_.PAINTSHAPEFIGURES("L");
  EXPECT_EQ(rec_.named("Polygon").size(), 4u);
}

TEST_F(ShapeLayer, ARecordTouchingTheViewBoxIsDrawnWhole) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  g_.SETSHAPESELECTBOX("L", -20, -20, 20, 20);  // touches the second square's corner
  g_.PAINTSHAPEFIGURES("L");
  const auto polys = rec_.named("Polygon");
  ASSERT_EQ(polys.size(), 2u);
  // The second square is drawn whole: factor 2.5, so its far corner (30 + 20) x 2.5 lies
  // beyond the area.
  EXPECT_EQ(*std::max_element(polys[1].args.begin(), polys[1].args.end()), 125);
}

TEST_F(ShapeLayer, ExtractionChoosesRowsAndInversionTheRest) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  g_.SETSHAPESELECTBOX("L", 0, 0, 100, 100);
  g_.SETSHAPEUNSELECTBOX("L");  // every square inside the area
  using Firsts = std::vector<std::int64_t>;
  const auto drawn_rows = [&] {
    Firsts rows;
    for (const DcCall& c : rec_.named("Polygon")) {
      // Factor 100 / 210: the squares start at device x 0, 10, 19 and 95.
      const std::int64_t x = c.args[0];
      rows.push_back(x == 0 ? 1 : x == 10 ? 2 : x == 19 ? 3 : 4);
    }
    rec_.clear();
    return rows;
  };
  struct Step {
    const char* name;
    std::function<void()> act;
    Firsts rows;
  };
  const Step steps[] = {
      {"rows 2 and 4", [&] { g_.SETSHAPEEXTRACTREC("L", {2, 4}); }, {2, 4}},
      {"all but 2 and 4", [&] { g_.SETSHAPEEXTRACTREC("L", {2, 4}, true); }, {1, 3}},
      {"extraction off", [&] { g_.SETSHAPEUNEXTRACTREC("l"); }, {1, 2, 3, 4}},
      {"no row", [&] { g_.SETSHAPEEXTRACTREC("L", {}); }, {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    g_.PAINTSHAPEFIGURES("L");
    EXPECT_EQ(drawn_rows(), s.rows);
  }
}

TEST_F(ShapeLayer, RandomColoursStayUntilTheColoursAreReset) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  g_.SETSHAPEUNSELECTBOX("L");
  SHAPEFILE* const found = layer("L");
  ASSERT_NE(found, nullptr);
  SHAPEFILE& l = *found;
  const auto colours = [&] {
    std::vector<std::int32_t> c;
    for (const ShapeRow& r : l.rows()) c.push_back(r.colour);
    return c;
  };
  g_.SETSHAPECOLORRANDOM("L");
  g_.PAINTSHAPEFIGURES("L");
  const auto first = colours();
  ASSERT_EQ(first.size(), 4u);
  for (const auto c : first) EXPECT_NE(c, -1);
  g_.PAINTSHAPEFIGURES("L");
  EXPECT_EQ(colours(), first);
  g_.SETSHAPECOLORNORMAL("L");
  EXPECT_EQ(colours(), (std::vector<std::int32_t>(4, -1)));
  g_.SETSHAPECOLORRANDOM("L");
  g_.PAINTSHAPEFIGURES("L");
  EXPECT_NE(colours(), first);
}

TEST_F(ShapeLayer, ANewColourArrayDoesNotRecolourFixedRows) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  g_.SETSHAPESELECTBOX("L", 0, 0, 100, 100);
  g_.SETSHAPECOLORARRAY("L", std::vector<RgbValue>{kGreen, kGreen, kGreen});
  g_.PAINTSHAPEFIGURES("L");
  g_.SETSHAPECOLORARRAY("L", std::vector<RgbValue>{kBlue, kBlue, kBlue});
  g_.PAINTSHAPEFIGURES("L");
  EXPECT_EQ(at(5, 5), kGreen);
  g_.SETSHAPECOLORNORMAL("L");
  g_.SETSHAPECOLORARRAY("L", std::nullopt);  // keeps the blue array
  g_.PAINTSHAPEFIGURES("L");
  EXPECT_EQ(at(5, 5), kBlue);
}

TEST_F(ShapeLayer, TransparentLayersDrawOutlinesOnly) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  g_.SETSHAPESELECTBOX("L", 0, 0, 100, 100);
  g_.SETFILLCOLOR(Color(0, 0, 255));
  g_.PAINTSHAPEFIGURES("L");  // a new layer draws like SETSHAPECOLORTRANS
  EXPECT_EQ(at(5, 5), kWhite);
  EXPECT_EQ(at(0, 5), 0u);
  g_.SETSHAPECOLORNORMAL("L");  // canvas colours, filled
  g_.PAINTSHAPEFIGURES("L");
  EXPECT_EQ(at(5, 5), kBlue);
}

TEST_F(ShapeLayer, LayerAreaScalesAndClipsOnlyWithAViewBox) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  g_.SETSHAPESELECTAREA("L", 10, 20, 51, 41);
  g_.SETSHAPECOLORNORMAL("L");
  g_.PAINTSHAPEFIGURES("L");  // no view box: the whole file, scaled, no clip
  EXPECT_TRUE(rec_.named("SelectClipRgn").empty());
  const auto polys = rec_.named("Polygon");
  ASSERT_EQ(polys.size(), 4u);
  EXPECT_EQ(polys[0].args[0], 10);
  EXPECT_EQ(polys[0].args[1], 20);
  const auto& last = polys[3].args;
  EXPECT_EQ(*std::max_element(last.begin(), last.end()), 10 + 50);  // x of the file's right edge

}

TEST_F(ShapeLayer, LayerAreaWithAViewBoxClipsToTheArea) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  g_.SETSHAPESELECTAREA("L", 10, 20, 51, 41);
  g_.SETSHAPECOLORNORMAL("L");
  g_.SETFILLCOLOR(Color(0, 0, 255));
  // Factors 50 / 25 and 40 / 25: the second square covers x 50 to 70, y 52 to 68, and the
  // area ends before x 61 and y 61.
  g_.SETSHAPESELECTBOX("L", 0, 0, 25, 25);
  g_.PAINTSHAPEFIGURES("L");
  EXPECT_FALSE(rec_.named("SelectClipRgn").empty());
  EXPECT_EQ(rec_.named("Polygon").size(), 2u);
  EXPECT_EQ(at(10, 20), 0u);        // the first square's corner on the area's corner
  EXPECT_EQ(at(55, 56), kBlue);     // the second square inside the area
  EXPECT_EQ(at(65, 56), kWhite);    // cut at the area's right edge
  EXPECT_EQ(at(55, 64), kWhite);    // and at its upper edge
}

TEST_F(ShapeLayer, PointRecordsArePixelsOrCrosses) {
  ShapeFileWriter w;
  w.add(test::point_content(50, 50)).add(test::point_content(0, 0)).add(test::point_content(100, 100));
  const std::string file = write(w);
  g_.SETSHAPEFILEOBJECT("P", file);
  g_.SETSHAPEUNSELECTBOX("P");
  g_._NMARKERSURF = 1;
  g_.PAINTSHAPEFIGURES("P");
  EXPECT_EQ(rec_.named("SetPixelV").size(), 3u);
  rec_.clear();
  g_._NMARKERSURF = 5;
  g_.PAINTSHAPEFIGURES("P");
  EXPECT_EQ(rec_.named("SetPixelV").size(), 15u);
  rec_.clear();
  g_._NMARKERSURF = 1;
  g_.PAINTSHAPECANVAS(file, false, 7);  // marker code other than 1: crosses
  EXPECT_EQ(rec_.named("SetPixelV").size(), 15u);
  EXPECT_EQ(g_._NMARKERSURF, 1);
}

TEST_F(ShapeLayer, MultipatchPartsBecomeTrianglesOrPolygons) {
  const std::vector<ShapePoint> five = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 20}};
  ShapeFileWriter w;
  w.add(test::multipatch_content({five, five, {{0, 0}, {1, 1}}, five}, {0, 1, 0, 2}));
  w.add(test::parts_content(5, {}));  // no parts: nothing
  w.box({0, 0, 100, 100});
  g_.SETSHAPEFILEOBJECT("M", write(w));
  g_.PAINTSHAPEFIGURES("M");
  const auto polys = rec_.named("Polygon");
  ASSERT_EQ(polys.size(), 3u + 3u + 1u);
  // Strip: (1,2,3), (2,3,4), (3,4,5); fan: (1,2,3), (1,3,4), (1,4,5); ring: all five.
  EXPECT_EQ(polys[1].args, (std::vector<std::int64_t>{10, 0, 0, 10, 10, 10}));
  EXPECT_EQ(polys[4].args, (std::vector<std::int64_t>{0, 0, 0, 10, 10, 10}));
  EXPECT_EQ(polys[6].args.size(), 10u);
}

TEST_F(ShapeLayer, PolygonsOfSeveralPartsAreOneFigure) {
  ShapeFileWriter w;
  w.add(test::parts_content(5, {square(0, 0, 10), square(20, 20, 10)}));
  w.add(test::parts_content(3, {square(40, 40, 10), square(60, 60, 10)}));
  w.add(test::parts_content(3, {square(80, 80, 10)}));
  w.box({0, 0, 100, 100});
  g_.SETSHAPEFILEOBJECT("G", write(w));
  g_.PAINTSHAPEFIGURES("G");
  ASSERT_EQ(rec_.named("PolyPolygon").size(), 1u);
  EXPECT_EQ(rec_.named("PolyPolygon")[0].args[0], 5);  // counts first
  EXPECT_EQ(rec_.named("PolyPolygon")[0].args[1], 5);
  EXPECT_EQ(rec_.named("PolyPolyline").size(), 1u);
  EXPECT_EQ(rec_.named("Polyline").size(), 1u);
}

TEST_F(ShapeLayer, OwnColoursReachTheCanvasWhileAQueryBuildsTheTable) {
  ShapeFileWriter w;
  w.add(test::parts_content(5, {square(0, 0, 1)}));
  w.add(test::parts_content(3, {square(0, 0, 1)}));
  w.add(test::parts_content(5, {square(0, 0, 1)}));
  g_.SETSHAPEFILEOBJECT("Q", write(w));
  g_.SETSHAPECOLORARRAY("Q", std::vector<RgbValue>{11, 22, 33});
  std::uint32_t records = 0;
  std::optional<ShapeBox> box;
  g_.GETSHAPEFILEBOX("Q", records, box);
  EXPECT_EQ(records, 3u);
  EXPECT_EQ(g_._NFILLCOLOR, 33u);  // the last polygon's
  EXPECT_EQ(g_._NLINECOLOR, 22u);  // the last polyline's
  EXPECT_TRUE(rec_.named("Polygon").empty());
}

TEST_F(ShapeLayer, ShortReadEndsTheDrawingWithFailure) {
  const auto w = squares();
  g_.SETSHAPEFILEOBJECT("L", write(w));
  SHAPEFILE* const found = layer("L");
  ASSERT_NE(found, nullptr);
  SHAPEFILE& l = *found;
  EXPECT_TRUE(l.PAINTSHAPEFIGURES());
  auto cut = w.main_file();
  cut.resize(cut.size() - 20);
  test::write_bytes(dir_.path() / "layer.shp", cut);
  rec_.clear();
  EXPECT_FALSE(l.PAINTSHAPEFIGURES());
  EXPECT_EQ(rec_.named("Polygon").size(), 3u);  // drawn before the short read stay drawn
}

// ---- the registry ----

TEST_F(ShapeLayer, AliasesAreUpperCasedAndAKnownAliasKeepsItsFile) {
  const std::string a = write(squares(), "a");
  ShapeFileWriter one;
  one.add(test::point_content(1, 1)).add(test::point_content(2, 2));
  const std::string b = write(one, "b");
  g_.SETSHAPEFILEOBJECT("grenze", a);
  g_.SETSHAPEFILEOBJECT("GrEnZe", b);
  ASSERT_TRUE(g_._OSHAPEHANDLE);
  EXPECT_EQ(g_._OSHAPEHANDLE->aliases(), std::vector<std::string>{"GRENZE"});
  const SHAPEFILE* const grenze = layer("Grenze");
  ASSERT_NE(grenze, nullptr);
  EXPECT_EQ(grenze->file_name(), a);
  EXPECT_EQ(g_._OSHAPEHANDLE->current(), layer("GRENZE"));
  std::uint32_t records = 0;
  std::optional<ShapeBox> box;
  g_.GETSHAPEFILEBOX("grenze", records, box);
  EXPECT_EQ(records, 4u);
  // Umlauts are upper-cased in CP1252 as well.
  g_.SETSHAPEFILEOBJECT("gr\xFC" "n", b);
  EXPECT_NE(layer("GR\xDC" "N"), nullptr);
}

TEST_F(ShapeLayer, RefusedFileLeavesTheAliasFreeAndCallsDoNothing) {
  g_.SETSHAPEFILEOBJECT("A", write(squares(), "a"));
  g_.SETSHAPEFILEOBJECT("MISSING", platform::path_text(dir_.path() / "none.shp"));
  EXPECT_EQ(g_._OSHAPEHANDLE->current(), nullptr);
  EXPECT_EQ(g_._OSHAPEHANDLE->aliases(), std::vector<std::string>{"A"});
  g_.SETSHAPECOLORNORMAL("MISSING");
  g_.PAINTSHAPEFIGURES("missing");
  EXPECT_TRUE(rec_.calls.empty());

  std::uint32_t records = 9;
  std::optional<ShapeBox> box = ShapeBox{1, 2, 3, 4};
  g_.GETSHAPEFILEBOX("MISSING", records, box);
  EXPECT_EQ(records, 0u);
  EXPECT_EQ(box, (ShapeBox{1, 2, 3, 4}));  // left as it was
  std::int32_t number = 5, type = 0;
  std::int64_t row = 7;
  std::uint32_t parts = 3;
  std::optional<ShapeCoords> coords;
  g_.GETSHAPEFIGBOXREC("MISSING", 1, number, type, box, parts);
  EXPECT_EQ(type, -1);
  type = 0;
  g_.GETSHAPEFIGBOXID("MISSING", 1, row, type, box, parts);
  EXPECT_EQ(type, -1);
  type = 0;
  g_.GETSHAPEFIGCOORDREC("MISSING", 1, number, type, coords);
  EXPECT_EQ(type, -1);
  type = 0;
  g_.GETSHAPEFIGCOORDID("MISSING", 1, row, type, coords);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(parts, 3u);

  // The same alias tries the file again once it exists.
  squares().write(dir_.path() / "none");
  g_.SETSHAPEFILEOBJECT("MISSING", platform::path_text(dir_.path() / "none.shp"));
  EXPECT_NE(layer("MISSING"), nullptr);
}

TEST_F(ShapeLayer, ClosingALayerLeavesTheOthers) {
  g_.SETSHAPEFILEOBJECT("A", write(squares(), "a"));
  g_.SETSHAPEFILEOBJECT("B", write(squares(), "b"));
  EXPECT_EQ(g_._OSHAPEHANDLE->current(), layer("B"));
  g_.SETSHAPEFILECLOSE("b");
  EXPECT_EQ(g_._OSHAPEHANDLE->current(), nullptr);
  g_.SETSHAPEFILECLOSE("A");
  g_.SETSHAPEFILEOBJECT("B", write(squares(), "b"));
  g_.SETSHAPEFILEOBJECT("A", write(squares(), "a"));
  g_.SETSHAPEFILECLOSE("A");
  EXPECT_EQ(g_._OSHAPEHANDLE->aliases(), std::vector<std::string>{"B"});
  g_.PAINTSHAPEFIGURES("A");
  EXPECT_TRUE(rec_.named("Polygon").empty());
  g_.PAINTSHAPEFIGURES("B");
  EXPECT_EQ(rec_.named("Polygon").size(), 4u);
}

// A snapshot of the canvas puts its layers back as they were: their settings, colours and order,
// a layer closed since (its file read as it was, even after the file was replaced on disk), and
// none of the layers opened since. The layers still open stay the same objects.
TEST_F(ShapeLayer, SnapshotPutsTheLayersBackAsTheyWere) {
  const std::string a = write(squares(), "a");
  const std::string b = write(squares(), "b");
  g_.SETSHAPEFILEOBJECT("A", a).SETSHAPESELECTBOX("A", 0, 0, 100, 100).SETSHAPECOLORARRAY("A", {kGreen, kBlue});
  g_.SETSHAPEFILEOBJECT("B", b).SETSHAPESELECTBOX("B", 10, 10, 110, 110).SETSHAPEEXTRACTREC("B", {2}, true);
  const auto draw = [&] {
    g_.PAINTERASECANVAS().PAINTSHAPEFIGURES("A").PAINTSHAPEFIGURES("B");
    return device_.image().copy();
  };
  const QImage drawn = draw();
  const SHAPEFILE* const kept = layer("B");
  const CanvasSnapshot noted = g_.snapshot();

  g_.SETSHAPECOLORNORMAL("A").SETSHAPECOLORARRAY("A", {kRed}).SETSHAPEEXTRACTREC("A", {1}, false);
  g_.SETSHAPEUNSELECTBOX("B").SETSHAPEUNEXTRACTREC("B").SETSHAPESELECTAREA("B", 0, 0, 30, 30);
  g_.SETSHAPEFILECLOSE("A");
  ShapeFileWriter other;
  other.add(test::parts_content(5, {square(60, 60, 30)}));
  other.write(dir_.path() / "c");
  std::filesystem::rename(dir_.path() / "c.shp", dir_.path() / "a.shp");
  std::filesystem::rename(dir_.path() / "c.shx", dir_.path() / "a.shx");
  g_.SETSHAPEFILEOBJECT("A", a).SETSHAPEFILEOBJECT("NEU", b);
  ASSERT_FALSE(draw() == drawn);

  g_.restore(noted);
  EXPECT_EQ(g_._OSHAPEHANDLE->aliases(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(layer("B"), kept);
  EXPECT_EQ(g_._OSHAPEHANDLE->current(), kept);
  EXPECT_TRUE(draw() == drawn);
  // The snapshot holds: it can be put back again.
  g_.SETSHAPEFILECLOSE("B");
  g_.restore(noted);
  EXPECT_TRUE(draw() == drawn);
  // A canvas whose snapshot had no layers loses the ones made since.
  GRAPHICS fresh(device_);
  const CanvasSnapshot none = fresh.snapshot();
  fresh.SETSHAPEFILEOBJECT("A", a);
  fresh.restore(none);
  EXPECT_FALSE(fresh._OSHAPEHANDLE);
}

// Random record colours not yet fixed when the snapshot was taken come out the same again after
// it is put back.
TEST_F(ShapeLayer, SnapshotDrawsTheSameRandomColoursAgain) {
  ShapeFileWriter many;
  for (int i = 0; i < 10; ++i) many.add(test::parts_content(5, {square(i * 10, i * 10, 10)}));
  g_.SETSHAPEFILEOBJECT("L", write(many)).SETSHAPECOLORRANDOM("L");
  const CanvasSnapshot noted = g_.snapshot();
  g_.PAINTERASECANVAS().PAINTSHAPEFIGURES("L");
  const QImage first = device_.image().copy();
  g_.restore(noted);
  g_.PAINTERASECANVAS().PAINTSHAPEFIGURES("L");
  EXPECT_TRUE(device_.image() == first);
  // Without the snapshot the next unfixed colours are new ones.
  g_.SETSHAPECOLORNORMAL("L").SETSHAPECOLORRANDOM("L");
  g_.PAINTERASECANVAS().PAINTSHAPEFIGURES("L");
  EXPECT_FALSE(device_.image() == first);
}

TEST_F(ShapeLayer, MethodsThatOnlyActOnLayersMakeNoRegistry) {
  g_.PAINTSHAPEFIGURES("GRENZE");
  g_.SETSHAPEUNSELECTAREA("GRENZE");
  g_.SETSHAPEUNSELECTBOX("GRENZE");
  g_.SETSHAPEEXTRACTREC("GRENZE", {1});
  g_.SETSHAPEUNEXTRACTREC("GRENZE");
  g_.SETSHAPEFILECLOSE("GRENZE");
  EXPECT_FALSE(g_._OSHAPEHANDLE);
  EXPECT_TRUE(rec_.calls.empty());
  std::uint32_t records = 1;
  std::optional<ShapeBox> box;
  g_.GETSHAPEFILEBOX("GRENZE", records, box);  // a query makes it
  EXPECT_TRUE(g_._OSHAPEHANDLE);
  EXPECT_EQ(records, 0u);
}

TEST_F(ShapeLayer, QueriesByAliasReachTheLayer) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  std::int32_t number = 0, type = 0;
  std::int64_t row = 0;
  std::optional<ShapeCoords> coords;
  g_.GETSHAPEFIGCOORDID("l", 2, row, type, coords);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(coords, ShapeCoords{std::vector<ShapePointList>{square(20, 20, 10)}});
  std::optional<ShapeBox> box;
  std::uint32_t parts = 0;
  g_.GETSHAPEFIGBOXREC("L", 4, number, type, box, parts);
  EXPECT_EQ(box, (ShapeBox{200, 200, 210, 210}));
  EXPECT_EQ(parts, 1u);
}

// The per-type coordinate methods read a record's data (its content behind the header) into
// the form of the queries; data that does not describe itself leaves no coordinates.
TEST_F(ShapeLayer, CoordinatesOfRecordDataByType) {
  g_.SETSHAPEFILEOBJECT("L", write(squares()));
  SHAPEFILE* const found = layer("L");
  ASSERT_NE(found, nullptr);
  SHAPEFILE& l = *found;
  const ShapePointList five = square(0, 0, 10);
  const ShapePointList four = {{20, 20}, {20, 25}, {25, 25}, {20, 20}};
  const auto data = [](test::Bytes content, std::ptrdiff_t header) {
    return test::Bytes(content.begin() + header, content.end());
  };
  const auto cut = [](test::Bytes d) {
    d.resize(d.size() - 8);
    return d;
  };
  using Method = SHAPEFILE& (SHAPEFILE::*)(std::span<const std::uint8_t>, std::optional<ShapeCoords>&);
  struct Case {
    const char* name;
    Method method;
    test::Bytes data;
    std::optional<ShapeCoords> coords;
  };
  const Case cases[] = {
      {"point", &SHAPEFILE::COORDPOINT, data(test::point_content(7.5, 8.5), 4), ShapeCoords{ShapePoint{7.5, 8.5}}},
      {"multipoint", &SHAPEFILE::COORDMULTIPOINT, data(test::multipoint_content({{1, 2}, {3, 4}}), 36),
       ShapeCoords{ShapePointList{{1, 2}, {3, 4}}}},
      {"polyline", &SHAPEFILE::COORDPOLYLINE, data(test::parts_content(3, {five}), 36),
       ShapeCoords{std::vector<ShapePointList>{five}}},
      {"polygon of two parts", &SHAPEFILE::COORDPOLYGON, data(test::parts_content(5, {five, four}), 36),
       ShapeCoords{std::vector<ShapePointList>{five, four}}},
      {"multipatch", &SHAPEFILE::COORDMULTIPATCH, data(test::multipatch_content({five, four}, {0, 3}), 36),
       ShapeCoords{std::vector<ShapePointList>{five, four}}},
      {"polygon data cut", &SHAPEFILE::COORDPOLYGON, cut(data(test::parts_content(5, {five}), 36)), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ShapeCoords> coords = ShapePoint{-1, -1};
    (l.*c.method)(c.data, coords);
    EXPECT_EQ(coords, c.coords);
  }
}

TEST(ShapeLayerWindow, DrawsOnScreenAndRefreshImageAndPutsThePointerBack) {
  test::qt_app();
  test::TempDir dir;
  test::FakeWindow window({101, 101});
  GRAPHICS g(window);
  ShapeFileWriter w;
  w.add(test::parts_content(5, {square(0, 0, 10)})).box({0, 0, 100, 100});
  g.SETSHAPEFILEOBJECT("W", platform::path_text(w.write(dir.path() / "w")));
  g.SETSHAPECOLORARRAY("W", std::vector<RgbValue>{kGreen});
  g.PAINTSHAPEFIGURES("W");
  EXPECT_EQ(test::pixel(window.screen(), 5, 100 - 5), kGreen);
  ASSERT_TRUE(g._PREFRESHBMP);
  EXPECT_EQ(test::pixel(*g._PREFRESHBMP, 5, g._PREFRESHBMP->height() - 1 - 5), kGreen);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the wait pointer is gone again
}

TEST(ShapeLayerGrenze, OverviewMapDrawsSixteenStatesInTheirColours) {
  const auto sources = test::register_sources_dir();
  if (sources.empty()) GTEST_SKIP() << "register sources (../shared/data/register) are absent";
  test::FakeImageDevice device(2, {351, 301});
  DcRecorder rec;
  device.record(rec);
  GRAPHICS g(device);
  std::vector<RgbValue> palette;
  for (RgbValue i = 1; i <= 16; ++i) palette.push_back(i * 0x0F0F01);
  g.SETLINECOLOR(16);
  g.SETSHAPEFILEOBJECT("GRENZE", platform::path_text(sources) + "/GRENZE.SHP");
  g.SETSHAPESELECTBOX("GRENZE", 5.3, 47.15, 15.5, 55.3);
  g.SETSHAPECOLORARRAY("GRENZE", palette);
  g.PAINTSHAPEFIGURES("GRENZE");
  EXPECT_EQ(rec.named("Polygon").size() + rec.named("PolyPolygon").size(), 16u);
  // Berlin (row 11) around 13.4 E, 52.5 N; Bavaria (row 9) around 11.5 E, 48.8 N.
  const auto device_at = [&](double lon, double lat) {
    const int x = static_cast<int>(std::lround((lon - 5.3) * 350 / 10.2));
    const int y = static_cast<int>(std::lround((lat - 47.15) * 300 / 8.15));
    return test::pixel(device.image(), x, 300 - y);
  };
  EXPECT_EQ(device_at(13.4, 52.5), palette[10]);
  EXPECT_EQ(device_at(11.5, 48.8), palette[8]);
  EXPECT_EQ(device_at(5.5, 54.5), kWhite);  // North Sea
  // The second paint finds the layer again and draws the same.
  const QImage first = device.image();
  g.SETSHAPEFILEOBJECT("grenze", "ignored.shp");
  g.PAINTSHAPEFIGURES("GRENZE");
  EXPECT_EQ(device.image(), first);
}

}  // namespace
}  // namespace bx::graphics
