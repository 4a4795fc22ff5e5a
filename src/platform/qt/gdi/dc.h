#pragma once
// A GDI-like device context on Qt. Drawing objects of the drawing kit talk to it as they would to
// a Windows DC: pens, brushes, raster operation, background mode and colour, current position and
// a clip rectangle are state of the context; every primitive reads that state.
//
// Coordinates: logical x grows to the right, logical y upward. Each context maps logical y to its
// surface's rows explicitly (row = y_base - y), never through a mirroring transform. As in GDI a
// rectangle given by two logical corners is mapped to the surface, normalised, and covers its
// left and upper rows but not its right column and lower row; LineTo leaves out its end pixel.
// Clip rectangles are given in surface pixels (y downward), as GDI regions are.
//
// Every public operation can be logged to a DcRecorder (GDI names, arguments in call order), so
// tests can see exactly what a drawing object did on which context.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/qt/gdi/font.h"
#include "platform/qt/gdi/gdi_types.h"

class QBrush;
class QPainter;
class QPen;
class QPicture;
class QImage;

namespace bx::platform {

struct DcCall {
  std::string dc;  // tag of the context
  std::string op;  // GDI name of the operation
  std::vector<std::int64_t> args;
  // "op(a,b,...)", without the tag.
  std::string str() const;
};

class DcRecorder {
 public:
  std::vector<DcCall> calls;
  void clear() { calls.clear(); }
  // The calls of one operation name, optionally only those on the context tagged dc.
  std::vector<DcCall> named(std::string_view op, std::string_view dc = {}) const;
  // Every call as "tag:op(args)", one per entry.
  std::vector<std::string> lines() const;
};

class Dc {
 public:
  explicit Dc(int y_base);
  virtual ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // A surface position in 64 bits: logical values near the 32-bit limits map beyond them.
  struct SurfacePoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const SurfacePoint&) const = default;
  };

  // Mapping of logical y to surface rows: row = y_base - y.
  int y_base() const { return y_base_; }
  void set_y_base(int base) { y_base_ = base; }
  SurfacePoint to_surface(std::int64_t x, std::int64_t y) const { return {x, y_base_ - y}; }
  // The surface rectangle of two logical corners, normalised; right column and lower row excluded.
  // Edges far outside any surface are pulled in to about +-2^30.
  QRect surface_rect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const;

  // Logs every later operation to r (null stops logging) under the given tag.
  void attach_recorder(DcRecorder* r, std::string tag);

  // Everything the setters below set, as a new context has it.
  struct State {
    int rop2 = rop2::CopyPen;
    int bk_mode = bkmode::Opaque;
    ColorRef bk_color = rgb(255, 255, 255);
    ColorRef text_color = 0;
    Pen pen{};
    Brush brush = Brush::solid(rgb(255, 255, 255));
    QPoint pos{0, 0};
    std::optional<QRect> clip;
    Font font{};
    int text_align = 0;
  };
  // The whole state at once, to put it back later (a printer printing a page again).
  const State& state() const { return state_; }
  void restore(const State& state) { state_ = state; }

  // State. Each setter returns the previous value so that callers can put it back.
  int set_rop2(int mode);
  int rop2() const { return state_.rop2; }
  int set_bk_mode(int mode);
  int bk_mode() const { return state_.bk_mode; }
  ColorRef set_bk_color(ColorRef c);
  ColorRef bk_color() const { return state_.bk_color; }
  ColorRef set_text_color(ColorRef c);
  ColorRef text_color() const { return state_.text_color; }
  Pen select_pen(const Pen& p);
  const Pen& pen() const { return state_.pen; }
  Brush select_brush(const Brush& b);
  const Brush& brush() const { return state_.brush; }
  QPoint move_to(int x, int y);  // returns the previous current position
  QPoint current_position() const { return state_.pos; }

  // Clip rectangle in surface pixels, right column and lower row excluded; none clips nothing.
  void select_clip_rect(const QRect& surface);
  void select_clip_none();
  const std::optional<QRect>& clip() const { return state_.clip; }

  // Primitives.
  void line_to(int x, int y);
  void polyline(std::span<const QPoint> pts);
  void poly_polyline(std::span<const QPoint> pts, std::span<const int> counts);
  void polygon(std::span<const QPoint> pts);
  void poly_polygon(std::span<const QPoint> pts, std::span<const int> counts);
  // Cubic Bezier chain (PolyBezier): pts[0] starts it, then three points per segment (two
  // control points and the end). Drawn with the pen; surplus points after the last whole
  // segment are ignored.
  void poly_bezier(std::span<const QPoint> pts);
  // The same chain as a path (BeginPath, PolyBezier, EndPath, StrokeAndFillPath): closed,
  // filled with the brush and outlined with the pen.
  void stroke_and_fill_bezier(std::span<const QPoint> pts);
  void rectangle(int left, int top, int right, int bottom);
  void fill_rect(int left, int top, int right, int bottom, const Brush& b);  // ignores the raster operation
  // A row of pixels from logical (x, y) rightward, pixel i in colours[i], exactly as one-pixel
  // FillRect calls with solid brushes would paint them (clip honoured, raster operation not
  // applied). An image surface gets the colours written straight into its row; any other gets
  // one FillRect per run of equal colours.
  void fill_pixel_row(int x, int y, std::span<const ColorRef> colours);
  void set_pixel(int x, int y, ColorRef c);
  ColorRef get_pixel(int x, int y);
  // Copies the cx x cy block at logical (sx, sy) of src to logical (x, y) of this context.
  void bit_blt(int x, int y, int cx, int cy, Dc& src, int sx, int sy);
  // The same block copy, except that source pixels of the colour `transparent` leave the
  // destination as it is (TransparentBlt).
  void transparent_blt(int x, int y, int cx, int cy, Dc& src, int sx, int sy, ColorRef transparent);
  // Plays a recorded picture, its bounding rectangle stretched onto the cx x cy rectangle whose
  // lower-left pixel is logical (x, y) (PlayEnhMetaFile).
  void play_picture(const QPicture& picture, int x, int y, int cx, int cy);

  // Curved figures, flood fill and stretched copies (dc_figures.cpp). Boxes are given by two
  // logical corners like rectangles. Arc, chord and pie run from the radial through the start
  // point counter-clockwise (y up) to the radial through the end point; equal radials give the
  // whole ellipse.
  void ellipse(int left, int top, int right, int bottom);
  void arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  void chord(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  void pie(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  // Rounded rectangle; cw and ch are the full width and height of the corner ellipses.
  void round_rect(int left, int top, int right, int bottom, int cw, int ch);
  // ExtFloodFill: mode 1 (surface) fills the 4-connected area of colour c around (x, y); mode 0
  // (border) fills the area bounded by colour c. Uses the brush and the raster operation.
  void ext_flood_fill(int x, int y, ColorRef c, int mode);
  // StretchBlt (plain copy): a source width or height of the other sign mirrors the block.
  void stretch_blt(int x, int y, int cx, int cy, Dc& src, int sx, int sy, int scx, int scy);

  // Text (dc_text.cpp). Texts are CP1252 bytes.
  Font select_font(const Font& f);
  const Font& font() const { return state_.font; }
  int set_text_align(int align);
  int text_align() const { return state_.text_align; }
  // GetTextExtentPoint32: advance width and cell height (ascent + descent) of the selected font.
  QSize text_extent(std::string_view text);
  // TextOut at the reference point given by the text alignment, turned clockwise as seen by the
  // font's escapement; an opaque background fills the text cell with the background colour.
  void text_out(int x, int y, std::string_view text);

  // Logical pixels per inch (GetDeviceCaps LOGPIXELSX / LOGPIXELSY).
  int logical_dpi_x();
  int logical_dpi_y();

  // The image behind the context, when it is an image (read by GetPixel and BitBlt sources).
  virtual const QImage* image() const { return nullptr; }

 protected:
  // Runs f with a painter on the surface, in surface pixels, with no transform.
  virtual void with_painter(const std::function<void(QPainter&)>& f) = 0;
  // Whether lines are rasterised pixel by pixel (image surfaces) or left to the painter.
  virtual bool exact_pixels() const { return false; }
  // The image to write single pixels into directly; null when there is none.
  virtual QImage* writable_image() { return nullptr; }
  virtual int dpi_x() const = 0;
  virtual int dpi_y() const = 0;

 private:
  void log(std::string_view op, std::initializer_list<std::int64_t> args);
  // The block copy of bit_blt and transparent_blt; no colour copies every pixel.
  void copy_block(int x, int y, int cx, int cy, Dc& src, int sx, int sy, std::optional<ColorRef> transparent);
  void log_points(std::string_view op, std::span<const QPoint> pts, std::span<const int> counts);
  // Runs f with the context's clip and (unless with_rop2 is false) its raster operation applied;
  // the Nop operation draws nothing.
  void paint(const std::function<void(QPainter&)>& f, bool with_rop2 = true);
  void stroke_segment(QPainter& p, SurfacePoint a, SurfacePoint b);  // a to b, end pixel left out
  void stroke_open(QPainter& p, std::span<const SurfacePoint> surface_pts);
  void stroke_parts(std::span<const QPoint> pts, std::span<const int> counts);  // counts[i] points each
  void fill_polygons(std::span<const QPoint> pts, std::span<const int> counts);
  // The Qt forms of the selected pen and brush (the brush with the background mode and colour).
  QPen qt_pen() const;
  QBrush qt_brush() const;
  // Surface pixel of a logical point.
  QPoint surface_point(int x, int y) const { return {x, y_base_ - y}; }
  void curved_figure(std::string_view op, int kind, int left, int top, int right, int bottom, int xs, int ys,
                     int xe, int ye);

  int y_base_;
  State state_;
  DcRecorder* recorder_ = nullptr;  // not owned: a test's recorder, attached and detached by it
  std::string tag_;
};

// A context that only records what is done on it (a device for tests). Reads answer the
// invalid colour; its resolution is given.
class RecordingDc final : public Dc {
 public:
  explicit RecordingDc(DcRecorder& r, std::string tag = "rec", int y_base = 0, int dpi = 96);

 protected:
  void with_painter(const std::function<void(QPainter&)>&) override {}
  int dpi_x() const override { return dpi_; }
  int dpi_y() const override { return dpi_; }

 private:
  int dpi_;
};

}  // namespace bx::platform
