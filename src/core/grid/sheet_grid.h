#pragma once
// The TK25 sheet grid: 100 columns of 10' from 5°40' east and 100 rows of 6' from 56°00' north,
// sheet number RRCC (row from the north, column from the west). Positions are packed geographic
// values (degrees × 10000 + minutes × 100 + seconds); the grid's own arithmetic is integral.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/current_position/kartenparameter.h"
#include "core/grid/sheet_corners.h"
#include "core/register/servers.h"

namespace bx::core {

// South-west corner of a sheet (number "RRCC"), packed.
void TKECKE(std::string_view cNummer, double& fWest, double& fSued);
// The same corner in every system, converted once per sheet (core/grid/sheet_corners.h).
SheetCorner corner_of_sheet(std::string_view cNummer);

// The existing sheets that contain a packed position, rounded to whole seconds; a position on an
// edge lies in both sheets, on a corner in all four. Column by column from the west, each
// column north before south. Leaves oDbTk25 on its number order.
void KARTEN(double fLaenge, double fBreite, std::vector<std::string>& aNummern,
            std::vector<double>& aWest, std::vector<double>& aSued);

// Fills the sheet part of KARTENPARAMETER for its position (fGeoLangGr, fGeoBreitGr): the sheet
// whose south-west corner is the position first, then the others (only the first when lAlle is
// false), with names, corners in all systems, smaller-scale sheets and further sheets.
void VIERKARTEN(std::optional<bool> lAlle = std::nullopt);
// VIERKARTEN that also gives the register entry of sheet 1, for callers that go on with its place
// and state; null when the position lies on no sheet. The entry stays valid while the register
// stays open.
const DBTK25::Entry* sheets_with_entry(std::optional<bool> lAlle = std::nullopt);
// The same for the position of the record k.
const DBTK25::Entry* sheets_with_entry(Kartenparameter& k, std::optional<bool> lAlle);
// The same for the record k at its position already rounded by GRADROUND, for a caller that has
// rounded it for the position's texts.
const DBTK25::Entry* sheets_with_entry(Kartenparameter& k, double lang_rounded, double breit_rounded,
                                       std::optional<bool> lAlle);
// Fills sheets 2 to 4 with the existing sheets west, south-west and south of sheet 1, which
// share its south-west corner.
void DREIKARTEN();
void DREIKARTEN(Kartenparameter& k);

// The neighbour of sheet 1 to the north, south, west and east; empty when there is none.
std::string BLATTNORD();
std::string BLATTSUED();
std::string BLATTWEST();
std::string BLATTOST();

}  // namespace bx::core
