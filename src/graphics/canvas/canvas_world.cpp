// World coordinate system, anchor codes, device queries and the pen, marker and raster setters.

#include <cmath>
#include <numbers>

#include "graphics/canvas/graphics.h"

namespace bx::graphics {

namespace {
// Converts between world units and device pixels, finds the lower-left corner of anchored figures,
// and stores line, fill, marker and raster settings. The world origin is kept twice: _NORIGINX and
// _NORIGINY count from the drawing area and serve the coordinate queries, while _NOFFSETX and
// _NOFFSETY add the area's own position and serve world_to_device. The setters only change canvas
// fields and draw nothing. Factors are stored unchecked and tested where they are used.
bool usable_factor(double f) { return std::isfinite(f) && f != 0.0; }
}  // namespace

GRAPHICS& GRAPHICS::SETWORLDSYSTEM(double fX, double fY) {
  _FFACTORX = fX;
  _FFACTORY = fY;
  return *this;
}

// The offsets are sums taken at this moment, so they have to be formed again whenever _OORIGIN
// moves.
GRAPHICS& GRAPHICS::SETWORLDORIGIN(double nX, double nY) {
  _NORIGINX = whole(nX);
  _NORIGINY = whole(nY);
  _NOFFSETX = _OORIGIN.x() + _NORIGINX;
  _NOFFSETY = _OORIGIN.y() + _NORIGINY;
  return *this;
}

// Makes each axis 1000 units long, based on the current area size. Centred on 800 x 600 pixels,
// the factors are 0.8 and 0.6 and the origin (400, 300), so x runs from -500 to 500.
GRAPHICS& GRAPHICS::SETWORLDSYSNORM(bool lCentred) {
  const double width = _ODIM.width(), height = _ODIM.height();
  SETWORLDSYSTEM(width / 1000.0, height / 1000.0);
  if (lCentred) return SETWORLDORIGIN(width / 2.0, height / 2.0);
  return SETWORLDORIGIN(1, 1);
}

double GRAPHICS::GETWORLDCOORDX(double nX) const {
  return usable_factor(_FFACTORX) ? (nX - _NORIGINX) / _FFACTORX : 0.0;
}

double GRAPHICS::GETWORLDCOORDY(double nY) const {
  return usable_factor(_FFACTORY) ? (nY - _NORIGINY) / _FFACTORY : 0.0;
}

double GRAPHICS::GETPHYSCOORDX(double fX) const { return fX * _FFACTORX + _NORIGINX; }
double GRAPHICS::GETPHYSCOORDY(double fY) const { return fY * _FFACTORY + _NORIGINY; }

double GRAPHICS::GETWORLDPOINTX(double nPoints) const {
  // A point is 1/72 inch: at 96 pixels per inch 36 points are 48 pixels, or 24 world units with a
  // factor of 2.
  return usable_factor(_FFACTORX) ? nPoints / _FFACTORX * (_NPIXPROINCHX / 72.0) : 0.0;
}

double GRAPHICS::GETWORLDPOINTY(double nPoints) const {
  return usable_factor(_FFACTORY) ? nPoints / _FFACTORY * (_NPIXPROINCHY / 72.0) : 0.0;
}

int GRAPHICS::GETDEVICETYPE() const { return _ODEVICE != nullptr ? _ODEVICE->device_type() : -1; }

bool GRAPHICS::world_usable() const { return usable_factor(_FFACTORX) && usable_factor(_FFACTORY); }

std::optional<QPoint> GRAPHICS::world_to_device(double x, double y, double fOffX, double fOffY) const {
  if (!world_usable()) return std::nullopt;
  const double sx = (x + fOffX) * _FFACTORX, sy = (y + fOffY) * _FFACTORY;
  if (!convertible(sx) || !convertible(sy)) return std::nullopt;
  // Rounding before the offset is added keeps figures symmetrical about the origin: with offset
  // 400, scaled values of 1.5 and -1.5 give 402 and 398. The sum is formed in double and checked
  // again, so it cannot overflow an int.
  const double dx = static_cast<double>(_NOFFSETX) + std::round(sx);
  const double dy = static_cast<double>(_NOFFSETY) + std::round(sy);
  if (!convertible(dx) || !convertible(dy)) return std::nullopt;
  return QPoint(whole(dx), whole(dy));
}

std::optional<int> GRAPHICS::world_length_x(double w) const {
  // Both factors must be usable although only one is applied, so a length is refused whenever
  // points are.
  if (!world_usable() || !convertible(w * _FFACTORX)) return std::nullopt;
  return whole(w * _FFACTORX);
}

std::optional<int> GRAPHICS::world_length_y(double h) const {
  if (!world_usable() || !convertible(h * _FFACTORY)) return std::nullopt;
  return whole(h * _FFACTORY);
}

namespace {
// Offset of the lower-left corner from the anchored point, by anchor code.
std::pair<double, double> anchor_offset(double w, double h, int code) {
  switch (code) {
    case kAnchorMiddleLeft: return {0.0, h / 2.0};
    case kAnchorUpperLeft: return {0.0, h};
    case kAnchorMiddleTop: return {w / 2.0, h};
    case kAnchorUpperRight: return {w, h};
    case kAnchorMiddleRight: return {w, h / 2.0};
    case kAnchorLowerRight: return {w, 0.0};
    case kAnchorMiddleBottom: return {w / 2.0, 0.0};
    case kAnchorCentre: return {w / 2.0, h / 2.0};
    // The lower-left code and unknown codes leave the point where it is.
    default: return {0.0, 0.0};
  }
}
}  // namespace

// A 100 x 40 figure centred at (200, 100) gets its corner at (150, 80).
GRAPHICS& GRAPHICS::GETORIGINPOINT(double& x, double& y, double w, double h, int nCode) {
  const auto [dx, dy] = anchor_offset(w, h, nCode);
  x -= dx;
  y -= dy;
  return *this;
}

GRAPHICS& GRAPHICS::GETORIGINPOINTANGLE(double& x, double& y, double w, double h, int nCode) {
  constexpr double kRad = std::numbers::pi / 180.0;
  const auto [dx, dy] = anchor_offset(w, h, nCode);
  // The text reads along (cos a, -sin a) and its glyphs stand along (sin a, cos a): the offset
  // turns clockwise with the text.
  const double a = drawn_font_angle() * kRad;
  // Unlike GETORIGINPOINT, this makes the offsets whole. For a lower-right anchor, width 100 and
  // 90 degrees they are 0 and -100, so the corner lies 100 above the anchor and the text reads
  // down to it.
  const double sx = whole(dx * std::cos(a) + dy * std::sin(a));
  const double sy = whole(dy * std::cos(a) - dx * std::sin(a));
  x -= sx;
  y -= sy;
  return *this;
}

GRAPHICS& GRAPHICS::SETLINEPATTERN(double nStyle) {
  _NLINEPATTERN = whole(nStyle);
  return *this;
}

GRAPHICS& GRAPHICS::SETLINEWIDTH(double nWidth) {
  _NLINEWIDTH = whole(nWidth);
  return *this;
}

GRAPHICS& GRAPHICS::SETLINECAP(double nCap) {
  const int code = whole(nCap);
  // Rounded codes other than 1 and 2, 0 included, take the last style.
  _NLINECAP = code == 1 ? 0x10000 : code == 2 ? 0x11100 : 0x11200;
  return *this;
}

GRAPHICS& GRAPHICS::SETRASTERMODE(double nMode) {
  // A mode given in grey mode is dropped, not kept for later; it has to be set again once grey
  // mode is off.
  if (!_LBLACKWHITE) _NRASTERMODE = whole(nMode);
  return *this;
}

GRAPHICS& GRAPHICS::SETFILLHATCH(double nCode) {
  _NFILLPATTERN = whole(nCode);
  return *this;
}

GRAPHICS& GRAPHICS::SETMARKERSIZE(double fPoints) {
  // Kept with its fraction, while the other marker settings here are rounded to whole numbers.
  _FMARKERSIZE = fPoints;
  return *this;
}

GRAPHICS& GRAPHICS::SETMARKERSURFACE(double nCode) {
  _NMARKERSURF = whole(nCode);
  return *this;
}

GRAPHICS& GRAPHICS::SETMARKERLINEWIDTH(double nWidth) {
  _NMARKERLINEWIDTH = whole(nWidth);
  return *this;
}

}  // namespace bx::graphics
