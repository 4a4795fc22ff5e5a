/*
 * Keeps the shapefile layers of one canvas under their aliases and passes calls on to the layer
 * named. Layers and aliases stand in two lists of equal order, so a position found in one is used
 * in the other, and each change must touch both. Aliases are compared in upper case. A separate
 * pointer marks the current layer without owning it and is cleared or moved before that layer goes
 * away. A snapshot of all layers can be taken and put back, which keeps open layers where the
 * alias still matches.
 */
#include "graphics/shape/shapehandle.h"

#include <algorithm>

#include "graphics/shape/shapefile.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::graphics {

SHAPEHANDLE::SHAPEHANDLE(GRAPHICS& oGraphics) : _OGRAPHICS(&oGraphics) {}

SHAPEHANDLE::~SHAPEHANDLE() { DESTROY(); }

// The current pointer goes first, as it points into the list being emptied. With the canvas
// pointer null, restore does nothing and SETSHAPEFILEOBJECT opens no further layer.
SHAPEHANDLE& SHAPEHANDLE::DESTROY() {
  _OSHAPEFILE = nullptr;
  for (auto& layer : _ASHAPEFILES) {
    layer->DESTROY();
    layer.reset();
  }
  _ASHAPEFILES.clear();
  _AALIAS.clear();
  _OGRAPHICS = nullptr;
  return *this;
}

// The current layer is noted by position, because a pointer would mean nothing once the layers
// have been rebuilt. It stays empty when no layer is current.
ShapeLayersState SHAPEHANDLE::state() const {
  ShapeLayersState s;
  for (std::size_t i = 0; i < _ASHAPEFILES.size(); ++i) {
    s.layers.push_back(_ASHAPEFILES[i]->state());
    if (_ASHAPEFILES[i].get() == _OSHAPEFILE) s.current = i;
  }
  return s;
}

// Builds the new lists beside the old ones and swaps them in at the end. Layers that are still
// open are reused, so pointers to them stay valid; closed ones are made again from the snapshot.
// The result has the order of the snapshot.
SHAPEHANDLE& SHAPEHANDLE::restore(const ShapeLayersState& state) {
  if (_OGRAPHICS == nullptr) return *this;
  std::vector<std::unique_ptr<SHAPEFILE>> layers;
  std::vector<std::string> aliases;
  for (const ShapeLayerState& noted : state.layers) {
    const auto open = std::find(_AALIAS.begin(), _AALIAS.end(), noted._CALIAS);
    if (open != _AALIAS.end()) {
      // Moving the layer out leaves a null entry in the old list, so each alias may occur only
      // once in the snapshot. SETSHAPEFILEOBJECT sees to that by never adding a known alias again.
      std::unique_ptr<SHAPEFILE>& kept = _ASHAPEFILES[static_cast<std::size_t>(open - _AALIAS.begin())];
      kept->restore(noted);
      layers.push_back(std::move(kept));
    } else {
      layers.push_back(std::make_unique<SHAPEFILE>(noted, *this, *_OGRAPHICS));
    }
    aliases.push_back(noted._CALIAS);
  }
  // An index outside the list gives no current layer. The pointer survives the swap below, since
  // swapping moves the owning pointers and not the layers themselves.
  _OSHAPEFILE = state.current && *state.current < layers.size() ? layers[*state.current].get() : nullptr;
  // The layers opened since the snapshot are left in the old list and closed with it.
  _ASHAPEFILES.swap(layers);
  _AALIAS.swap(aliases);
  return *this;
}

