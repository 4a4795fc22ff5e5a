#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTimerEvent>
#include <memory>

#include "graphics/canvas/graphics.h"
#include "library/controls/self_painting.h"
#include "library/windows/app_windows.h"
#include "library/windows/gshellwindow.h"
#include "support/frame_drag.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

constexpr QRgb kScribble = qRgb(255, 0, 255);

class Shell : public GSHELLWINDOW {
 public:
  using GSHELLWINDOW::GSHELLWINDOW;
  int paints = 0;
  double line_colour = 4.0;
  std::vector<std::uint32_t> ticks;
  void PAINT() override {
    ++paints;
    _OGRAPHICS->SETLINECOLOR(line_colour);
    _OGRAPHICS->PAINTLINE(0, 20, 1000, 20);
  }
  void TIMEREVENT(std::uint32_t ms) override { ticks.push_back(ms); }
};

// A canvas document window that counts the ends of its size-moves.
class Document : public GCHILDAPPWINDOW {
 public:
  int ends = 0;
  bool began = false;
  void size_move_end() override {
    ++ends;
    began = began || resize_active();
    GCHILDAPPWINDOW::size_move_end();
  }
};

class CountingControl : public QWidget, public SelfPaintingControl {
 public:
  using QWidget::QWidget;
  int requests = 0;
  void PAINTNEW() override { ++requests; }
};

class ShellWindowTest : public ::testing::Test {
 protected:
  ShellWindowTest() { test::qt_app(); }
  static std::unique_ptr<Shell> shown() {
    auto w = std::make_unique<Shell>();
    w->resize(300, 200);
    w->show();
    w->size_move_end();
    return w;
  }
  static void paint_client(Shell& w) { w.mdi_client().viewport()->grab(); }
  static QSize last_size(Shell& w) { return w._OGRAPHICS->_ODIM; }
};

TEST_F(ShellWindowTest, DocumentAreaPaintsFullyOnceThenFromTheRefreshImage) {
  auto w = shown();
  QWidget& client = *w->mdi_client().viewport();
  paint_client(*w);
  ASSERT_EQ(w->paints, 1);
  EXPECT_EQ(last_size(*w), client.size()) << "the canvas covers the document area";
  const QImage& s = w->screen_image();
  const int line_row = client.height() - 1 - 20;
  const QRgb line = s.pixel(40, line_row);
  EXPECT_NE(line, s.pixel(40, 5));

  // Spoil the shown picture; the next paint at the same size copies it back without PAINT.
  w->device().screen_dc().fill_rect(0, client.height(), client.width(), 0,
                                    platform::Brush::solid(platform::rgb(255, 0, 255)));
  paint_client(*w);
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(s.pixel(40, line_row), line);
  EXPECT_NE(s.pixel(5, 5), kScribble);

  // A border drag: nothing is painted until it ends; then one full paint at the new size.
  test::drag_frame(*w, {360, 240});
  ASSERT_TRUE(w->resize_active());
  w->device().screen_dc().select_clip_none();
  w->device().screen_dc().fill_rect(0, 10, 10, 0, platform::Brush::solid(platform::rgb(255, 0, 255)));
  paint_client(*w);
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(w->screen_image().pixel(5, client.height() - 5), kScribble) << "nothing painted during the drag";
  w->size_move_end();
  EXPECT_FALSE(w->resize_active());
  paint_client(*w);
  EXPECT_EQ(w->paints, 2);
  EXPECT_EQ(last_size(*w), client.size());
}

