#pragma once
// The place lists (by state, by administrative district, by county): a typed place name, a name
// fragment (check box "Ortsnamenfragment (zeitintensiv)"), a municipality id or a unit becomes
// the current position. Several hits are offered in the chooser (at most 400 by name or id, 2000
// of a unit), each by name or id with its unit in brackets; a chosen place is computed from its
// coordinates and the current position then names that place.

#include <cstdint>
#include <string>
#include <vector>

#include "lists/frame/list_window.h"

namespace bx::lists {

class PlaceListWindow : public ListWindow {
 public:
  void WERTEBERECHNEN() override;

  // The searches after a successful computation by name or by id, and the list of a unit's
  // places; each offers its hits and computes the chosen one. False: the computation of the
  // chosen place failed. With the check box "Ortsnamenfragment" ticked, the name search lists
  // the places containing the typed text from the place record nSatz on (the one the computation
  // took), else those beginning with it.
  bool SUCHEORTSNAMEN(std::uint32_t nSatz = 0);
  bool SUCHEORTSIDS();
  UnitResult SUCHEORTSNAMENEINHEIT();

 protected:
  PlaceListWindow(shell::FrameHost& host, const ListMember& member) : ListWindow(host, member) {}

 private:
  // The chosen place becomes the current position: computed from its coordinates, then named.
  bool choose_place(const PlaceRecord& place);
  std::string labelled(std::string entry, const PlaceRecord& place) const;
};

}  // namespace bx::lists
