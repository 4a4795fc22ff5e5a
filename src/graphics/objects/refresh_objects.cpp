/*
 * Maintains canvas state that other drawing objects rely on. One object makes the refresh image
 * and the context that pass 2 paints on, and another copies boxes of it back to the device, which
 * does nothing until that context exists. The others store the device's resolution and the clip
 * rectangle in the canvas.
 */
#include "graphics/objects/refresh_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bx::graphics {

void OBJECTREFRESHBMPGEN::DRAW() {
  if (SELECTDRAWDC(1) == nullptr) return;
  GRAPHICS& g = canvas();
  const int w = g._ODIM.width(), h = g._ODIM.height();
  const int ox = g._OORIGIN.x(), oy = g._OORIGIN.y(), t = g._NTOPSPACE;
  // Logical (x, y) lands on image pixel (x, h - 1 + t - y), as on the window's own context.
  const auto side = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 1, INT32_MAX)); };
  g._PREFRESHBMP = std::make_unique<QImage>(platform::make_dc_image(
      {side(std::int64_t{ox} + w), side(std::int64_t{oy} + h + t)}));
  g._PREFRESHBMP->fill(Qt::black);
  // The second argument is the image row of logical y = 0: with h = 100 and t = 20, y = 0 lands on
  // row 119 and y = 119 on row 0.
  g._PREFRESHMEMDC = std::make_unique<platform::ImageDc>(*g._PREFRESHBMP, side(std::int64_t{h} + t) - 1);
  // Only the drawing area gets the background colour; the margins stay black.
  g._PREFRESHMEMDC->fill_rect(ox, oy - 1, w, h, platform::Brush::solid(g._NBACKGRCOLOR));
}

void OBJECTREFRESHBMP::DRAW() {
  platform::Dc* dc = SELECTDRAWDC(1);
  GRAPHICS& g = canvas();
  if (dc == nullptr || !g._PREFRESHMEMDC) return;
  const int x = box_.left, y = box_.bottom - 1, cx = box_.width, cy = box_.height;
  if (cx <= 0 || cy <= 0) return;
  // The scroll offsets move the source only, so the box stays in place on the device and shows
  // another part of the image.
  dc->bit_blt(x, y, cx, cy, *g._PREFRESHMEMDC, x + g._NSCROLLOFFSX, y + g._NSCROLLOFFSY);
}

void OBJECTDEVICEVALUES::DRAW() {
  platform::Dc* dc = SELECTDRAWDC(1);
  if (dc == nullptr) return;
  // A negative value would wrap to a huge unsigned number, so it becomes 0 first.
  canvas()._NPIXPROINCHX = static_cast<std::uint32_t>(std::max(dc->logical_dpi_x(), 0));
  canvas()._NPIXPROINCHY = static_cast<std::uint32_t>(std::max(dc->logical_dpi_y(), 0));
}

void OBJECTCLIPREGION::DRAW() {
  GRAPHICS& g = canvas();
  double x = 0, y = 0, w = 0, h = 0;
  if (mode_ == 1) {
    const auto p = g.world_to_device(x_, y_);
    const auto pw = g.world_length_x(width_);
    const auto ph = g.world_length_y(height_);
    if (!p || !pw || !ph) return;  // a clip that cannot be placed leaves the clip as it is
    x = p->x(), y = p->y(), w = *pw, h = *ph;
  } else {
    if (!convertible(x_) || !convertible(y_) || !convertible(width_) || !convertible(height_)) return;
    x = whole(x_), y = whole(y_), w = whole(width_), h = whole(height_);
  }
  if (origin_ != 0) g.GETORIGINPOINT(x, y, w, h, origin_);
  // No return follows, so the four stored values change together or not at all.
  g._NCLIPX = whole(x);
  g._NCLIPY = whole(y);
  g._NCLIPWIDTH = whole(w);
  g._NCLIPHEIGHT = whole(h);

  // The rectangle in the surface's own pixels (y down), one pixel wider and higher.
  const std::int64_t cx = g._NCLIPX, cy = g._NCLIPY, cw = g._NCLIPWIDTH, ch = g._NCLIPHEIGHT;
  std::int64_t left = cx, right = cx + cw, upper = 0, lower = 0;
  if (device_->device_type() == 1) {
    const std::int64_t H = device_->CANVASAREA().height();
    upper = H - cy - ch;
    lower = H - cy;
  } else {
    // Turns y up into y down; the top space lowers only the lower edge. With a maximum height of
    // 200, top space 10, cy = 50 and ch = 30, upper is 120 and lower 160.
    upper = std::int64_t{g._NMAXHEIGHT} - cy - ch;
    lower = std::int64_t{g._NMAXHEIGHT} + g._NTOPSPACE - cy;
  }
  const auto clamp = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -(std::int64_t{1} << 30), std::int64_t{1} << 30));
  };
  // Taking the smaller and larger edge keeps the rectangle valid for negative sizes. From left =
  // 10 and right = 50 the region runs from 10 to 51, 41 pixels wide.
  const int l = clamp(std::min(left, right + 1)), r = clamp(std::max(left, right + 1));
  const int t = clamp(std::min(upper - 1, lower)), b = clamp(std::max(upper - 1, lower));
  const QRect region(l, t, r - l, b - t);
  for_each_pass([&](platform::Dc& dc) { dc.select_clip_rect(region); });
}

}  // namespace bx::graphics
