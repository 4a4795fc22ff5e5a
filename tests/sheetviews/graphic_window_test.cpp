// The graphic window frame as a window: registration and menu tick while open, the placement in
// the user INI file, squaring or limiting on expose, the notices that repaint it, activation, the
// deferred close, and drawing on a canvas handed in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <sstream>
#include <string>
#include <vector>

#include "canvas_probe.h"
#include "core/current_position/kartenparameter.h"
#include "library/functions/ini_func.h"
#include "library/functions/window_func.h"
#include "sheet_register.h"
#include "shell/globals.h"
#include "sheetviews/windows/sheet_windows.h"
#include "support/fake_child_host.h"
#include "support/fake_screen.h"
#include "support/paths.h"

namespace bx::sheetviews {
namespace {

class GraphicWindowTest : public test::SheetRegister {
 protected:
  void SetUp() override {
    SheetRegister::SetUp();
    shell::PFADE.cBenutzer = user_.folder();
    shell::PROFIL.aFarben[3] = QColor(0, 128, 0);
    shell::PROFIL.aFarben[4] = QColor(0, 128, 0);
    screen_.primary = {1920, 1000};
    screen_.whole = {1920, 1000};
  }
  void TearDown() override {
    QApplication::processEvents();
    shell::reset_shell_globals();
    SheetRegister::TearDown();
  }
  std::string ansicht(std::string_view section) const {
    return library::GETINISTRING(section, "Ansicht", shell::user_ini());
  }
  static platform::ColorRef centre_pixel(const GraphicWindow& w) {
    return test::pixel(w.screen_image(), w.width() / 2, w.height() / 2);
  }

  test::FakeChildHost host;
  test::FakeScreen& screen() { return screen_; }

 private:
  test::TempDir user_;
  test::FakeScreen screen_;
};

TEST_F(GraphicWindowTest, AnOpenWindowIsRegisteredAndTicked) {
  {
    DTANEUNBLATT w(host);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"register NEUNBLATT 1", "tick MENUE1_4_4"}));
    EXPECT_EQ(w.windowTitle(), "Benachbarte TK25");
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    w.show();
    host.calls.clear();
    w.close();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"untick MENUE1_4_4", "remove NEUNBLATT"}));
    EXPECT_EQ(ansicht("NeunBlatt").size(), 20u) << "placement saved on closing";
  }
  EXPECT_TRUE(host.windows.empty());
}

TEST_F(GraphicWindowTest, ThePlacementIsKeptInTheUserIniFile) {
  {
    DTABLATTSCHNITT fresh(host);
    EXPECT_EQ(fresh.size(), QSize(350, 350)) << "no stored placement: the default size";
  }
  library::WRITEINISTRING("BlattSchnitt", "Ansicht", "00100001000020000200", shell::user_ini());
  DTABLATTSCHNITT w(host);
  EXPECT_EQ(library::window_placement(w), (library::Placement{100, 100, 200, 200}));
  {
    // The record's numbers are 16-bit: 40000 reads as -25536, which the placement holds at 0.
    library::WRITEINISTRING("VierBlatt", "Ansicht", "40000001000020000200", shell::user_ini());
    DTAVIERBLATT far(host);
    EXPECT_EQ(library::window_placement(far).x, 0);
  }
  library::FENAUFFENPOSITIONIEREN(w, 300, 250, 400, 410);
  w.PROFILSICHERN();
  EXPECT_EQ(ansicht("BlattSchnitt"), "00300002500040000410");

  w.show();
  w.showMinimized();
  library::FENAUFFENPOSITIONIEREN(w, 10, 10, 300, 300);
  w.PROFILSICHERN();
  EXPECT_EQ(ansicht("BlattSchnitt"), "00300002500040000410") << "a minimised window keeps the stored value";
}

TEST_F(GraphicWindowTest, ExposeSquaresOrLimitsTheWindow) {
  DTAVIERBLATT w(host);
  w.show();
  w.size_move_end();
  shell::PROFIL.lQuadrat = true;
  w.EXPOSE(nullptr);
  EXPECT_EQ(library::window_placement(w).height, 350) << "squared by its height";
  EXPECT_EQ(w.width(), w.height()) << "the area inside the frame is square";

  shell::PROFIL.lQuadrat = false;
  library::FENAUFFENPOSITIONIEREN(w, 10, 10, 900, 300);
  w.size_move_end();
  EXPECT_EQ(library::window_placement(w).width, 900);
  w.size_move_begin();
  w.EXPOSE(nullptr);
  EXPECT_EQ(library::window_placement(w).width, 900) << "nothing while the user drags the frame";
  w.size_move_end();
  w.EXPOSE(nullptr);
  EXPECT_EQ(library::window_placement(w).width, 800) << "0.8 of a monitor 1000 pixels high";
  EXPECT_EQ(library::window_placement(w).height, 300);
}

