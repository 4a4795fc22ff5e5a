#pragma once
// DLGTKLANDWAHL: the modal dialog in which the user chooses one of the 16 federal states and one
// of the four map series for a group of sheet numbers. Its result is series x 100 + state
// (series 1 TK25, 2 TK50, 3 TK100, 4 TKÜ200; state 1 to 16 in the order of the state keys), or
// 0 when the user cancels or closes it.

#include <any>
#include <array>

#include "library/windows/form_windows.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace bx::library {
class GTRANSGROUPBOX;
}

namespace bx::batch {

class DLGTKLANDWAHL_UI : public library::GDIALOGWINDOW {
 public:
  // The owner and the extra value of a dialog form (library::FormArgs); DLGTKLANDWAHL passes none.
  explicit DLGTKLANDWAHL_UI(QWidget* owner, std::any xExtra = {});
  explicit DLGTKLANDWAHL_UI(const library::FormArgs& args);

  // The controls by name: Qt children of the form, made with it and destroyed with it. The two
  // push buttons carry the suffix _BUTTON because the dialog's methods of their names are what a
  // click runs.
  QRadioButton *LAND1 = nullptr, *LAND2 = nullptr, *LAND3 = nullptr, *LAND4 = nullptr, *LAND5 = nullptr,
               *LAND6 = nullptr, *LAND7 = nullptr, *LAND8 = nullptr, *LAND9 = nullptr, *LAND10 = nullptr,
               *LAND11 = nullptr, *LAND12 = nullptr, *LAND13 = nullptr, *LAND14 = nullptr, *LAND15 = nullptr,
               *LAND16 = nullptr;
  QRadioButton *TK25 = nullptr, *TK50 = nullptr, *TK100 = nullptr, *TK200 = nullptr;
  QPushButton* SCHALTUEBERNEHMEN_BUTTON = nullptr;
  QPushButton* SCHALTABBRECHEN_BUTTON = nullptr;
  library::GTRANSGROUPBOX* GRUPPENFELD1 = nullptr;
  QLabel* FESTERTEXT1 = nullptr;

  // The state buttons in the order of the state keys (LAND1 ... LAND16) and the series buttons
  // (TK25, TK50, TK100, TK200).
  std::array<QRadioButton*, 16> states() const;
  std::array<QRadioButton*, 4> series() const;
};

class DLGTKLANDWAHL : public DLGTKLANDWAHL_UI {
 public:
  // Centred on the primary screen, with Schleswig-Holstein and TK25 chosen.
  explicit DLGTKLANDWAHL(QWidget* owner);

  // "Abbrechen": ends the dialog with 0.
  void SCHALTABBRECHEN() { done(0); }
  // "Übernehmen": ends the dialog with the choice.
  void SCHALTUEBERNEHMEN();

  // Runs the dialog modally and returns RESULT.
  int SHOW();
  int RESULT() const { return result(); }
};

}  // namespace bx::batch
