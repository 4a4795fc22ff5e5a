// The neighbour-sheet commands: the current position moves to the TK25 sheet north, east, south
// or west of the current sheet, and every window shows it.

#include "core/grid/sheet_grid.h"
#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "library/functions/beep.h"
#include "shell/busy_flag.h"
#include "shell/main/winshell.h"

namespace bx::shell {

WINSHELL& WINSHELL::neighbour(std::string (*neighbour_of)(), bool sound_on_refusal) {
  if (core::lPositionUngueltig || lBerechnungAktiv) {
    if (sound_on_refusal) library::TON("SystemExclamation");
    return *this;
  }
  const BusyScope busy;
  const std::string number = neighbour_of();
  if (number.empty()) {
    library::TON("SystemExclamation");
    return *this;
  }
  core::KARTENPARAMETER.cBlattNummer1 = number;
  if (core::BERECHNEN("BLATTNUMMER", number))
    ALLEAKTUALISIEREN(nullptr);
  else
    library::TON("SystemExclamation");
  return *this;
}

WINSHELL& WINSHELL::NACHBARNORD() { return neighbour(core::BLATTNORD, true); }
WINSHELL& WINSHELL::NACHBAROST() { return neighbour(core::BLATTOST, false); }
WINSHELL& WINSHELL::NACHBARSUED() { return neighbour(core::BLATTSUED, false); }
WINSHELL& WINSHELL::NACHBARWEST() { return neighbour(core::BLATTWEST, false); }

}  // namespace bx::shell
