/*
 * Computes new placements as plain values and applies them to a window only when something
 * changed. FENQUADRAT and FENMINMAX read the window and monitor, let squared_placement or
 * limited_placement decide, and hand a result to apply.
 */
#include "shell/geometry/window_geometry.h"

#include <QWidget>
#include <cmath>

namespace bx::shell {

namespace {

constexpr int kStep = 10;

struct Limits {
  int lower;
  int upper;
  int hold(int v) const { return v > upper ? upper : v < lower ? lower : v; }
};
// Both sides are limited by the monitor's height: at 1080 pixels the range is 216 to 864.
Limits limits(Monitor m) {
  return {static_cast<int>(std::lround(0.2 * m.height)), static_cast<int>(std::lround(0.8 * m.height))};
}

// Moves the origin in steps of 10 pixels until the window lies on the monitor.
library::Placement kept_on_monitor(library::Placement p, Monitor m) {
  while (p.x < 0) p.x += kStep;
  while (p.x + p.width > m.width) p.x -= kStep;
  while (p.y < 0) p.y += kStep;
  while (p.y + p.height > m.height) p.y -= kStep;
  // Whole steps can pass the edge: an x of -25 ends at 5, not 0.
  return p;
}

Monitor current_monitor() { return {library::GETMONITORWIDTH(), library::GETMONITORHEIGHT()}; }

void apply(QWidget& window, const library::Placement& p) {
  library::FENAUFFENPOSITIONIEREN(window, p.x, p.y, p.width, p.height);
  window.update();
}

}  // namespace

std::optional<library::Placement> squared_placement(library::Placement p, SquareMemory& memory, Monitor monitor,
                                                    int offset) {
  const Limits l = limits(monitor);
  bool changed = true;
  // A changed height leads even if the width changed too. With offset 30 and an empty memory, 500
  // by 400 becomes 370 by 400; widening that to 500 then gives 500 by 530.
  if (p.height != memory.nHoeheAlt || offset != memory.offset) {
    p.height = l.hold(p.height);
    p.width = p.height - offset;
  } else if (p.width != memory.nWeiteAlt) {
    p.width = l.hold(p.width);
    p.height = p.width + offset;
  } else {
    changed = false;
  }
  if (changed) p = kept_on_monitor(p, monitor);
  // Storing the result, not the input, keeps the resize made by apply from counting as a user's
  // change.
  memory.nHoeheAlt = p.height;
  memory.nWeiteAlt = p.width;
  memory.offset = offset;
  if (!changed) return std::nullopt;
  return p;
}

std::optional<library::Placement> limited_placement(library::Placement p, Monitor monitor) {
  const Limits l = limits(monitor);
  const library::Placement before = p;
  p.height = l.hold(p.height);
  p.width = l.hold(p.width);
  // A window within the limits is not moved, even if it lies partly off the monitor.
  if (p == before) return std::nullopt;
  return kept_on_monitor(p, monitor);
}

void FENQUADRAT(QWidget& window, SquareMemory& memory) {
  const int offset = library::square_offset(window);
  if (const auto p = squared_placement(library::window_placement(window), memory, current_monitor(), offset))
    apply(window, *p);
}

void FENMINMAX(QWidget& window) {
  if (const auto p = limited_placement(library::window_placement(window), current_monitor())) apply(window, *p);
}

}  // namespace bx::shell
