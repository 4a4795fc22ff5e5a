// The life of the library's self-painting controls beyond their drawing: EXPOSE paints the whole
// control anew, DESTROY takes it off the screen and releases what it holds, once or twice.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/canvas/graphics.h"
#include "library/controls/gformpushbutton.h"
#include "library/controls/gtransgroupbox.h"
#include "library/controls/gtranspushbutton.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

// Records the areas that the widgets it watches are asked to paint.
class PaintLog : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted[watched] += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
  std::map<QObject*, QRegion> painted;
};

// An owner that records what it is asked to repaint.
class Owner : public QWidget {
 public:
  QRegion painted;

 protected:
  void paintEvent(QPaintEvent* e) override { painted += e->region(); }
};

class SelfPaintingControlsTest : public ::testing::Test {
 protected:
  struct Control {
    std::string name;
    QWidget* widget;
    SelfPaintingControl* painting;
    std::function<void()> destroy;
  };

  SelfPaintingControlsTest() {
    owner_.resize(400, 300);
    auto* form = new GFORMPUSHBUTTON(&owner_, {10, 10, 100, 30}, "Berechnen", [this] { ++calls_; }, 6);
    auto* trans = new GTRANSPUSHBUTTON(&owner_, {10, 60, 100, 30}, "i", [this] { ++calls_; }, 0);
    auto* group = new GTRANSGROUPBOX(&owner_, {150, 10, 200, 100}, "Lage");
    auto* icon = new GTRANSFIXEDICON(&owner_, {150, 150, 32, 32});
    controls_ = {{"GFORMPUSHBUTTON", form, form, [form] { form->DESTROY(); }},
                 {"GTRANSPUSHBUTTON", trans, trans, [trans] { trans->DESTROY(); }},
                 {"GTRANSGROUPBOX", group, group, [group] { group->DESTROY(); }},
                 {"GTRANSFIXEDICON", icon, icon, [icon] { icon->DESTROY(); }}};
    form_ = form;
    trans_ = trans;
  }

  void show_owner() {
    owner_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
    QApplication::processEvents();
    owner_.painted = {};
  }

  QApplication& app_ = test::qt_app();  // before any widget
  Owner owner_;
  std::vector<Control> controls_;
  GFORMPUSHBUTTON* form_ = nullptr;
  GTRANSPUSHBUTTON* trans_ = nullptr;
  int calls_ = 0;
};

TEST_F(SelfPaintingControlsTest, ExposePaintsTheWholeControlWhateverTheBox) {
  show_owner();
  PaintLog log;
  for (const Control& c : controls_) c.widget->installEventFilter(&log);
  // A box of one pixel at the lower left corner: the control paints itself whole all the same.
  const graphics::BoundingBox box{0, 0, 1, 1};
  for (const Control& c : controls_) {
    log.painted.clear();
    c.painting->EXPOSE(&box);
    QApplication::processEvents();
    EXPECT_TRUE(log.painted[c.widget].contains(c.widget->rect())) << c.name;
    c.painting->EXPOSE();
  }
}

TEST_F(SelfPaintingControlsTest, DestroyTakesTheControlOffTheScreenAndMayRunTwice) {
  show_owner();
  for (const Control& c : controls_) {
    ASSERT_TRUE(c.widget->isVisible()) << c.name;
    c.destroy();
    EXPECT_FALSE(c.widget->isVisible()) << c.name;
    c.destroy();
    // A paint after the release draws with nothing of what was released.
    EXPECT_FALSE(c.widget->grab().isNull()) << c.name;
  }
  EXPECT_EQ(form_->BACKGROUND().style(), Qt::NoBrush) << "the face brush is released";
  EXPECT_FALSE(trans_->text_font().has_value()) << "the caption font is released";
}

TEST_F(SelfPaintingControlsTest, DestroyedButtonsCallTheirOwnerNoMore) {
  for (ShapedButton* b : std::initializer_list<ShapedButton*>{form_, trans_}) {
    b->click();
    EXPECT_EQ(calls_, 1);
    if (b == form_)
      form_->DESTROY();
    else
      trans_->DESTROY();
    b->click();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(b, &in);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    QApplication::sendEvent(b, &release);
    EXPECT_EQ(calls_, 1);
    calls_ = 0;
  }
}

// The transparent button has its owner repaint the area under it, a little larger than the
// button where the outline is rounded.
TEST_F(SelfPaintingControlsTest, TransparentButtonClearHasTheOwnerRepaintTheAreaUnderIt) {
  show_owner();
  EXPECT_EQ(&trans_->PAINTCLEAR(), trans_);
  QApplication::processEvents();
  const QRect area = trans_->geometry();
  EXPECT_TRUE(owner_.painted.contains(area.adjusted(-2, -2, 1, 1)));
  EXPECT_FALSE(owner_.painted.contains(form_->geometry().center())) << "only the area under the button";

  trans_->SETFORM(5);
  owner_.painted = {};
  trans_->PAINTCLEAR();
  QApplication::processEvents();
  EXPECT_TRUE(owner_.painted.contains(area));
  EXPECT_FALSE(owner_.painted.contains(area.adjusted(-2, -2, 0, 0).topLeft())) << "a rectangle: just its area";
}

}  // namespace
}  // namespace bx::library
