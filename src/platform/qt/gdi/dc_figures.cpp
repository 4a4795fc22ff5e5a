// Curved figures, flood fill and stretched copies of the GDI-like context.

#include <cmath>
#include <numbers>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>

#include "platform/qt/gdi/dc.h"

namespace bx::platform {

namespace {

constexpr int kArc = 0, kChord = 1, kPie = 2;

bool null_pen(const Pen& p) { return (p.style & penstyle::StyleMask) == penstyle::Null; }

// The outline rectangle of a box of surface pixels for a non-antialiased painter: a one-pixel
// pen then covers the box's first and last column and row.
QRectF outline_rect(const QRect& box) { return QRectF(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1); }

// Qt's angle (degrees, counter-clockwise on the surface, 0 at three o'clock) of the point where
// the radial from the box centre through surface point p meets the ellipse, as the parameter
// angle of the ellipse that Qt's arcs use.
double qt_angle(const QRect& box, QPointF p) {
  const QPointF c = QRectF(box).center();
  const double dx = p.x() - c.x(), dy = c.y() - p.y();  // dy upward
  const double a = std::atan2(dy * box.width(), dx * box.height()) * 180.0 / std::numbers::pi;
  return a;
}

}  // namespace

void Dc::ellipse(int left, int top, int right, int bottom) {
  log("Ellipse", {left, top, right, bottom});
  const QRect box = surface_rect(left, top, right, bottom);
  if (box.width() < 2 || box.height() < 2) return;
  paint([&](QPainter& p) {
    p.setPen(null_pen(state_.pen) ? QPen(Qt::NoPen) : qt_pen());
    p.setBrush(qt_brush());
    p.drawEllipse(outline_rect(box));
  });
}

void Dc::arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  curved_figure("Arc", kArc, left, top, right, bottom, xs, ys, xe, ye);
}

void Dc::chord(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  curved_figure("Chord", kChord, left, top, right, bottom, xs, ys, xe, ye);
}

void Dc::pie(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  curved_figure("Pie", kPie, left, top, right, bottom, xs, ys, xe, ye);
}

void Dc::curved_figure(std::string_view op, int kind, int left, int top, int right, int bottom, int xs, int ys,
                       int xe, int ye) {
  log(op, {left, top, right, bottom, xs, ys, xe, ye});
  const QRect box = surface_rect(left, top, right, bottom);
  if (box.width() < 2 || box.height() < 2) return;
  const double start = qt_angle(box, surface_point(xs, ys));
  double span = qt_angle(box, surface_point(xe, ye)) - start;
  while (span <= 0.0) span += 360.0;  // counter-clockwise; equal radials give the whole ellipse
  const int a16 = static_cast<int>(std::lround(start * 16.0));
  const int s16 = static_cast<int>(std::lround(span * 16.0));
  paint([&](QPainter& p) {
    p.setPen(null_pen(state_.pen) ? QPen(Qt::NoPen) : qt_pen());
    const QRectF r = outline_rect(box);
    if (kind == kArc) {
      p.setBrush(Qt::NoBrush);
      p.drawArc(r, a16, s16);
      return;
    }
    p.setBrush(qt_brush());
    if (kind == kPie) p.drawPie(r, a16, s16);
    else p.drawChord(r, a16, s16);
  });
}

void Dc::round_rect(int left, int top, int right, int bottom, int cw, int ch) {
  log("RoundRect", {left, top, right, bottom, cw, ch});
  const QRect box = surface_rect(left, top, right, bottom);
  if (box.width() < 2 || box.height() < 2) return;
  paint([&](QPainter& p) {
    p.setPen(null_pen(state_.pen) ? QPen(Qt::NoPen) : qt_pen());
    p.setBrush(qt_brush());
    p.drawRoundedRect(outline_rect(box), std::abs(cw) / 2.0, std::abs(ch) / 2.0, Qt::AbsoluteSize);
  });
}

