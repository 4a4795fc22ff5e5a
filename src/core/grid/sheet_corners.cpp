#include "core/grid/sheet_corners.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/current_position/number_text.h"
#include "core/geodesy/conversions.h"
#include "core/grid/grid_edges.h"

namespace bx::core {

using grid::kSheets;

namespace {

// The width of each corner text, as convert_corner writes them.
constexpr std::size_t kGeoWidth = 8, kGkWidth = 7, kUtmOstWidth = 8, kUtmNordWidth = 7;

// A kept corner, compact: one slot per sheet of the grid, its texts without their lengths.
struct Kept {
  bool kept = false;
  double geo_lang = 0, geo_breit = 0, gk_rechts = 0, gk_hoch = 0, utm_ost = 0, utm_nord = 0;
  std::array<char, kGeoWidth> c_geo_lang{}, c_geo_breit{};
  std::array<char, kGkWidth> c_gk_rechts{}, c_gk_hoch{};
  std::array<char, kUtmOstWidth> c_utm_ost{};
  std::array<char, kUtmNordWidth> c_utm_nord{};
};

template <std::size_t N>
bool store(std::array<char, N>& to, const std::string& text) {
  if (text.size() != N) return false;
  std::memcpy(to.data(), text.data(), N);
  return true;
}

template <std::size_t N>
std::string text(const std::array<char, N>& from) {
  return std::string(from.data(), N);
}

// Keeps a converted corner; false when a conversion failed (a corner of the grid converted by the
// library never has a zero easting) or a text is not of its width.
bool keep(Kept& k, const SheetCorner& c) {
  if (c.fGkRechts == 0.0 || c.fUtmOst == 0.0) return false;
  if (!store(k.c_geo_lang, c.cGeoLangGr) || !store(k.c_geo_breit, c.cGeoBreitGr) || !store(k.c_gk_rechts, c.cGkRechts) ||
      !store(k.c_gk_hoch, c.cGkHoch) || !store(k.c_utm_ost, c.cUtmOst) || !store(k.c_utm_nord, c.cUtmNord))
    return false;
  k.geo_lang = c.fGeoLangGr;
  k.geo_breit = c.fGeoBreitGr;
  k.gk_rechts = c.fGkRechts;
  k.gk_hoch = c.fGkHoch;
  k.utm_ost = c.fUtmOst;
  k.utm_nord = c.fUtmNord;
  k.kept = true;
  return true;
}

SheetCorner unpack(const Kept& k) {
  return {k.geo_lang, k.geo_breit, text(k.c_geo_lang), text(k.c_geo_breit),
          k.gk_rechts, k.gk_hoch, text(k.c_gk_rechts), text(k.c_gk_hoch),
          k.utm_ost, k.utm_nord, text(k.c_utm_ost), text(k.c_utm_nord)};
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
  // The slots of all 10,000 grid places, made at the first use of any (about 1 MB).
  static std::vector<Kept> kept(kSheets * kSheets);
  row = std::min(row, kSheets - 1);
  column = std::min(column, kSheets - 1);
  Kept& k = kept[row * kSheets + column];
  if (k.kept) return unpack(k);
  SheetCorner c = convert_corner(grid::kColumnEdges[column], grid::kRowEdges[row + 1]);
  keep(k, c);
  return c;
}

}  // namespace bx::core
