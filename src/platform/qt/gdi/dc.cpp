/*
 * Turns GDI-style drawing calls into pixels, through a QPainter or by writing straight into an
 * image. A drawing call logs itself, maps its logical points to 64-bit surface points and, for
 * lines and filled shapes, hands the work to paint(), which sets the clip and raster operation on
 * the painter that the subclass supplies through with_painter(). Setters only change state_, which
 * primitives read when they draw, so pens, brushes and modes have to be selected first. Block
 * copies and pictures go to with_painter() directly, so the raster operation does not affect them.
 */
#include "platform/qt/gdi/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <QBrush>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPen>
#include <QPolygon>

namespace bx::platform {

namespace {

// The line walk multiplies two distances that can each approach 2^32 and doubles the product,
// which no longer fits in 64 bits.
__extension__ typedef __int128 Wide;

// The raster operation as a composition mode; false for the operation that draws nothing.
bool apply_rop2(QPainter& p, int mode) {
  using CM = QPainter::CompositionMode;
  CM cm = CM::CompositionMode_SourceOver;
  switch (mode) {
    case rop2::Black: cm = CM::RasterOp_ClearDestination; break;
    case rop2::NotMergePen: cm = CM::RasterOp_NotSourceAndNotDestination; break;
    case rop2::MaskNotPen: cm = CM::RasterOp_NotSourceAndDestination; break;
    case rop2::NotCopyPen: cm = CM::RasterOp_NotSource; break;
    case rop2::MaskPenNot: cm = CM::RasterOp_SourceAndNotDestination; break;
    case rop2::Not: cm = CM::RasterOp_NotDestination; break;
    case rop2::XorPen: cm = CM::RasterOp_SourceXorDestination; break;
    case rop2::NotMaskPen: cm = CM::RasterOp_NotSourceOrNotDestination; break;
    case rop2::MaskPen: cm = CM::RasterOp_SourceAndDestination; break;
    case rop2::NotXorPen: cm = CM::RasterOp_NotSourceXorDestination; break;
    case rop2::Nop: return false;
    case rop2::MergeNotPen: cm = CM::RasterOp_NotSourceOrDestination; break;
    case rop2::MergePenNot: cm = CM::RasterOp_SourceOrNotDestination; break;
    case rop2::MergePen: cm = CM::RasterOp_SourceOrDestination; break;
    case rop2::White: cm = CM::RasterOp_SetDestination; break;
    default: break;  // copy pen and unknown codes
  }
  p.setCompositionMode(cm);
  return true;
}

// What raster operation mode makes of pen colour S on surface colour D; empty for Nop.
std::optional<ColorRef> mix_rop2(int mode, ColorRef S, ColorRef D) {
  // Complementing a colour also sets the bits above the 24 colour bits, so results are masked.
  // With NotCopyPen, S = 0x0000FF gives 0xFFFF00.
  constexpr ColorRef M = 0xFFFFFFu;
  switch (mode) {
    case rop2::Black: return 0u;
    case rop2::NotMergePen: return ~(S | D) & M;
    case rop2::MaskNotPen: return D & ~S & M;
    case rop2::NotCopyPen: return ~S & M;
    case rop2::MaskPenNot: return S & ~D & M;
    case rop2::Not: return ~D & M;
    case rop2::XorPen: return (S ^ D) & M;
    case rop2::NotMaskPen: return ~(S & D) & M;
    case rop2::MaskPen: return S & D & M;
    case rop2::NotXorPen: return ~(S ^ D) & M;
    case rop2::Nop: return std::nullopt;
    case rop2::MergeNotPen: return (D | ~S) & M;
    case rop2::MergePenNot: return (S | ~D) & M;
    case rop2::MergePen: return (S | D) & M;
    case rop2::White: return M;
    default: return S & M;  // copy pen and unknown codes
  }
}

// One 8 x 8 hatch tile, rows top down: which pixels carry the hatch colour.
bool hatch_bit(int style, int col, int row) {
  // Rows count downward, so col == row runs from upper left to lower right. An unknown style sets
  // no bit, which leaves a tile of background only.
  switch (style) {
    case hatch::Horizontal: return row == 0;
    case hatch::Vertical: return col == 0;
    case hatch::FDiagonal: return col == row;
    case hatch::BDiagonal: return col == 7 - row;
    case hatch::Cross: return row == 0 || col == 0;
    case hatch::DiagCross: return col == row || col == 7 - row;
    default: return false;
  }
}

// Hatches and patterns become 8 x 8 texture brushes. Qt tiles a texture from the painter's origin,
// not from the filled shape, so adjacent fills continue one another's pattern.
QBrush to_qbrush(const Brush& b, int bk_mode, ColorRef bk_color) {
  switch (b.kind) {
    case Brush::Kind::Null: return Qt::NoBrush;
    case Brush::Kind::Solid: return QBrush(to_qcolor(b.color));
    case Brush::Kind::Hatch: {
      QImage tile(8, 8, QImage::Format_ARGB32);
      const QRgb ink = to_qcolor(b.color).rgb();
      // Outside Opaque mode the gaps get alpha 0, so under source-over composition the surface
      // shows through between the hatch lines.
      const QRgb back = bk_mode == bkmode::Opaque ? to_qcolor(bk_color).rgb() : qRgba(0, 0, 0, 0);
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          tile.setPixel(col, row, hatch_bit(b.hatch_style, col, row) ? ink : back);
      return QBrush(tile);
    }
    case Brush::Kind::Pattern: {
      QImage tile(8, 8, QImage::Format_RGB32);
      // The pattern is stored lowest row first while QImage counts rows from the top: tile row 0
      // reads entries 56 to 63, and row 7 reads 0 to 7.
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          tile.setPixel(col, row, dib_to_qcolor(b.pattern[static_cast<std::size_t>((7 - row) * 8 + col)]).rgb());
      return QBrush(tile);
    }
  }
  return Qt::NoBrush;
}

// Only the style bits are compared, so a null pen is still recognised when cap, join or geometric
// bits are set.
bool is_null_pen(const Pen& p) { return (p.style & penstyle::StyleMask) == penstyle::Null; }

// On/off runs of the cosmetic pen styles, in pixels; empty for solid.
std::vector<int> dash_runs(int style) {
  // Entries alternate on and off, starting with on, and their sum is the period: DashDot repeats
  // every 9 + 6 + 3 + 6 = 24 pixels.
  switch (style & penstyle::StyleMask) {
    case penstyle::Dash: return {18, 6};
    case penstyle::Dot: return {3, 3};
    case penstyle::DashDot: return {9, 6, 3, 6};
    case penstyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

QPen to_qpen(const Pen& pen) {
  QPen q(to_qcolor(pen.color));
  // Width 0 has a special cosmetic meaning in Qt, so anything below 1 is raised to one pixel.
  q.setWidth(std::max(pen.width, 1));
  switch (pen.style & penstyle::StyleMask) {
    case penstyle::Dash: q.setStyle(Qt::DashLine); break;
    case penstyle::Dot: q.setStyle(Qt::DotLine); break;
    case penstyle::DashDot: q.setStyle(Qt::DashDotLine); break;
    case penstyle::DashDotDot: q.setStyle(Qt::DashDotDotLine); break;
    default: q.setStyle(Qt::SolidLine); break;
  }
  // Only geometric pens carry their own cap and join bits. Other pens get round ends and joins
  // when wide, and flat ends when thin.
  if (pen.style & penstyle::Geometric) {
    const int cap = pen.style & penstyle::EndCapMask;
    q.setCapStyle(cap == penstyle::EndCapFlat     ? Qt::FlatCap
                  : cap == penstyle::EndCapSquare ? Qt::SquareCap
                                                  : Qt::RoundCap);
    const int join = pen.style & penstyle::JoinMask;
    q.setJoinStyle(join == penstyle::JoinBevel   ? Qt::BevelJoin
                   : join == penstyle::JoinMiter ? Qt::MiterJoin
                                                 : Qt::RoundJoin);
  } else if (pen.width > 1) {
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  } else {
    // Qt's default square cap would lengthen the line by half a pen width at both ends.
    q.setCapStyle(Qt::FlatCap);
  }
  return q;
}

}  // namespace

std::string DcCall::str() const {
  std::string s = op + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) s += ",";
    s += std::to_string(args[i]);
  }
  return s + ")";
}

// An empty dc matches every tag. The result holds copies in call order, so it stays valid after
// clear().
std::vector<DcCall> DcRecorder::named(std::string_view op, std::string_view dc) const {
  std::vector<DcCall> out;
  for (const auto& c : calls)
    if (c.op == op && (dc.empty() || c.dc == dc)) out.push_back(c);
  return out;
}

std::vector<std::string> DcRecorder::lines() const {
  std::vector<std::string> out;
  out.reserve(calls.size());
  for (const auto& c : calls) out.push_back(c.dc + ":" + c.str());
  return out;
}

Dc::Dc(int y_base) : y_base_(y_base) {}
Dc::~Dc() = default;

namespace {
// With edges limited to +-(2^30 - 1), the difference of two edges is at most 2^31 - 2 and still
// fits in an int width or height.
constexpr std::int64_t kFar = (std::int64_t{1} << 30) - 1;
int pull_in(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }
// Whether a point can lie on any surface (inside the 32-bit range).
bool on_some_surface(Dc::SurfacePoint p) {
  // Passing this test also makes the later casts of both coordinates to int lossless.
  return std::llabs(p.x) < kFar && std::llabs(p.y) < kFar;
}
QPointF to_qpointf(Dc::SurfacePoint p) { return QPointF(static_cast<double>(p.x), static_cast<double>(p.y)); }

// The part of segment a-b inside the square +-limit (Liang-Barsky); false when none is.
bool clip_segment(QPointF& a, QPointF& b, double limit) {
  // t0 and t1 bound the part still visible, as fractions of the way from a to b. Each of the four
  // edges can only narrow that range, and the segment is gone once t0 passes t1. For (0,0) to
  // (100,0) with limit 50, the right edge gives t = 50 / 100, so t1 = 0.5 and b becomes (50,0).
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x() + limit, limit - a.x(), a.y() + limit, limit - a.y()};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so there is no crossing to compute (and no division
    // by zero): it is either wholly outside or not limited by the edge.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Both new ends are measured from the original a, which the next line overwrites.
  const QPointF from = a;
  a = QPointF(from.x() + t0 * dx, from.y() + t0 * dy);
  b = QPointF(from.x() + t1 * dx, from.y() + t1 * dy);
  return true;
}
}  // namespace

// With y_base 100, the corners (10, 90) and (30, 40) map to rows 10 and 60 and give left 10, top
// 10, width 20, height 50. Corners sharing an x or a y give an empty rectangle.
QRect Dc::surface_rect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const {
  const SurfacePoint a = to_surface(x1, y1);
  const SurfacePoint b = to_surface(x2, y2);
  // Sorting comes before clamping, and clamping preserves order, so width and height cannot turn
  // negative.
  const int left = pull_in(std::min(a.x, b.x)), right = pull_in(std::max(a.x, b.x));
  const int top = pull_in(std::min(a.y, b.y)), bottom = pull_in(std::max(a.y, b.y));
  return QRect(left, top, right - left, bottom - top);
}

// Only the pointer is kept, so the recorder has to outlive its use here or be detached by passing
// null.
void Dc::attach_recorder(DcRecorder* r, std::string tag) {
  recorder_ = r;
  tag_ = std::move(tag);
}

void Dc::log(std::string_view op, std::initializer_list<std::int64_t> args) {
  if (recorder_ != nullptr) recorder_->calls.push_back({tag_, std::string(op), std::vector<std::int64_t>(args)});
}

void Dc::log_points(std::string_view op, std::span<const QPoint> pts, std::span<const int> counts) {
  if (recorder_ == nullptr) return;
  // Part counts come first, followed by x, y pairs. Callers with a single part pass no counts, so
  // their entry holds coordinates only.
  DcCall call{tag_, std::string(op), {}};
  for (int c : counts) call.args.push_back(c);
  for (const QPoint& p : pts) {
    call.args.push_back(p.x());
    call.args.push_back(p.y());
  }
  recorder_->calls.push_back(std::move(call));
}

// Like the other setters, this logs even when the value does not change, and does not check it: an
// unknown mode is stored and later draws as copy pen.
int Dc::set_rop2(int mode) {
  log("SetROP2", {mode});
  return std::exchange(state_.rop2, mode);
}

int Dc::set_bk_mode(int mode) {
  log("SetBkMode", {mode});
  return std::exchange(state_.bk_mode, mode);
}

ColorRef Dc::set_bk_color(ColorRef c) {
  log("SetBkColor", {c});
  return std::exchange(state_.bk_color, c);
}

ColorRef Dc::set_text_color(ColorRef c) {
  log("SetTextColor", {c});
  return std::exchange(state_.text_color, c);
}

Pen Dc::select_pen(const Pen& p) {
  log("SelectPen", {p.style, p.width, p.color});
  return std::exchange(state_.pen, p);
}

Brush Dc::select_brush(const Brush& b) {
  // The pixels of a pattern brush are not logged, so two different patterns can produce identical
  // entries.
  log("SelectBrush", {static_cast<int>(b.kind), b.color, b.hatch_style});
  return std::exchange(state_.brush, b);
}

QPoint Dc::move_to(int x, int y) {
  log("MoveToEx", {x, y});
  return std::exchange(state_.pos, QPoint(x, y));
}

void Dc::select_clip_rect(const QRect& r) {
  // QRect::right() and bottom() name the last pixel inside, so the excluded edges are computed
  // from the size: a 10 x 10 clip at the origin logs 0,0,10,10.
  log("SelectClipRgn", {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  state_.clip = r;
}

void Dc::select_clip_none() {
  log("SelectClipRgn", {});
  state_.clip.reset();
}

int Dc::logical_dpi_x() {
  log("GetDeviceCaps", {88});
  return dpi_x();
}

int Dc::logical_dpi_y() {
  log("GetDeviceCaps", {90});
  return dpi_y();
}

// Everything drawn here has hard pixel edges, since antialiasing is turned off. The Nop operation
// returns before f runs, so f must not hold work that has to happen regardless, such as moving the
// current position.
void Dc::paint(const std::function<void(QPainter&)>& f, bool with_rop2) {
  with_painter([&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    if (state_.clip) p.setClipRect(*state_.clip);
    if (with_rop2 && !apply_rop2(p, state_.rop2)) return;
    f(p);
  });
}

void Dc::stroke_segment(QPainter& p, SurfacePoint a, SurfacePoint b) {
  // A segment without length has only its end pixel, which is left out, so nothing is drawn.
  if (is_null_pen(state_.pen) || a == b) return;
  if (!exact_pixels() || state_.pen.width > 1) {
    QPointF from = to_qpointf(a), to = to_qpointf(b);
    // The ends can lie far beyond any surface. Clipping to +-2^24 first keeps the numbers given to
    // Qt moderate while the visible part stays on the same line.
    if (!clip_segment(from, to, 1 << 24)) return;
    p.setPen(to_qpen(state_.pen));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QLineF(from, to));
    return;
  }
  // Pixel walk along the major axis, end pixel left out; only the part inside the surface and
  // the clip is walked, so far-off coordinates cost nothing.
  QRect bounds = image() != nullptr ? image()->rect() : QRect();
  if (state_.clip) bounds = bounds.intersected(*state_.clip);
  // Without an image the bounds are empty, so a context that reports exact pixels must also return
  // an image for thin lines to appear.
  if (bounds.isEmpty()) return;
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  // n counts the steps along the longer axis. It is at least 1, because equal ends returned
  // earlier, and it serves as a divisor in the loop.
  const std::int64_t n = x_major ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t step = (x_major ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t dminor = x_major ? dy : dx;
  const std::int64_t major0 = x_major ? a.x : a.y;
  const std::int64_t minor0 = x_major ? a.y : a.x;
  const std::int64_t lo = x_major ? bounds.left() : bounds.top();
  const std::int64_t hi = x_major ? bounds.right() : bounds.bottom();
  // Solves for the step numbers whose major coordinate lies within lo..hi. Going left from x = 500
  // on a surface ending at x = 99, the walk starts at i = 500 - 99 = 401.
  std::int64_t i_first = step > 0 ? lo - major0 : major0 - hi;
  std::int64_t i_last = step > 0 ? hi - major0 : major0 - lo;
  i_first = std::max<std::int64_t>(i_first, 0);
  // Stopping at n - 1 is what leaves out the end pixel.
  i_last = std::min<std::int64_t>(i_last, n - 1);
  if (i_first > i_last) return;

  const std::vector<int> runs = dash_runs(state_.pen.style);
  // Pixels are collected by colour so that each colour needs just one drawPoints call.
  std::vector<QPoint> ink, gaps;
  std::int64_t run_total = 0;
  for (int r : runs) run_total += r;
  for (std::int64_t i = i_first; i <= i_last; ++i) {
    // minor = minor0 + round(i * dminor / n), halves away from zero (the same pixels whichever
    // way the surface's rows run).
    Wide q = (Wide{2} * i * (dminor < 0 ? -dminor : dminor) + n) / (Wide{2} * n);
    // The rounding above worked on the magnitude, so the sign goes back on afterwards. With n = 4,
    // dminor = -2 and i = 1 the exact value is -0.5: (4 + 4) / 8 = 1, then -1.
    if (dminor < 0) q = -q;
    const std::int64_t major = major0 + step * i;
    const std::int64_t minor = minor0 + static_cast<std::int64_t>(q);
    const QPoint px = x_major ? QPoint(static_cast<int>(major), static_cast<int>(minor))
                              : QPoint(static_cast<int>(minor), static_cast<int>(major));
    // The range of i limits the major axis only, so the minor coordinate can still fall outside.
    if (!bounds.contains(px)) continue;
    bool on = true;
    if (run_total > 0) {
      // i counts from the segment's start, not from the first visible pixel, so clipping does not
      // shift the dashes. For Dash, i = 20 gives k = 20; taking off the run of 18 leaves 2, which
      // is inside the gap of 6.
      std::int64_t k = i % run_total;
      for (std::size_t r = 0; r < runs.size(); ++r) {
        if (k < runs[r]) {
          on = r % 2 == 0;
          break;
        }
        k -= runs[r];
      }
    }
    (on ? ink : gaps).push_back(px);
  }
  p.setBrush(Qt::NoBrush);
  if (!ink.empty()) {
    p.setPen(QPen(to_qcolor(state_.pen.color), 1));
    p.drawPoints(ink.data(), static_cast<int>(ink.size()));
  }
  // Gaps are painted in the background colour in Opaque mode and left untouched otherwise. The
  // raster operation set by paint() applies to them as well.
  if (!gaps.empty() && state_.bk_mode == bkmode::Opaque) {
    p.setPen(QPen(to_qcolor(state_.bk_color), 1));
    p.drawPoints(gaps.data(), static_cast<int>(gaps.size()));
  }
}

void Dc::stroke_open(QPainter& p, std::span<const SurfacePoint> s) {
  if (s.size() < 2 || is_null_pen(state_.pen)) return;
  const bool near = std::all_of(s.begin(), s.end(), [](SurfacePoint q) {
    return std::llabs(q.x) < (std::int64_t{1} << 24) && std::llabs(q.y) < (std::int64_t{1} << 24);
  });
  // Each segment omits its end pixel and the next one starts there, so an inner vertex is drawn
  // once; drawn twice, it would vanish under XorPen. The dash pattern restarts at every vertex.
  // Far-off points also take this route, because stroke_segment clips each piece before Qt sees
  // it.
  if ((exact_pixels() && state_.pen.width <= 1) || !near) {
    for (std::size_t i = 1; i < s.size(); ++i) stroke_segment(p, s[i - 1], s[i]);
    return;
  }
  std::vector<QPointF> pts;
  pts.reserve(s.size());
  for (SurfacePoint q : s) pts.push_back(to_qpointf(q));
  // Drawing the wide line as one polyline lets Qt apply the pen's join at the inner vertices,
  // which separate segments would not get.
  p.setPen(to_qpen(state_.pen));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
}

void Dc::line_to(int x, int y) {
  log("LineTo", {x, y});
  // The start has to be mapped before the position is overwritten. The position moves even if a
  // null pen or the Nop operation draws nothing.
  const SurfacePoint a = to_surface(state_.pos.x(), state_.pos.y());
  const SurfacePoint b = to_surface(x, y);
  state_.pos = QPoint(x, y);
  paint([&](QPainter& p) { stroke_segment(p, a, b); });
}

void Dc::polyline(std::span<const QPoint> pts) {
  log_points("Polyline", pts, {});
  const int n = static_cast<int>(pts.size());
  stroke_parts(pts, std::span<const int>(&n, 1));
}

void Dc::poly_polyline(std::span<const QPoint> pts, std::span<const int> counts) {
  log_points("PolyPolyline", pts, counts);
  stroke_parts(pts, counts);
}

void Dc::stroke_parts(std::span<const QPoint> pts, std::span<const int> counts) {
  std::vector<SurfacePoint> s;
  s.reserve(pts.size());
  for (const QPoint& q : pts) s.push_back(to_surface(q.x(), q.y()));
  paint([&](QPainter& p) {
    std::size_t start = 0;
    for (int c : counts) {
      // A negative count, or one reaching past the points, ends the loop, while earlier parts stay
      // drawn. With 5 points and counts {3, 4}, only the first part appears. Points beyond the
      // last count are ignored.
      if (c < 0 || start + static_cast<std::size_t>(c) > s.size()) break;
      stroke_open(p, std::span<const SurfacePoint>(s).subspan(start, static_cast<std::size_t>(c)));
      start += static_cast<std::size_t>(c);
    }
  });
}

void Dc::polygon(std::span<const QPoint> pts) {
  const int n = static_cast<int>(pts.size());
  log_points("Polygon", pts, {});
  fill_polygons(pts, std::span<const int>(&n, 1));
}

void Dc::poly_polygon(std::span<const QPoint> pts, std::span<const int> counts) {
  log_points("PolyPolygon", pts, counts);
  fill_polygons(pts, counts);
}

void Dc::fill_polygons(std::span<const QPoint> pts, std::span<const int> counts) {
  std::vector<std::vector<SurfacePoint>> polys;
  std::size_t start = 0;
  for (int c : counts) {
    if (c < 0 || start + static_cast<std::size_t>(c) > pts.size()) break;
    std::vector<SurfacePoint> poly;
    for (std::size_t i = start; i < start + static_cast<std::size_t>(c); ++i)
      poly.push_back(to_surface(pts[i].x(), pts[i].y()));
    start += static_cast<std::size_t>(c);
    // A part with fewer than two points has neither area nor outline. It is dropped, but its
    // points are still consumed, so later parts keep their place.
    if (poly.size() >= 2) polys.push_back(std::move(poly));
  }
  if (polys.empty()) return;
  paint([&](QPainter& p) {
    if (state_.brush.kind != Brush::Kind::Null) {
      QPainterPath path;
      // All parts share one path, so a pixel inside an even number of them stays unfilled: a
      // square within a square leaves a hole.
      path.setFillRule(Qt::OddEvenFill);
      for (const auto& poly : polys) {
        QPolygonF f;
        for (SurfacePoint q : poly) f << to_qpointf(q);
        path.addPolygon(f);
        path.closeSubpath();
      }
      // The fill has no pen because outlines are drawn afterwards by stroke_open, under the same
      // pixel rules as polylines.
      p.setPen(Qt::NoPen);
      p.setBrush(to_qbrush(state_.brush, state_.bk_mode, state_.bk_color));
      p.drawPath(path);
    }
    // Each outline is a copy, because the closing point is appended to it. If the caller already
    // repeated the first point, the thin closing segment has no length and adds nothing.
    for (auto poly : polys) {
      poly.push_back(poly.front());  // closed outline
      stroke_open(p, poly);
    }
  });
}

namespace {

// The points of a Bezier chain's curve, in the chain's coordinates: each segment walked in steps
// of about two pixels along its control polygon (at most 1024 steps), consecutive duplicates
// dropped. The curve stays inside its control points' hull, so every point is a pixel value.
std::vector<QPoint> flatten_bezier(std::span<const QPoint> pts) {
  std::vector<QPoint> out;
  if (pts.size() < 4) return out;
  out.push_back(pts[0]);
  // Each segment's end is the next one's start, hence the step of 3: 7 points make two segments,
  // and an eighth is ignored.
  for (std::size_t s = 0; s + 3 < pts.size(); s += 3) {
    const QPointF p0 = pts[s], p1 = pts[s + 1], p2 = pts[s + 2], p3 = pts[s + 3];
    const double length = QLineF(p0, p1).length() + QLineF(p1, p2).length() + QLineF(p2, p3).length();
    // A control polygon 30 units long gives 15 steps. The lower bound of 1 keeps the division by
    // steps valid when all four points coincide.
    const int steps = static_cast<int>(std::clamp(std::ceil(length / 2.0), 1.0, 1024.0));
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps, u = 1.0 - t;
      const QPointF q = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
      const QPoint r(static_cast<int>(std::lround(q.x())), static_cast<int>(std::lround(q.y())));
      if (r != out.back()) out.push_back(r);
    }
  }
  return out;
}

}  // namespace

void Dc::poly_bezier(std::span<const QPoint> pts) {
  log_points("PolyBezier", pts, {});
  // The curve is rounded to whole logical points before mapping, so its shape does not depend on
  // y_base. Fewer than four points give an empty curve, and stroke_open then draws nothing.
  const std::vector<QPoint> curve = flatten_bezier(pts);
  std::vector<SurfacePoint> s;
  s.reserve(curve.size());
  for (const QPoint& q : curve) s.push_back(to_surface(q.x(), q.y()));
  paint([&](QPainter& p) { stroke_open(p, s); });
}

void Dc::stroke_and_fill_bezier(std::span<const QPoint> pts) {
  log("BeginPath", {});
  log_points("PolyBezier", pts, {});
  log("EndPath", {});
  log("StrokeAndFillPath", {});
  const std::vector<QPoint> curve = flatten_bezier(pts);
  const int n = static_cast<int>(curve.size());
  // fill_polygons is called directly rather than polygon(), so the log shows only the path calls
  // above. It also closes the figure from its last point to its first.
  fill_polygons(curve, std::span<const int>(&n, 1));
}

void Dc::rectangle(int left, int top, int right, int bottom) {
  log("Rectangle", {left, top, right, bottom});
  const QRect r = surface_rect(left, top, right, bottom);
  if (r.isEmpty()) return;
  paint([&](QPainter& p) {
    if (is_null_pen(state_.pen)) {
      // Without a pen GDI fills one pixel less in width and height.
      const QRect inner = r.adjusted(0, 0, -1, -1);
      if (state_.brush.kind != Brush::Kind::Null && !inner.isEmpty())
        p.fillRect(inner, to_qbrush(state_.brush, state_.bk_mode, state_.bk_color));
      return;
    }
    // The fill stops one pixel short of each side, so it does not meet a thin outline; under
    // XorPen an overlap would mix both colours.
    const QRect inner = r.adjusted(1, 1, -1, -1);
    if (state_.brush.kind != Brush::Kind::Null && !inner.isEmpty())
      p.fillRect(inner, to_qbrush(state_.brush, state_.bk_mode, state_.bk_color));
    // rr and b are the last column and row inside the rectangle, where the right and lower sides
    // are drawn.
    const std::int64_t l = r.left(), t = r.top(), rr = l + r.width() - 1, b = t + r.height() - 1;
    const SurfacePoint tl{l, t}, tr{rr, t}, br{rr, b}, bl{l, b};
    if (exact_pixels() && state_.pen.width <= 1) {
      // At a width or height of one pixel, opposite sides fall on the same pixels and would be
      // drawn twice, so the strip is filled once in the pen colour.
      if (r.width() == 1 || r.height() == 1) {
        p.fillRect(r, to_qcolor(state_.pen.color));
        return;
      }
      // Going round in one direction, each side leaves its last corner to the next, so all four
      // corners are drawn exactly once.
      stroke_segment(p, tl, tr);
      stroke_segment(p, tr, br);
      stroke_segment(p, br, bl);
      stroke_segment(p, bl, tl);
      return;
    }
    QPen q = to_qpen(state_.pen);
    // Corners stay square whatever join the pen asks for.
    q.setJoinStyle(Qt::MiterJoin);
    p.setPen(q);
    p.setBrush(Qt::NoBrush);
    // The half-pixel shift puts the line through pixel centres: for width 10 at column 0 it runs
    // from 0.5 to 9.5, and a pen of width 1 covers columns 0 to 9.
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1));
  });
}

