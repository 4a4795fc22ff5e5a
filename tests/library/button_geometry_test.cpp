#include <gtest/gtest.h>

#include "library/controls/button_geometry.h"
#include "library/controls/shape_region.h"

#include <cmath>

namespace bx::library {
namespace {

TEST(ButtonShapeCode, CodesGiveStoredShapeAndGeometry) {
  const ButtonShape fresh{};
  struct Case {
    std::optional<int> code;
    QRect before;
    int form;
    int corner;
    QRect after;
  } cases[] = {
      {0, {10, 20, 120, 40}, 0, 10, {10, 20, 120, 40}},
      {1, {10, 20, 120, 40}, 1, 0, {10, 20, 120, 40}},   // corner left as it was
      {5, {10, 20, 120, 40}, 5, 0, {10, 20, 120, 40}},
      {6, {10, 20, 120, 30}, 0, 30, {10, 20, 120, 30}},  // semicircular ends
      {2, {10, 20, 120, 40}, 1, 0, {50, 20, 40, 40}},    // circle: square around the old centre
      {2, {10, 20, 40, 100}, 1, 0, {10, 50, 40, 40}},
      {2, {10, 20, 40, 40}, 1, 0, {10, 20, 40, 40}},
      {3, {10, 20, 120, 40}, 0, 10, {10, 20, 120, 40}},  // unknown code
      {std::nullopt, {10, 20, 120, 40}, 0, 10, {10, 20, 120, 40}},
  };
  for (const Case& c : cases) {
    const ShapeChange change = apply_shape_code(c.code, fresh, c.before);
    EXPECT_EQ(change.shape.form, c.form) << c.code.value_or(-1);
    EXPECT_EQ(change.shape.corner, c.corner) << c.code.value_or(-1);
    EXPECT_EQ(change.geometry, c.after) << c.code.value_or(-1);
  }
  // An ellipse keeps the corner an earlier rounded rectangle set.
  EXPECT_EQ(apply_shape_code(1, ButtonShape{0, 10}, QRect(0, 0, 50, 20)).shape.corner, 10);
}

TEST(ButtonShapeRegion, CircleCoversTheSquareWithRoundCorners) {
  const QRegion r = window_region({kFormEllipse, 0}, QSize(40, 40));
  EXPECT_EQ(r.boundingRect(), QRect(0, 0, 40, 40));
  for (QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39), QPoint(5, 5)})
    EXPECT_FALSE(r.contains(corner)) << corner.x() << "," << corner.y();
  for (QPoint inside : {QPoint(20, 20), QPoint(0, 20), QPoint(39, 20), QPoint(20, 0), QPoint(20, 39)})
    EXPECT_TRUE(r.contains(inside)) << inside.x() << "," << inside.y();
  // The top row is a short run around the centre of the 41-pixel figure box.
  const QRegion top = r & QRegion(0, 0, 40, 1);
  EXPECT_EQ(top.boundingRect(), QRect(16, 0, 9, 1));
}

TEST(ButtonShapeRegion, CapsuleHasSemicircularEnds) {
  const QRegion r = window_region({kFormRoundRect, 30}, QSize(120, 30));
  EXPECT_EQ(r.boundingRect(), QRect(0, 0, 120, 30));
  EXPECT_FALSE(r.contains(QPoint(0, 0)));
  EXPECT_FALSE(r.contains(QPoint(3, 3)));
  EXPECT_TRUE(r.contains(QPoint(0, 15)));
  EXPECT_TRUE(r.contains(QPoint(119, 15)));
  EXPECT_TRUE(r.contains(QPoint(15, 0)));
  EXPECT_TRUE(r.contains(QPoint(60, 0)));
  EXPECT_TRUE(r.contains(QPoint(60, 29)));
  // The left end of every row follows a circle of radius 15.5 centred at (15.5, 15.5).
  for (int y : {2, 8, 15, 24}) {
    const QRect row = (r & QRegion(0, y, 120, 1)).boundingRect();
    const double dy = y + 0.5 - 15.5;
    EXPECT_NEAR(row.left() + 0.5, 15.5 - std::sqrt(15.5 * 15.5 - dy * dy), 1.0) << y;
  }
}

