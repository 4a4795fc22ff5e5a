// The places window: the latitude band it reads for a sheet, the order and colours of the
// places, the placement of their names, and the click that makes a place the current position.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "canvas_probe.h"
#include "core/lookup/place_band.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "platform/qt/gdi/dc.h"
#include "platform/text/cp1252.h"
#include "sheet_register.h"
#include "shell/busy_flag.h"
#include "shell/globals.h"
#include "sheetviews/frame/paint_frame.h"
#include "sheetviews/windows/ortschaften.h"
#include "sheetviews/windows/sheet_windows.h"
#include "mask/koordmaske/shell_host.h"
#include "shell/main/winshell.h"
#include "support/fake_child_host.h"
#include "support/fake_clock.h"
#include "support/fake_sound.h"
#include "support/fake_ui.h"
#include "support/fake_screen.h"

namespace bx::sheetviews {
namespace {

using namespace platform::literals;
using core::KARTENPARAMETER;

constexpr platform::ColorRef kRed = platform::rgb(255, 0, 0);

// Places on and around sheet 5025 (south-west corner 9°50' E, 50°54' N).
class PlacesWindow : public test::SheetRegister {
 protected:
  std::vector<std::vector<std::string>> place_rows() const override {
    return {{"Mitteldorf", "16051000", "095500.0", "505700.0", "99001", "1"},
            {"Abtsroda", "16051010", "095200.0", "505500.0", "99002", "2"},
            // About 100 m east and 90 m north of Abtsroda.
            {"Bergheim", "16051020", "095205.0", "505503.0", "99003", "3"},
            // In the western margin of the search area, and just beyond it.
            {"Randdorf", "16051030", "094955.0", "505800.0", "99004", "0"},
            {"Aussen", "16051040", "094945.0", "505800.0", "99005", "1"},
            // North of the band.
            {"Nordweit", "16051050", "095500.0", "510010.0", "99006", "1"},
            {"Oberteil", "16051100", "095700.0", "505600.0", "99007", "5"},
            {"Unterteil", "16051100", "095710.0", "505620.0", "99008", "6"},
            {"Nebenteil", "16051200", "095730.0", "505640.0", "99009", "5"}};
  }
  void SetUp() override {
    SheetRegister::SetUp();
    shell::PROFIL.aFarben[3] = QColor(0, 128, 0);
    shell::PROFIL.aFarben[4] = QColor(0, 128, 0);
    select_sheet("5025");
  }
  static std::vector<std::string> names(const std::vector<core::PlaceRecord>& places) {
    std::vector<std::string> n;
    for (const auto& p : places) n.push_back(p.ort);
    return n;
  }
  // A place's Gauß-Krüger point in the drawing strip of the last paint.
  static GkPoint place_point(const OrtschaftenDrawing& d, const std::string& name) {
    for (const PlacePoint& p : d.places())
      if (p.name == name) return {p.x + d.centre().rechts, p.y + d.centre().hoch};
    ADD_FAILURE() << name << " not drawn";
    return {};
  }
};

TEST_F(PlacesWindow, TheSearchAreaIsTheSheetWithItsMargin) {
  const core::GeoTextBox box = sheet_search_box(KARTENPARAMETER.fEckGeoLangGr1, KARTENPARAMETER.fEckGeoBreitGr1);
  EXPECT_EQ(box.west, "094950.0");
  EXPECT_EQ(box.east, "100010.0");
  EXPECT_EQ(box.south, "505354.0");
  EXPECT_EQ(box.north, "510006.0");

  // Main places in latitude order; the place beyond the west margin and the one north of the
  // band are not read.
  EXPECT_EQ(names(core::places_in_box(box)),
            (std::vector<std::string>{"Abtsroda", "Bergheim", "Mitteldorf", "Randdorf"}));
  core::oDbLokal->FILTERTYP(2);
  EXPECT_EQ(names(core::places_in_box(box)), (std::vector<std::string>{"Oberteil", "Unterteil", "Nebenteil"}));
}

TEST_F(PlacesWindow, PlacesAreSortedAndColouredByTypeAndMunicipality) {
  // name, type (0 and municipality 0: the current place), municipality -> expected order, colour
  std::vector<PlacePoint> places = {
      {"Teil C", 0, 0, 5, 300}, {"Teil A", 0, 0, 5, 100}, {"Zwei", 0, 0, 2, 7},    {"Drei", 0, 0, 3, 7},
      {"Vier", 0, 0, 4, 7},     {"Eins", 0, 0, 1, 9},     {"Hier", 0, 0, 0, 0},    {"Teil A2", 0, 0, 6, 100},
      {"Null", 0, 0, 0, 5},
  };
  colour_places(places);
  std::vector<std::pair<std::string, int>> got;
  for (const PlacePoint& p : places) got.emplace_back(p.name, p.colour);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"Hier", 12},
                                                            {"Null", 4},
                                                            {"Eins", 4},
                                                            {"Zwei", 16},
                                                            {"Drei", 3},
                                                            {"Vier", 4},
                                                            {"Teil A", 124},
                                                            {"Teil C", 125},
                                                            {"Teil A2", 374}}))
      << "type 6 sorts after type 5; a municipality met again after another takes the next colour";

  // Eleven municipalities of place parts: the eleventh starts the cycle again.
  std::vector<PlacePoint> parts;
  for (int m = 1; m <= 11; ++m) parts.push_back({"T" + std::to_string(m), 0, 0, 5, 1000 + m});
  colour_places(parts);
  std::vector<int> colours;
  for (const PlacePoint& p : parts) colours.push_back(p.colour);
  EXPECT_EQ(colours, (std::vector<int>{124, 125, 374, 320, 309, 233, 82, 384, 379, 210, 124}));
}

