#pragma once
// SHAPEHANDLE: the shapefile layers of one canvas, each known by its alias. Aliases are kept
// and compared in upper case, so a name in lower case and the same name in upper case name one
// layer. An alias that names no layer makes every call do nothing (queries: type -1, or 0
// records).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/shape/shape_types.h"
#include "graphics/shape/shapefile.h"

namespace bx::graphics {

class GRAPHICS;

// The layers of a registry as values: each layer's snapshot in the order of opening, and which
// of them is current.
struct ShapeLayersState {
  std::vector<ShapeLayerState> layers;
  std::optional<std::size_t> current;
};

class SHAPEHANDLE {
 public:
  using RgbValue = std::uint32_t;

  explicit SHAPEHANDLE(GRAPHICS& oGraphics);  // INIT
  ~SHAPEHANDLE();                              // DESTROY when it was not called before
  SHAPEHANDLE(const SHAPEHANDLE&) = delete;
  SHAPEHANDLE& operator=(const SHAPEHANDLE&) = delete;

  // Destroys the layers, in the order of opening, and lets go of the canvas: afterwards no
  // alias names a layer and no file is opened any more. A second DESTROY does nothing.
  SHAPEHANDLE& DESTROY();

  SHAPEHANDLE& PAINTSHAPEFIGURES(std::string_view cAlias);
  SHAPEHANDLE& SETSHAPESELECTBOX(std::string_view cAlias, double x1, double y1, double x2, double y2);
  SHAPEHANDLE& SETSHAPEUNSELECTBOX(std::string_view cAlias);
  SHAPEHANDLE& SETSHAPESELECTAREA(std::string_view cAlias, double x, double y, double width, double height);
  SHAPEHANDLE& SETSHAPEUNSELECTAREA(std::string_view cAlias);
  SHAPEHANDLE& SETSHAPECOLORRANDOM(std::string_view cAlias);
  SHAPEHANDLE& SETSHAPECOLORNORMAL(std::string_view cAlias);
  SHAPEHANDLE& SETSHAPECOLORTRANS(std::string_view cAlias);
  SHAPEHANDLE& SETSHAPECOLORARRAY(std::string_view cAlias,
                                  std::optional<std::vector<RgbValue>> aColours = std::nullopt);
  SHAPEHANDLE& SETSHAPECOLORARRAY(std::string_view cAlias, std::initializer_list<RgbValue> aColours) {
    return SETSHAPECOLORARRAY(cAlias, std::vector<RgbValue>(aColours));
  }
  // Opens the file as a layer under the alias, or makes the layer of a known alias current
  // (its file is then not looked at). A file whose header is refused leaves the alias free.
  SHAPEHANDLE& SETSHAPEFILEOBJECT(std::string_view cAlias, std::string_view cFile);
  SHAPEHANDLE& SETSHAPEFILECLOSE(std::string_view cAlias);
  SHAPEHANDLE& SETSHAPEUNEXTRACTREC(std::string_view cAlias);
  SHAPEHANDLE& SETSHAPEEXTRACTREC(std::string_view cAlias, std::vector<std::int64_t> aRows, bool lInvert);
  SHAPEHANDLE& GETSHAPEFIGCOORDREC(std::string_view cAlias, std::int64_t nRow, std::int32_t& nRecNo,
                                   std::int32_t& nType, std::optional<ShapeCoords>& aCoord);
  SHAPEHANDLE& GETSHAPEFIGBOXREC(std::string_view cAlias, std::int64_t nRow, std::int32_t& nRecNo,
                                 std::int32_t& nType, std::optional<ShapeBox>& aBox, std::uint32_t& nParts);
  SHAPEHANDLE& GETSHAPEFIGBOXID(std::string_view cAlias, std::int32_t nRecNo, std::int64_t& nRow,
                                std::int32_t& nType, std::optional<ShapeBox>& aBox, std::uint32_t& nParts);
  SHAPEHANDLE& GETSHAPEFIGCOORDID(std::string_view cAlias, std::int32_t nRecNo, std::int64_t& nRow,
                                  std::int32_t& nType, std::optional<ShapeCoords>& aCoord);
  SHAPEHANDLE& GETSHAPEFILEBOX(std::string_view cAlias, std::uint32_t& nRecords, std::optional<ShapeBox>& aBox);

  // The layers as values, and putting such a snapshot of this registry back: the layers it
  // holds are put back as they were (the same layer objects where their alias is still open),
  // layers opened since are closed. A destroyed registry stays empty.
  ShapeLayersState state() const;
  SHAPEHANDLE& restore(const ShapeLayersState& state);

  // The layer of an alias (any case), or null.
  SHAPEFILE* layer(std::string_view cAlias) const;
  // The current layer: the one named by the last SETSHAPEFILEOBJECT; null after a refused file
  // or when it was closed.
  SHAPEFILE* current() const { return _OSHAPEFILE; }
  const std::vector<std::string>& aliases() const { return _AALIAS; }

 private:
  std::vector<std::string> _AALIAS;
  std::vector<std::unique_ptr<SHAPEFILE>> _ASHAPEFILES;
  SHAPEFILE* _OSHAPEFILE = nullptr;  // not owned: one of this registry's own layers
  GRAPHICS* _OGRAPHICS;  // not owned: the canvas that holds this registry and outlives it; null once destroyed
};

}  // namespace bx::graphics
