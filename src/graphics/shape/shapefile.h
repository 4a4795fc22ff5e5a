#pragma once
// SHAPEFILE: one shapefile opened as a layer of a GRAPHICS canvas. It reads the record table
// once (through ShapeFileReader), fits a view box of shapefile coordinates into a pixel area of
// the drawing area, chooses the records to draw (view-box test, extraction list), colours them
// and draws each record type; it answers the box and coordinate queries.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QPoint>

#include "graphics/shape/shape_reader.h"
#include "graphics/shape/shape_types.h"

namespace bx::graphics {

class GRAPHICS;
class SHAPEHANDLE;

// The values of a layer: its file and record table (with the colours fixed for its records), its
// view box, layer area, record choice and colour state. SHAPEFILE derives from it, so these are
// the layer's own fields; a copy is a snapshot of the layer that can be put back (it reads the
// same open file, see ShapeFileReader).
struct ShapeLayerState {
  using RgbValue = std::uint32_t;

  // Opens the main file (a CP1252 path text); the layer area is the given size at 0, 0.
  ShapeLayerState(std::string alias, std::string file_name, double area_width, double area_height)
      : _ORECORDS(file_name),
        _CALIAS(std::move(alias)),
        _CFILENAME(std::move(file_name)),
        _FAREAWIDTH(area_width),
        _FAREAHEIGHT(area_height) {}

  ShapeFileReader _ORECORDS;  // main file, header and record table
  std::int32_t _NFILL = 0;
  std::int16_t _NCOLORMODE = 0;
  std::string _CALIAS;
  std::string _CFILENAME;
  double _FAREAX = 0.0;
  double _FAREAY = 0.0;
  double _FAREAWIDTH = 0.0;
  double _FAREAHEIGHT = 0.0;
  bool _LSELECTBOX = false;
  bool _LTESTSELECTION = false;
  bool _LEXTRACT = false;
  bool _LEXTRACTINVERT = false;
  bool _LSELECTAREA = false;
  bool _LOWNCOLORS = false;
  ShapeBox _VIEWBOX;  // _R8SELXMIN ... _R8SELYMAX
  std::vector<RgbValue> _ACOLORS;
  std::vector<std::int64_t> _AEXTRACT;
};

// Where the random record colours of all layers stand: the size of the colour table and the
// generator, both fixed by the first random colour of the program's run.
struct RandomColourSequence {
  std::size_t count = 0;  // 0: no random colour drawn yet
  std::mt19937 generator;
};
// The sequence as it stands, started (as by a first random colour) when it was not yet; a
// canvas snapshot keeps it so that every copy of a printout draws the same random colours.
RandomColourSequence random_colour_sequence();
void set_random_colour_sequence(const RandomColourSequence& sequence);

class SHAPEFILE : private ShapeLayerState {
 public:
  using RgbValue = ShapeLayerState::RgbValue;

  // INIT: keeps the four values, takes the layer area from the canvas and opens the main file
  // (a CP1252 path text).
  SHAPEFILE(std::string cAlias, SHAPEHANDLE& oShapeHandle, GRAPHICS& oGraphics, std::string cFileName);
  // A layer of the registry and canvas given, put back from a snapshot of a layer.
  SHAPEFILE(const ShapeLayerState& state, SHAPEHANDLE& oShapeHandle, GRAPHICS& oGraphics);
  // DESTROY when it was not called before.
  ~SHAPEFILE();
  // Closes the file, frees the record table and lets go of the canvas, the registry and the
  // colour array. Afterwards the layer draws nothing and every query fails; a second DESTROY
  // does nothing.
  SHAPEFILE& DESTROY();
  SHAPEFILE(const SHAPEFILE&) = delete;
  SHAPEFILE& operator=(const SHAPEFILE&) = delete;

  bool READFILEHEADER();
  // The walk over all records that builds the record table, drawing them when lDraw is set.
  bool RUNSHAPEFIRST(bool lDraw);

  // ---- drawing, selection and colouring ----
  bool PAINTSHAPEFIGURES();
  bool RUNSHAPEARRAY();
  // The view box in shapefile coordinates. A box without width or height (or with a corner
  // that is not a number) cannot be fitted into an area and is ignored.
  SHAPEFILE& SETSHAPESELECTBOX(double x1, double y1, double x2, double y2);
  SHAPEFILE& SETSHAPEUNSELECTBOX();
  bool TESTSELECTION(double x1, double y1, double x2, double y2) const;
  SHAPEFILE& SETSHAPESELECTAREA(double x, double y, double width, double height);
  SHAPEFILE& SETSHAPEUNSELECTAREA();
  SHAPEFILE& SETSHAPEEXTRACTREC(std::vector<std::int64_t> aRows, bool lInvert);
  SHAPEFILE& SETSHAPEUNEXTRACTREC();
  bool TESTEXTRACTION(std::int64_t n) const;
  SHAPEFILE& SETSHAPECOLORNORMAL();
  SHAPEFILE& SETSHAPECOLORTRANS();
  SHAPEFILE& SETSHAPECOLORRANDOM();
  // With no array the earlier colour array stays.
  SHAPEFILE& SETSHAPECOLORARRAY(std::optional<std::vector<RgbValue>> aColours = std::nullopt);
  // The array written in the call: SETSHAPECOLORARRAY({255, 65280}).
  SHAPEFILE& SETSHAPECOLORARRAY(std::initializer_list<RgbValue> aColours) {
    return SETSHAPECOLORARRAY(std::vector<RgbValue>(aColours));
  }
  RgbValue GETSHAPECOLOR(std::int64_t n);

