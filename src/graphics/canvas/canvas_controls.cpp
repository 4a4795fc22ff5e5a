// Control backdrops: a shape drawn on a window's canvas behind one of the window's controls, so
// that the control stands on it.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <QRect>
#include <QWidget>

#include "graphics/canvas/graphics.h"
#include "graphics/canvas/saved_world_system.h"
#include "graphics/kit/kit.h"

namespace bx::graphics {
namespace {

enum BackdropForm : int { kRoundedRectangle = 0, kEllipse = 1, kCircle = 2, kStar6 = 3, kStar12 = 4 };

constexpr double kSin45 = std::numbers::sqrt2 / 2.0;
constexpr double kCos30 = std::numbers::sqrt3 / 2.0;

// A control's lower-left corner in its owner window (y counted upward from the owner's lower
// edge) and its size, in pixels.
struct ControlPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Empty for a control without an owner window: it has no place on any canvas.
std::optional<ControlPlace> control_place(const QWidget& oControl) {
  const QWidget* owner = oControl.parentWidget();
  if (owner == nullptr) return std::nullopt;
  const QRect r = oControl.geometry();
  return ControlPlace{r.x(), owner->height() - r.y() - r.height(), r.width(), r.height()};
}

// The corners of a star around (cx, cy): the first straight above the centre on the outer
// radius, then clockwise, outer and inner radius taking turns.
PointList star_corners(double cx, double cy, double outer, double inner, int corners) {
  const double step = 360.0 / corners;
  PointList out;
  out.reserve(static_cast<std::size_t>(corners));
  for (int k = 0; k < corners; ++k) {
    const double a = k * step * std::numbers::pi / 180.0;
    const double radius = k % 2 == 0 ? outer : inner;
    out.push_back(PointEntry{cx + std::sin(a) * radius, cy + std::cos(a) * radius});
  }
  return out;
}

}  // namespace

GRAPHICS& GRAPHICS::PAINTCONTROL(const QWidget& oControl, int nForm, int nFill) {
  if (GETDEVICETYPE() != 0) return *this;
  const std::optional<ControlPlace> place = control_place(oControl);
  if (!place) return *this;

  // World units are pixels counted from the drawing area's lower-left corner until the guard
  // puts the canvas's own system back.
  const SavedWorldSystem saved(*this);
  _NORIGINX = 0;
  _NORIGINY = 0;
  _NOFFSETX = _OORIGIN.x();
  _NOFFSETY = _OORIGIN.y();
  _FFACTORX = 1.0;
  _FFACTORY = 1.0;

  const int cw = place->width;
  const int ch = place->height;
  const double cx = place->x + (cw >> 1);
  const double cy = place->y + (ch >> 1);

  switch (nForm) {
    case kRoundedRectangle: {
      // The control's corners lie inside the rounded corners.
      const double s = whole(std::min(cw, ch) / 2.0);
      const double w = whole((cw - s) + s / kSin45);
      const double h = whole((ch - s) + s / kSin45);
      PAINTRECTANGLEROUNDED(cx, cy, w, h, s, s, nFill, kAnchorCentre);
      break;
    }
    case kEllipse:
      PAINTELLIPSE(cx, cy, whole(cw / 2.0 / kSin45), whole(ch / 2.0 / kSin45), nFill, kAnchorCentre);
      break;
    case kCircle: {
      const double r = whole(std::max(cw / 2.0, ch / 2.0) / kSin45);
      PAINTELLIPSE(cx, cy, r, r, nFill, kAnchorCentre);
      break;
    }
    case kStar6:
    case kStar12: {
      const double outer = std::max(cw, ch) * kCos30;
      const double inner = outer / 2.0 / kCos30;
      PAINTPOLYGON(star_corners(cx, cy, outer, inner, nForm == kStar6 ? 12 : 24), nFill);
      break;
    }
    default:
      break;
  }
  return *this;
}

}  // namespace bx::graphics