TEST_F(ShellWindowTest, DocumentWindowsFollowDragsRestoreAndMaximise) {
  auto w = shown();
  auto* plain = new Document;
  auto* zoomed = new Document;
  w->mdi_client().addSubWindow(plain)->show();
  QMdiSubWindow* zoomed_sub = w->mdi_client().addSubWindow(zoomed);
  zoomed_sub->showMaximized();
  ASSERT_EQ(w->canvas_documents().size(), 2u);
  plain->ends = zoomed->ends = 0;

  // The frame's border drag reaches the maximised document window only.
  test::drag_frame(*w, {400, 300});
  ASSERT_TRUE(w->resize_active());
  EXPECT_TRUE(zoomed->resize_active());
  EXPECT_FALSE(plain->resize_active());
  w->size_move_end();
  EXPECT_EQ(zoomed->ends, 1);
  EXPECT_TRUE(zoomed->began);
  EXPECT_EQ(plain->ends, 0);

  // Minimising sends nothing; restoring and maximising reach every canvas document window once.
  plain->ends = zoomed->ends = 0;
  plain->began = zoomed->began = false;
  w->setWindowState(Qt::WindowMinimized);
  EXPECT_EQ(plain->ends + zoomed->ends, 0);
  for (Qt::WindowState state : {Qt::WindowNoState, Qt::WindowMaximized}) {
    const int before = plain->ends;
    w->setWindowState(state);
    EXPECT_EQ(plain->ends, before + 1);
    EXPECT_TRUE(plain->began) << "each is sent the start of a size-move before its end";
  }
}

TEST_F(ShellWindowTest, FullRepaintOfAVisibleFrameRequestsEachCanvasChildOnce) {
  auto w = shown();
  auto* visible = new CountingControl(w.get());
  visible->setGeometry(0, 0, 10, 10);
  visible->show();
  auto* hidden = new CountingControl(w.get());
  hidden->hide();
  w->PAINTNEW();
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(visible->requests, 1);
  EXPECT_EQ(hidden->requests, 0);

  // Hidden or minimised: the canvas takes the size, nothing is painted or requested.
  w->hide();
  w->resize(250, 180);
  w->PAINTNEW();
  EXPECT_EQ(last_size(*w), w->mdi_client().viewport()->size());
  w->show();
  w->size_move_end();
  w->setWindowState(Qt::WindowMinimized);
  w->PAINTNEW();
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(visible->requests, 1);
}

// What changed while the frame was hidden is what its document area shows once it is shown again,
// and the document area's first paint, a full repaint, asks the frame's self-painting controls to
// repaint themselves, as every full repaint does.
TEST_F(ShellWindowTest, ShownAgainTheDocumentAreaShowsWhatChangedWhileHidden) {
  auto w = shown();
  auto* control = new CountingControl(w.get());
  control->setGeometry(0, 0, 10, 10);
  control->show();
  QWidget& client = *w->mdi_client().viewport();
  const QPoint on_line(40, client.height() - 1 - 20);
  const QRgb first = client.grab().toImage().pixel(on_line);
  EXPECT_EQ(w->paints, 1);
  EXPECT_EQ(control->requests, 1) << "the first paint of the document area repaints fully";

  w->hide();
  w->line_colour = 12.0;  // red
  w->PAINTNEW();
  EXPECT_EQ(w->paints, 1) << "a hidden frame paints nothing";
  w->show();
  const QRgb shown_again = client.grab().toImage().pixel(on_line);
  EXPECT_EQ(shown_again, qRgb(255, 0, 0)) << "the picture from before it was hidden: " << std::hex << first;
  EXPECT_EQ(w->paints, 2);
  EXPECT_EQ(control->requests, 2);

  // The next paint at the same size copies the picture and asks nothing.
  EXPECT_EQ(client.grab().toImage().pixel(on_line), qRgb(255, 0, 0));
  EXPECT_EQ(w->paints, 2);
  EXPECT_EQ(control->requests, 2);
}

TEST_F(ShellWindowTest, TimerTicksOfItsOwnTimerReachTheHook) {
  auto w = shown();
  w->SETTIMER(500);
  ASSERT_NE(w->timer_id(), 0);
  QTimerEvent own(w->timer_id());
  QTimerEvent other(w->timer_id() + 1);
  QApplication::sendEvent(w->mdi_client().viewport(), &own);
  QApplication::sendEvent(w->mdi_client().viewport(), &other);
  EXPECT_EQ(w->ticks, std::vector<std::uint32_t>{500});
  EXPECT_EQ(&w->SETTIMER(0), static_cast<CanvasWindowBase*>(&*w));
  QApplication::sendEvent(w->mdi_client().viewport(), &own);
  EXPECT_EQ(w->ticks.size(), 1u);
}

}  // namespace
}  // namespace bx::library
