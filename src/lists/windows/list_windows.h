#pragma once
// The six list windows: TK25 sheets and places, each by state, by administrative district and by
// county.

#include "lists/windows/place_list.h"
#include "lists/windows/sheet_list.h"

namespace bx::lists {

const ListMember& tk25listeland();
const ListMember& tk25listeregbez();
const ListMember& tk25listekreis();
const ListMember& ortslisteland();
const ListMember& ortslisteregbez();
const ListMember& ortslistekreis();

class DTATK25LISTELAND final : public SheetListWindow {
 public:
  explicit DTATK25LISTELAND(shell::FrameHost& host) : SheetListWindow(host, tk25listeland()) {}
  // The sheets of the typed state in the chooser: true when the state was found with at least
  // one sheet, whether or not one was then chosen (and computed).
  bool SUCHEBLATTNAMENLAND() { return listed(SUCHEBLATTNAMENEINHEIT()); }
};
class DTATK25LISTEREGBEZ final : public SheetListWindow {
 public:
  explicit DTATK25LISTEREGBEZ(shell::FrameHost& host) : SheetListWindow(host, tk25listeregbez()) {}

  // All sheets whose reference place lies in the typed district in the chooser: true when the
  // district was found with at least one sheet, whether or not one was then chosen (and computed).
  bool SUCHEBLATTNAMENREGBEZ() { return listed(SUCHEBLATTNAMENEINHEIT()); }

  // This window's names of the frame's members.
  std::string& cGeaendertesFeld = _CLETZTEAENDERUNG;
  std::vector<QLineEdit*>& _AEINGABEN = _AEINGABE;
  std::vector<QLineEdit*>& _AAUSGABEN = _AAUSGABE;
};
class DTATK25LISTEKREIS final : public SheetListWindow {
 public:
  explicit DTATK25LISTEKREIS(shell::FrameHost& host) : SheetListWindow(host, tk25listekreis()) {}

  // All sheets whose reference place lies in the typed county in the chooser: true when the
  // county was found with at least one sheet, whether or not one was then chosen (and computed).
  bool SUCHEBLATTNAMENKREIS() { return listed(SUCHEBLATTNAMENEINHEIT()); }

  // This window's names of the frame's members.
  std::string& cGeaendertesFeld = _CLETZTEAENDERUNG;
  std::vector<QLineEdit*>& _AEINGABEN = _AEINGABE;
  std::vector<QLineEdit*>& _AAUSGABEN = _AAUSGABE;
};
class DTAORTSLISTELAND final : public PlaceListWindow {
 public:
  explicit DTAORTSLISTELAND(shell::FrameHost& host) : PlaceListWindow(host, ortslisteland()) {}
  // The places of the typed state in the chooser: true when the state was found with at least
  // one place under the place filter, whether or not one was then chosen (and computed).
  bool SUCHEORTSNAMENLAND() { return listed(SUCHEORTSNAMENEINHEIT()); }
};
class DTAORTSLISTEREGBEZ final : public PlaceListWindow {
 public:
  explicit DTAORTSLISTEREGBEZ(shell::FrameHost& host) : PlaceListWindow(host, ortslisteregbez()) {}

  // All places of the typed district in the chooser: true when the district was found with at
  // least one place under the place filter, whether or not one was then chosen (and computed).
  bool SUCHEORTSNAMENREGBEZ() { return listed(SUCHEORTSNAMENEINHEIT()); }

  // This window's names of the frame's members.
  std::string& _CGEAENDERTESFELD = _CLETZTEAENDERUNG;
  std::vector<QLineEdit*>& _AEINGABEN = _AEINGABE;
  std::vector<QLineEdit*>& _AAUSGABEN = _AAUSGABE;
};
class DTAORTSLISTEKREIS final : public PlaceListWindow {
 public:
  explicit DTAORTSLISTEKREIS(shell::FrameHost& host) : PlaceListWindow(host, ortslistekreis()) {}
  // The places of the typed county in the chooser: true when the county was found with at least
  // one place under the place filter, whether or not one was then chosen (and computed).
  bool SUCHEORTSNAMENKREIS() { return listed(SUCHEORTSNAMENEINHEIT()); }
};

}  // namespace bx::lists
