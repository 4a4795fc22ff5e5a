/*
 * Draws or measures a line of text, and sets text around a ring one character at a time.
 * OBJECTSTRING takes the extent on the pass 1 context; when measuring it stores world sizes and
 * returns without drawing, else the extent serves to place the text by its origin code.
 * OBJECTSTRINGRING lays the ring out in the first pass and reuses the result in the second, so
 * both images match. Without a font neither draws.
 */
#include "graphics/objects/text_objects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/kit/kit.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

using platform::DcGuard;

void OBJECTSTRING::DRAW() {
  GRAPHICS& g = canvas();
  platform::Dc* first = SELECTDRAWDC(1);
  if (first == nullptr || !g._PFONT) return;
  QSize extent;
  {
    DcGuard guard(*first);
    guard.font(*g._PFONT);
    extent = first->text_extent(text_);
  }
  const double cx = extent.width(), cy = extent.height();
  if (measure_) {
    const double a = g._FFONTANGLE;
    if (a == 0.0 || a == 180.0) {
      _FWEITE = cx / g._FFACTORX;
      _FHOEHE = cy / g._FFACTORY;
    } else {
      // The axes may have different factors, so the turned extent is split into x and y parts that
      // are scaled separately. At 90 degrees with cx = 100 and factors 2 and 4, the width is 100 /
      // 4 = 25.
      const double r = a * std::numbers::pi / 180.0;
      _FWEITE = std::hypot(cx * std::cos(r) / g._FFACTORX, cx * std::sin(r) / g._FFACTORY);
      _FHOEHE = std::hypot(cy * std::cos(r) / g._FFACTORY, cy * std::sin(r) / g._FFACTORX);
    }
    return;
  }
  const auto p = g.world_to_device(x_, y_);
  if (!p) return;
  double px = p->x(), py = p->y();
  if (origin_ != 0) {
    if (g._FFONTANGLE != 0.0) g.GETORIGINPOINTANGLE(px, py, cx, cy, origin_);
    else g.GETORIGINPOINT(px, py, cx, cy, origin_);
  }
  // The origin shift can move the point out of range, so it is checked again before whole.
  if (!convertible(px) || !convertible(py)) return;
  const int X = whole(px), Y = whole(py);
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.font(*g._PFONT)
        .text_color(g._NTEXTCOLOR)
        .text_align(platform::textalign::Left | platform::textalign::Bottom)
        .bk_mode(bk_mode_ == 10 ? platform::bkmode::Transparent : platform::bkmode::Opaque)
        .rop2(g._NRASTERMODE);
    dc.text_out(X, Y, text_);
  });
}

void OBJECTSTRINGRING::DRAW() {
  GRAPHICS& g = canvas();
  constexpr double deg = 57.29577951308232;
  // Each byte counts as one character, and those after the first 200 are dropped.
  const std::size_t n = std::min<std::size_t>(_CTEXT.size(), 200);
  if (n == 0 || !g._PFONT) return;
  // The x factor alone scales the radius, so the ring stays a circle in pixels.
  const double R = _FRADIUS * g._FFACTORX;
  auto centre = g.world_to_device(_FX, _FY);
  if (!centre || !convertible(R * 2.0)) return;
  int cx = centre->x(), cy = centre->y();
  if (_NORIGIN != 10) {
    const int D = whole(R * 2.0);
    g.GETORIGINPOINT(cx, cy, D, D, _NORIGIN);
  }
  // sigma is the direction in which the angle advances along the text; beta gives the characters a
  // further half turn in modes other than 3.
  const double sigma = _NMODE == 3 ? 1.0 : -1.0, beta = _NMODE == 3 ? 0.0 : 180.0;
  std::vector<double> widths(n);
  double theta0 = 0.0, inset = 0.0;
  bool laid_out = false, cancelled = false;
  for_each_pass([&](platform::Dc& dc) {
    // A return from the lambda ends only one pass, so this flag stops the second.
    if (cancelled) return;
    DcGuard guard(dc);
    guard.font(*g._PFONT);
    if (!laid_out) {
      double S = 0.0;
      for (std::size_t j = 0; j < n; ++j) {
        widths[j] = dc.text_extent(std::string_view(_CTEXT).substr(j, 1)).width();
        if (widths[j] > R) {  // the ring does not fit: nothing is drawn anywhere
          cancelled = true;
          return;
        }
        if (_NALIGN != 0) S += sigma * GASIN(widths[j] / R);
      }
      // S is the angle of the whole text. With three characters of 30 degrees each, alignment 2
      // starts 45 degrees before _FANGLE, other nonzero values 90, and 0 at _FANGLE itself.
      if (_NALIGN == 2) S /= 2.0;
      theta0 = _FANGLE - S * deg + sigma * GASIN(widths[0] / 2.0 / R) * deg;
      if (_NMODE != 3) inset = dc.text_extent("A").height() / 2.0;
      laid_out = true;
    }
    guard.text_color(g._NTEXTCOLOR)
        .text_align(platform::textalign::Baseline)
        .bk_mode(platform::bkmode::Transparent)
        .rop2(g._NRASTERMODE);
    platform::Font turned = *g._PFONT;
    const double rho = R - inset;
    double a = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      const double delta = sigma * GASIN(widths[j] / 2.0 / R);
      // The middle of the character, in degrees; subtracting delta below steps back to its
      // starting edge, where text_out begins.
      const double theta = a * deg + theta0;
      const double phi = (theta - 90.0) / deg;
      int e = whole((theta * -1.0 - beta) * 10.0);
      // Escapement is in tenths of a degree: theta = 30 gives -300 and so 3300 in mode 3, and
      // -2100 and so 1500 otherwise.
      if (e < 0) e += 3600;
      turned.escapement = turned.orientation = e;
      const platform::Font previous = dc.select_font(turned);
      dc.text_out(whole(rho * std::cos(phi - delta)) + cx, whole(rho * std::sin(phi - delta)) + cy,
                  std::string_view(_CTEXT).substr(j, 1));
      dc.select_font(previous);
      // Advances from middle to middle by half of each neighbour's width; the last character has
      // no neighbour to read.
      if (j + 1 < n) a += sigma * GASIN((widths[j] / 2.0 + widths[j + 1] / 2.0) / R);
    }
  });
}

}  // namespace bx::graphics
