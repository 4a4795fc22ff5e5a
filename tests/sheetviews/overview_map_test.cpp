// The overview map: the states from the border shapefile in their colours, the sheet rectangle
// moved in exclusive-or mode after a change of position (the map's pixels come back exactly),
// the full map on a printer, and the click that computes the position at a point.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>

#include "canvas_probe.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "platform/qt/gdi/dc.h"
#include "sheet_register.h"
#include "shell/globals.h"
#include "sheetviews/frame/paint_frame.h"
#include "sheetviews/windows/sheet_windows.h"
#include "sheetviews/windows/uebersicht.h"
#include "support/fake_child_host.h"
#include "support/fake_screen.h"
#include "support/ink.h"
#include "support/paths.h"

namespace bx::sheetviews {
namespace {

using core::KARTENPARAMETER;

constexpr platform::ColorRef kBayern = platform::rgb(0, 245, 255);
constexpr platform::ColorRef kBackground = platform::rgb(0, 128, 0);

// A probe canvas prepared like a device at the start of its repaint (clip on the whole area).
struct MapCanvas : test::ProbeCanvas {
  explicit MapCanvas(int type = 2) : ProbeCanvas(type) { g.begin_repaint(); }
};

// The canvas pixel colour of a palette entry.
platform::ColorRef palette_colour(std::size_t state) {
  const graphics::RgbValue v = state_palette().at(state);
  return platform::rgb(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v >> 16));
}

class OverviewMap : public test::SheetRegister {
 protected:
  void SetUp() override {
    SheetRegister::SetUp();
    shell::PROFIL.aFarben[3] = QColor(0, 128, 0);
    shell::PROFIL.aFarben[4] = QColor(0, 128, 0);
    shell::PFADE.cBenutzer = user_.folder();
    screen_.primary = {1920, 1000};
    screen_.whole = {1920, 1000};
  }
  void TearDown() override {
    QApplication::processEvents();
    shell::reset_shell_globals();
    SheetRegister::TearDown();
  }
  // The border shapefile's folder; false (and the test skipped) when the sources are absent.
  static bool with_borders() {
    const auto dir = test::register_sources_dir();
    if (dir.empty()) return false;
    shell::PFADE.cDaten = dir.string() + "/";
    return true;
  }

  test::FakeChildHost host;