// Gives null for an unknown alias; the calls that are passed on rely on that to do nothing. The
// pointer is not owned and ends with SETSHAPEFILECLOSE or DESTROY.
SHAPEFILE* SHAPEHANDLE::layer(std::string_view cAlias) const {
  const std::string upper = platform::cp1252_upper(cAlias);
  const auto it = std::find(_AALIAS.begin(), _AALIAS.end(), upper);
  return it == _AALIAS.end() ? nullptr : _ASHAPEFILES[static_cast<std::size_t>(it - _AALIAS.begin())].get();
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPEFILEOBJECT(std::string_view cAlias, std::string_view cFile) {
  const std::string file(platform::trim_view(cFile));
  std::string alias = platform::cp1252_upper(cAlias);
  // A known alias only makes its layer current. The file name is then ignored, so another file
  // under the same alias needs SETSHAPEFILECLOSE first.
  if (SHAPEFILE* known = layer(alias)) {
    _OSHAPEFILE = known;
    return *this;
  }
  if (_OGRAPHICS == nullptr) return *this;  // destroyed: no layer is opened any more
  auto opened = std::make_unique<SHAPEFILE>(alias, *this, *_OGRAPHICS, file);
  // The layer enters the lists only after its header was read. On failure it is destroyed on
  // return, and no layer is current afterwards, not even the one that was before.
  if (!opened->READFILEHEADER()) {
    _OSHAPEFILE = nullptr;
    return *this;
  }
  _OSHAPEFILE = opened.get();
  // The alias is moved only now because the layer's constructor took a copy of it above.
  _AALIAS.push_back(std::move(alias));
  _ASHAPEFILES.push_back(std::move(opened));
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPEFILECLOSE(std::string_view cAlias) {
  const std::string upper = platform::cp1252_upper(cAlias);
  const auto it = std::find(_AALIAS.begin(), _AALIAS.end(), upper);
  if (it == _AALIAS.end()) return *this;
  const auto at = _ASHAPEFILES.begin() + (it - _AALIAS.begin());
  // Compared while the list still owns the layer; afterwards the pointer would refer to a
  // destroyed object.
  if (_OSHAPEFILE == at->get()) _OSHAPEFILE = nullptr;
  // Taken out of the list first, so that the layer is destroyed only when both lists agree again.
  std::unique_ptr<SHAPEFILE> removed = std::move(*at);
  _ASHAPEFILES.erase(at);
  _AALIAS.erase(it);
  return *this;  // removed is destroyed here: its file closed, its table freed
}

// The layer's success value is dropped, so a caller cannot tell a failed drawing from an unknown
// alias.
SHAPEHANDLE& SHAPEHANDLE::PAINTSHAPEFIGURES(std::string_view cAlias) {
  if (SHAPEFILE* l = layer(cAlias)) l->PAINTSHAPEFIGURES();
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPESELECTBOX(std::string_view cAlias, double x1, double y1, double x2, double y2) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPESELECTBOX(x1, y1, x2, y2);
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPEUNSELECTBOX(std::string_view cAlias) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPEUNSELECTBOX();
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPESELECTAREA(std::string_view cAlias, double x, double y, double width,
                                             double height) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPESELECTAREA(x, y, width, height);
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPEUNSELECTAREA(std::string_view cAlias) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPEUNSELECTAREA();
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPECOLORRANDOM(std::string_view cAlias) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPECOLORRANDOM();
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPECOLORNORMAL(std::string_view cAlias) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPECOLORNORMAL();
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPECOLORTRANS(std::string_view cAlias) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPECOLORTRANS();
  return *this;
}

// Without an array the layer goes back to the colours it was given earlier.
SHAPEHANDLE& SHAPEHANDLE::SETSHAPECOLORARRAY(std::string_view cAlias, std::optional<std::vector<RgbValue>> aColours) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPECOLORARRAY(std::move(aColours));
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPEUNEXTRACTREC(std::string_view cAlias) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPEUNEXTRACTREC();
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::SETSHAPEEXTRACTREC(std::string_view cAlias, std::vector<std::int64_t> aRows, bool lInvert) {
  if (SHAPEFILE* l = layer(cAlias)) l->SETSHAPEEXTRACTREC(std::move(aRows), lInvert);
  return *this;
}

// For an unknown alias only nType is set, to -1; the row's other outputs keep what the caller had
// in them. The three queries that follow do the same.
SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFIGCOORDREC(std::string_view cAlias, std::int64_t nRow, std::int32_t& nRecNo,
                                              std::int32_t& nType, std::optional<ShapeCoords>& aCoord) {
  if (SHAPEFILE* l = layer(cAlias)) l->GETSHAPEFIGCOORDREC(nRow, nRecNo, nType, aCoord);
  else nType = -1;
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFIGBOXREC(std::string_view cAlias, std::int64_t nRow, std::int32_t& nRecNo,
                                            std::int32_t& nType, std::optional<ShapeBox>& aBox,
                                            std::uint32_t& nParts) {
  if (SHAPEFILE* l = layer(cAlias)) l->GETSHAPEFIGBOXREC(nRow, nRecNo, nType, aBox, nParts);
  else nType = -1;
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFIGBOXID(std::string_view cAlias, std::int32_t nRecNo, std::int64_t& nRow,
                                           std::int32_t& nType, std::optional<ShapeBox>& aBox,
                                           std::uint32_t& nParts) {
  if (SHAPEFILE* l = layer(cAlias)) l->GETSHAPEFIGBOXID(nRecNo, nRow, nType, aBox, nParts);
  else nType = -1;
  return *this;
}

SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFIGCOORDID(std::string_view cAlias, std::int32_t nRecNo, std::int64_t& nRow,
                                             std::int32_t& nType, std::optional<ShapeCoords>& aCoord) {
  if (SHAPEFILE* l = layer(cAlias)) l->GETSHAPEFIGCOORDID(nRecNo, nRow, nType, aCoord);
  else nType = -1;
  return *this;
}

// There is no type to carry the failure here, so an unknown alias shows as 0 records, and aBox is
// left untouched.
SHAPEHANDLE& SHAPEHANDLE::GETSHAPEFILEBOX(std::string_view cAlias, std::uint32_t& nRecords,
                                          std::optional<ShapeBox>& aBox) {
  if (SHAPEFILE* l = layer(cAlias)) l->GETSHAPEFILEBOX(nRecords, aBox);
  else nRecords = 0;
  return *this;
}

}  // namespace bx::graphics
