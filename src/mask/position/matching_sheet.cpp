#include "mask/position/matching_sheet.h"

#include "core/position/kartenparameter.h"

namespace bx::mask {

SheetTexts matching_sheet(const core::Kartenparameter& k, int nBlatt) {
  switch (nBlatt) {
    case 1: return {&k.cBlattNummer1, &k.cBlattName1, &k.cEckGkRechts1, &k.cEckGkHoch1, &k.cEckGeoLangGr1, &k.cEckGeoBreitGr1, &k.cEckUtmOst1, &k.cEckUtmNord1};
    case 2: return {&k.cBlattNummer2, &k.cBlattName2, &k.cEckGkRechts2, &k.cEckGkHoch2, &k.cEckGeoLangGr2, &k.cEckGeoBreitGr2, &k.cEckUtmOst2, &k.cEckUtmNord2};
    case 3: return {&k.cBlattNummer3, &k.cBlattName3, &k.cEckGkRechts3, &k.cEckGkHoch3, &k.cEckGeoLangGr3, &k.cEckGeoBreitGr3, &k.cEckUtmOst3, &k.cEckUtmNord3};
    default: return {&k.cBlattNummer4, &k.cBlattName4, &k.cEckGkRechts4, &k.cEckGkHoch4, &k.cEckGeoLangGr4, &k.cEckGeoBreitGr4, &k.cEckUtmOst4, &k.cEckUtmNord4};
  }
}

}  // namespace bx::mask