void Dc::fill_rect(int left, int top, int right, int bottom, const Brush& b) {
  log("FillRect", {left, top, right, bottom, static_cast<int>(b.kind), b.color});
  const QRect r = surface_rect(left, top, right, bottom);
  if (r.isEmpty() || b.kind == Brush::Kind::Null) return;
  // FillRect copies the brush whatever the raster operation.
  paint([&](QPainter& p) { p.fillRect(r, to_qbrush(b, state_.bk_mode, state_.bk_color)); }, false);
}

void Dc::fill_pixel_row(int x, int y, std::span<const ColorRef> colours) {
  const auto n = static_cast<std::int64_t>(colours.size());
  if (n == 0) return;
  QImage* img = writable_image();
  // Without an image, each run of equal colours becomes one fill: colours A, A, B at x = 5 give 5
  // to 7 and 7 to 8. These are logged as FillRect, not as FillPixelRow.
  if (img == nullptr) {
    for (std::int64_t i = 0; i < n;) {
      std::int64_t j = i + 1;
      while (j < n && colours[static_cast<std::size_t>(j)] == colours[static_cast<std::size_t>(i)]) ++j;
      // Added in 64 bits, since x + j can pass the int range. The check below skips runs whose
      // edges do not fit, and also the lowest y, for which y - 1 would overflow.
      const auto from = static_cast<std::int64_t>(x) + i, to = static_cast<std::int64_t>(x) + j;
      if (from >= INT32_MIN && to <= INT32_MAX && y > INT32_MIN)
        fill_rect(static_cast<int>(from), y, static_cast<int>(to), y - 1,
                  Brush::solid(colours[static_cast<std::size_t>(i)]));
      i = j;
    }
    return;
  }
  log("FillPixelRow", {x, y, n});
  const SurfacePoint sp = to_surface(x, y);
  QRect bounds = img->rect();
  if (state_.clip) bounds = bounds.intersected(*state_.clip);
  if (sp.y < bounds.top() || sp.y > bounds.bottom()) return;
  // Only visible columns are visited. When the row starts at surface x = -3, the first pixel
  // written takes colours[3].
  const std::int64_t first = std::max<std::int64_t>(sp.x, bounds.left());
  const std::int64_t last = std::min<std::int64_t>(sp.x + n - 1, bounds.right());
  const int row = static_cast<int>(sp.y);
  // Both formats hold one QRgb per pixel, so the scan line can be written as an array; other
  // formats go through setPixel.
  const bool direct = img->format() == QImage::Format_RGB32 || img->format() == QImage::Format_ARGB32;
  QRgb* line = direct ? reinterpret_cast<QRgb*>(img->scanLine(row)) : nullptr;
  for (std::int64_t sx = first; sx <= last; ++sx) {
    const ColorRef c = colours[static_cast<std::size_t>(sx - sp.x)];
    const QRgb v = qRgb(red_of(c), green_of(c), blue_of(c));
    if (line != nullptr) line[sx] = v;
    else img->setPixel(static_cast<int>(sx), row, v);
  }
}

