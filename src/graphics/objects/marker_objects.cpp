/*
 * Draws marker symbols by numeric code, singly or for a list of points, and a five-pixel cross.
 * Each DRAW reads the canvas state and converts its world positions to device points once, then
 * repeats the same painting on the contexts that for_each_pass supplies. The two marker classes
 * share marker_size for the half sizes, select_marker_brush for the fill and draw_symbol for the
 * shape; code 1 bypasses draw_symbol and sets a pixel. A point without a device position is left
 * out.
 */
#include "graphics/objects/marker_objects.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "graphics/canvas/graphics.h"
#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

using platform::DcGuard;

namespace {

// kLastGroupCode is the upper limit for groups and also the code above which marker_size doubles
// the symbol, so changing it affects both.
constexpr int kPixel = 1, kLastGroupCode = 10, kLastCode = 14;

void stroke(platform::Dc& dc, int x1, int y1, int x2, int y2) {
  dc.move_to(x1, y1);
  dc.line_to(x2, y2);
}

// The symbol of codes 2 to 14 at (x, y); the pen and brush are selected.
void draw_symbol(platform::Dc& dc, int code, int x, int y, const MarkerSize& s) {
  const int R = s.rx, Ry = s.ry, U = s.dx, V = s.dy;
  switch (code) {
    case 2:
    case 4:
      stroke(dc, x - R, y, x + R, y);
      stroke(dc, x, y - Ry, x, y + Ry);
      // Code 4 is the plus and the diagonal cross together, so it runs on into the strokes of code
      // 3.
      if (code == 2) break;
      [[fallthrough]];
    case 3:
      stroke(dc, x - U, y + V, x + U, y - V);
      stroke(dc, x + U, y + V, x - U, y - V);
      break;
    case 5:
    case 6: dc.ellipse(x - R, y - Ry, x + R, y + Ry); break;
    case 7:
    // A rectangle leaves out its last column and its lower row; the extra 1 on each makes the
    // square symmetric about the point. With U = V = 3 it covers x - 3 to x + 3 and y - 3 to y +
    // 3.
    case 8: dc.rectangle(x - U, y - V - 1, x + U + 1, y + V); break;
    case 9: stroke(dc, x - R, y, x + R, y); break;
    case 10: stroke(dc, x, y - Ry, x, y + Ry); break;
    case 11:
    case 12: {
      // All three strokes start at the marker point itself and run toward smaller x for 11 and
      // larger x for 12, so the symbol is not centred on the point.
      const int sx = code == 11 ? -1 : 1;
      stroke(dc, x, y, x + sx * U, y + V);
      stroke(dc, x, y, x + sx * U, y - V);
      stroke(dc, x, y, x + sx * R, y);
      break;
    }
    case 13:
    case 14: {
      const int sy = code == 13 ? -1 : 1;
      stroke(dc, x, y, x - U, y + sy * V);
      stroke(dc, x, y, x + U, y + sy * V);
      stroke(dc, x, y, x, y + sy * Ry);
      break;
    }
    default: break;
  }
}

// Codes above 4 have a brush of their own: the fill colour for the filled symbols, else none.
void select_marker_brush(DcGuard& guard, const GRAPHICS& g, int code) {
  if (code <= 4) return;
  guard.brush(code == 6 || code == 8 ? platform::Brush::solid(g._NFILLCOLOR) : platform::Brush::null());
}

platform::Pen marker_pen(const GRAPHICS& g, RgbValue colour) {
  return {platform::penstyle::Solid, g._NMARKERLINEWIDTH, colour};
}

}  // namespace

