/*
 * Gathers pointers to the eight texts of one sheet block in EckFeld order, so text_of can index
 * them by enum value.
 */
#include "mask/position/matching_sheet.h"

#include "core/current_position/kartenparameter.h"

namespace bx::mask {

SheetTexts matching_sheet(const core::Kartenparameter& k, int nBlatt) {
  const core::ConstSheetBlock b = core::sheet_block(k, nBlatt);
  return {&b.cBlattNummer,   &b.cBlattName,     &b.cEckGkRechts, &b.cEckGkHoch,
          &b.cEckGeoLangGr, &b.cEckGeoBreitGr, &b.cEckUtmOst,   &b.cEckUtmNord};
}

}  // namespace bx::mask
