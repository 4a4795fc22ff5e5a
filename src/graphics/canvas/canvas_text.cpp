// Fonts and texts: the canvas font, drawing and measuring texts, shadowed and 3-D texts, and text
// along a circle.

#include <cmath>
#include <numbers>

#include "graphics/canvas/graphics.h"
#include "graphics/kit/kit.h"
#include "graphics/objects/text_objects.h"

namespace bx::graphics {

namespace {

// Turns the font settings kept on the canvas into a platform font and paints or measures texts
// with it. Font changes end in INTERNGENSTRINGFONT, which reads the drawing area, world factors
// and resolution as they are at that moment, so a font sized by them has to be made again after
// they change. Painting and measuring build a short-lived object and hand it to the device through
// draw_object. The shadow methods also borrow the canvas text colour for their copies and put it
// back before the text itself.
constexpr double kRad = std::numbers::pi / 180.0;

// The step through a signed type lets a negative code wrap instead of being an undefined
// conversion: -1 becomes 4294967295, which as a size mode matches no case.
std::uint32_t as_code(double v) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(whole(v))); }

}  // namespace

double GRAPHICS::drawn_font_angle() const {
  const double a = _FFONTANGLE;
  // A negative angle skips the stretch below: on a 200 x 100 area -45 gives 45, while 45 gives
  // about 26.6.
  if (a < 0.0) return -a;
  if (std::fmod(a, 90.0) == 0.0) return a;
  const double theta = GATAN2(_ODIM.width(), _ODIM.height());
  // Scales the slope by height over width, with the direction turned a quarter ahead; the return
  // takes those 90 degrees off again and keeps the result from 0 up to 360.
  const double t = GATAN2(std::cos(a * kRad) * std::sin(theta), -std::sin(a * kRad) * std::cos(theta)) / kRad;
  return t - 90.0 >= 0.0 ? t - 90.0 : t + 270.0;
}

GRAPHICS& GRAPHICS::SETSTRINGFONT(std::optional<FontFace> uFace, std::optional<double> fWidth,
                                  std::optional<double> fHeight, std::optional<double> nDesign,
                                  std::optional<double> nRespond, std::optional<double> fAngle,
                                  std::optional<double> nQuality) {
  if (uFace) _UFONTFACE = *uFace;
  if (fWidth) _FFONTWIDTH = *fWidth;
  if (fHeight) _FFONTHEIGHT = *fHeight;
  if (nDesign) _NFONTDESIGN = as_code(*nDesign);
  if (nRespond) _NFONTRESPOND = as_code(*nRespond);
  if (fAngle) _FFONTANGLE = *fAngle;
  if (nQuality) _NFONTQUALITY = as_code(*nQuality);
  return INTERNGENSTRINGFONT();
}

GRAPHICS& GRAPHICS::INTERNGENSTRINGFONT() {
  _PFONT.reset();
  const double W = _ODIM.width(), H = _ODIM.height();
  const double c = drawn_font_angle();
  double a = 0.0, b = 0.0;
  // Modes 2 and 5 use neither factor; an unknown mode leaves both at 0, so width and height come
  // out as 0.
  switch (_NFONTRESPOND) {
    case 0: a = W / 640.0, b = H / 480.0; break;
    case 1: a = _FFACTORX, b = _FFACTORY; break;
    case 3: a = W / 1000.0, b = H / 1000.0; break;
    case 4: a = W / 560.0, b = H / 560.0; break;
    default: break;
  }
  int w = 0, h = 0;
  if (_NFONTRESPOND == 5) {
    w = whole(_FFONTWIDTH * _NPIXPROINCHX / 72.0);
    h = whole(_FFONTHEIGHT * _NPIXPROINCHY / 72.0);
  } else if (_NFONTRESPOND == 2) {
    w = whole(_FFONTWIDTH);
    h = whole(_FFONTHEIGHT);
  } else if (c == 0.0) {
    w = whole(a * _FFONTWIDTH);
    h = whole(b * _FFONTHEIGHT);
  } else {
    const double cs = std::cos(c * kRad), sn = std::sin(c * kRad);
    // At 90 degrees the width takes the vertical factor and the height the horizontal one: with a
    // = 2 and b = 1 a 10 x 20 font becomes 10 x 40 pixels.
    w = whole(std::hypot(a * cs, b * sn) * _FFONTWIDTH);
    h = whole(std::hypot(b * cs, a * sn) * _FFONTHEIGHT);
  }
  // Kept for shadow_half_distance, where a negative distance is a share of this height.
  _NFONTPIXHEIGHT = h;

  platform::Font f;
  // By the GDI convention a negative height asks for the character height, not the cell height;
  // the angle goes in as tenths of a degree.
  f.height = -h;
  f.width = w;
  f.escapement = f.orientation = c > 0.0 ? whole(c * 10.0) : 0;
  std::uint32_t d = _NFONTDESIGN;
  // The parts come off from the largest down, so the order matters: 1112 sets strike-out,
  // underline and italic and leaves 2, bold.
  if (d >= 1000) f.strike_out = true, d -= 1000;
  if (d >= 100) f.underline = true, d -= 100;
  if (d >= 10) f.italic = true, d -= 10;
  f.weight = d == 1 ? 300 : d == 2 ? 700 : 400;
  f.charset = 1;
  f.out_precision = 4;  // scalable fonts are always at hand here
  f.clip_precision = 2;
  const std::uint32_t q = _NFONTQUALITY;
  f.quality = q == 4 || q == 3 || q == 1 ? static_cast<int>(q) : 2;
  if (const double* family = std::get_if<double>(&_UFONTFACE)) {
    f.pitch_and_family = whole(*family) & 0xFF;
  } else {
    f.face = std::get<std::string>(_UFONTFACE);
  }
  _PFONT = f;
  return *this;
}

