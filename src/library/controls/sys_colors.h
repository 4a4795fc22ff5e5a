#pragma once
// The system colours that the library's controls draw with, by their Windows index, taken from
// the application palette.

#include <QColor>

namespace bx::library {

enum SysColor : int {
  COLOR_SCROLLBAR = 0,
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_3DLIGHT = 22,
};

QColor sys_color(int index);

}  // namespace bx::library