TEST(ButtonShapeRegion, RectangleAndRoundedRectangle) {
  EXPECT_EQ(window_region({kFormRect, 0}, QSize(50, 20)), QRegion(0, 0, 50, 20));
  const QRegion rr = window_region({kFormRoundRect, 10}, QSize(50, 20));
  EXPECT_EQ(rr.boundingRect(), QRect(0, 0, 50, 20));
  EXPECT_FALSE(rr.contains(QPoint(0, 0)));
  EXPECT_TRUE(rr.contains(QPoint(5, 0)));
  EXPECT_TRUE(rr.contains(QPoint(0, 5)));
  // Clip regions: the transparent twin's frame region reaches one pixel beyond the window.
  EXPECT_EQ(wide_frame_region({kFormEllipse, 0}, QSize(40, 40)).boundingRect(), QRect(-1, -1, 43, 43));
  EXPECT_EQ(inner_region({kFormRect, 0}, QSize(40, 40)), QRegion(4, 4, 32, 32));
  EXPECT_EQ(caption_region({kFormRect, 0}, QSize(40, 40)), QRegion(3, 3, 34, 34));
  EXPECT_TRUE(rect_region(5, 5, 5, 9).isEmpty());
}

TEST(ButtonFaceLayout, ShapeMargins) {
  // Ellipse 100 x 60, start margin 1: 15.64 and 9.79 before rounding.
  EXPECT_EQ(shape_margins({kFormEllipse, 0}, QSize(100, 60), 1), QPoint(16, 10));
  // Rounded rectangle 120 x 30 with corner 30: f = 0.75, 6.86 and 4.30.
  EXPECT_EQ(shape_margins({kFormRoundRect, 30}, QSize(120, 30), 1), QPoint(7, 4));
  // Taller than wide and the corner as wide as the button: f from the height.
  EXPECT_EQ(shape_margins({kFormRoundRect, 40}, QSize(40, 80), 1), QPoint(4, 13));  // f = 2
  EXPECT_EQ(shape_margins({kFormRect, 0}, QSize(100, 60), 2), QPoint(2, 2));
}

TEST(ButtonFaceLayout, CaptionIsCentredAndMovesWhenPressed) {
  // 100 x 30, text height 16: the box (2, 7) to (98, 23), right and lower edge excluded.
  EXPECT_EQ(caption_rect(QSize(100, 30), 2, 16, false), QRect(2, 7, 96, 16));
  EXPECT_EQ(caption_rect(QSize(100, 30), 2, 16, true), QRect(3, 8, 96, 16));
  // Height 31, text 17: 15.5 - 8 = 7.5 becomes 8.
  EXPECT_EQ(caption_rect(QSize(100, 31), 2, 17, false).top(), 8);
}

TEST(ButtonFaceLayout, ImagePlacement) {
  const ButtonShape circle{kFormEllipse, 0};
  const QSize button(40, 40);
  struct Case {
    QSize image;
    StretchFlags flags;
    QRect source;
    QRect target;
  } cases[] = {
      {{16, 16}, {false, false}, {0, 0, 16, 16}, {12, 12, 16, 16}},  // centred in its own size
      {{64, 64}, {false, false}, {18, 18, 28, 28}, {6, 6, 28, 28}},  // cut to its middle
      {{64, 32}, {true, true}, {0, 0, 64, 32}, {10, 10, 20, 20}},    // fitted inside the rounding
      {{64, 32}, {true, false}, {0, 0, 64, 32}, {6, 6, 28, 28}},     // stretched over the face
  };
  for (const Case& c : cases) {
    const ImagePlacement p = place_image(circle, button, c.image, 6, c.flags);
    EXPECT_EQ(p.source, c.source);
    EXPECT_EQ(p.target, c.target);
  }
}

}  // namespace
}  // namespace bx::library
