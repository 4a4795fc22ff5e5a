/*
 * Exercises form windows that paint their own background on a canvas and let their controls show
 * it. StripedForm counts PAINT and REPAINT calls and draws coloured rows, so a control that covers
 * the background gives itself away when a grabbed picture is compared with screen_image. The
 * fixture creates the controls first, then calls POSTINIT and shows the window. Further tests
 * follow the focus flag, the end of a move or resize, the scroll bars, and modal and free dialogs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <memory>

#include "graphics/canvas/graphics.h"
#include "library/controls/fixed_controls.h"
#include "library/windows/form_windows.h"
#include "support/fake_ui.h"
#include "support/frame_drag.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

// A form that paints a background of horizontal stripes, a different colour on every row.
template <class Base>
class StripedForm : public Base {
 public:
  using Base::Base;
  int paints = 0;
  int repaints = 0;
  void PAINT() override {
    ++paints;
    // The base is a template parameter, so its members are found through this-> and not by their
    // plain name.
    const int h = this->_OGRAPHICS->GETDEVICEHEIGHT();
    for (int y = 0; y < h; ++y) {
      // The numbers run from 20 to 59 and repeat every 40 rows, so neighbouring rows differ in
      // number and none uses 7, the canvas colour.
      this->_OGRAPHICS->SETLINECOLOR(static_cast<double>(y % 40 + 20));
      this->_OGRAPHICS->PAINTLINE(0, y, 1000, y);
    }
  }
  void REPAINT() override {
    ++repaints;
    Base::REPAINT();
  }
};

class FormWindowTest : public ::testing::Test {
 protected:
  FormWindowTest() {
    test::qt_app();
    form_ = std::make_unique<StripedForm<GDATAWINDOW>>();
    form_->resize(240, 160);
    QWidget& surface = form_->control_surface();
    label_ = new QLabel(QStringLiteral("WWWWWW"), &surface);
    label_->setGeometry(20, 20, 120, 30);
    QFont f("Liberation Sans");
    f.setPixelSize(20);
    f.setBold(true);
    // Without smoothed edges the glyphs do not blend into the stripes, which keeps the pixel
    // counts clear.
    f.setStyleStrategy(QFont::NoAntialias);
    label_->setFont(f);
    check_ = new QCheckBox(QStringLiteral("Karte"), &surface);
    check_->setGeometry(20, 60, 120, 24);
    edit_ = new QLineEdit(&surface);
    edit_->setGeometry(20, 90, 120, 24);
    image_ = new FixedImage(&surface);
    image_->setGeometry(160, 20, 40, 40);
    form_->POSTINIT();
    form_->show();
  }

  QImage render() { return form_->grab().toImage(); }
  // Pixels of the rectangle that differ from the canvas picture under them.
  int differing(const QImage& img, QRect r) const {
    int n = 0;
    // QRect's bottom and right are the last pixels inside, hence <=. Picture and canvas are
    // compared at the same coordinates, which fits the controls only while the surface sits at 0,
    // 0.
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += img.pixel(x, y) != form_->screen_image().pixel(x, y) ? 1 : 0;
    return n;
  }

  std::unique_ptr<StripedForm<GDATAWINDOW>> form_;
  QLabel* label_;
  QCheckBox* check_;
  QLineEdit* edit_;
  FixedImage* image_;
};

TEST_F(FormWindowTest, LabelsShowThePaintedBackgroundAroundTheirText) {
  QImage img = render();
  EXPECT_EQ(form_->paints, 1);
  const QRect label = label_->geometry();
  const int text_pixels = differing(img, label);
  // The label covers 120 * 30 = 3600 pixels. More than 20 of them must carry text and fewer than
  // 1800 may differ, otherwise the label has filled in a background of its own.
  EXPECT_GT(text_pixels, 20) << "the text is drawn";
  EXPECT_LT(text_pixels, label.width() * label.height() / 2) << "around it the stripes show";
  // Disabled, the text changes colour over the same background.
  label_->setEnabled(false);
  const QImage grey = render();
  EXPECT_NE(grey.copy(label), img.copy(label));
  EXPECT_LT(differing(grey, label), label.width() * label.height() / 2);
  label_->setEnabled(true);
  EXPECT_EQ(render().copy(label), img.copy(label));
  // A changed text leaves nothing of the old one behind.
  label_->setText(QString());
  img = render();
  EXPECT_EQ(differing(img, label), 0);
  EXPECT_EQ(form_->paints, 1) << "restored from the refresh image, not painted again";
}

TEST_F(FormWindowTest, CheckBoxSetByTheProgramRedrawsOverTheBackground) {
  const QRect box = check_->geometry();
  const QImage before = render();
  EXPECT_LT(differing(before, box), box.width() * box.height() / 2) << "the stripes show around box and text";
  check_->setChecked(true);
  EXPECT_NE(render().copy(box), before.copy(box)) << "the check mark appears";
  check_->setChecked(false);
  EXPECT_EQ(render().copy(box), before.copy(box)) << "and goes again without a trace";
}

TEST_F(FormWindowTest, TransparencyFlags) {
  const QColor own = QApplication::palette().color(QPalette::Window);
  QImage img = render();
  // Edit fields keep their own background.
  EXPECT_NE(img.pixel(edit_->geometry().center()), form_->screen_image().pixel(edit_->geometry().center()));
  // A fixed image gets the canvas colour: colour number 7.
  EXPECT_EQ(img.pixel(image_->geometry().center()), qRgb(192, 192, 192));

  form_->SETTRANSPARENT(false);
  EXPECT_FALSE(form_->_LTRANSPARENT);
  EXPECT_GE(form_->repaints, 1);
  img = render();
  const QRect label = label_->geometry();
  // One pixel in from the bottom right corner stands for the label's background, away from the
  // text.
  EXPECT_EQ(img.pixel(label.right() - 1, label.bottom() - 1), own.rgb()) << "the window's own colours";
  EXPECT_EQ(img.pixel(image_->geometry().center()), own.rgb());

  // The second argument decides about the images separately from the transparency of the labels.
  form_->SETTRANSPARENT(true, false);
  img = render();
  EXPECT_EQ(img.pixel(label.right() - 1, label.bottom() - 1), form_->screen_image().pixel(label.right() - 1, label.bottom() - 1));
  EXPECT_EQ(img.pixel(image_->geometry().center()), own.rgb()) << "images keep the window's colour";

  form_->SETTRANSPARENT();
  EXPECT_TRUE(form_->_LTRANSPARENT);
  EXPECT_TRUE(form_->_LBACKGROUNDCOLOR);
}

TEST_F(FormWindowTest, SizeMoveEndRepaintsAndPutsTheSurfaceBack) {
  QApplication::processEvents();  // shown and activated
  // Counted after the pending events, since activation repaints as well and would spoil the count.
  const int before = form_->repaints;
  // Leaves the surface 30 pixels too high, as a scrolled form would be; the end of the move must
  // put it back.
  form_->form_surface().move(0, -30);
  form_->size_move_end();  // the end of a plain move
  EXPECT_EQ(form_->repaints, before + 1);
  EXPECT_EQ(form_->form_surface().pos(), QPoint(0, 0));
  test::drag_frame(*form_, {300, 200});
  // The flag lasts from the drag until size_move_end. The count below rises by just one more, so
  // the drag itself causes no REPAINT.
  EXPECT_TRUE(form_->resize_active());
  EXPECT_EQ(form_->form_surface().size(), QSize(300, 200));
  form_->size_move_end();
  EXPECT_EQ(form_->repaints, before + 2);
  EXPECT_FALSE(form_->resize_active());
}

TEST(DialogWindow, WhiteCanvasBehindItsControls) {
  test::qt_app();
  StripedForm<GDIALOGWINDOW> dialog(nullptr, false);
  EXPECT_EQ(dialog._OGRAPHICS->_NBACKGRCOLOR, 0xFFFFFFu);
  EXPECT_FALSE(dialog.isModal());
  dialog.resize(100, 60);
  auto* label = new QLabel(QStringLiteral("x"), &dialog);
  label->setGeometry(10, 10, 60, 20);
  dialog.POSTINIT();
  const QImage img = dialog.grab().toImage();
  EXPECT_EQ(dialog.paints, 1);
  // The label spans x 10 to 69 and y 10 to 29, so the point 68, 15 lies inside it but far from its
  // single letter at the left.
  EXPECT_EQ(img.pixel(label->geometry().right() - 1, 15), dialog.screen_image().pixel(label->geometry().right() - 1, 15));
}

}  // namespace
}  // namespace bx::library

namespace bx::library {
namespace {

// Records the flag that the base's ACTIVATE and DEACTIVATE leave, as an override sees it.
struct FocusProbe : StripedForm<GDATAWINDOW> {
  std::vector<bool> seen;
  void ACTIVATE(const QEvent& e) override {
    StripedForm<GDATAWINDOW>::ACTIVATE(e);
    seen.push_back(_LHASFOCUS);
  }
  void DEACTIVATE(const QEvent& e) override {
    StripedForm<GDATAWINDOW>::DEACTIVATE(e);
    seen.push_back(_LHASFOCUS);
  }
};

TEST(FormWindowFocus, ActivationSetsTheFocusFlagAndRepaints) {
  test::qt_app();
  FocusProbe a;
  StripedForm<GDATAWINDOW> b;
  a.resize(100, 60);
  b.resize(100, 60);
  a.show();
  b.show();
  a.activateWindow();
  QApplication::processEvents();
  // The focus checks depend on the platform really handing over activation, so the test stops here
  // if it does not.
  ASSERT_TRUE(a.isActiveWindow());
  ASSERT_FALSE(a.seen.empty());
  EXPECT_TRUE(a.seen.back()) << "the base's ACTIVATE set the flag before the override ran on";
  // Drops the entries from the first activation, so that exactly one loss and one regain remain to
  // compare.
  a.seen.clear();
  const int repaints = a.repaints;
  b.activateWindow();
  QApplication::processEvents();
  EXPECT_FALSE(a._LHASFOCUS);
  EXPECT_TRUE(b._LHASFOCUS);
  a.activateWindow();
  QApplication::processEvents();
  EXPECT_TRUE(a._LHASFOCUS);
  EXPECT_GT(a.repaints, repaints) << "a window that becomes active repaints";
  EXPECT_EQ(a.seen, (std::vector<bool>{false, true})) << "DEACTIVATE, then ACTIVATE again";
}

TEST(FormWindowScrollBars, EveryFullRepaintDropsTheBarsThatTheFormDoesNotNeed) {
  test::qt_app();
  StripedForm<GDATAWINDOW> form;
  form.resize(240, 160);
  form.set_form_size({200, 100});
  QScrollBar& bar = form.scroll_bar(Qt::Vertical);
  // The form is never shown here, so isVisible would be false in any case; isVisibleTo asks
  // whether the bar would appear together with the form.
  EXPECT_FALSE(bar.isVisibleTo(&form));
  // Forces a bar that the form does not need: 200 by 100 fits into 240 by 160, so PAINTNEW has to
  // hide it and return the surface to its origin.
  bar.show();
  form.form_surface().move(0, -20);
  form.PAINTNEW();
  EXPECT_FALSE(bar.isVisibleTo(&form)) << "the window holds its form";
  EXPECT_EQ(form.form_surface().pos(), QPoint(0, 0));
  form.resize(150, 160);  // narrower than the form: the horizontal bar stays
  form.PAINTNEW();
  EXPECT_TRUE(form.scroll_bar(Qt::Horizontal).isVisibleTo(&form));
  // A width of 150 is short of the form's 200, but the height of 160 leaves 60 pixels to spare for
  // the horizontal bar.
  EXPECT_FALSE(bar.isVisibleTo(&form));
}

TEST(DialogWindow, ShowRunsAModalDialogAndShowsAFreeOneInItsState) {
  test::qt_app();
  test::FakeModalDialogs modal;
  StripedForm<GDIALOGWINDOW> dialog(nullptr, true);
  // No window state has the value -1, so a dialog that never ran would be noticed.
  int state_seen = -1;
  // Runs in place of the modal loop and returns at once, so the test does not wait for a user.
  modal.answer = [&](QDialog& d) {
    state_seen = static_cast<int>(d.windowState());
    return 1;
  };
  EXPECT_EQ(&dialog.SHOW(), &dialog);
  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(state_seen, static_cast<int>(Qt::WindowNoState));
  dialog.SHOW(SHOWMAXIMIZED);
  EXPECT_EQ(state_seen, static_cast<int>(Qt::WindowMaximized));

  StripedForm<GDIALOGWINDOW> free(nullptr, false);
  free.SHOW(SHOWMINIMIZED);
  EXPECT_EQ(modal.runs, 2) << "a dialog that is not modal is only shown";
  EXPECT_TRUE(free.isVisible());
  EXPECT_TRUE(free.isMinimized());
}

}  // namespace
}  // namespace bx::library
