/*
 * Exercises shaped push buttons without a visible window: events are built by hand and delivered
 * straight to the widget, and results are read from a call counter, the button's getters or the
 * pixels of a grabbed image. The fixture's owner widget is the parent of the buttons, so
 * destroying it destroys them too. Painting tests set colours and caption first, render next, and
 * then compare pixels at positions worked out from the geometry. Because events bypass Qt's
 * routing, hit testing is checked separately through childAt().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <initializer_list>
#include <memory>

#include "library/controls/gcurhand.h"
#include "library/controls/gformpushbutton.h"
#include "library/controls/gtranspushbutton.h"
#include "library/controls/sys_colors.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

class ShapedButtonTest : public ::testing::Test {
 protected:
  ShapedButtonTest() {
    // Qt needs its application object before the first QWidget is constructed, so this call must
    // stay ahead of make_unique.
    test::qt_app();
    owner_ = std::make_unique<QWidget>();
    owner_->resize(300, 200);
    QPalette pal = owner_->palette();
    pal.setColor(QPalette::Window, kOwnerColor);
    owner_->setPalette(pal);
    owner_->setAutoFillBackground(true);
  }

  // The owner becomes the Qt parent and deletes the button, so tests keep the raw pointer and do
  // not delete it.
  GFORMPUSHBUTTON* make_button(std::optional<int> form, QRect geometry = {20, 30, 100, 30}) {
    return new GFORMPUSHBUTTON(owner_.get(), geometry, "Berechnen", [this] { ++calls_; }, form);
  }

  static void send(QWidget* w, QEvent* e) { QApplication::sendEvent(w, e); }
  // Delivers the event without moving the application's real focus, so the button has to learn of
  // its focus from the event itself.
  static void focus_in(QWidget* w) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    send(w, &e);
  }
  static void key(QWidget* w, QEvent::Type type, int k, bool repeat = false) {
    QKeyEvent e(type, k, Qt::NoModifier, QString(), repeat);
    send(w, &e);
  }
  // The buttons argument describes the state after the event: left is held after a press and no
  // longer after a release. Sent directly, the event is filtered neither by the mask nor by the
  // widget's bounds.
  static void mouse(QWidget* w, QEvent::Type type, QPoint local) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton, buttons, Qt::NoModifier);
    send(w, &e);
  }
  // grab() paints the widget and its children but not its parent, so pass owner_ when the owner's
  // background must show through.
  static QImage render(QWidget* w) { return w->grab().toImage(); }

  static constexpr QRgb kOwnerColor = qRgb(200, 0, 0);
  std::unique_ptr<QWidget> owner_;
  int calls_ = 0;
};

TEST_F(ShapedButtonTest, SetFormShapesTheWindowAndMouseInput) {
  GFORMPUSHBUTTON* b = make_button(2, {20, 30, 120, 40});
  // Form 2 shrinks the 120 x 40 rectangle to a square with the shorter side, centred: x = 20 +
  // (120 - 40) / 2 = 60, while y stays 30.
  EXPECT_EQ(b->geometry(), QRect(60, 30, 40, 40));
  EXPECT_EQ(b->shape().form, kFormEllipse);
  EXPECT_EQ(b->mask(), window_region({kFormEllipse, 0}, QSize(40, 40)));
  // Mouse input outside the region misses the button.
  EXPECT_EQ(owner_->childAt(60 + 20, 30 + 20), b);
  // Point (1, 1) is about 27 pixels from the centre of a circle of radius 20, so it falls in a
  // corner that the mask cuts off.
  EXPECT_EQ(owner_->childAt(60 + 1, 30 + 1), nullptr);

  // Growing the button keeps the old region until the shape is set again.
  b->resize(60, 60);
  EXPECT_FALSE(b->mask().contains(QPoint(50, 30)));
  EXPECT_EQ(owner_->childAt(60 + 50, 30 + 30), nullptr);
  // SETFORM computes the region anew from the current size, so code that resizes a button must
  // call it afterwards.
  b->SETFORM(5);
  EXPECT_TRUE(b->mask().contains(QPoint(50, 30)));
  EXPECT_EQ(owner_->childAt(60 + 50, 30 + 30), b);
}

TEST_F(ShapedButtonTest, ShowsTheHandPointer) {
  const GFORMPUSHBUTTON* b = make_button(0);
  const QCursor c = b->cursor();
  EXPECT_EQ(c.shape(), Qt::BitmapCursor);
  EXPECT_EQ(c.hotSpot(), QPoint(GCURHAND::kHotX, GCURHAND::kHotY));
  EXPECT_EQ(c.pixmap().size(), QSize(32, 32));
  // The hot spot is the finger tip: an outline pixel with nothing above it.
  const QImage img = c.pixmap().toImage();
  EXPECT_GT(qAlpha(img.pixel(12, 1)), 0);
  EXPECT_EQ(qAlpha(img.pixel(12, 0)), 0);
}

TEST_F(ShapedButtonTest, ReturnWhileFocusedCallsTheOwnerOnceOnRelease) {
  GFORMPUSHBUTTON* b = make_button(6);
  focus_in(b);
  key(b, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_TRUE(b->is_pressed());
  EXPECT_EQ(calls_, 0);
  // Holding the key: repeated presses and their automatic releases are one press.
  key(b, QEvent::KeyPress, Qt::Key_Return, true);
  key(b, QEvent::KeyRelease, Qt::Key_Return, true);
  EXPECT_EQ(calls_, 0);
  key(b, QEvent::KeyRelease, Qt::Key_Return);
  EXPECT_EQ(calls_, 1);
  EXPECT_FALSE(b->is_pressed());

  // The keypad's Enter is the same key.
  key(b, QEvent::KeyPress, Qt::Key_Enter);
  key(b, QEvent::KeyRelease, Qt::Key_Enter);
  EXPECT_EQ(calls_, 2);
}

TEST_F(ShapedButtonTest, ReturnWithoutFocusDoesNothing) {
  GFORMPUSHBUTTON* b = make_button(0);
  // sendEvent() delivers the key even to an unfocused widget, so it is the button's own focus
  // state that rejects it.
  key(b, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_FALSE(b->is_pressed());
  key(b, QEvent::KeyRelease, Qt::Key_Return);
  EXPECT_EQ(calls_, 0);

  focus_in(b);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  send(b, &out);
  key(b, QEvent::KeyPress, Qt::Key_Return);
  key(b, QEvent::KeyRelease, Qt::Key_Return);
  EXPECT_EQ(calls_, 0);
}

TEST_F(ShapedButtonTest, ClickCallsTheOwnerOnceAndReleaseOutsideNever) {
  GFORMPUSHBUTTON* b = make_button(0);
  mouse(b, QEvent::MouseButtonPress, {50, 15});
  EXPECT_TRUE(b->is_pressed());
  mouse(b, QEvent::MouseButtonRelease, {50, 15});
  EXPECT_FALSE(b->is_pressed());
  EXPECT_EQ(calls_, 1);

  mouse(b, QEvent::MouseButtonPress, {50, 15});
  // (250, 150) lies outside the 100 x 30 button. The release still ends the pressed state but
  // skips the callback, so dragging away cancels a click.
  mouse(b, QEvent::MouseButtonRelease, {250, 150});
  EXPECT_FALSE(b->is_pressed());
  EXPECT_EQ(calls_, 1);
}

TEST_F(ShapedButtonTest, OwnerMayCloseTheFormFromTheReturnKey) {
  QPointer<GFORMPUSHBUTTON> b = new GFORMPUSHBUTTON(
      owner_.get(), {20, 30, 100, 30}, "Ende", [this] { owner_.reset(); }, 0);
  focus_in(b);
  key(b, QEvent::KeyPress, Qt::Key_Return);
  // The owner, and the button with it, is deleted while the button's release handling is still on
  // the call stack. Whatever runs after the callback must therefore not touch the button's
  // members.
  key(b, QEvent::KeyRelease, Qt::Key_Return);
  EXPECT_TRUE(b.isNull());
}

TEST_F(ShapedButtonTest, FrameFollowsTheState) {
  GFORMPUSHBUTTON* b = make_button(5, {20, 30, 100, 30});
  const QColor face(10, 120, 10);
  b->SETBACKCOLOR(face);
  const QRgb light = sys_color(COLOR_BTNHIGHLIGHT).rgb();
  const QRgb shadow = sys_color(COLOR_BTNSHADOW).rgb();
  const QRgb dark = sys_color(COLOR_3DDKSHADOW).rgb();
  b->setText("");

  QImage img = render(b);
  EXPECT_EQ(img.pixel(0, 15), light) << "raised: light band left";
  EXPECT_EQ(img.pixel(50, 0), light) << "raised: light band top";
  EXPECT_EQ(img.pixel(99, 15), shadow) << "raised: shadow band right";
  EXPECT_EQ(img.pixel(50, 29), shadow) << "raised: shadow band bottom";
  EXPECT_EQ(img.pixel(50, 15), face.rgb());

  mouse(b, QEvent::MouseButtonPress, {50, 15});
  img = render(b);
  EXPECT_EQ(img.pixel(0, 15), dark) << "pressed: dark outline";
  EXPECT_EQ(img.pixel(99, 15), dark);
  EXPECT_EQ(img.pixel(50, 15), face.rgb());
  // Release before testing focus, because the pressed state draws the same dark outline and would
  // hide a missing focus frame.
  mouse(b, QEvent::MouseButtonRelease, {50, 15});

  focus_in(b);
  img = render(b);
  EXPECT_EQ(img.pixel(0, 15), dark) << "focused: dark outline";
  EXPECT_EQ(img.pixel(99, 15), dark);
  // The focus outline: every other pixel dark along the inset line.
  int dark_on_line = 0;
  // The 80 columns from 10 to 89 hold about 40 dark pixels when every other one is set. The bounds
  // of 30 and 50 allow some slack, yet reject a solid line, which would give 80.
  for (int x = 10; x < 90; ++x) dark_on_line += img.pixel(x, 4) == dark ? 1 : 0;
  EXPECT_GE(dark_on_line, 30);
  EXPECT_LE(dark_on_line, 50);
}

TEST_F(ShapedButtonTest, FaceColourAndBrush) {
  GFORMPUSHBUTTON* b = make_button(5);
  b->setText("");
  // The initial face is the system button face with red raised to at least 1.
  QColor expected = sys_color(COLOR_BTNFACE);
  expected.setRed(std::max(expected.red(), 1));
  EXPECT_EQ(b->BACKGROUND().color(), expected);
  b->BACKGROUND(QBrush(QColor(0, 0, 255)));
  EXPECT_EQ(render(b).pixel(50, 15), qRgb(0, 0, 255));
  // Without an argument the face returns to the plain system colour, with no raised red. The two
  // differ only when the system red is 0.
  b->SETBACKCOLOR();
  EXPECT_EQ(render(b).pixel(50, 15), sys_color(COLOR_BTNFACE).rgb());
}

// A default QRect is null and stands for the whole image. QRect's right() and bottom() are the
// last pixels inside, hence the <= in both loops. The match is exact, so blended edge pixels do
// not count.
bool has_pixel(const QImage& img, QRgb c, QRect area = {}) {
  if (area.isNull()) area = img.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixel(x, y) == c) return true;
  return false;
}

TEST_F(ShapedButtonTest, CaptionColourAndDisabledGrey) {
  GFORMPUSHBUTTON* b = make_button(5, {20, 30, 120, 40});
  QFont f("Liberation Sans");
  f.setPixelSize(20);
  f.setBold(true);
  // Antialiasing would blend thin strokes with the face, and the exact colour matches below could
  // fail.
  f.setStyleStrategy(QFont::NoAntialias);
  b->setFont(f);
  b->setText("WWW");
  const QColor red(250, 0, 0);
  b->set_text_color(red);
  EXPECT_TRUE(has_pixel(render(b), red.rgb()));
  b->setEnabled(false);
  const QImage disabled = render(b);
  EXPECT_FALSE(has_pixel(disabled, red.rgb()));
  EXPECT_TRUE(has_pixel(disabled, sys_color(COLOR_GRAYTEXT).rgb()));
}

// The box around the pixels of colour c.
QRect box_of(const QImage& img, QRgb c) {
  // Starts null, and uniting a null rectangle with another gives the other, so the first match
  // sets the box. With no match the result stays null.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == c) box |= QRect(x, y, 1, 1);
  return box;
}

// A caption with a line break stands on one line unless the button has the multi-line style.
TEST_F(ShapedButtonTest, LineBreakInTheCaptionBreaksOnlyWithTheMultiLineStyle) {
  for (auto* b : std::initializer_list<ShapedButton*>{
           make_button(5, {20, 20, 240, 120}),
           new GTRANSPUSHBUTTON(owner_.get(), {20, 20, 240, 120}, "", {}, 5)}) {
    QFont f("Liberation Sans");
    f.setPixelSize(20);
    f.setStyleStrategy(QFont::NoAntialias);
    b->setFont(f);
    // Differs from the owner's red of 200, so owner pixels could not be taken for caption.
    const QColor ink(250, 0, 0);
    b->set_text_color(ink);
    b->setText(QStringLiteral("AB\r\nCD"));
    const QFontMetrics fm(f);
    // Side by side the two words are wider than both together; one above the other, narrower.
    const int words = fm.horizontalAdvance(QStringLiteral("AB")) + fm.horizontalAdvance(QStringLiteral("CD"));
    const QRect single = box_of(render(b), ink.rgb());
    EXPECT_LE(single.height(), fm.height()) << "one line";
    EXPECT_GT(single.width(), words) << "one line";
    b->set_multi_line(true);
    const QRect multi = box_of(render(b), ink.rgb());
    EXPECT_GT(multi.height(), fm.height()) << "two lines";
    EXPECT_LT(multi.width(), words) << "two lines";
  }
}

TEST_F(ShapedButtonTest, BitmapBackgroundColourIsTransparent) {
  GFORMPUSHBUTTON* b = make_button(5, {20, 30, 40, 40});
  b->setText("");
  b->SETBACKCOLOR(QColor(0, 200, 0));
  b->SETSTRETCH(false, false, true);
  QImage bmp(16, 16, QImage::Format_RGB32);
  bmp.fill(qRgb(0, 0, 255));                                          // background colour: upper-left pixel
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) bmp.setPixel(x, y, qRgb(255, 255, 0));
  bmp.setPixel(8, 8, qRgb(0, 0, 255));                                // same colour inside: transparent too
  b->set_bitmap(bmp);
  const QImage img = render(b);
  // Not stretched, margin 6: the bitmap lies at (12, 12) in its own size.
  EXPECT_EQ(img.pixel(12 + 5, 12 + 5), qRgb(255, 255, 0));
  EXPECT_EQ(img.pixel(12 + 1, 12 + 1), qRgb(0, 200, 0));
  EXPECT_EQ(img.pixel(12 + 8, 12 + 8), qRgb(0, 200, 0));
}

TEST_F(ShapedButtonTest, IconDrawnInsideTheFrameInItsOwnSize) {
  GFORMPUSHBUTTON* b = make_button(5, {20, 30, 40, 40});
  b->setText("");
  b->SETBACKCOLOR(QColor(0, 200, 0));
  b->SETSTRETCH(false, false, true);
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) picture.setPixel(x, y, qRgb(255, 255, 0));
  b->set_icon_image(QIcon(QPixmap::fromImage(picture)));
  const QImage img = render(b);
  // Icon transparency comes from alpha, not from a corner pixel: column 2 is in the opaque left
  // half, column 12 in the clear right half.
  EXPECT_EQ(img.pixel(12 + 2, 12 + 8), qRgb(255, 255, 0));
  EXPECT_EQ(img.pixel(12 + 12, 12 + 8), qRgb(0, 200, 0)) << "transparent pixels show the face";
  EXPECT_EQ(img.pixel(12 - 2, 12 + 8), qRgb(0, 200, 0)) << "not stretched";
}

TEST_F(ShapedButtonTest, IconIsDrawnInsideTheFrameWhateverTheImagePlace) {
  // Bitmaps under the frame go with the image-inside flag; an icon is drawn inside the frame
  // either way. The setters give the button back, so they chain.
  GFORMPUSHBUTTON* b = make_button(5, {20, 30, 40, 40});
  b->setText("");
  b->SETBACKCOLOR(QColor(0, 200, 0)).SETSTRETCH();  // all image flags off: not inside
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(qRgb(255, 255, 0));
  b->set_icon_image(QIcon(QPixmap::fromImage(picture)));
  const QImage img = render(b);
  EXPECT_EQ(img.pixel(12 + 8, 12 + 8), qRgb(255, 255, 0));
  EXPECT_EQ(img.pixel(12 - 2, 12 + 8), qRgb(0, 200, 0)) << "in its own size, centred";

  auto* trans = new GTRANSPUSHBUTTON(owner_.get(), {100, 0, 40, 40}, "", {}, 5);
  trans->SETSHADOW(false).SETSTRETCH(false, false, false);
  trans->set_icon_image(QIcon(QPixmap::fromImage(picture)));
  EXPECT_EQ(render(owner_.get()).pixel(100 + 20, 20), qRgb(255, 255, 0));
  EXPECT_EQ(&trans->SETFORM(1), trans);
}

TEST_F(ShapedButtonTest, TransparentTwinShowsTheOwnerAndThinFrames) {
  auto* b = new GTRANSPUSHBUTTON(owner_.get(), {20, 30, 100, 30}, "", [this] { ++calls_; }, 5);
  const QImage img = render(owner_.get());
  EXPECT_EQ(img.pixel(20 + 50, 30 + 15), kOwnerColor) << "no face of its own";
  // Column 0 is light and column 1 already dark, so the light line is a single pixel wide.
  EXPECT_EQ(img.pixel(20 + 0, 30 + 15), sys_color(COLOR_BTNHIGHLIGHT).rgb());
  EXPECT_EQ(img.pixel(20 + 1, 30 + 15), sys_color(COLOR_3DDKSHADOW).rgb());
  EXPECT_EQ(b->BACKGROUND().style(), Qt::NoBrush);
  b->BACKGROUND(QBrush(QColor(0, 0, 255)));  // ignored: the face stays the owner's
  EXPECT_EQ(b->BACKGROUND().style(), Qt::NoBrush);
  EXPECT_EQ(render(owner_.get()).pixel(20 + 50, 30 + 15), kOwnerColor);

  focus_in(b);
  key(b, QEvent::KeyPress, Qt::Key_Return);
  key(b, QEvent::KeyRelease, Qt::Key_Return);
  EXPECT_EQ(calls_, 1);
}

TEST_F(ShapedButtonTest, TransparentTwinCaptionShadowAndFont) {
  auto* b = new GTRANSPUSHBUTTON(owner_.get(), {20, 30, 120, 40}, "WWW", {}, 5);
  QFont f("Liberation Sans");
  f.setPixelSize(20);
  f.setBold(true);
  b->setFont(f);
  // The caption font is the control's font without antialiasing.
  ASSERT_TRUE(b->text_font().has_value());
  // setFont() was given a font without this strategy, so the button must add it to its own caption
  // font while keeping size and weight.
  EXPECT_TRUE(b->text_font()->styleStrategy() & QFont::NoAntialias);
  EXPECT_EQ(b->text_font()->pixelSize(), 20);
  EXPECT_TRUE(b->text_font()->bold());

  b->set_text_color(QColor(0, 0, 0));
  // The shadow copy takes the complement of the text colour, so black text gives white (255 - 0 in
  // each channel).
  b->SETSHADOW(true);
  // Leaves out 4 pixels on each side (4 + 112 + 4 = 120, 4 + 32 + 4 = 40), since frame lines may
  // have one of the searched colours and would satisfy the search.
  const QRect caption_area(4, 4, 112, 32);  // inside the frame lines
  QImage img = render(b);
  EXPECT_TRUE(has_pixel(img, qRgb(255, 255, 255), caption_area)) << "complementary copy";
  EXPECT_TRUE(has_pixel(img, qRgb(0, 0, 0), caption_area));
  b->setEnabled(false);
  img = render(b);
  EXPECT_FALSE(has_pixel(img, qRgb(255, 255, 255), caption_area)) << "disabled: grey caption only";
  EXPECT_TRUE(has_pixel(img, sys_color(COLOR_GRAYTEXT).rgb(), caption_area));
}

TEST_F(ShapedButtonTest, StretchFlagDefaultsOfTheTwins) {
  // Observed through the bitmap placement: a 16 x 16 bitmap on a 40 x 40 rectangle.
  QImage bmp(16, 16, QImage::Format_RGB32);
  // Row 0 and column 0 stay white, including pixel (0, 0), which defines the transparent colour;
  // the blue starts at (1, 1).
  bmp.fill(qRgb(255, 255, 255));
  for (int y = 1; y < 16; ++y)
    for (int x = 1; x < 16; ++x) bmp.setPixel(x, y, qRgb(0, 0, 250));
  auto* trans = new GTRANSPUSHBUTTON(owner_.get(), {0, 0, 40, 40}, "", {}, 5);
  trans->set_bitmap(bmp);
  trans->SETSTRETCH();  // stretched under the frame, margin 2: covers (2, 2) .. (37, 37)
  // Stretched from 16 to 36 pixels, target column 5 maps to (5 - 2) * 16 / 36 = 1.3, thus source
  // column 1, the first blue one.
  EXPECT_EQ(render(owner_.get()).pixel(5, 5), qRgb(0, 0, 250));
  auto* form = new GFORMPUSHBUTTON(owner_.get(), {100, 0, 40, 40}, "", {}, 5);
  form->set_bitmap(bmp);
  form->SETSTRETCH();  // not stretched, under the frame: at (12, 12) in its own size
  const QImage img = render(owner_.get());
  // Unstretched, the bitmap covers 12 to 27, so (5, 5) is outside it and (14, 14) shows bitmap
  // pixel (2, 2). The same call without arguments places it differently because the twins have
  // different defaults.
  EXPECT_NE(img.pixel(100 + 5, 5), qRgb(0, 0, 250));
  EXPECT_EQ(img.pixel(100 + 14, 14), qRgb(0, 0, 250));
}

}  // namespace
}  // namespace bx::library
