#include "charts/fractal/object_fractal.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "charts/fractal/escape_iteration.h"
#include "charts/fractal/fractal_colouring.h"
#include "charts/fractal/pixel_order.h"
#include "charts/fractal/random_unit.h"
#include "graphics/kit/kit.h"
#include "charts/fractal/running_fractals.h"
#include "charts/fractal/zoom_aid.h"
#include "graphics/globals.h"
#include "graphics/objects/area_objects.h"
#include "platform/qt/gdi/dc_guard.h"
#include "platform/qt/ui/clock.h"
#include "platform/qt/ui/quit_watch.h"
#include "platform/qt/ui/service.h"

namespace bx::charts {

using graphics::GRAPHICS;
using platform::ColorRef;
using platform::Dc;

namespace {

// Device pixels farther out than this lie on no surface; they are left out, so that no pixel
// coordinate comes near the integer limits.
constexpr std::int64_t kFarOut = std::int64_t{1} << 30;

bool placeable(std::int64_t x, std::int64_t y) {
  return x > -kFarOut && x < kFarOut && y > -kFarOut && y < kFarOut;
}

void paint_row(Dc* d, Dc* r, std::int64_t x, std::int64_t y, std::span<const ColorRef> colours) {
  if (d == nullptr) return;
  d->fill_pixel_row(static_cast<int>(x), static_cast<int>(y), colours);
  if (r != nullptr) r->fill_pixel_row(static_cast<int>(x), static_cast<int>(y), colours);
}

// Consecutive pixels of one row, painted together: the same pixels as one fill each.
class PixelRun {
 public:
  void add(std::int64_t x, std::int64_t y, ColorRef c, Dc* d, Dc* r) {
    if (!colours_.empty() && (y != y_ || x != x_ + static_cast<std::int64_t>(colours_.size()))) flush(d, r);
    if (colours_.empty()) {
      x_ = x;
      y_ = y;
    }
    colours_.push_back(c);
  }
  void flush(Dc* d, Dc* r) {
    if (!colours_.empty()) paint_row(d, r, x_, y_, colours_);
    colours_.clear();
  }