void Dc::set_pixel(int x, int y, ColorRef c) {
  log("SetPixelV", {x, y, c});
  const SurfacePoint sp = to_surface(x, y);
  if (!on_some_surface(sp)) return;
  const QPoint s(static_cast<int>(sp.x), static_cast<int>(sp.y));
  // No painter is involved on this route, so the clip and the raster operation are applied by
  // hand; mix_rop2 has to agree with the modes in apply_rop2.
  if (QImage* img = writable_image()) {
    // Straight into the image: point sets are drawn pixel by pixel.
    if (!img->rect().contains(s) || (state_.clip && !state_.clip->contains(s))) return;
    const QRgb d = img->pixel(s);
    const std::optional<ColorRef> mixed = mix_rop2(state_.rop2, c, rgb(qRed(d), qGreen(d), qBlue(d)));
    // An empty result means Nop, and the pixel keeps its value.
    if (mixed) img->setPixel(s, qRgb(red_of(*mixed), green_of(*mixed), blue_of(*mixed)));
    return;
  }
  paint([&](QPainter& p) {
    p.setPen(QPen(to_qcolor(c), 1));
    p.drawPoint(s);
  });
}

ColorRef Dc::get_pixel(int x, int y) {
  log("GetPixel", {x, y});
  const QImage* img = image();
  const SurfacePoint sp = to_surface(x, y);
  if (!on_some_surface(sp)) return kInvalidColor;
  const QPoint s(static_cast<int>(sp.x), static_cast<int>(sp.y));
  // A context without an image, a point off the image and a point outside the clip all answer with
  // the same invalid colour.
  if (img == nullptr || !img->rect().contains(s) || (state_.clip && !state_.clip->contains(s))) return kInvalidColor;
  const QRgb v = img->pixel(s);
  return rgb(qRed(v), qGreen(v), qBlue(v));
}

