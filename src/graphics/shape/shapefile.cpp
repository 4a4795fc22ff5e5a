/*
 * Draws the records of one shapefile on a canvas and passes its queries on to the record reader. A
 * drawing works out the scale factors and offsets on the canvas, then either walks the file while
 * the record table is still empty or goes through the rows already known. Both ways end in the
 * same choice, colouring and per-type drawing steps. The setters only change layer state that the
 * next drawing reads, and the canvas values changed meanwhile are put back by guard objects. The
 * random colours come from one sequence that all layers share.
 */
#include "graphics/shape/shapefile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "graphics/canvas/graphics.h"
#include "graphics/canvas/saved_world_system.h"
#include "graphics/devices/wait_pointer.h"
#include "graphics/globals.h"
#include "graphics/kit/kit.h"
#include "graphics/objects/device_figures.h"
#include "graphics/shape/shape_geometry.h"

namespace bx::graphics {

namespace {

// The random colours of the program's run, started by the first one.
RandomColourSequence& random_colours() {
  static RandomColourSequence r;
  if (r.count == 0) {
    r.count = aColorArray.size();
    r.generator.seed(seconds_since_midnight());
  }
  return r;
}

// The canvas values a layer drawing changes, put back when the drawing ends.
class SavedMapping {
 public:
  explicit SavedMapping(GRAPHICS& g) : g_(g), world_(g), fill_(g._NFILLCOLOR), line_(g._NLINECOLOR) {}
  ~SavedMapping() {
    g_._NFILLCOLOR = fill_;
    g_._NLINECOLOR = line_;
  }
  SavedMapping(const SavedMapping&) = delete;
  SavedMapping& operator=(const SavedMapping&) = delete;

 private:
  GRAPHICS& g_;  // the layer's canvas, which outlives this guard of one drawing
  SavedWorldSystem world_;
  std::uint32_t fill_, line_;
};

// The canvas clip, put back when the drawing ends (only when the drawing set one).
class SavedClip {
 public:
  // Notes the clip in every case but sets it again only when active, so the guard has to be
  // created before the new region is set.
  SavedClip(GRAPHICS& g, bool active)
      : g_(g), active_(active), x_(g._NCLIPX), y_(g._NCLIPY), w_(g._NCLIPWIDTH), h_(g._NCLIPHEIGHT) {}
  ~SavedClip() {
    if (active_) g_.SETCLIPREGION(x_, y_, w_, h_, 0);
  }
  SavedClip(const SavedClip&) = delete;
  SavedClip& operator=(const SavedClip&) = delete;

