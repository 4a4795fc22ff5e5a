#include "core/grid/sheet_corners.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/geodesy/conversions.h"
#include "core/grid/grid_edges.h"

namespace bx::core {

using grid::kSheets;

namespace {

// The width of each corner text, as convert_corner writes them.
constexpr std::size_t kGeoWidth = 8, kGkWidth = 7, kUtmOstWidth = 8, kUtmNordWidth = 7;

// A kept corner, compact: one slot per sheet of the grid, its texts without their lengths; its
// fields named as those of SheetCorner.
struct Kept {
  bool kept = false;
  double fGeoLangGr = 0, fGeoBreitGr = 0, fGkRechts = 0, fGkHoch = 0, fUtmOst = 0, fUtmNord = 0;
  std::array<char, kGeoWidth> cGeoLangGr{}, cGeoBreitGr{};
  std::array<char, kGkWidth> cGkRechts{}, cGkHoch{};
  std::array<char, kUtmOstWidth> cUtmOst{};
  std::array<char, kUtmNordWidth> cUtmNord{};
};

template <std::size_t N>
bool store(std::array<char, N>& to, const std::string& text) {
  if (text.size() != N) return false;
  std::memcpy(to.data(), text.data(), N);
  return true;
}

template <std::size_t N>
std::string_view view(const std::array<char, N>& from) {
  return {from.data(), N};
}
std::string_view view(const std::string& from) { return from; }

// Keeps a converted corner; false when a conversion failed (a corner of the grid converted by the
// library never has a zero easting) or a text is not of its width.
bool keep(Kept& k, const SheetCorner& c) {
  if (c.fGkRechts == 0.0 || c.fUtmOst == 0.0) return false;
  if (!store(k.cGeoLangGr, c.cGeoLangGr) || !store(k.cGeoBreitGr, c.cGeoBreitGr) || !store(k.cGkRechts, c.cGkRechts) ||
      !store(k.cGkHoch, c.cGkHoch) || !store(k.cUtmOst, c.cUtmOst) || !store(k.cUtmNord, c.cUtmNord))
    return false;
  k.fGeoLangGr = c.fGeoLangGr;
  k.fGeoBreitGr = c.fGeoBreitGr;
  k.fGkRechts = c.fGkRechts;
  k.fGkHoch = c.fGkHoch;
  k.fUtmOst = c.fUtmOst;
  k.fUtmNord = c.fUtmNord;
  k.kept = true;
  return true;
}

SheetCorner unpack(const Kept& k) {
  const auto text = [](std::string_view v) { return std::string(v); };
  return {k.fGeoLangGr, k.fGeoBreitGr, text(view(k.cGeoLangGr)), text(view(k.cGeoBreitGr)),
          k.fGkRechts,  k.fGkHoch,     text(view(k.cGkRechts)),  text(view(k.cGkHoch)),
          k.fUtmOst,    k.fUtmNord,    text(view(k.cUtmOst)),    text(view(k.cUtmNord))};
}

// A corner, kept or as converted, written into a sheet block.
template <class Corner>
void write(const Corner& c, const SheetBlock& s) {
  s.fEckGeoLangGr = c.fGeoLangGr;
  s.cEckGeoLangGr = view(c.cGeoLangGr);
  s.fEckGeoBreitGr = c.fGeoBreitGr;
  s.cEckGeoBreitGr = view(c.cGeoBreitGr);
  s.fEckGkRechts = c.fGkRechts;
  s.cEckGkRechts = view(c.cGkRechts);
  s.fEckGkHoch = c.fGkHoch;
  s.cEckGkHoch = view(c.cGkHoch);
  s.fEckUtmOst = c.fUtmOst;
  s.cEckUtmOst = view(c.cUtmOst);
  s.fEckUtmNord = c.fUtmNord;
  s.cEckUtmNord = view(c.cUtmNord);
}

// The slot of the corner in (row, column), larger ones taken as 99.
Kept& slot(std::size_t row, std::size_t column) {
  // The slots of all 10,000 grid places, made at the first use of any (about 1 MB).
  static std::vector<Kept> kept(kSheets * kSheets);
  return kept[std::min(row, kSheets - 1) * kSheets + std::min(column, kSheets - 1)];
}

SheetCorner convert(std::size_t row, std::size_t column) {
  row = std::min(row, kSheets - 1);
  column = std::min(column, kSheets - 1);
  return convert_corner(grid::kColumnEdges[column], grid::kRowEdges[row + 1]);
}

}  // namespace

SheetCorner convert_corner(double fWest, double fSued) {
  SheetCorner c;
  c.fGeoLangGr = fWest;
  c.fGeoBreitGr = fSued;
  c.cGeoLangGr = zahl_text(fWest, kGeoWidth, 1);
  c.cGeoBreitGr = zahl_text(fSued, kGeoWidth, 1);
  GEOTOGK(fWest, fSued, c.fGkRechts, c.fGkHoch);
  c.cGkRechts = zahl_text(c.fGkRechts, kGkWidth, 0);
  c.cGkHoch = zahl_text(c.fGkHoch, kGkWidth, 0);
  GEOTOUTM(fWest, fSued, c.fUtmOst, c.fUtmNord);
  c.cUtmOst = zahl_text(c.fUtmOst, kUtmOstWidth, 0);
  c.cUtmNord = zahl_text(c.fUtmNord, kUtmNordWidth, 0);
  return c;
}

SheetCorner kept_corner(std::size_t row, std::size_t column) {
  Kept& k = slot(row, column);
  if (k.kept) return unpack(k);
  SheetCorner fresh = convert(row, column);
  keep(k, fresh);
  return fresh;
}

void write_kept_corner(std::size_t row, std::size_t column, const SheetBlock& block) {
  Kept& k = slot(row, column);
  if (!k.kept) {
    const SheetCorner fresh = convert(row, column);
    if (!keep(k, fresh)) return write(fresh, block);
  }
  write(k, block);
}

}  // namespace bx::core
