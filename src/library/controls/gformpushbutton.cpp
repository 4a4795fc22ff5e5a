/*
 * Paints a shaped button as a filled face and a relief frame, both through the base class's
 * PAINTPART. The face brush is the one piece of state kept here; the setters that replace it
 * request a repaint, and face_brush() hands it to the base. The frame is chosen at each paint from
 * the pressed, focused and flat states.
 */
#include "library/controls/gformpushbutton.h"

#include <QPainter>

#include "library/controls/sys_colors.h"

namespace bx::library {

GFORMPUSHBUTTON::GFORMPUSHBUTTON(QWidget* owner, const QRect& geometry, std::string_view cText, Action action,
                                 std::optional<int> nForm)
    : ShapedButton(owner, geometry, cText, std::move(action), nForm), back_brush_(non_black(COLOR_BTNFACE)) {}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::SETSTRETCH(bool lStretch, bool lFit, bool lInside) {
  image_flags_ = {lStretch, lFit, lInside};
  return *this;
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::SETBACKCOLOR(std::optional<QColor> oColor) {
  back_brush_ = QBrush(oColor.value_or(sys_color(COLOR_BTNFACE)));
  update();
  return *this;
}

void GFORMPUSHBUTTON::BACKGROUND(const QBrush& brush) {
  back_brush_ = brush;
  update();
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::DESTROY() {
  // A default QBrush has no pattern, so face_brush() fills nothing from here on.
  back_brush_ = QBrush();
  release_control();
  return *this;
}

void GFORMPUSHBUTTON::paint_face(QPainter& p) { PAINTPART(p, COLOR_SCROLLBAR, true, false, 0, 1, 1); }

QRegion GFORMPUSHBUTTON::frame_clip() const { return window_region(shape(), size()); }

void GFORMPUSHBUTTON::paint_frame(QPainter& p) {
  const auto part = [&](int color, int inset, int shift, int width) {
    PAINTPART(p, color, false, false, inset, shift, width);
  };
  const bool flat = isFlat();
  // Pressed is tested before focused, so a button that is both gets the plain dark outline.
  if (is_pressed()) {
    part(COLOR_3DDKSHADOW, 0, 0, flat ? 3 : 2);
  } else if (is_focused()) {
    if (flat) {
      part(COLOR_3DDKSHADOW, 0, 0, 3);
    } else {
      // The dark outline must come last: the wider light stroke starts at the same inset and would
      // cover it.
      part(COLOR_BTNHIGHLIGHT, 0, 0, 5);
      part(COLOR_BTNSHADOW, -1, 1, 5);
      part(COLOR_3DDKSHADOW, 0, 0, 2);
    }
  } else if (flat) {
    part(COLOR_3DDKSHADOW, 0, 0, 3);
    part(COLOR_BTNHIGHLIGHT, 2, 0, 1);
  } else {
    part(COLOR_BTNHIGHLIGHT, -2, 0, 6);
    part(COLOR_BTNSHADOW, -4, 2, 6);
  }
}

}  // namespace bx::library
