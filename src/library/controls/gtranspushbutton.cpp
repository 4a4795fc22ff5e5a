/*
 * Draws a shaped button as thin outlines and a caption, with no face painted. The caption has its
 * own font, which starts as the application font and is rebuilt from the control's font on each
 * font change. The frame follows the pressed, focused and flat states.
 */
#include "library/controls/gtranspushbutton.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

#include "library/controls/sys_colors.h"
#include "library/fonts/font.h"

namespace bx::library {

GTRANSPUSHBUTTON::GTRANSPUSHBUTTON(QWidget* owner, const QRect& geometry, std::string_view cText, Action action,
                                   std::optional<int> nForm)
    : ShapedButton(owner, geometry, cText, std::move(action), nForm), text_font_(QApplication::font()) {}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::SETSTRETCH(std::optional<bool> lStretch, std::optional<bool> lFit,
                                               std::optional<bool> lInside) {
  // An unset optional differs from false but does not equal true, so a call without arguments
  // gives {true, true, false}.
  image_flags_ = {lStretch != false, lFit != false, lInside == true};
  return *this;
}

QRegion GTRANSPUSHBUTTON::frame_clip() const { return wide_frame_region(shape(), size()); }

void GTRANSPUSHBUTTON::paint_frame(QPainter& p) {
  const auto part = [&](int color, int inset) { PAINTPART(p, color, false, inset); };
  const bool flat = isFlat();
  if (is_pressed() || is_focused()) {
    // Dark outside and light inside when pressed or focused, swapped otherwise; a flat button
    // keeps just the outer line.
    part(COLOR_3DDKSHADOW, 0);
    if (!flat) part(COLOR_BTNHIGHLIGHT, 1);
  } else {
    part(COLOR_BTNHIGHLIGHT, 0);
    if (!flat) part(COLOR_3DDKSHADOW, 1);
  }
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::PAINTCLEAR() {
  QWidget* owner = parentWidget();
  if (owner == nullptr) return *this;
  // A rounded outline reaches two pixels beyond the button on the upper left and one on the
  // lower right.
  const QRect box = geometry();
  // An 80 x 20 button at (10, 10) with a rounded outline has the owner repaint 83 x 23 pixels from
  // (8, 8).
  owner->update(shape().form == kFormRect ? box : box.adjusted(-2, -2, 1, 1));
  return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::PAINTREFRESH() {
  // Qt paints the owner's picture under a control without a face of its own before the control.
  update();
  return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::DESTROY() {
  // Once this is empty, caption_font() falls back to the control's font.
  text_font_.reset();
  release_control();
  return *this;
}

void GTRANSPUSHBUTTON::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) rebuild_text_font();
  ShapedButton::changeEvent(e);
}

void GTRANSPUSHBUTTON::rebuild_text_font() {
  LOGFONT lf = Font::from_qfont(font()).GETLOGFONTSTRUCT();
  lf.lfQuality = kNonAntialiasedQuality;
  text_font_ = font_from_logfont(lf);
}

}  // namespace bx::library
