#pragma once
// The south-west corner of a sheet of the grid in every system, as a sheet block of the current
// position holds it. A corner's values follow from its position alone, so each sheet's corner is
// converted once, at the sheet's first use, and kept for the life of the program.

#include <cstddef>
#include <string>

#include "core/current_position/kartenparameter.h"

namespace bx::core {

struct SheetCorner {
  // Packed geographic (Bessel), Zw.d 8.1.
  double fGeoLangGr = 0.0, fGeoBreitGr = 0.0;
  std::string cGeoLangGr, cGeoBreitGr;
  // Gauß-Krüger in the natural strip, 7.0.
  double fGkRechts = 0.0, fGkHoch = 0.0;
  std::string cGkRechts, cGkHoch;
  // UTM (ETRS89) in the natural zone, easting 8.0, northing 7.0.
  double fUtmOst = 0.0, fUtmNord = 0.0;
  std::string cUtmOst, cUtmNord;
};

// Converts the corner at packed (fWest, fSued); a failed conversion leaves zeros.
SheetCorner convert_corner(double fWest, double fSued);

// The corner of the sheet in grid row `row` and column `column` (0 to 99, from the north and
// from the west; larger ones are taken as 99), converted at its first use and then kept. A conversion that failed (the
// coordinate library not started) is not kept, so a later use converts again.
SheetCorner kept_corner(std::size_t row, std::size_t column);
// The same corner written into a sheet block of a record, its texts copied straight from where
// they are kept.
void write_kept_corner(std::size_t row, std::size_t column, const SheetBlock& block);

}  // namespace bx::core
