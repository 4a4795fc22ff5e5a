// The paint frame shared by the graphic windows: nothing at all without a valid position, the
// wait pointer around every paint, the printer's white background with a frame, the window
// background elsewhere, and the drawing centred in the area.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas_probe.h"
#include "core/current_position/kartenparameter.h"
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

// The factory makes a new drawing on every call, so nothing a paint leaves in a drawing carries
// over to the next case. The name only labels failure messages.
struct DrawingCase {
  std::string name;
  std::function<std::unique_ptr<SheetDrawing>()> make;
};

// The loops below cover just these five; OrtschaftenDrawing and UebersichtDrawing are not in the
// list.
std::vector<DrawingCase> all_drawings() {
  return {{"Blattschnitt", [] { return std::make_unique<BlattschnittDrawing>(); }},
          {"Vierblatt", [] { return std::make_unique<VierblattDrawing>(); }},
          {"Neunblatt", [] { return std::make_unique<NeunblattDrawing>(); }},
          {"Grundkarten", [] { return std::make_unique<GrundkartenDrawing>(); }},
          {"Blattwerke", [] { return std::make_unique<BlattwerkeDrawing>(); }}};
}

class PaintFrame : public test::SheetRegister {};

TEST_F(PaintFrame, DrawsNothingAtAllWithoutAValidPosition) {
  struct State {
    std::string name;
    std::function<void()> make;
  };
  // Each entry spoils a different part of the position that select_sheet has just set up: the
  // whole of it, the sheet number alone, or the global flag for a failed computation.
  const std::vector<State> states = {
      {"no position", [] { core::LOESCHEN(); }},
      {"position without a sheet", [] { core::KARTENPARAMETER.cBlattNummer1.clear(); }},
      {"failed computation", [] { core::lPositionUngueltig = true; }},
  };
  for (const State& state : states) {
    for (const DrawingCase& d : all_drawings()) {
      select_sheet("5025");
      state.make();
      // Cleared after the sheet is selected and spoiled, so that a pointer recorded below can only
      // come from the paint.
      fake.pointers.clear();
      ProbeCanvas canvas;
      platform::DcRecorder rec;
      canvas.device.record(rec);
      const auto drawing = d.make();
      EXPECT_FALSE(paint_in_frame(canvas.g, *drawing)) << d.name << ", " << state.name;
      // The message is built only when the expectation fails, so front() is not reached while no
      // call has been recorded.
      EXPECT_TRUE(rec.calls.empty()) << d.name << ", " << state.name << ": " << rec.lines().front();
      EXPECT_TRUE(fake.pointers.empty()) << d.name << ", " << state.name;
    }
    // The flag is global and the last state sets it; putting it back keeps it from outliving the
    // loop.
    core::lPositionUngueltig = false;
  }
}

TEST_F(PaintFrame, AMinimisedWindowDrawsNothing) {
  select_sheet("5025");
  ProbeCanvas canvas;
  platform::DcRecorder rec;
  canvas.device.record(rec);
  BlattschnittDrawing drawing;
  // With a valid sheet selected, the third argument, true for minimised, is the only reason left
  // for the paint to return false.
  EXPECT_FALSE(paint_in_frame(canvas.g, drawing, true));
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(PaintFrame, EveryPaintRunsUnderTheWaitPointer) {
  select_sheet("5025");
  for (const DrawingCase& d : all_drawings()) {
    // The list grows across paints, so it is emptied for each drawing; the comparison below then
    // demands exactly one hourglass followed by one normal pointer.
    fake.pointers.clear();
    ProbeCanvas canvas;
    const auto drawing = d.make();
    EXPECT_TRUE(paint_in_frame(canvas.g, *drawing)) << d.name;
    EXPECT_EQ(fake.pointers, (std::vector<core::Pointer>{core::Pointer::Hourglass, core::Pointer::Normal})) << d.name;
  }
}

TEST_F(PaintFrame, APrinterCanvasGetsWhitePaperWithAFrame) {
  select_sheet("5025");
  // Green as the window background makes the check at (3, 3) meaningful: a background painted on
  // the printer would show there instead of white.
  shell::PROFIL.aFarben[3] = QColor(0, 128, 0);
  shell::PROFIL.aFarben[4] = QColor(0, 128, 0);
  // Canvas type 1 is the printer, type 2 a window. At 400 pixels a side the edge pixels are 0 and
  // 399.
  ProbeCanvas printer(1, {400, 400});
  NeunblattDrawing drawing;
  ASSERT_TRUE(paint_in_frame(printer.g, drawing));
  const QImage& img = printer.device.image();
  EXPECT_EQ(test::pixel(img, 0, 200), platform::rgb(0, 0, 0)) << "frame on the left edge";
  EXPECT_EQ(test::pixel(img, 399, 200), platform::rgb(0, 0, 0)) << "frame on the right edge";
  EXPECT_EQ(test::pixel(img, 200, 0), platform::rgb(0, 0, 0)) << "frame on the top edge";
  EXPECT_EQ(test::pixel(img, 3, 3), platform::rgb(255, 255, 255)) << "the paper is not painted";
}

TEST_F(PaintFrame, AWindowCanvasGetsTheProgramBackground) {
  select_sheet("5025");
  // Equal background and gradient colours make the gradient one flat colour.
  shell::PROFIL.aFarben[3] = QColor(0, 128, 0);
  shell::PROFIL.aFarben[4] = QColor(0, 128, 0);
  ProbeCanvas canvas;
  BlattwerkeDrawing drawing;
  ASSERT_TRUE(paint_in_frame(canvas.g, drawing));
  const QImage& img = canvas.device.image();
  // Two points far apart on the diagonal, so a background that covered only part of the area or
  // changed colour across it would fail.
  EXPECT_EQ(test::pixel(img, 3, 3), platform::rgb(0, 128, 0));
  EXPECT_EQ(test::pixel(img, 996, 996), platform::rgb(0, 128, 0));
}

TEST_F(PaintFrame, TheExtentSpansTheAreaWithTheOriginInTheMiddle) {
  select_sheet("5025");
  // The second size has unequal sides, so each axis needs its own scale: 800 / 8200 pixels per
  // unit across, 400 / 8200 upward.
  for (const QSize size : {QSize(1000, 1000), QSize(800, 400)}) {
    ProbeCanvas canvas(2, size);
    BlattwerkeDrawing drawing;  // fixed extent 8200
    ASSERT_TRUE(paint_in_frame(canvas.g, drawing));
    EXPECT_EQ(canvas.g.world_to_device(0.0, 0.0), QPoint(size.width() / 2, size.height() / 2));
    // Half of 8200 is 4100. On the 800 x 400 canvas the origin lies at (400, 200) and this point
    // at (800, 400), one past the last pixel on both axes.
    EXPECT_EQ(canvas.g.world_to_device(4100.0, 4100.0), QPoint(size.width(), size.height()))
        << "half the extent reaches the area's edge on both axes, stretched when not square";
  }
}

}  // namespace
}  // namespace bx::sheetviews
