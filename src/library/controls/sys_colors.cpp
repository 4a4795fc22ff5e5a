/*
 * Translates Windows colour indexes into roles of the application palette. The palette is read at
 * each call, so a changed palette takes effect at the next drawing.
 */
#include "library/controls/sys_colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace bx::library {

// Grey text comes from the palette's disabled group. An index without a case gets the window
// background colour.
QColor sys_color(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case COLOR_SCROLLBAR: return palette.color(QPalette::Midlight);
    case COLOR_MENU: return palette.color(QPalette::Window);
    case COLOR_WINDOW: return palette.color(QPalette::Base);
    case COLOR_BTNFACE: return palette.color(QPalette::Button);
    case COLOR_BTNSHADOW: return palette.color(QPalette::Dark);
    case COLOR_GRAYTEXT: return palette.color(QPalette::Disabled, QPalette::Text);
    case COLOR_BTNTEXT: return palette.color(QPalette::ButtonText);
    case COLOR_BTNHIGHLIGHT: return palette.color(QPalette::Light);
    case COLOR_3DDKSHADOW: return palette.color(QPalette::Shadow);
    case COLOR_3DLIGHT: return palette.color(QPalette::Midlight);
    default: return palette.color(QPalette::Window);
  }
}

}  // namespace bx::library