 private:
  GRAPHICS& g_;  // the layer's canvas, which outlives this guard of one drawing
  bool active_;
  std::int32_t x_, y_, w_, h_;
};

// offset + whole(product), or nothing when it lies beyond the pixel range.
std::optional<std::int32_t> offset_plus(std::int32_t offset, double product) {
  if (!convertible(product)) return std::nullopt;
  const std::int64_t v = std::int64_t{offset} + whole(product);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace

// Returns a copy, so later random colours do not alter a sequence that a caller has kept.
RandomColourSequence random_colour_sequence() { return random_colours(); }

void set_random_colour_sequence(const RandomColourSequence& sequence) { random_colours() = sequence; }

SHAPEFILE::SHAPEFILE(std::string cAlias, SHAPEHANDLE& oShapeHandle, GRAPHICS& oGraphics, std::string cFileName)
    : ShapeLayerState(std::move(cAlias), std::move(cFileName), oGraphics.GETDEVICEWIDTH(), oGraphics.GETDEVICEHEIGHT()),
      _OGRAPHICS(&oGraphics),
      _OSHAPEHANDLE(&oShapeHandle) {}

SHAPEFILE::SHAPEFILE(const ShapeLayerState& state, SHAPEHANDLE& oShapeHandle, GRAPHICS& oGraphics)
    : ShapeLayerState(state), _OGRAPHICS(&oGraphics), _OSHAPEHANDLE(&oShapeHandle) {}

// Only the base part is assigned, which leaves the canvas and registry pointers as they are. A
// destroyed layer stays destroyed, since a restored state without a canvas could not be drawn.
SHAPEFILE& SHAPEFILE::restore(const ShapeLayerState& state) {
  if (!destroyed()) static_cast<ShapeLayerState&>(*this) = state;
  return *this;
}

SHAPEFILE::~SHAPEFILE() { DESTROY(); }

// Setting the canvas pointer to null is what destroyed() tests, and the drawing methods check that
// before they touch the canvas. The destructor comes through here again after an explicit call.
SHAPEFILE& SHAPEFILE::DESTROY() {
  _ORECORDS.close();
  _ACOLORS.clear();
  _OGRAPHICS = nullptr;
  _OSHAPEHANDLE = nullptr;
  return *this;
}

bool SHAPEFILE::READFILEHEADER() {
  const bool ok = _ORECORDS.read_header();
  // Depends on the file being open, not on the result of the header read. The view box starts as
  // the whole file box until a selection replaces it.
  if (_ORECORDS.is_open()) _VIEWBOX = _ORECORDS.file_box();
  return ok;
}

// The hook captures this layer by pointer and must not outlive it. The colour is fixed before the
// choice is made, so records that are not drawn also take their colour, and a later drawing with
// another selection finds it in the row.
ShapeFileReader::RecordHook SHAPEFILE::pass_hook(bool draw) {
  return [this, draw](std::uint32_t n, ShapeRow& row, std::span<const std::uint8_t> data) {
    if (_LOWNCOLORS) {
      const RgbValue colour = GETSHAPECOLOR(n);
      row.colour = static_cast<std::int32_t>(colour);
      apply_colour(row.shape_type, colour);
    }
    if (draw && chosen(n, row)) draw_record(row.shape_type, data);
  };
}

bool SHAPEFILE::RUNSHAPEFIRST(bool lDraw) { return _ORECORDS.build_table(pass_hook(lDraw)); }

// Both tests must pass, and each counts only while its flag is set. The box test comes first
// because it is four comparisons, while the extraction test searches a list.
bool SHAPEFILE::chosen(std::uint32_t row_number, const ShapeRow& row) const {
  if (_LTESTSELECTION && !TESTSELECTION(row.box.xmin, row.box.ymin, row.box.xmax, row.box.ymax)) return false;
  return !_LEXTRACT || TESTEXTRACTION(row_number);
}

void SHAPEFILE::apply_colour(std::int32_t type, RgbValue colour) {
  if (destroyed()) return;
  if (type == kShapePolygon || type == kShapeMultiPatch) _OGRAPHICS->_NFILLCOLOR = colour;
  else if (type != kShapeNull) _OGRAPHICS->_NLINECOLOR = colour;
}

// Sets up the mapping from shapefile coordinates to pixels, draws, and lets the guards undo it.
// False means that the layer is destroyed, the view box cannot be placed, or the pass over the
// records failed.
bool SHAPEFILE::PAINTSHAPEFIGURES() {
  if (destroyed()) return false;
  GRAPHICS& g = *_OGRAPHICS;
  const WaitPointer pointer(g._ODEVICE);
  const SavedMapping mapping(g);
  // Without a selected area the canvas size is taken anew for each drawing, so the layer follows a
  // canvas whose size has changed.
  if (!_LSELECTAREA) {
    _FAREAX = 0.0;
    _FAREAY = 0.0;
    _FAREAWIDTH = g.GETDEVICEWIDTH();
    _FAREAHEIGHT = g.GETDEVICEHEIGHT();
  }
  // One is subtracted so that both edges of the view box land on pixels of the area. With a width
  // of 101 and x from 10 to 60 the factor is 100 / 50 = 2; the shift below is -20, so 10 maps to 0
  // and 60 to 100, the last pixel.
  g._FFACTORX = (_FAREAWIDTH - 1.0) / (_VIEWBOX.xmax - _VIEWBOX.xmin);
  g._FFACTORY = (_FAREAHEIGHT - 1.0) / (_VIEWBOX.ymax - _VIEWBOX.ymin);
  g.SETWORLDORIGIN(_FAREAX, _FAREAY);
  const bool clip = _LSELECTAREA && _LSELECTBOX;
  const SavedClip saved_clip(g, clip);
  // The region starts at the offsets as they stand after SETWORLDORIGIN, so it has to be set
  // before the view box shift is added to them.
  if (clip) g.SETCLIPREGION(g._NOFFSETX, g._NOFFSETY, _FAREAWIDTH, _FAREAHEIGHT, 0);
  // The view box's lower-left corner onto the area's corner.
  const auto ox = offset_plus(g._NOFFSETX, -(_VIEWBOX.xmin * g._FFACTORX));
  const auto oy = offset_plus(g._NOFFSETY, -(_VIEWBOX.ymin * g._FFACTORY));
  if (!ox || !oy) return false;  // the view box cannot be placed on the device
  g._NOFFSETX = *ox;
  g._NOFFSETY = *oy;
  // An empty table means that no pass has filled it yet, so the first drawing builds it and draws
  // in the same walk. Later drawings use the rows.
  return _ORECORDS.record_count() == 0 ? RUNSHAPEFIRST(true) : RUNSHAPEARRAY();
}

// Reads record data only for rows that are drawn. The first failed read ends the pass with false,
// and the records before it stay drawn.
bool SHAPEFILE::RUNSHAPEARRAY() {
  if (!_ORECORDS.is_open()) return false;
  std::vector<std::uint8_t> data;
  const auto rows = _ORECORDS.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ShapeRow& row = rows[i];
    const auto n = static_cast<std::uint32_t>(i + 1);
    if (row.shape_type == kShapeNull || !chosen(n, row)) continue;
    RgbValue colour = 0;
    if (_LOWNCOLORS) {
      // The colour is written back into the row, so a random colour is drawn once per record and
      // repeated drawings look the same.
      if (row.colour == -1) row.colour = static_cast<std::int32_t>(GETSHAPECOLOR(n));
      colour = static_cast<RgbValue>(row.colour);
    }
    if (!_ORECORDS.read_data(row, data)) return false;
    if (_LOWNCOLORS) apply_colour(row.shape_type, colour);
    draw_record(row.shape_type, data);
  }
  return true;
}

SHAPEFILE& SHAPEFILE::SETSHAPESELECTBOX(double x1, double y1, double x2, double y2) {
  const bool usable = std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
  // Equal corners would make the divisor of the scale factor zero in PAINTSHAPEFIGURES, so the
  // earlier view box is kept.
  if (!usable || x1 == x2 || y1 == y2) return *this;
  _VIEWBOX = {x1, y1, x2, y2};
  _LSELECTBOX = true;
  const ShapeBox& f = _ORECORDS.file_box();
  // The record test is switched on only when the file reaches beyond the view box: a file from 0
  // to 100 seen through 20 to 80 needs it, one seen through -10 to 110 does not. A flag set
  // earlier stays set until SETSHAPEUNSELECTBOX.
  if (f.xmax > x2 || f.xmin < x1 || f.ymax > y2 || f.ymin < y1) _LTESTSELECTION = true;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEUNSELECTBOX() {
  _VIEWBOX = _ORECORDS.file_box();
  _LSELECTBOX = false;
  _LTESTSELECTION = false;
  return *this;
}

// True for overlap, not containment, and touching edges count. With a view box from 0 to 10, a
// record from 10 to 20 passes and one from 11 to 20 does not.
bool SHAPEFILE::TESTSELECTION(double x1, double y1, double x2, double y2) const {
  return !(x2 < _VIEWBOX.xmin || x1 > _VIEWBOX.xmax || y2 < _VIEWBOX.ymin || y1 > _VIEWBOX.ymax);
}

SHAPEFILE& SHAPEFILE::SETSHAPESELECTAREA(double x, double y, double width, double height) {
  _FAREAX = x;
  _FAREAY = y;
  _FAREAWIDTH = width;
  _FAREAHEIGHT = height;
  _LSELECTAREA = true;
  return *this;
}

// The old area numbers remain in the fields, but the next drawing replaces them with the canvas
// size.
SHAPEFILE& SHAPEFILE::SETSHAPEUNSELECTAREA() {
  _LSELECTAREA = false;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEEXTRACTREC(std::vector<std::int64_t> aRows, bool lInvert) {
  _AEXTRACT = std::move(aRows);
  _LEXTRACT = true;
  _LEXTRACTINVERT = lInvert;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPEUNEXTRACTREC() {
  _AEXTRACT.clear();
  _LEXTRACT = false;
  _LEXTRACTINVERT = false;
  return *this;
}

// With the list {2, 5}, row 2 passes and row 3 does not; inverted, it is the other way round. An
// empty list therefore draws nothing, or everything when inverted.
bool SHAPEFILE::TESTEXTRACTION(std::int64_t n) const {
  const bool listed = std::find(_AEXTRACT.begin(), _AEXTRACT.end(), n) != _AEXTRACT.end();
  return listed != _LEXTRACTINVERT;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORNORMAL() {
  _NCOLORMODE = 0;
  _LOWNCOLORS = false;
  _NFILL = 1;
  // Forgets the fixed colours, so that a later switch to array or random colours asks
  // GETSHAPECOLOR again for each row. Null records are left alone.
  for (ShapeRow& row : _ORECORDS.rows())
    if (row.shape_type != kShapeNull) row.colour = -1;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORTRANS() {
  _NCOLORMODE = 0;
  _LOWNCOLORS = false;
  _NFILL = 0;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORRANDOM() {
  _NCOLORMODE = 2;
  _LOWNCOLORS = true;
  _NFILL = 1;
  return *this;
}

SHAPEFILE& SHAPEFILE::SETSHAPECOLORARRAY(std::optional<std::vector<RgbValue>> aColours) {
  // An empty array is not the same as no array: it replaces the earlier one, and every lookup then
  // gives 0.
  if (aColours) _ACOLORS = std::move(*aColours);
  _NCOLORMODE = 1;
  _LOWNCOLORS = true;
  _NFILL = 1;
  return *this;
}

SHAPEFILE::RgbValue SHAPEFILE::GETSHAPECOLOR(std::int64_t n) {
  if (_NCOLORMODE == 1) {
    // Record numbers count from 1, so record 1 takes element 0. A number outside the array gives
    // 0.
    return n >= 1 && static_cast<std::size_t>(n) <= _ACOLORS.size() ? _ACOLORS[static_cast<std::size_t>(n - 1)] : 0;
  }
  if (_NCOLORMODE == 2) {
    RandomColourSequence& r = random_colours();
    // Some library versions of generate_canonical can round up to exactly 1.0; the limit keeps the
    // value below 1 and so the product below the colour count.
    const double random = std::min(std::generate_canonical<double, 53>(r.generator), std::nextafter(1.0, 0.0));
    const double number = GINTEG(random * static_cast<double>(r.count) - 1.0) + 1.0;
    return GRAPHICS::CHANGENUM2RGB(number);
  }
  return 0;
}

void SHAPEFILE::draw_record(std::int32_t type, std::span<const std::uint8_t> data) {
  switch (type) {
    case kShapePoint: DRAWPOINT(data); break;
    case kShapeMultiPoint: DRAWMULTIPOINT(data); break;
    case kShapePolyLine: DRAWPOLYLINE(data); break;
    case kShapePolygon: DRAWPOLYGON(data); break;
    case kShapeMultiPatch: DRAWMULTIPATCH(data); break;
    default: break;
  }
}

// Hands shapefile coordinates straight to the canvas, unlike lines and polygons, which go through
// to_device first. Data that cannot be decoded draws nothing.
SHAPEFILE& SHAPEFILE::DRAWPOINT(std::span<const std::uint8_t> cData) {
  const auto g = decode_shape(kShapePoint, cData);
  if (!g || destroyed()) return *this;
  const ShapePoint p = g->points.front();
  if (_OGRAPHICS->_NMARKERSURF == 1) _OGRAPHICS->PAINTPOINT(p.x, p.y);
  else _OGRAPHICS->PAINTCROSS(p.x, p.y);
  return *this;
}

SHAPEFILE& SHAPEFILE::DRAWMULTIPOINT(std::span<const std::uint8_t> cData) {
  const auto g = decode_shape(kShapeMultiPoint, cData);
  if (!g || destroyed()) return *this;
  PointList points;
  points.reserve(g->points.size());
  for (const ShapePoint& p : g->points) points.push_back({p.x, p.y});
  _OGRAPHICS->PAINTPOINTGROUP(points);
  return *this;
}

// Dereferences the canvas, so callers check destroyed() first. One point out of range discards the
// whole list, because leaving out single points would change the figure's shape.
std::optional<std::vector<QPoint>> SHAPEFILE::to_device(std::span<const ShapePoint> points) const {
  const GRAPHICS& g = *_OGRAPHICS;
  std::vector<QPoint> out;
  out.reserve(points.size());
  for (const ShapePoint& p : points) {
    const auto x = offset_plus(g._NOFFSETX, p.x * g._FFACTORX);
    const auto y = offset_plus(g._NOFFSETY, p.y * g._FFACTORY);
    if (!x || !y) return std::nullopt;
    out.emplace_back(*x, *y);
  }
  return out;
}

void SHAPEFILE::draw_parts(std::span<const std::uint8_t> data, bool polygon) {
  const auto g = decode_shape(polygon ? kShapePolygon : kShapePolyLine, data);
  if (!g || g->part_sizes.empty() || destroyed()) return;
  auto points = to_device(g->points);
  if (!points) return;
  GRAPHICS& c = *_OGRAPHICS;
  if (g->part_sizes.size() == 1) {
    if (polygon) c.draw_new<OBJECTPOLYGONDEV>(std::move(*points), fill_flag());
    else c.draw_new<OBJECTLINEDEV>(std::move(*points), fill_flag());
    return;
  }
  // The points of all parts lie in one flat list, and the counts tell the group figure where each
  // part ends.
  std::vector<int> counts(g->part_sizes.begin(), g->part_sizes.end());
  if (polygon) c.draw_new<OBJECTPOLYGONGROUPDEV>(std::move(*points), std::move(counts), fill_flag());
  else c.draw_new<OBJECTLINEGROUPDEV>(std::move(*points), std::move(counts), fill_flag());
}

SHAPEFILE& SHAPEFILE::DRAWPOLYLINE(std::span<const std::uint8_t> cData) {
  draw_parts(cData, false);
  return *this;
}

SHAPEFILE& SHAPEFILE::DRAWPOLYGON(std::span<const std::uint8_t> cData) {
  draw_parts(cData, true);
  return *this;
}

SHAPEFILE& SHAPEFILE::DRAWMULTIPATCH(std::span<const std::uint8_t> cData) {
  const auto g = decode_shape(kShapeMultiPatch, cData);
  if (!g || destroyed()) return *this;
  GRAPHICS& c = *_OGRAPHICS;
  std::size_t first = 0;
  for (std::size_t k = 0; k < g->part_sizes.size(); ++k) {
    const std::size_t n = g->part_sizes[k];
    const auto part = std::span<const ShapePoint>(g->points).subspan(first, n);
    // Moved on before anything can leave the loop body, so that the next part starts behind this
    // one: sizes 4 and 3 give starts 0 and 4.
    first += n;
    auto points = to_device(part);
    if (!points) return *this;
    const std::int32_t part_type = g->part_types[k];
    if (part_type == 0 || part_type == 1) {  // triangle strip or fan
      // A part of n points gives n - 2 triangles. Five points make 0-1-2, 1-2-3, 2-3-4 as a strip
      // and 0-1-2, 0-2-3, 0-3-4 as a fan. Writing j + 2 < n instead of j < n - 2 avoids the
      // unsigned wrap for parts of fewer than two points.
      for (std::size_t j = 0; j + 2 < n; ++j) {
        const QPoint& corner = part_type == 0 ? (*points)[j] : (*points)[0];
        c.draw_new<OBJECTPOLYGONDEV>(std::vector<QPoint>{corner, (*points)[j + 1], (*points)[j + 2]}, fill_flag());
      }
    } else {
      c.draw_new<OBJECTPOLYGONDEV>(std::move(*points), fill_flag());
    }
  }
  return *this;
}

// Like the queries below, this passes a hook that may fix record colours but draws no figures.
SHAPEFILE& SHAPEFILE::GETSHAPEFILEBOX(std::uint32_t& nRecords, std::optional<ShapeBox>& aBox) {
  _ORECORDS.query_file_box(pass_hook(false), nRecords, aBox);
  return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGBOXREC(std::int64_t nRow, std::int32_t& nRecNo, std::int32_t& nType,
                                        std::optional<ShapeBox>& aBox, std::uint32_t& nParts) {
  _ORECORDS.query_box_by_row(pass_hook(false), nRow, nRecNo, nType, aBox, nParts);
  return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGBOXID(std::int32_t nRecNo, std::int64_t& nRow, std::int32_t& nType,
                                       std::optional<ShapeBox>& aBox, std::uint32_t& nParts) {
  _ORECORDS.query_box_by_id(pass_hook(false), nRecNo, nRow, nType, aBox, nParts);
  return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGCOORDREC(std::int64_t nRow, std::int32_t& nRecNo, std::int32_t& nType,
                                          std::optional<ShapeCoords>& aCoord) {
  _ORECORDS.query_coords_by_row(pass_hook(false), nRow, nRecNo, nType, aCoord);
  return *this;
}

SHAPEFILE& SHAPEFILE::GETSHAPEFIGCOORDID(std::int32_t nRecNo, std::int64_t& nRow, std::int32_t& nType,
                                         std::optional<ShapeCoords>& aCoord) {
  _ORECORDS.query_coords_by_id(pass_hook(false), nRecNo, nRow, nType, aCoord);
  return *this;
}

// Undecodable data resets aCoord, so a caller who reuses the variable does not see the coordinates
// of an earlier record.
SHAPEFILE& SHAPEFILE::coords_of(std::int32_t type, std::span<const std::uint8_t> cData,
                                std::optional<ShapeCoords>& aCoord) {
  const auto geometry = decode_shape(type, cData);
  if (geometry) aCoord = shape_coords(type, *geometry);
  else aCoord.reset();
  return *this;
}

SHAPEFILE& SHAPEFILE::COORDPOINT(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord) {
  return coords_of(kShapePoint, cData, aCoord);
}

SHAPEFILE& SHAPEFILE::COORDMULTIPOINT(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord) {
  return coords_of(kShapeMultiPoint, cData, aCoord);
}

SHAPEFILE& SHAPEFILE::COORDPOLYLINE(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord) {
  return coords_of(kShapePolyLine, cData, aCoord);
}

SHAPEFILE& SHAPEFILE::COORDPOLYGON(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord) {
  return coords_of(kShapePolygon, cData, aCoord);
}

SHAPEFILE& SHAPEFILE::COORDMULTIPATCH(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord) {
  return coords_of(kShapeMultiPatch, cData, aCoord);
}

}  // namespace bx::graphics
