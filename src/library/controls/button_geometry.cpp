/*
 * Works out the outlines, margins and boxes of a shaped button from its size and stored shape,
 * without keeping any state. apply_shape_code turns a shape code into one of three stored forms,
 * and the other functions take that stored form. The region functions differ in how far they inset
 * or widen the outline, and place_image draws on shape_margins to keep a fitted image inside the
 * rounding.
 */
#include "library/controls/button_geometry.h"

#include <algorithm>
#include <cmath>

#include "library/controls/shape_region.h"

namespace bx::library {

namespace {

// Whole pixels: round half away from zero.
int whole_px(double v) { return static_cast<int>(std::lround(v)); }

// The gap on each side between an ellipse's axis of length x and its inscribed rectangle, whose
// side is x / sqrt(2): for 100 it is (100 - 70.7) / 2, about 14.6.
double g(double x) { return (x - std::sqrt(x * x / 2.0)) / 2.0; }

QRegion shape_box_region(const ButtonShape& shape, int l, int t, int r, int b, int corner) {
  switch (shape.form) {
    case kFormEllipse: return ellipse_region(l, t, r, b);
    case kFormRect: return rect_region(l, t, r, b);
    default: return round_rect_region(l, t, r, b, corner, corner);
  }
}

}  // namespace

ShapeChange apply_shape_code(std::optional<int> code, const ButtonShape& current, const QRect& geometry) {
  const int c = code.value_or(kFormRoundRect);
  ShapeChange out{current, geometry};
  const int w = geometry.width();
  const int h = geometry.height();
  switch (c) {
    case kFormEllipse:
    case kFormRect:
      out.shape.form = c;
      break;
    case kFormCapsule:
      // The shorter side as corner makes the short ends half circles: 80 x 30 gets corner 30. The
      // number is taken from this geometry and stored.
      out.shape = {kFormRoundRect, std::min(w, h)};
      break;
    case kFormCircle:
      out.shape.form = kFormEllipse;
      // The longer side shrinks to the shorter one: 100 x 40 at x = 10 becomes 40 x 40 at x = 40.
      if (w > h) out.geometry = QRect(geometry.x() + (w - h) / 2, geometry.y(), h, h);
      else if (w < h) out.geometry = QRect(geometry.x(), geometry.y() + (h - w) / 2, w, w);
      break;
    default:
      out.shape = {kFormRoundRect, 10};
      break;
  }
  return out;
}

QRegion window_region(const ButtonShape& shape, QSize s) {
  const int w = s.width();
  const int h = s.height();
  if (shape.form == kFormRect) return rect_region(0, 0, w, h);
  // The figure's box reaches one pixel beyond the window; the window cuts it.
  return shape_box_region(shape, 0, 0, w + 1, h + 1, shape.corner) & QRegion(0, 0, w, h);
}

QRegion wide_frame_region(const ButtonShape& shape, QSize s) {
  const int w = s.width();
  const int h = s.height();
  if (shape.form == kFormRect) return rect_region(0, 0, w, h);
  return shape_box_region(shape, -1, -1, w + 2, h + 2, shape.corner + 1);
}

QRegion inner_region(const ButtonShape& shape, QSize s) {
  const int w = s.width();
  const int h = s.height();
  if (shape.form == kFormRect) return rect_region(4, 4, w - 4, h - 4);
  // The corner is a full width, not a radius, so an inset of 4 on both sides takes 8 off it;
  // caption_region likewise takes 6 for its inset of 3.
  return shape_box_region(shape, 4, 4, w - 3, h - 3, shape.corner - 8);
}

QRegion caption_region(const ButtonShape& shape, QSize s) {
  const int w = s.width();
  const int h = s.height();
  if (shape.form == kFormRect) return rect_region(3, 3, w - 3, h - 3);
  return shape_box_region(shape, 3, 3, w - 2, h - 2, shape.corner - 6);
}

QPoint shape_margins(const ButtonShape& shape, QSize s, double m) {
  const double w = s.width();
  const double h = s.height();
  const double c = shape.corner;
  double mx = m;
  double my = m;
  if (shape.form == kFormEllipse) {
    mx = m + g(w);
    my = m + g(h);
  } else if (shape.form == kFormRoundRect) {
    double f = 1.0;
    // Only a side longer than the corner is divided by, so the divisor is never 0; otherwise f
    // stays 1. Width 100, corner 10 and m = 1 give f = 0.9 and margins of 3 and 2.
    if (w > c && w > 0.0) f = (w - c) / w;
    else if (h > c && h > 0.0) f = 1.0 / ((h - c) / h);
    mx = m + g(c / f);
    my = m + g(c * f);
  }
  return {whole_px(mx), whole_px(my)};
}

QRect caption_rect(QSize s, int mx, int text_h, bool pressed) {
  const int y0 = whole_px(s.height() / 2.0 - (text_h >> 1));
  // QRect's corner points are inclusive, hence the -1: the box is s.width() - 2 * mx wide and
  // text_h high.
  QRect r(QPoint(mx, y0), QPoint(s.width() - mx - 1, y0 + text_h - 1));
  if (pressed) r.translate(1, 1);
  return r;
}

ImagePlacement place_image(const ButtonShape& shape, QSize s, QSize image_size, int margin, StretchFlags flags) {
  const int w = s.width();
  const int h = s.height();
  const int bw = image_size.width();
  const int bh = image_size.height();
  int mx = margin;
  int my = margin;
  if (flags.stretch) {
    if (flags.fit && (shape.form == kFormEllipse || shape.form == kFormRoundRect)) {
      const QPoint m = shape_margins(shape, s, margin - 2);
      mx = m.x();
      my = m.y();
    }
    return {QRect(0, 0, bw, bh), QRect(mx, my, w - 2 * mx, h - 2 * my)};
  }
  // Half the spare room, negative when the image is too large. In a room of 50, an image 30 wide
  // is moved in by 10, while one 80 wide loses 15 on the left and shows its middle 50.
  const int xo = (w - 2 * mx - bw) / 2;
  const int yo = (h - 2 * my - bh) / 2;
  const int dw = std::min(w - 2 * mx, bw);
  const int dh = std::min(h - 2 * my, bh);
  return {QRect(std::max(-xo, 0), std::max(-yo, 0), dw, dh), QRect(std::max(xo, 0) + mx, std::max(yo, 0) + my, dw, dh)};
}

}  // namespace bx::library
