#pragma once
// Geometry of the shaped push buttons: the shape codes, the window region and the clip regions
// of each shape, the margins that keep faces clear of a rounded outline, and the placement of
// caption and image. All in the button's own pixels, origin upper left, y downward.

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <optional>

namespace bx::library {

// Stored shape of a button: the form code and the corner size of the rounded rectangle.
struct ButtonShape {
  int form = 0;     // 0 rounded rectangle, 1 ellipse, 5 rectangle
  int corner = 0;   // width and height of the corner ellipse
};

inline constexpr int kFormRoundRect = 0;
inline constexpr int kFormEllipse = 1;
inline constexpr int kFormCircle = 2;
inline constexpr int kFormRect = 5;
inline constexpr int kFormCapsule = 6;

// The result of a shape code for a button with the given geometry (a rectangle in its parent's
// coordinates, y downward): the stored shape and the geometry, which a circle makes square
// around the old centre. Codes other than 0, 1, 2, 5 and 6 (or none) mean 0.
struct ShapeChange {
  ButtonShape shape;
  QRect geometry;
};
ShapeChange apply_shape_code(std::optional<int> code, const ButtonShape& current, const QRect& geometry);

// The window region of a shape for a button of size s; mouse input outside it misses the button.
QRegion window_region(const ButtonShape& shape, QSize s);
// The clip region of the transparent twin's frame: one pixel larger than the window region.
QRegion wide_frame_region(const ButtonShape& shape, QSize s);
// The inner shape in which images inside the frame are drawn.
QRegion inner_region(const ButtonShape& shape, QSize s);
// The clip region of the caption.
QRegion caption_region(const ButtonShape& shape, QSize s);

// Horizontal and vertical margins inside a rounded outline for the start margin m, as whole pixels.
QPoint shape_margins(const ButtonShape& shape, QSize s, double m);

// Caption box for a text of height text_h laid out between horizontal margins mx and vertical
// margin my: vertically centred, one pixel right and down while pressed.
QRect caption_rect(QSize s, int mx, int text_h, bool pressed);

// Where an image of image_size is drawn: the part of the image (source) and the box it goes to
// (target). Stretching fills the face inside the margin (inside the rounding when fitted);
// otherwise the image keeps its size, centred, and is cut to its middle when larger.
struct ImagePlacement {
  QRect source;
  QRect target;
};
struct StretchFlags {
  bool stretch = true;
  bool fit = true;
};
ImagePlacement place_image(const ButtonShape& shape, QSize s, QSize image_size, int margin, StretchFlags flags);

}  // namespace bx::library