 private:
  std::int64_t x_ = 0, y_ = 0;
  std::vector<ColorRef> colours_;
};

// The image in device pixels: lower-left corner and size.
struct ImageRect {
  std::int64_t x0 = 0, y0 = 0;
  int w = 0, h = 0;
};

// The plane rectangle of a drawing: the elements 1 to 4 put in order, or the proposed rectangle
// (element 18 = 2 or 3) or the last image's (4) while the canvas has one. Kept as the last image's.
PlaneRect plane_of(const FractalSettings& s, GRAPHICS& g) {
  PlaneRect plane{std::max(s.upper, s.lower), std::min(s.upper, s.lower), std::max(s.right, s.left),
                  std::min(s.right, s.left)};
  if ((s.plane_source == 2 || s.plane_source == 3) && g._R4TOP != 0.0f)
    plane = {g._R4TOP, g._R4BOTTOM, g._R4RIGHT, g._R4LEFT};
  else if (s.plane_source == 4 && g._R4TOPV != 0.0f)
    plane = {g._R4TOPV, g._R4BOTTOMV, g._R4RIGHTV, g._R4LEFTV};
  g._R4TOPV = plane.upper;
  g._R4BOTTOMV = plane.lower;
  g._R4RIGHTV = plane.right;
  g._R4LEFTV = plane.left;
  return plane;
}

// The outline of the proposed box, corners (ax, ay) and (bx, by) included: a dotted black pen,
// white gaps, no fill.
void draw_zoom_frame(Dc* dc, std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
  if (dc == nullptr) return;
  platform::DcGuard guard(*dc);
  guard.pen(platform::Pen{platform::penstyle::Dot, 1, platform::rgb(0, 0, 0)})
      .brush(platform::Brush::null())
      .bk_color(platform::rgb(255, 255, 255));
  dc->rectangle(static_cast<int>(ax), static_cast<int>(ay) - 1, static_cast<int>(bx) + 1, static_cast<int>(by));
}

}  // namespace

bool APPLICATIONEXECCLOSEONQUIT(const platform::QuitWatch& watch) {
  platform::ui<platform::Clock>().process_events(0);
  return watch.quit_requested();
}

bool APPLICATIONEXECCLOSEONQUIT() {
  const platform::QuitWatch watch;
  return APPLICATIONEXECCLOSEONQUIT(watch);
}

OBJECTFRACTAL::OBJECTFRACTAL(GRAPHICS& canvas, double nX, double nY, double nWidth, double nHeight, int nAnchor,
                             FractalParams* aParams, bool lInterruptible)
    : OBJECTSHAPE(canvas),
      x_(nX),
      y_(nY),
      width_(nWidth),
      height_(nHeight),
      anchor_(static_cast<std::uint16_t>(nAnchor)),
      own_params_(aParams == nullptr ? FractalParams(kFractalParamCount) : FractalParams{}),
      params_(aParams == nullptr ? &own_params_ : aParams),
      interruptible_(lInterruptible && canvas._ODEVICE != nullptr && canvas._ODEVICE->device_type() == 0) {
  if (params_->size() < kFractalParamCount) params_->resize(kFractalParamCount);
}

void OBJECTFRACTAL::DRAW() {
  GRAPHICS& g = canvas();
  const std::weak_ptr<const void> alive = g.lifetime();

  // Registration: an older drawing on the same window is told to stop.
  std::optional<RunningFractalSlot> slot;
  std::optional<platform::QuitWatch> quit_watch;
  if (interruptible_) {
    slot.emplace(g._ODEVICE, *this);
    quit_watch.emplace();
  }

  // Set-up and parameter check. The colour table is copied: an event handler may add colours.
  const std::vector<graphics::ColourEntry> table = graphics::aColorArray;
  RandomUnit random(graphics::seconds_since_midnight());
  const FractalSettings s = check_fractal_params(*params_);

  // Image rectangle in device pixels, lower-left corner by the anchor.
  ImageRect img;
  if (const auto r = graphics::anchored_device_rect(g, x_, y_, width_, height_, anchor_)) img = {r->x, r->y, r->w, r->h};

  const PlaneRect plane = plane_of(s, g);

  PixelOrder order(s.order, img.w, img.h, [&random] { return random(); });
  std::optional<ZoomAid> zoom;
  if (s.proposes_zoom()) zoom.emplace(s.detail_measure, s.zoom_factor, order.order(), img.w, img.h);

  Dc* d = SELECTDRAWDC(1);
  Dc* r = SELECTDRAWDC(2);
  const int saved_mode_d = d != nullptr ? d->set_rop2(g._NRASTERMODE) : 0;
  const int saved_mode_r = r != nullptr ? r->set_rop2(g._NRASTERMODE) : 0;

  FractalColouring colouring(s, g._NLINECOLOR, g._NBACKGRCOLOR, table);
  const IterationRule rule = IterationRule::of(s);

  // The pixel loop. Pixels are taken from the order and iterated a chunk at a time (the order
  // does not depend on the results), then coloured, watched and painted one by one.
  const std::int64_t total = img.w > 0 && img.h > 0 ? std::int64_t{img.w} * img.h : 0;
  constexpr std::int64_t kChunk = 512;
  std::array<Pixel, kChunk> pixels;
  std::array<float, kChunk> re, im;
  std::array<Escape, kChunk> escapes;
  PixelRun run;
  bool stopped = false;
  for (std::int64_t done = 0; done < total && !stopped; done += kChunk) {
    const auto n = static_cast<std::size_t>(std::min(kChunk, total - done));
    for (std::size_t i = 0; i < n; ++i) {
      pixels[i] = order.next();
      re[i] = plane_at(plane.left, plane.right, static_cast<float>(pixels[i].column), img.w);
      im[i] = plane_at(plane.lower, plane.upper, static_cast<float>(pixels[i].row), img.h);
    }
    iterate_points(rule, std::span(re).first(n), std::span(im).first(n), std::span(escapes).first(n));
    for (std::size_t i = 0; i < n; ++i) {
      if (zoom) zoom->observe(pixels[i], escapes[i], s.limit);
      const std::optional<ColorRef> colour = colouring.colour(escapes[i], g._NBACKGRCOLOR);
      if (!colour) continue;
      const std::int64_t x = img.x0 + pixels[i].column, y = img.y0 + pixels[i].row;
      if (interruptible_) {
        if (graphics::WindowDevice* w = g._ODEVICE->window()) w->request_update();
        const bool quit = APPLICATIONEXECCLOSEONQUIT(*quit_watch);
        if (alive.expired()) return;  // the window was closed meanwhile: nothing more is painted
        if (quit) _LSTOP = true;
        // A handler may have replaced the contexts (the refresh image is made anew on a resize).
        d = SELECTDRAWDC(1);
        r = SELECTDRAWDC(2);
        if (placeable(x, y)) paint_row(d, r, x, y, std::span(&*colour, 1));
      } else if (placeable(x, y)) {
        run.add(x, y, *colour, d, r);
      }
      if (_LSTOP) {
        stopped = true;
        break;
      }
    }
  }
  run.flush(d, r);

  // The end, also after a stop: zoom proposal and frame, raster modes put back.
  if (zoom) {
    if (const auto p = zoom->proposal(plane)) {
      g._R4TOP = p->upper;
      g._R4BOTTOM = p->lower;
      g._R4RIGHT = p->right;
      g._R4LEFT = p->left;
    } else {
      g._R4TOP = 0.0f;
    }
    if (s.zoom_frame == 1 && g._R4TOP != 0.0f) {
      const ZoomFrame f = zoom->frame();
      const std::int64_t ax = img.x0 + f.ax, ay = img.y0 + f.ay, bx = img.x0 + f.bx, by = img.y0 + f.by;
      if (placeable(ax, ay) && placeable(bx, by)) {
        draw_zoom_frame(d, ax, ay, bx, by);
        if (d != nullptr) draw_zoom_frame(r, ax, ay, bx, by);
      }
    }
  }
  if (d != nullptr) d->set_rop2(saved_mode_d);
  if (r != nullptr) r->set_rop2(saved_mode_r);
}

}  // namespace bx::charts