TEST_F(PlacesWindow, LabelBoxesAndOffsets) {
  EXPECT_EQ(label_offsets(), (std::vector<int>{280, -280, 430, -430, 580, -580, 730, -730, 880, -880, 1030, -1030,
                                               1180, -1180, 1330, -1330, 1480, -1480}));
  const LabelBox k{0, 0, 100, 50};
  struct Case {
    LabelBox l;
    bool overlap;
  };
  for (const Case& c : {Case{{50, 25, 150, 75}, true}, Case{{100, 0, 200, 50}, false}, Case{{0, 50, 100, 90}, false},
                        Case{{10, 10, 20, 20}, true}, Case{{-50, -50, 200, 200}, true}, Case{{101, 0, 150, 50}, false}})
    EXPECT_EQ(boxes_overlap(c.l, k), c.overlap) << c.l.left << "," << c.l.bottom << " " << c.l.right << "," << c.l.upper;
}

TEST_F(PlacesWindow, TheCurrentPlaceComesFirstInRedAndNoNameCoversAnother) {
  KARTENPARAMETER.cOrtsName = "Mitteldorf";
  test::ProbeCanvas canvas;
  OrtschaftenDrawing d;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  ASSERT_EQ(d.places().size(), 4u);
  EXPECT_EQ(d.places()[0].name, "Mitteldorf");
  EXPECT_EQ(d.places()[0].colour, 12);
  EXPECT_TRUE(canvas.colour_near(d.places()[0].x + OrtschaftenDrawing::kPlaceRadius, d.places()[0].y, kRed, 2));

  // Every place got its name here, each clear of every circle and every other name, inside the view.
  ASSERT_EQ(d.labels().size(), d.places().size());
  const double half = d.extent() / 2.0;
  std::vector<LabelBox> circles;
  for (const PlacePoint& p : d.places()) circles.push_back({p.x - 275, p.y - 275, p.x + 275, p.y + 275});
  for (std::size_t i = 0; i < d.labels().size(); ++i) {
    const LabelBox& b = d.labels()[i].box;
    for (const LabelBox& c : circles) EXPECT_FALSE(boxes_overlap(b, c)) << d.labels()[i].name;
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(boxes_overlap(b, d.labels()[j].box)) << d.labels()[i].name;
    EXPECT_GE(b.left, -half) << d.labels()[i].name << " moved into the view";
    EXPECT_LE(b.right, half) << d.labels()[i].name;
  }
  canvas.save_for_review("places_5025");
}

// The current place is found whatever blanks its stored name carries at the end; the paint keeps
// its sheet centre for the click.
TEST_F(PlacesWindow, TheCurrentPlaceIsComparedWithoutTrailingBlanks) {
  KARTENPARAMETER.cOrtsName = "Mitteldorf   ";
  test::ProbeCanvas canvas;
  OrtschaftenDrawing d;
  EXPECT_EQ(d.centre(), (GkPoint{0.0, 0.0}));
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  ASSERT_FALSE(d.places().empty());
  EXPECT_EQ(d.places()[0].name, "Mitteldorf");
  EXPECT_EQ(d.places()[0].colour, 12);
  EXPECT_NE(d.centre(), (GkPoint{0.0, 0.0}));
}

TEST_F(PlacesWindow, AClickMakesThePlaceTheCurrentPosition) {
  OrtschaftenDrawing d;
  test::ProbeCanvas canvas;
  ASSERT_TRUE(paint_in_frame(canvas.g, d));
  const GkPoint mitte = place_point(d, "Mitteldorf");

  // Nothing within 275 m: nothing happens.
  EXPECT_FALSE(d.compute_at(mitte.rechts + 400.0, mitte.hoch));
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5025");

  ASSERT_TRUE(d.compute_at(mitte.rechts + 200.0, mitte.hoch - 200.0));
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Mitteldorf");
  EXPECT_EQ(KARTENPARAMETER.cOrtsId, "16051000");
  EXPECT_EQ(KARTENPARAMETER.cKreis, "Erfurt");
  EXPECT_EQ(KARTENPARAMETER.cRegBez, "nicht vorhanden");
  EXPECT_EQ(KARTENPARAMETER.cBundesland, "Thüringen"_cp);
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr.substr(0, 6), "095500");

  // Between two places 100 m apart the one with the lower latitude text wins.
  const GkPoint a = place_point(d, "Abtsroda");
  const GkPoint b = place_point(d, "Bergheim");
  ASSERT_TRUE(d.compute_at((a.rechts + b.rechts) / 2.0, (a.hoch + b.hoch) / 2.0));
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Abtsroda");
}

