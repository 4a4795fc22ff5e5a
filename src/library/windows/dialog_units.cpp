#include "library/windows/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <cstdint>

namespace bx::library {

namespace {

// a * b / c (c > 0) rounded half away from zero, in 64 bits.
int mul_div(int a, int b, int c) {
  const std::int64_t p = std::int64_t{a} * b;
  const std::int64_t half = c / 2;
  return static_cast<int>((p >= 0 ? p + half : p - half) / c);
}

}  // namespace

DialogBaseUnits dialog_base_units(const QFont& font) {
  const QFontMetrics fm(font);
  const int sample = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(sample / 26 + 1) / 2, fm.height()};
}

int dialog_x_to_pixels(int x, const DialogBaseUnits& units) { return mul_div(x, units.cx, 4); }
int dialog_y_to_pixels(int y, const DialogBaseUnits& units) { return mul_div(y, units.cy, 8); }

QRect dialog_to_pixels(const QRect& dlu, const DialogBaseUnits& units) {
  // Position and size are converted each on its own, as dialog templates are.
  return {dialog_x_to_pixels(dlu.x(), units), dialog_y_to_pixels(dlu.y(), units),
          dialog_x_to_pixels(dlu.width(), units), dialog_y_to_pixels(dlu.height(), units)};
}

}  // namespace bx::library
