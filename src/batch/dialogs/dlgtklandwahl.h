#pragma once
// DLGTKLANDWAHL: the modal dialog in which the user chooses one of the 16 federal states and one
// of the four map series for a group of sheet numbers. Its result is series x 100 + state
// (series 1 TK25, 2 TK50, 3 TK100, 4 TKÜ200; state 1 to 16 in the order of the state keys), or
// 0 when the user cancels or closes it.

#include <any>
#include <array>

#include "library/windows/form_windows.h"

class QPushButton;
class QRadioButton;

namespace bx::batch {

class DLGTKLANDWAHL_UI : public library::GDIALOGWINDOW {
 public:
  // The owner and the extra value of a dialog form (library::FormArgs); DLGTKLANDWAHL passes none.
  explicit DLGTKLANDWAHL_UI(QWidget* owner, std::any xExtra = {});
  explicit DLGTKLANDWAHL_UI(const library::FormArgs& args);

  std::array<QRadioButton*, 16> LAND{};   // LAND1 ... LAND16
  std::array<QRadioButton*, 4> SERIE{};   // TK25, TK50, TK100, TK200
  QPushButton* SCHALTUEBERNEHMEN_BUTTON;
  QPushButton* SCHALTABBRECHEN_BUTTON;
};

class DLGTKLANDWAHL : public DLGTKLANDWAHL_UI {
 public:
  // Centred on the primary screen, with Schleswig-Holstein and TK25 chosen.
  explicit DLGTKLANDWAHL(QWidget* owner);

  // Runs the dialog modally and returns RESULT.
  int SHOW();
  int RESULT() const { return result(); }

  // "Übernehmen": ends the dialog with the choice.
  void SCHALTUEBERNEHMEN();
  // "Abbrechen": ends the dialog with 0.
  void SCHALTABBRECHEN() { done(0); }
};

}  // namespace bx::batch
