/*
 * Draws lines, polylines and single pixels given in world coordinates, and reads back the colour
 * of one pixel. The drawing classes convert their points once, return early when nothing can be
 * placed, and then repeat the same pixels in each pass with the canvas's raster operation. The
 * reading class uses a single context and stores the result for GETCOLOR, so DRAW has to run
 * first; if the point or context is not available, the stored colour stays as it was.
 */
#include "graphics/objects/line_objects.h"

#include <algorithm>

#include "platform/qt/gdi/dc_guard.h"

namespace bx::graphics {

using platform::DcGuard;

platform::Pen line_pen(const GRAPHICS& g) {
  return platform::Pen{g._NLINECAP | g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR};
}

void OBJECTLINE::DRAW() {
  const GRAPHICS& g = canvas();
  const auto a = g.world_to_device(x1_, y1_);
  const auto b = g.world_to_device(x2_, y2_);
  if (!a || !b) return;
  const platform::Pen pen = line_pen(g);
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.pen(pen).bk_mode(platform::bkmode::Transparent).rop2(g._NRASTERMODE);
    dc.move_to(a->x(), a->y());
    dc.line_to(b->x(), b->y());
  });
}

void OBJECTLINIENGROUP::DRAW() {
  const GRAPHICS& g = canvas();
  // Converted once: a segment of two points, a vertex of one, or a break where an entry cannot
  // be placed (the next vertex then starts anew).
  struct Step {
    enum Kind { Segment, Vertex, Break } kind;
    QPoint a, b;
  };
  std::vector<Step> steps;
  steps.reserve(points_.size());
  for (const PointEntry& e : points_) {
    const auto x1 = number_at(e, 0), y1 = number_at(e, 1);
    if (!x1 || !y1) continue;  // fewer than two values: skipped
    const auto x2 = number_at(e, 2), y2 = number_at(e, 3);
    // An entry with three values, or whose third or fourth is not a number, is treated as a vertex
    // made of its first two.
    if (e.size() >= 4 && x2 && y2) {
      const auto a = g.world_to_device(*x1, *y1, off_x_, off_y_);
      const auto b = g.world_to_device(*x2, *y2, off_x_, off_y_);
      // The break keeps the line from bridging a gap: with vertices A, B, one that cannot be
      // placed, C and D, the lines A to B and C to D are drawn, but not B to C.
      if (a && b) steps.push_back({Step::Segment, *a, *b});
      else steps.push_back({Step::Break, {}, {}});
    } else if (const auto a = g.world_to_device(*x1, *y1, off_x_, off_y_)) {
      steps.push_back({Step::Vertex, *a, {}});
    } else {
      steps.push_back({Step::Break, {}, {}});
    }
  }
  // This also holds for an empty list, so no pass is started for it.
  if (std::all_of(steps.begin(), steps.end(), [](const Step& s) { return s.kind == Step::Break; })) return;
  const platform::Pen pen = line_pen(g);
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.pen(pen).bk_mode(platform::bkmode::Transparent).rop2(g._NRASTERMODE);
    bool start = true;
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::Segment:
          dc.move_to(s.a.x(), s.a.y());
          dc.line_to(s.b.x(), s.b.y());
          // The next vertex continues from the segment's end: after {0, 0, 10, 0}, a vertex {10,
          // 10} draws a line from (10, 0).
          start = false;
          break;
        case Step::Vertex:
          if (start) dc.move_to(s.a.x(), s.a.y());
          else dc.line_to(s.a.x(), s.a.y());
          start = false;
          break;
        case Step::Break: start = true; break;
      }
    }
  });
}

void OBJECTPOINT::DRAW() {
  const GRAPHICS& g = canvas();
  const auto p = g.world_to_device(x_, y_);
  if (!p) return;
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.rop2(g._NRASTERMODE);
    dc.set_pixel(p->x(), p->y(), g._NLINECOLOR);
  });
}

void OBJECTPOINTGROUP::DRAW() {
  const GRAPHICS& g = canvas();
  struct Dot {
    QPoint p;
    RgbValue colour;
  };
  std::vector<Dot> dots;
  dots.reserve(points_.size());
  RgbValue running = g._NLINECOLOR;
  for (const PointEntry& e : points_) {
    const auto x = number_at(e, 0), y = number_at(e, 1);
    if (!x || !y) continue;  // fewer than two values: skipped
    // The colour is taken over before the position is converted, so an entry that cannot be placed
    // still passes its colour on to the following ones. Entries before the first colour use the
    // line colour.
    if (e.size() >= 3) running = GRAPHICS::colour_to_rgb(e[2]);
    if (const auto p = g.world_to_device(*x, *y, off_x_, off_y_)) dots.push_back({*p, running});
  }
  if (dots.empty()) return;
  for_each_pass([&](platform::Dc& dc) {
    DcGuard guard(dc);
    guard.rop2(g._NRASTERMODE);
    for (const Dot& d : dots) dc.set_pixel(d.p.x(), d.p.y(), d.colour);
  });
}

void OBJECTPOINTCOLOR::DRAW() {
  const auto p = canvas().world_to_device(x_, y_);
  if (!p) return;
  platform::Dc* dc = SELECTDRAWDC(canvas()._ODEVICE->device_type() == 0 ? 2 : 1);
  if (dc != nullptr) colour_ = dc->get_pixel(p->x(), p->y());
}

}  // namespace bx::graphics
