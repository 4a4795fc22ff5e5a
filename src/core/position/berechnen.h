#pragma once
// The position computation of the coordinate mask: turns one input into the complete current
// position KARTENPARAMETER.

#include <string_view>

namespace bx::core {

// cName names the input ("GKRECHTS"/"GKHOCH", "GEOLANGGR"/"GEOBREITGR", "GEOLANGDEZ"/
// "GEOBREITDEZ", "UTMOST"/"UTMNORD" with both values of the pair; "BLATTNUMMER", "BLATTNAME",
// "ORTSNAME", "ORTSID" with the first value). True: the record holds the new position. False:
// the input was refused with a hint to the user, the record is empty, lPositionUngueltig is set
// and cFokusFeld names the field in error ("" for an unknown input name).
bool BERECHNEN(std::string_view cName, std::string_view cWert1, std::string_view cWert2 = {});

}  // namespace bx::core
