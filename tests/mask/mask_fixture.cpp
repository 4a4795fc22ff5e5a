/*
 * Stands in for the main window: it supplies fixed colours, counts requests and passes filter
 * changes and refreshes on to the mask.
 */
#include "mask/mask_fixture.h"

#include "core/register/globals.h"

namespace bx::test {

FakeMaskHost::FakeMaskHost() : ini(dir.folder() + "blattix.ini") {
  settings_.aFarbPinsel = {QBrush(QColor(255, 255, 255)), QBrush(QColor(230, 230, 230)), QBrush(QColor(255, 255, 160))};
  settings_.background = QColor(200, 210, 230);
  settings_.gradient = QColor(120, 140, 200);
  settings_.nGradient = 15;
  settings_.nGradDir = 7;
}

void FakeMaskHost::ORTSFILTER(int nFilter) {
  filter_calls.push_back(nFilter);
  // The call is already recorded, so a repeated filter still shows in filter_calls but leaves
  // table and buttons alone.
  if (nFilter == filter) return;
  filter = nFilter;
  if (core::oDbLokal) core::oDbLokal->FILTERTYP(nFilter);
  if (mask != nullptr) mask->SETFILTERBUTTONS();
}

void FakeMaskHost::ALLEAKTUALISIEREN() {
  ++refreshes;
  if (mask != nullptr) mask->AKTUALISIEREN();
}

}  // namespace bx::test