// The limits and the squaring hold the user's drags; a maximise by the window manager stays
// maximised, and its restore brings back the geometry from before, squared or not.
TEST_F(GraphicWindowTest, MaximiseAndRestoreByTheWindowManagerAreLeftAlone) {
  screen().primary = {1920, 500};  // upper limit 400 pixels
  screen().whole = {1920, 500};
  for (const bool square : {false, true}) {
    SCOPED_TRACE(square ? "squaring" : "limits");
    shell::PROFIL.lQuadrat = square;
    DTAVIERBLATT w(host);
    library::FENAUFFENPOSITIONIEREN(w, 10, 10, 280, 300);
    w.show();
    QApplication::processEvents();
    w.size_move_end();
    w.EXPOSE(nullptr);
    const library::Placement normal = library::window_placement(w);

    w.showMaximized();
    QApplication::processEvents();
    w.EXPOSE(nullptr);
    ASSERT_TRUE(w.isMaximized());
    EXPECT_GT(library::window_placement(w).height, 400) << "a maximised window is not limited";

    w.showNormal();
    QApplication::processEvents();
    w.EXPOSE(nullptr);
    EXPECT_EQ(library::window_placement(w), normal);
  }
}

TEST_F(GraphicWindowTest, AWindowOpenedBeforeAnyPositionDrawsNothingUntilOneIsComputed) {
  DTAGRUNDKARTEN w(host);
  fake.pointers.clear();  // opening the register showed the wait pointer
  w.show();
  QApplication::processEvents();
  w.size_move_end();
  w.AKTUALISIEREN();
  EXPECT_EQ(centre_pixel(w), platform::rgb(255, 255, 255));
  EXPECT_TRUE(fake.pointers.empty()) << "the pointer is not touched";

  select_sheet("5025");
  w.AKTUALISIEREN();
  EXPECT_EQ(test::pixel(w.screen_image(), 2, 2), platform::rgb(0, 128, 0)) << "background painted";

  // After a failed computation a notice leaves the picture as it was.
  const QImage before = w.screen_image();
  core::LOESCHEN();
  core::lPositionUngueltig = true;
  w.FARBENNEU();
  w.FONTNEU();
  EXPECT_EQ(w.screen_image(), before);
}

TEST_F(GraphicWindowTest, APrinterCanvasHandedInGetsTheDrawingInsteadOfTheWindow) {
  select_sheet("5025");
  DTABLATTWERKE w(host);
  test::ProbeCanvas printer(1, {400, 400});
  EXPECT_TRUE(w.PAINT(&printer.g));
  EXPECT_EQ(test::pixel(printer.device.image(), 0, 200), platform::rgb(0, 0, 0)) << "printer frame";
  EXPECT_TRUE(printer.colour_near(-4000.0, 0.0, platform::rgb(0, 0, 0))) << "the TK200 square";
  EXPECT_EQ(centre_pixel(w), platform::rgb(255, 255, 255)) << "the window's own canvas is untouched";
}

TEST_F(GraphicWindowTest, ActivationAndTheDeferredClose) {
  auto* w = new DTABLATTSCHNITT(host);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(w, &activate);
  EXPECT_EQ(shell::oAktivesSubfenster, static_cast<shell::ChildWindow*>(w));

  w->FENAKTIVESSCHLIESSEN();
  EXPECT_EQ(host.windows.size(), 1u) << "still open while the command runs";
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(host.windows.empty());
  EXPECT_EQ(shell::oAktivesSubfenster, nullptr);
}

// Under a window manager the frame is the window manager's: a squared graphic window's client
// area is square whatever its caption and borders, whether the window is squared by its height
// (as when it opens) or by its width. Runs on an X server with a window manager (ctest
// sheetviews_xvfb starts one), with the real screen metrics; skipped elsewhere.
class SquareGraphicWindowOnAWindowManager : public test::SheetRegister {
 protected:
  void SetUp() override {
    SheetRegister::SetUp();
    shell::PFADE.cBenutzer = user_.folder();
  }
  void TearDown() override {
    shell::reset_shell_globals();
    SheetRegister::TearDown();
  }
  static bool framed(const QWidget& w) { return w.isVisible() && w.frameGeometry() != w.geometry(); }
  static std::string geometry(const QWidget& w) {
    std::ostringstream text;
    const QRect f = w.frameGeometry();
    text << "client " << w.width() << " x " << w.height() << ", frame " << f.width() << " x " << f.height();
    return text.str();
  }

  test::FakeChildHost host;

 private:
  test::TempDir user_;
};

TEST_F(SquareGraphicWindowOnAWindowManager, HasASquareClientArea) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: ctest sheetviews_xvfb";
  shell::PROFIL.lQuadrat = true;
  DTAVIERBLATT w(host);
  w.show();
  const auto square = [&w] { return framed(w) && w.width() == w.height(); };
  ASSERT_TRUE(QTest::qWaitFor(square, 20000)) << "squared by its height: " << geometry(w);

  // A new width (as the user drags it) leads: the height follows it.
  const library::Placement p = library::window_placement(w);
  const int frame_width = w.frameGeometry().width() - w.width();
  library::FENAUFFENPOSITIONIEREN(w, p.x, p.y, p.width + 60, p.height);
  const auto squared_by_width = [&] { return square() && w.frameGeometry().width() == p.width + 60; };
  EXPECT_TRUE(QTest::qWaitFor(squared_by_width, 20000))
      << "squared by its width " << p.width + 60 - frame_width << ": " << geometry(w);
}

}  // namespace
}  // namespace bx::sheetviews
