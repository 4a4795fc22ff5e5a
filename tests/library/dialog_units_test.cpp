/*
 * Checks the conversion of dialog units to pixels and the base units taken from a font. Horizontal
 * units are quarters of the base width and vertical units eighths of the base height.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "library/windows/dialog_units.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

TEST(DialogUnits, ConvertWithRoundingHalfAwayFromZero) {
  const DialogBaseUnits classic{6, 13};
  // A 485 x 222 form at 6 x 13 base units: 727.5 -> 728, 360.75 -> 361.
  EXPECT_EQ(dialog_to_pixels(QRect(0, 0, 485, 222), classic), QRect(0, 0, 728, 361));
  // 98 * 6 / 4 = 147 and 49 * 13 / 8 = 79.625, which rounds to 80.
  EXPECT_EQ(dialog_to_pixels(QRect(2, 2, 98, 49), classic), QRect(3, 3, 147, 80));
  const DialogBaseUnits odd{7, 15};
  EXPECT_EQ(dialog_x_to_pixels(2, odd), 4);    // 3.5
  EXPECT_EQ(dialog_x_to_pixels(-2, odd), -4);  // -3.5
  EXPECT_EQ(dialog_y_to_pixels(4, odd), 8);    // 7.5
  EXPECT_EQ(dialog_y_to_pixels(8, odd), 15);
  EXPECT_EQ(dialog_x_to_pixels(4, odd), 7);
}

TEST(DialogUnits, BaseUnitsFollowTheFont) {
  test::qt_app();
  QFont mono("Liberation Mono");
  mono.setPixelSize(20);
  const QFontMetrics fm(mono);
  const DialogBaseUnits u = dialog_base_units(mono);
  // In a fixed-pitch font the average character is any character.
  EXPECT_NEAR(u.cx, fm.horizontalAdvance(QLatin1Char('x')), 1);
  EXPECT_EQ(u.cy, fm.height());
  QFont big = mono;
  big.setPixelSize(40);
  // Twice the pixel size should about double the width; the factor 3/2 leaves room for rounding.
  EXPECT_GT(dialog_base_units(big).cx, u.cx * 3 / 2);
}

}  // namespace
}  // namespace bx::library