  // One record each, from its data (the content behind its header).
  SHAPEFILE& DRAWPOINT(std::span<const std::uint8_t> cData);
  SHAPEFILE& DRAWMULTIPOINT(std::span<const std::uint8_t> cData);
  SHAPEFILE& DRAWPOLYLINE(std::span<const std::uint8_t> cData);
  SHAPEFILE& DRAWPOLYGON(std::span<const std::uint8_t> cData);
  SHAPEFILE& DRAWMULTIPATCH(std::span<const std::uint8_t> cData);

  // ---- queries (rows count from 1; type -1 is the sign of failure) ----
  SHAPEFILE& GETSHAPEFILEBOX(std::uint32_t& nRecords, std::optional<ShapeBox>& aBox);
  SHAPEFILE& GETSHAPEFIGBOXREC(std::int64_t nRow, std::int32_t& nRecNo, std::int32_t& nType,
                               std::optional<ShapeBox>& aBox, std::uint32_t& nParts);
  SHAPEFILE& GETSHAPEFIGBOXID(std::int32_t nRecNo, std::int64_t& nRow, std::int32_t& nType,
                              std::optional<ShapeBox>& aBox, std::uint32_t& nParts);
  SHAPEFILE& GETSHAPEFIGCOORDREC(std::int64_t nRow, std::int32_t& nRecNo, std::int32_t& nType,
                                 std::optional<ShapeCoords>& aCoord);
  SHAPEFILE& GETSHAPEFIGCOORDID(std::int32_t nRecNo, std::int64_t& nRow, std::int32_t& nType,
                                std::optional<ShapeCoords>& aCoord);

  // The coordinates of one record's data in the form of the queries: {x, y} of a point, the
  // points of a multipoint, the points of each part of the others (a multipatch's part types
  // are left out). aCoord stays empty for data that does not describe itself.
  SHAPEFILE& COORDPOINT(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord);
  SHAPEFILE& COORDMULTIPOINT(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord);
  SHAPEFILE& COORDPOLYLINE(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord);
  SHAPEFILE& COORDPOLYGON(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord);
  SHAPEFILE& COORDMULTIPATCH(std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord);

  // The layer's values, and putting back a snapshot of them (the canvas and registry stay).
  const ShapeLayerState& state() const { return *this; }
  SHAPEFILE& restore(const ShapeLayerState& state);

  // State, read by the registry and by tests.
  const std::string& alias() const { return _CALIAS; }
  const std::string& file_name() const { return _CFILENAME; }
  std::uint32_t record_count() const { return _ORECORDS.record_count(); }
  std::span<const ShapeRow> rows() const& { return _ORECORDS.rows(); }
  std::span<const ShapeRow> rows() const&& = delete;
  const ShapeBox& view_box() const { return _VIEWBOX; }
  bool tests_selection() const { return _LTESTSELECTION; }
  std::int32_t fill() const { return _NFILL; }
  std::int16_t colour_mode() const { return _NCOLORMODE; }

 private:
  // The pass hook: fixes the colour of each record and, while drawing, draws those that pass.
  ShapeFileReader::RecordHook pass_hook(bool draw);
  bool chosen(std::uint32_t row_number, const ShapeRow& row) const;
  // Sets a record's colour on the canvas: line colour for points, multipoints and polylines,
  // fill colour for polygons and multipatches.
  void apply_colour(std::int32_t type, RgbValue colour);
  void draw_record(std::int32_t type, std::span<const std::uint8_t> data);
  // Whether the layer is destroyed (it then has no canvas).
  bool destroyed() const { return _OGRAPHICS == nullptr; }
  // Device points of shapefile points (x x factor as whole pixels + offset); empty when one
  // of them lies beyond the pixel range.
  std::optional<std::vector<QPoint>> to_device(std::span<const ShapePoint> points) const;
  // Polylines and polygons: one device figure per record, all parts at once.
  void draw_parts(std::span<const std::uint8_t> data, bool polygon);
  SHAPEFILE& coords_of(std::int32_t type, std::span<const std::uint8_t> cData, std::optional<ShapeCoords>& aCoord);
  std::uint16_t fill_flag() const { return static_cast<std::uint16_t>(_NFILL); }

  // Not owned: the canvas and the registry that hold this layer and outlive it; null once
  // destroyed.
  GRAPHICS* _OGRAPHICS;
  SHAPEHANDLE* _OSHAPEHANDLE;
};

}  // namespace bx::graphics