void Dc::ext_flood_fill(int x, int y, ColorRef c, int mode) {
  log("ExtFloodFill", {x, y, c, mode});
  const QImage* img = image();
  if (img == nullptr || state_.brush.kind == Brush::Kind::Null) return;
  QRect bounds = img->rect();
  if (state_.clip) bounds = bounds.intersected(*state_.clip);
  const QPoint seed = surface_point(x, y);
  if (!bounds.contains(seed)) return;
  const QRgb target = qRgb(red_of(c), green_of(c), blue_of(c)) & 0xFFFFFFu;
  const auto inside = [&](int px, int py) {
    const bool same = (img->pixel(px, py) & 0xFFFFFFu) == target;
    return mode == 1 ? same : !same;
  };
  if (!inside(seed.x(), seed.y())) return;
  // Scanline fill: each span found once is filled and its rows above and below are searched.
  const int w = bounds.width();
  std::vector<char> done(static_cast<std::size_t>(w) * static_cast<std::size_t>(bounds.height()), 0);
  const auto mark = [&](int px, int py) -> char& {
    return done[static_cast<std::size_t>(py - bounds.top()) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(px - bounds.left())];
  };
  std::vector<QRect> spans;
  std::vector<QPoint> stack{seed};
  while (!stack.empty()) {
    const QPoint s = stack.back();
    stack.pop_back();
    if (mark(s.x(), s.y()) || !inside(s.x(), s.y())) continue;
    int l = s.x(), r = s.x();
    while (l > bounds.left() && !mark(l - 1, s.y()) && inside(l - 1, s.y())) --l;
    while (r < bounds.right() && !mark(r + 1, s.y()) && inside(r + 1, s.y())) ++r;
    for (int i = l; i <= r; ++i) mark(i, s.y()) = 1;
    spans.emplace_back(l, s.y(), r - l + 1, 1);
    for (const int ny : {s.y() - 1, s.y() + 1}) {
      if (ny < bounds.top() || ny > bounds.bottom()) continue;
      bool in_run = false;  // one seed per run of fillable pixels
      for (int i = l; i <= r; ++i) {
        const bool open = !mark(i, ny) && inside(i, ny);
        if (open && !in_run) stack.emplace_back(i, ny);
        in_run = open;
      }
    }
  }
  const QBrush b = qt_brush();
  paint([&](QPainter& p) {
    for (const QRect& span : spans) p.fillRect(span, b);
  });
}

void Dc::stretch_blt(int x, int y, int cx, int cy, Dc& src, int sx, int sy, int scx, int scy) {
  log("StretchBlt", {x, y, cx, cy, sx, sy, scx, scy});
  const QImage* from = src.image();
  if (from == nullptr || cx == 0 || cy == 0 || scx == 0 || scy == 0) return;
  const QRect dst = surface_rect(x, y, x + cx, y + cy);
  const QRect from_rect = src.surface_rect(sx, sy, sx + scx, sy + scy);
  if (dst.isEmpty() || from_rect.isEmpty()) return;
  QImage block = from->copy(from_rect);
  const bool mirror_x = (cx < 0) != (scx < 0), mirror_y = (cy < 0) != (scy < 0);
  if (mirror_x || mirror_y)
    block = block.mirrored(mirror_x, mirror_y);
  // An image surface gets the block scaled to its pixels (GDI's pixel rule). A painter's own
  // surface (a printer page, a picture recording) gets the block at its own size with the place
  // to fill: a printer's page has many times the pixels of a window, and the page's description
  // scales the block there, never a copy of it blown up to the page's resolution.
  if (exact_pixels() && block.size() != dst.size()) block = block.scaled(dst.size());
  with_painter([&](QPainter& p) {
    if (state_.clip) p.setClipRect(*state_.clip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Copied as it is, pixel for pixel: no smoothing, and no lossy compression of the block.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::LosslessImageRendering);
    if (block.size() == dst.size())
      p.drawImage(dst.topLeft(), block);
    else
      p.drawImage(QRectF(dst), block);
  });
}

}  // namespace bx::platform