MarkerSize marker_size(const GRAPHICS& g, int nCode) {
  const double s = g._FMARKERSIZE / 2.0;
  // Points become pixels at 72 to the inch: a size of 12 at 96 dots per inch gives s = 6 and rx =
  // 8, and an arrow gets 16. The factor 0.707 makes a diagonal stroke about as long as a straight
  // one.
  const double rx = g._NPIXPROINCHX * s / 72.0, ry = g._NPIXPROINCHY * s / 72.0;
  const double f = nCode > kLastGroupCode ? 2.0 : 1.0;
  const auto px = [f](double v) { return std::max(whole(f * v), 1); };
  return {px(rx), px(ry), px(rx * 0.707), px(ry * 0.707)};
}

void OBJECTMARKER::DRAW() {
  const GRAPHICS& g = canvas();
  const int code = g._NMARKERSURF;
  if (code < kPixel || code > kLastCode) return;
  const auto p = g.world_to_device(_FX, _FY);
  if (!p) return;
  const MarkerSize size = marker_size(g, code);
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    select_marker_brush(guard, g, code);
    if (code != kPixel) guard.pen(marker_pen(g, g._NLINECOLOR));
    guard.rop2(g._NRASTERMODE);
    if (code == kPixel) dc.set_pixel(p->x(), p->y(), g._NLINECOLOR);
    else draw_symbol(dc, code, p->x(), p->y(), size);
  });
}

void OBJECTMARKERGROUP::DRAW() {
  const GRAPHICS& g = canvas();
  const int code = g._NMARKERSURF;
  if (code < kPixel || code > kLastGroupCode) return;
  // Converted once: device point, and the colour an entry of exactly three values switches to.
  struct Mark {
    QPoint p;
    std::optional<RgbValue> colour;
  };
  std::vector<Mark> marks;
  marks.reserve(_APOINTS.size());
  for (const PointEntry& e : _APOINTS) {
    const auto x = number_at(e, 0), y = number_at(e, 1);
    if (!x || !y) continue;  // fewer than two values: skipped
    const auto p = g.world_to_device(*x, *y, _FOFFSETX, _FOFFSETY);
    // A dropped entry takes its colour with it, so the entries after it go on in the earlier
    // colour.
    if (!p) continue;
    std::optional<RgbValue> colour;
    if (e.size() == 3) colour = GRAPHICS::colour_to_rgb(e[2]);
    marks.push_back({*p, colour});
  }
  if (marks.empty()) return;
  // The first mark must carry a colour: the pixel branch dereferences it, and the symbol branch
  // would otherwise draw with whatever pen the context holds.
  if (!marks.front().colour) marks.front().colour = g._NLINECOLOR;
  const MarkerSize size = marker_size(g, code);
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    select_marker_brush(guard, g, code);
    guard.rop2(g._NRASTERMODE);
    if (code == kPixel) {
      // Starts again from the first mark in each pass, so both contexts get the same colours.
      RgbValue colour = *marks.front().colour;
      for (const Mark& m : marks) {
        if (m.colour) colour = *m.colour;
        dc.set_pixel(m.p.x(), m.p.y(), colour);
      }
      return;
    }
    // The pens change inside the loop and are selected directly, not through guard, so the earlier
    // one is kept here and put back after the last mark.
    const platform::Pen previous = dc.pen();
    for (const Mark& m : marks) {
      if (m.colour) dc.select_pen(marker_pen(g, *m.colour));  // one pen per colour change
      draw_symbol(dc, code, m.p.x(), m.p.y(), size);
    }
    dc.select_pen(previous);
  });
}

void OBJECTCROSS::DRAW() {
  const GRAPHICS& g = canvas();
  const auto p = g.world_to_device(_FX, _FY);
  if (!p) return;
  const int x = p->x();
  const int y = p->y();
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.rop2(g._NRASTERMODE);
    dc.set_pixel(x, y, g._NLINECOLOR);
    dc.set_pixel(x - 1, y, g._NLINECOLOR);
    dc.set_pixel(x + 1, y, g._NLINECOLOR);
    dc.set_pixel(x, y - 1, g._NLINECOLOR);
    dc.set_pixel(x, y + 1, g._NLINECOLOR);
  });
}

}  // namespace bx::graphics