GRAPHICS& GRAPHICS::PAINTSTRING(double x, double y, std::string_view cText, int nOrigin,
                                std::optional<int> nBkMode) {
  return draw_new<OBJECTSTRING>(x, y, cText, nOrigin, nBkMode, false);
}

double GRAPHICS::GETSTRINGWIDTH(std::string_view cText) {
  // The last argument is true here and false for painting. The size is read from the object after
  // the device has handled it; on a destroyed canvas that step is skipped and the object's initial
  // value is returned.
  OBJECTSTRING o(*this, 0.0, 0.0, cText, {}, {}, true);
  draw_object(o);
  return o._FWEITE;
}

double GRAPHICS::GETSTRINGHEIGHT(std::string_view cText) {
  OBJECTSTRING o(*this, 0.0, 0.0, cText, {}, {}, true);
  draw_object(o);
  return o._FHOEHE;
}

GRAPHICS& GRAPHICS::SETSTRINGSHADOW(double fDistance, const ColourArg& uColour, int nDirection) {
  _FSHADOWDIST = fDistance;
  _NSHADOWDIR = nDirection;
  if (!_LBLACKWHITE) _NSHADOWCOLOR = colour_to_rgb(uColour);
  return *this;
}

double GRAPHICS::shadow_half_distance() const {
  // With a character height of 40 pixels, -10 gives 10 * 40 / 200 = 2, half of a 4 pixel distance.
  return _FSHADOWDIST < 0.0 ? std::abs(_FSHADOWDIST) * _NFONTPIXHEIGHT / 200.0 : _FSHADOWDIST / 2.0;
}

std::pair<double, double> GRAPHICS::shadow_point(double x, double y, double u, bool shadow) const {
  // Dividing by each factor keeps the offset equal in pixels on both axes, even when the world
  // system scales them differently.
  const double dx = u / _FFACTORX, dy = u / _FFACTORY;
  double sx = dx, sy = -dy;  // lower right
  switch (_NSHADOWDIR) {
    case 2:
    case 4: sx = -dx, sy = -dy; break;
    case 1:
    case 5: sx = -dx, sy = dy; break;
    case 3:
    case 6: sx = dx, sy = dy; break;
    default: break;
  }
  return shadow ? std::pair{x + sx, y + sy} : std::pair{x - sx, y - sy};
}

GRAPHICS& GRAPHICS::PAINTSTRINGSHADOW(double x, double y, std::string_view cText, int nOrigin) {
  const double t = shadow_half_distance();
  const RgbValue text_colour = _NTEXTCOLOR;
  _NTEXTCOLOR = _NSHADOWCOLOR;
  const auto [sx, sy] = shadow_point(x, y, t, true);
  // The shadow goes first so that the text lies over it.
  draw_new<OBJECTSTRING>(sx, sy, cText, nOrigin, 10, false);
  _NTEXTCOLOR = text_colour;
  const auto [tx, ty] = shadow_point(x, y, t, false);
  return draw_new<OBJECTSTRING>(tx, ty, cText, nOrigin, 10, false);
}

GRAPHICS& GRAPHICS::PAINTSTRING3D(double x, double y, std::string_view cText, int nOrigin) {
  const double t = shadow_half_distance();
  const RgbValue text_colour = _NTEXTCOLOR;
  _NTEXTCOLOR = _NSHADOWCOLOR;
  // Copies from the shadow position toward the text in half-pixel steps, each on a new whole
  // world position in both coordinates.
  double lx = -1.0, ly = -1.0;
  // Stops half a pixel short of -t, where the text itself goes. With t = 2, factors of 1 and (10,
  // 10) as the point, copies are drawn at u = 2, 1, 0 and -1; the half steps change only one
  // coordinate's whole part. A distance of 0 draws no copy.
  for (double u = t; u >= -t + 0.5; u -= 0.5) {
    const auto [sx, sy] = shadow_point(x, y, u, true);
    if (std::floor(sx) != lx && std::floor(sy) != ly) {
      draw_new<OBJECTSTRING>(sx, sy, cText, nOrigin, 10, false);
      lx = std::floor(sx);
      ly = std::floor(sy);
    }
  }
  _NTEXTCOLOR = text_colour;
  const auto [tx, ty] = shadow_point(x, y, t, false);
  return draw_new<OBJECTSTRING>(tx, ty, cText, nOrigin, 10, false);
}

GRAPHICS& GRAPHICS::PAINTSTRINGRING(double x, double y, double fRadius, double fAngle,
                                    std::optional<int> nPlacement, std::optional<int> nSense,
                                    std::string_view cText, std::optional<int> nOrigin) {
  return draw_new<OBJECTSTRINGRING>(x, y, fRadius, fAngle, nPlacement, nSense, cText, nOrigin);
}

}  // namespace bx::graphics