class PlacesWindowClicks : public PlacesWindow {
 protected:
  void SetUp() override {
    PlacesWindow::SetUp();
    screen_.primary = {1920, 1000};
    screen_.whole = {1920, 1000};
    shell::PFADE.cBenutzer = user_.folder();
  }
  void TearDown() override {
    QApplication::processEvents();
    shell::lBerechnungAktiv = false;
    shell::reset_shell_globals();
    PlacesWindow::TearDown();
  }
  static void release(QWidget& w, QPoint at, Qt::MouseButton button) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(at), w.mapToGlobal(QPointF(at)), button, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  }
  // The widget pixel of a place on the window's canvas.
  static QPoint pixel_of(DTAORTSCHAFTEN& w, const std::string& name) {
    auto& d = static_cast<OrtschaftenDrawing&>(w.drawing());
    for (const PlacePoint& p : d.places())
      if (p.name == name) {
        const std::optional<QPoint> dev = w._OGRAPHICS->world_to_device(p.x, p.y);
        return {dev->x(), w.height() - 1 - dev->y()};
      }
    ADD_FAILURE() << name;
    return {};
  }

  test::FakeChildHost host;

 private:
  test::TempDir user_;
  test::FakeScreen screen_;
};

TEST_F(PlacesWindowClicks, ALeftClickComputesAndRefreshesTheOthers) {
  DTAORTSCHAFTEN w(host);
  w.show();
  w.AKTUALISIEREN();
  const QPoint at = pixel_of(w, "Mitteldorf");

  // The sheet's own corner is the current point until a place is clicked.
  ASSERT_EQ(KARTENPARAMETER.cGeoLangGr.substr(0, 6), "095000");
  shell::lBerechnungAktiv = true;
  release(w, at, Qt::LeftButton);
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr.substr(0, 6), "095000") << "ignored while another computation runs";
  shell::lBerechnungAktiv = false;

  release(w, at, Qt::RightButton);
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr.substr(0, 6), "095000") << "a right click computes nothing";

  host.calls.clear();
  release(w, at, Qt::LeftButton);
  EXPECT_EQ(KARTENPARAMETER.cGeoLangGr.substr(0, 6), "095500");
  EXPECT_EQ(KARTENPARAMETER.cOrtsName, "Mitteldorf");
  EXPECT_FALSE(shell::lBerechnungAktiv);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"refresh all but ORTSCHAFTEN"}));
  // The repaint that followed marks the clicked place as the current one.
  EXPECT_EQ(static_cast<OrtschaftenDrawing&>(w.drawing()).places().front().colour, 12);
}

// The place filter of the main window: switching it repaints the places window with the other set.
class PlacesWindowFilter : public PlacesWindow {
 protected:
  void SetUp() override {
    PlacesWindow::SetUp();
    shell::PFADE.cBenutzer = shell::PFADE.cIndex = user_.folder();
    std::filesystem::create_directories(user_.path() / "UserData");
    shell_ = std::make_unique<shell::WINSHELL>();
  }
  void TearDown() override {
    shell_->FENALLESCHLIESSEN();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell_.reset();
    shell::reset_shell_globals();
    PlacesWindow::TearDown();
  }

  test::TempDir user_;
  test::FakeClock clock_;
  test::FakeSound sound_;
  test::FakeModalDialogs dialogs_;
  std::unique_ptr<shell::WINSHELL> shell_;
};

TEST_F(PlacesWindowFilter, SwitchingThePlaceFilterRepaintsThePlaces) {
  auto* w = new DTAORTSCHAFTEN(*shell_);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  w->AKTUALISIEREN();
  const auto& d = static_cast<OrtschaftenDrawing&>(w->drawing());
  ASSERT_EQ(d.places().size(), 4u);
  mask::ShellMaskHost host(*shell_);
  host.ORTSFILTER(2);
  std::vector<std::string> parts;
  for (const PlacePoint& p : d.places()) parts.push_back(p.name);
  EXPECT_EQ(parts, (std::vector<std::string>{"Oberteil", "Nebenteil", "Unterteil"}))
      << "sorted by type, then municipality";
  EXPECT_EQ(d.places()[0].colour, 124);
  EXPECT_EQ(d.places()[1].colour, 125);
}

}  // namespace
}  // namespace bx::sheetviews
