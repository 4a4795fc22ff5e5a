// The shapefile methods of the canvas: each hands its call to the canvas's layer registry.
// The methods that open, set up or query a layer make the registry on their first call; the
// others act only on a registry that exists.

#include <memory>

#include "graphics/canvas/graphics.h"
#include "graphics/shape/shapehandle.h"

namespace bx::graphics {

// Hands back the same registry as long as _OSHAPEHANDLE is set, so what one method sets up is
// there for the next.
SHAPEHANDLE& GRAPHICS::shape_handle() {
  // destroyed() is looked at only when the registry is made; one that already exists is returned
  // as it is.
  if (!_OSHAPEHANDLE) {
    _OSHAPEHANDLE = std::make_shared<SHAPEHANDLE>(*this);
    // A destroyed canvas gets a registry that opens no layer and answers as one without it.
    if (destroyed()) _OSHAPEHANDLE->DESTROY();
  }
  return *_OSHAPEHANDLE;
}

// The caller gets the canvas back for chaining whatever the registry makes of the file, so the
// return value says nothing about success.
GRAPHICS& GRAPHICS::SETSHAPEFILEOBJECT(std::string_view cAlias, std::string_view cFile) {
  shape_handle().SETSHAPEFILEOBJECT(cAlias, cFile);
  return *this;
}

// This method and SETSHAPESELECTAREA both take four plain doubles, here two points, there a point
// with width and height, so mixing them up still compiles.
GRAPHICS& GRAPHICS::SETSHAPESELECTBOX(std::string_view cAlias, double x1, double y1, double x2, double y2) {
  shape_handle().SETSHAPESELECTBOX(cAlias, x1, y1, x2, y2);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPESELECTAREA(std::string_view cAlias, double x, double y, double nWidth, double nHeight) {
  shape_handle().SETSHAPESELECTAREA(cAlias, x, y, nWidth, nHeight);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPECOLORTRANS(std::string_view cAlias) {
  shape_handle().SETSHAPECOLORTRANS(cAlias);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPECOLORRANDOM(std::string_view cAlias) {
  shape_handle().SETSHAPECOLORRANDOM(cAlias);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPECOLORNORMAL(std::string_view cAlias) {
  shape_handle().SETSHAPECOLORNORMAL(cAlias);
  return *this;
}

// The list is taken by value and moved on to spare a second copy. An empty optional reaches the
// registry as such, distinct from an empty list.
GRAPHICS& GRAPHICS::SETSHAPECOLORARRAY(std::string_view cAlias, std::optional<std::vector<RgbValue>> aColours) {
  shape_handle().SETSHAPECOLORARRAY(cAlias, std::move(aColours));
  return *this;
}

GRAPHICS& GRAPHICS::GETSHAPEFILEBOX(std::string_view cAlias, std::uint32_t& nRecords, std::optional<ShapeBox>& aBox) {
  shape_handle().GETSHAPEFILEBOX(cAlias, nRecords, aBox);
  return *this;
}

// nRow selects the figure and nRecNo is filled in; GETSHAPEFIGBOXID works the other way round.
// nRecNo and nType are neighbouring 32-bit references, so swapping them still compiles.
GRAPHICS& GRAPHICS::GETSHAPEFIGBOXREC(std::string_view cAlias, std::int64_t nRow, std::int32_t& nRecNo,
                                      std::int32_t& nType, std::optional<ShapeBox>& aBox, std::uint32_t& nParts) {
  shape_handle().GETSHAPEFIGBOXREC(cAlias, nRow, nRecNo, nType, aBox, nParts);
  return *this;
}

GRAPHICS& GRAPHICS::GETSHAPEFIGBOXID(std::string_view cAlias, std::int32_t nRecNo, std::int64_t& nRow,
                                     std::int32_t& nType, std::optional<ShapeBox>& aBox, std::uint32_t& nParts) {
  shape_handle().GETSHAPEFIGBOXID(cAlias, nRecNo, nRow, nType, aBox, nParts);
  return *this;
}

GRAPHICS& GRAPHICS::GETSHAPEFIGCOORDREC(std::string_view cAlias, std::int64_t nRow, std::int32_t& nRecNo,
                                        std::int32_t& nType, std::optional<ShapeCoords>& aCoord) {
  shape_handle().GETSHAPEFIGCOORDREC(cAlias, nRow, nRecNo, nType, aCoord);
  return *this;
}

// Here the record number is the key and nRow an output, the reverse of GETSHAPEFIGCOORDREC.
GRAPHICS& GRAPHICS::GETSHAPEFIGCOORDID(std::string_view cAlias, std::int32_t nRecNo, std::int64_t& nRow,
                                       std::int32_t& nType, std::optional<ShapeCoords>& aCoord) {
  shape_handle().GETSHAPEFIGCOORDID(cAlias, nRecNo, nRow, nType, aCoord);
  return *this;
}

// Sets up, colours and paints a file in one call, with the file name doubling as the layer's
// alias. The layer is not closed here; SETSHAPEFILECLOSE with the same name is the call for that.
GRAPHICS& GRAPHICS::PAINTSHAPECANVAS(std::string_view cFile, bool lRandom, double nMarker) {
  SHAPEHANDLE& h = shape_handle();
  h.SETSHAPEFILEOBJECT(cFile, cFile);
  if (lRandom) h.SETSHAPECOLORRANDOM(cFile);
  else h.SETSHAPECOLORTRANS(cFile);
  // The marker setting belongs to the canvas, so it is changed for this paint alone and then put
  // back.
  const std::int32_t saved = _NMARKERSURF;
  // Exactly 1.0 gives 1; every other value, such as 0, 1.5 or 2, gives 3.
  _NMARKERSURF = nMarker == 1.0 ? 1 : 3;
  h.PAINTSHAPEFIGURES(cFile);
  _NMARKERSURF = saved;
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPEUNSELECTAREA(std::string_view cAlias) {
  // Testing the pointer instead of calling shape_handle() keeps a canvas without shapefiles from
  // getting a registry just to clear a selection.
  if (_OSHAPEHANDLE) _OSHAPEHANDLE->SETSHAPEUNSELECTAREA(cAlias);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPEUNSELECTBOX(std::string_view cAlias) {
  if (_OSHAPEHANDLE) _OSHAPEHANDLE->SETSHAPEUNSELECTBOX(cAlias);
  return *this;
}

GRAPHICS& GRAPHICS::PAINTSHAPEFIGURES(std::string_view cAlias) {
  if (_OSHAPEHANDLE) _OSHAPEHANDLE->PAINTSHAPEFIGURES(cAlias);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPEFILECLOSE(std::string_view cAlias) {
  if (_OSHAPEHANDLE) _OSHAPEHANDLE->SETSHAPEFILECLOSE(cAlias);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPEUNEXTRACTREC(std::string_view cAlias) {
  if (_OSHAPEHANDLE) _OSHAPEHANDLE->SETSHAPEUNEXTRACTREC(cAlias);
  return *this;
}

// Without a registry the row list is simply dropped, so a call made before the layer is set up has
// no later effect.
GRAPHICS& GRAPHICS::SETSHAPEEXTRACTREC(std::string_view cAlias, std::vector<std::int64_t> aRows, bool lInvert) {
  if (_OSHAPEHANDLE) _OSHAPEHANDLE->SETSHAPEEXTRACTREC(cAlias, std::move(aRows), lInvert);
  return *this;
}

}  // namespace bx::graphics
