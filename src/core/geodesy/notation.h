#pragma once
// Arithmetic of the packed degree notation: degrees × 10000 + minutes × 100 + seconds in one
// number (5°40'00" is 54000, 51°54'30.5" is 515430.5).

#include <string_view>

namespace bx::core {

// The packed value rounded to 0.1 second; 60 seconds carry into the minutes and, only then,
// 60 minutes into the degrees (95959.96 gives 100000.0).
double GRADROUND(double v);
// Decimal degrees of a packed value (93000 gives 9.5).
double GRADTODEZI(double v);
// Packed value of decimal degrees, the seconds with their full fraction (not rounded).
double DEZITOGRAD(double d);
// v + delta, both packed, computed in whole seconds; the sum is stored into v and returned
// (95500 + 1000 gives 100500, 100500 - 1000 gives 95500).
double GRAAD(double& v, double delta);

// Minutes (characters 3, 4) or seconds (5, 6) of a packed text "ggmmss.z" above 59.
bool minutes_or_seconds_above_59(std::string_view packed);

}  // namespace bx::core