void Dc::bit_blt(int x, int y, int cx, int cy, Dc& src, int sx, int sy) {
  log("BitBlt", {x, y, cx, cy, sx, sy});
  copy_block(x, y, cx, cy, src, sx, sy, std::nullopt);
}

void Dc::transparent_blt(int x, int y, int cx, int cy, Dc& src, int sx, int sy, ColorRef transparent) {
  log("TransparentBlt", {x, y, cx, cy, sx, sy, transparent});
  copy_block(x, y, cx, cy, src, sx, sy, transparent);
}

void Dc::copy_block(int x, int y, int cx, int cy, Dc& src, int sx, int sy, std::optional<ColorRef> transparent) {
  const QImage* from = src.image();
  if (from == nullptr) return;
  // The sums are made in 64 bits to avoid int overflow. Since y grows upward, the block lies above
  // y: with y_base 100, y = 10 and cy = 5 it covers rows 85 to 89. The source uses the same rule
  // with its own y_base.
  const QRect dst = surface_rect(x, y, std::int64_t{x} + cx, std::int64_t{y} + cy);
  const QRect from_rect = src.surface_rect(sx, sy, std::int64_t{sx} + cx, std::int64_t{sy} + cy);
  if (dst.isEmpty()) return;
  // Only the part of the block that the source holds is copied; a copy within one image goes
  // through a snapshot of that part.
  const QRect held = from_rect.intersected(from->rect());
  if (held.isEmpty()) return;
  QImage block = from->copy(held);
  if (transparent) {
    // Pixels of the transparent colour become fully transparent and are laid over nothing.
    block = block.convertToFormat(QImage::Format_ARGB32);
    // qRgb sets alpha to 255 and the comparison below forces the pixel's alpha to 255 too, so only
    // red, green and blue decide a match.
    const QRgb key = qRgb(red_of(*transparent), green_of(*transparent), blue_of(*transparent));
    for (int row = 0; row < block.height(); ++row) {
      auto* line = reinterpret_cast<QRgb*>(block.scanLine(row));
      for (int col = 0; col < block.width(); ++col)
        if ((line[col] | 0xFF000000u) == key) line[col] = 0;
    }
  }
  // If the source block was cut at its left or top, the target moves by the same amount: a block
  // starting at source column -4 is drawn 4 columns further right.
  const QPoint at = dst.topLeft() + (held.topLeft() - from_rect.topLeft());
  with_painter([&](QPainter& p) {
    if (state_.clip) p.setClipRect(*state_.clip);
    // Source replaces the destination outright. The transparent copy needs source-over, as its
    // alpha 0 pixels would otherwise overwrite what they should leave visible.
    p.setCompositionMode(transparent ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
    p.drawImage(at, block);
  });
}

QPen Dc::qt_pen() const { return to_qpen(state_.pen); }
QBrush Dc::qt_brush() const { return to_qbrush(state_.brush, state_.bk_mode, state_.bk_color); }

void Dc::play_picture(const QPicture& picture, int x, int y, int cx, int cy) {
  log("PlayEnhMetaFile", {x, y, cx, cy});
  const QRect frame = picture.boundingRect();
  // Besides skipping empty targets, this keeps the frame size from being a zero divisor in the
  // scaling below.
  if (cx <= 0 || cy <= 0 || frame.width() <= 0 || frame.height() <= 0) return;
  // (x, y) is the lower-left pixel, so the top row belongs to y + cy - 1: with y_base 100, y = 10
  // and cy = 20, the picture covers rows 71 to 90.
  const SurfacePoint top_left = to_surface(x, std::int64_t{y} + cy - 1);
  if (std::llabs(top_left.y) > (std::int64_t{1} << 30)) return;
  with_painter([&](QPainter& p) {
    if (state_.clip) p.setClipRect(*state_.clip);
    // Qt applies the transform added last first: the frame's corner moves to the origin, is scaled
    // there, then moves to the target. In another order the frame's offset would not be cancelled
    // correctly.
    p.translate(static_cast<double>(top_left.x), static_cast<double>(top_left.y));
    p.scale(static_cast<double>(cx) / frame.width(), static_cast<double>(cy) / frame.height());
    p.translate(-frame.left(), -frame.top());
    p.drawPicture(0, 0, picture);
  });
}

// The recorder is attached at once, so every later operation is logged. with_painter() does
// nothing in this class, so drawing callbacks never run, while state changes such as the current
// position still take effect.
RecordingDc::RecordingDc(DcRecorder& r, std::string tag, int y_base, int dpi) : Dc(y_base), dpi_(dpi) {
  attach_recorder(&r, std::move(tag));
}

}  // namespace bx::platform