 private:
  test::TempDir user_;
  test::FakeScreen screen_;
};

TEST_F(OverviewMap, TheStatesAreFilledInTheirColours) {
  if (!with_borders()) GTEST_SKIP() << "register sources absent";
  select_sheet("5025");
  MapCanvas canvas;
  UebersichtDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  EXPECT_EQ(palette_colour(8), kBayern) << "record 9 of the file is Bayern";
  EXPECT_TRUE(canvas.colour_near(10.9, 49.5, kBayern, 2)) << "Franconia";
  EXPECT_TRUE(canvas.colour_near(9.8, 52.4, palette_colour(2), 2)) << "Niedersachsen near Hannover";
  EXPECT_EQ(canvas.at(6.0, 55.2), kBackground) << "the sea north-west of the map: background only";
  // The title box over the map: the window background with the sheet's number in black.
  EXPECT_EQ(canvas.at(13.87 - 0.95, 49.87 - 0.49), kBackground) << "Bayern covered";
  EXPECT_TRUE(canvas.colour_in_box(13.2, 49.9, 14.5, 50.3, platform::rgb(0, 0, 0)));
  canvas.save_for_review("overview_5025");
}

TEST_F(OverviewMap, WithoutTheShapefileTheRestIsStillDrawn) {
  test::TempDir empty;
  shell::PFADE.cDaten = empty.folder();
  select_sheet("5025");
  MapCanvas canvas;
  UebersichtDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  EXPECT_FALSE(canvas.colour_near(10.9, 49.5, kBayern, 2));
  // The grey sheet rectangle (silver over the green background in exclusive-or) is there.
  const double lang = core::KARTENPARAMETER.fGeoLangDez + UebersichtDrawing::kSheetWidth / 2.0;
  const double breit = core::KARTENPARAMETER.fGeoBreitDez + UebersichtDrawing::kSheetHeight / 2.0;
  EXPECT_EQ(canvas.at(lang, breit), platform::rgb(192, 128 ^ 192, 192));
}

TEST_F(OverviewMap, APositionChangeMovesOnlyTheRectangleAndBackAgainRestoresThePixels) {
  if (!with_borders()) GTEST_SKIP() << "register sources absent";
  select_sheet("5025");
  DTAUEBERSICHT w(host);
  w.show();
  w.FARBENNEU();  // a full repaint
  const QImage before = w.screen_image().copy();
  auto& d = static_cast<UebersichtDrawing&>(w.drawing());
  EXPECT_FALSE(d.sheet_only());

  select_sheet("4611");
  w.AKTUALISIEREN();
  EXPECT_FALSE(d.sheet_only()) << "cleared by the paint";
  const QImage moved = w.screen_image().copy();
  EXPECT_NE(moved, before);

  select_sheet("5025");
  w.AKTUALISIEREN();
  EXPECT_EQ(w.screen_image(), before) << "the rectangle drawn twice in exclusive-or leaves the map as it was";

  // A new position within the same sheet leaves the rectangle where it is.
  select_point(core::zahl_text(KARTENPARAMETER.fEckGkRechts1 + 3000.0, 7, 0),
               core::zahl_text(KARTENPARAMETER.fEckGkHoch1 + 3000.0, 7, 0));
  ASSERT_EQ(KARTENPARAMETER.cBlattNummer1, "5025");
  w.AKTUALISIEREN();
  EXPECT_EQ(w.screen_image(), before);
}

TEST_F(OverviewMap, APrintoutDrawsTheWholeMapAndLeavesTheWindowsStateAlone) {
  test::TempDir empty;
  shell::PFADE.cDaten = empty.folder();
  select_sheet("5025");
  UebersichtDrawing d;
  MapCanvas window(2);
  ASSERT_TRUE(paint_in_frame(window.g, d));
  d.position_changed();
  MapCanvas printer(1);
  ASSERT_TRUE(paint_in_frame(printer.g, d));
  EXPECT_TRUE(d.sheet_only()) << "the window's next paint still moves its rectangle";
  // White paper with the map's grid: the dotted 50° line in dark blue near 10.0° E.
  EXPECT_EQ(printer.at(6.0, 55.2), platform::rgb(255, 255, 255));
  EXPECT_TRUE(printer.colour_in_box(9.9, 49.99, 10.1, 50.01, platform::rgb(0, 0, 160)));
}

// "Breite", turned by 90 degrees so that it reads from north to south, ends with its lower right
// corner on its point beside the "54" label and stays inside the window at any size.
TEST_F(OverviewMap, TheLatitudeCaptionEndsOnItsPointInsideTheWindow) {
  test::TempDir empty;
  shell::PFADE.cDaten = empty.folder();
  select_sheet("5025");
  for (const int size : {350, 700}) {
    DTAUEBERSICHT w(host);
    w.show();
    // Sized once the window system has placed it: until then the window keeps its own placement.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    graphics::GRAPHICS& g = *w._OGRAPHICS;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      w.resize(size, size);
      return g.GETDEVICEWIDTH() == size && g.GETDEVICEHEIGHT() == size;
    })) << size << ": the window is " << g.GETDEVICEWIDTH() << " x " << g.GETDEVICEHEIGHT();
    w.FARBENNEU();
    const QImage& image = w.screen_image();
    // The caption's box by the drawing's font: along the text the width, across it the height.
    g.SETSTRINGFONT({}, 12.0, 24.0, static_cast<double>(shell::PROFIL.nFontStil), 3.0, 90.0);
    const double length = g.GETSTRINGWIDTH("Breite"), across = g.GETSTRINGHEIGHT("Breite");
    const QPoint corner = *g.world_to_device(15.1, 54.2);
    const QPoint far = *g.world_to_device(15.1 + across, 54.2 + length);
    // Nothing else of the grid's colour lies east of the latitude lines' ends and above "54".
    const QPoint from = *g.world_to_device(15.05, 54.15);
    const auto ink = test::ink_box(image, test::ink_of(platform::rgb(0, 0, 160)),
                                   {from.x(), from.y(), image.width() - 1, image.height() - 1});
    ASSERT_TRUE(ink) << size;
    EXPECT_GE(ink->left, corner.x() - 1) << size;
    EXPECT_LE(ink->right, far.x() + 1) << size;
    EXPECT_NEAR(ink->bottom, corner.y(), 2.0) << size << ": the text ends on its point";
    EXPECT_LE(ink->top, far.y() + 1) << size;
    EXPECT_GT(ink->top - ink->bottom, (far.x() - corner.x()) * 2) << size << ": it runs north to south";
    EXPECT_LT(ink->top, g.GETDEVICEHEIGHT() - 1) << size << ": below the upper edge";
    EXPECT_LT(ink->right, image.width() - 1) << size << ": left of the right edge";
  }
}

TEST_F(OverviewMap, AClickNearTheCurrentPointDoesNothing) {
  select_sheet("5025");
  UebersichtDrawing d;
  const double lang = KARTENPARAMETER.fGeoLangDez;
  const double breit = KARTENPARAMETER.fGeoBreitDez;

  EXPECT_FALSE(d.compute_at(lang + 0.009, breit + 0.009));
  EXPECT_EQ(KARTENPARAMETER.fGeoLangDez, lang);
  EXPECT_TRUE(fake.sounds.empty());

  ASSERT_TRUE(d.compute_at(lang + 0.011, breit + 0.011));
  EXPECT_NEAR(KARTENPARAMETER.fGeoLangDez, lang + 0.011, 1e-6);
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5025");

  // The sea north of Germany: no sheet, the error sound, no computation.
  EXPECT_FALSE(d.compute_at(6.0, 55.2));
  EXPECT_EQ(fake.sounds, (std::vector<std::string>{"SystemHand"}));
  EXPECT_NEAR(KARTENPARAMETER.fGeoLangDez, lang + 0.011, 1e-6);

  EXPECT_EQ(decimal_text(9.5), " 9.500000");
  EXPECT_EQ(decimal_text(10.25), "10.250000");
}

}  // namespace
}  // namespace bx::sheetviews
