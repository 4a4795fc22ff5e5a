#pragma once
// The TK25 sheet lists (by state, by administrative district, by county): a typed sheet number,
// sheet name or unit becomes the current position. Several sheets are offered in the chooser (at
// most 400 by number or name, 2000 of a unit), by number or by name with a unit in brackets; the
// chosen sheet is computed by its number.

#include <string>
#include <vector>

#include "lists/frame/list_window.h"

namespace bx::lists {

class SheetListWindow : public ListWindow {
 public:
  void WERTEBERECHNEN() override;

  // The searches after a successful computation by number or name, and the list of a unit's
  // sheets; each offers its hits and computes the chosen one. False: that computation failed.
  bool SUCHEBLATTNUMMERN();
  bool SUCHEBLATTNAMEN();
  UnitResult SUCHEBLATTNAMENEINHEIT();

 protected:
  SheetListWindow(shell::FrameHost& host, const ListMember& member) : ListWindow(host, member) {}

 private:
  // The chosen sheet, if any, computed by its number; false when that fails.
  static bool compute_chosen(const SheetRecord* chosen);
  std::string labelled(std::string entry, Unit unit, const SheetRecord& sheet) const;
};

}  // namespace bx::lists
