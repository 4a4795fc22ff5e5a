#pragma once
// DLGDRUCKWAHL: the modal dialog in which a batch window lets the user choose what to print.
// Its result is the number of the button pressed: 1 "Steuerdatei", 2 "Ausgabedatei",
// 3 "Fensterinhalt", 0 "Abbrechen" (also when the dialog is closed without a button).

#include <any>

#include "library/windows/form_windows.h"

class QPushButton;

namespace bx::batch {

class DLGDRUCKWAHL_UI : public library::GDIALOGWINDOW {
 public:
  // The owner and the extra value of a dialog form (library::FormArgs); DLGDRUCKWAHL passes none.
  explicit DLGDRUCKWAHL_UI(QWidget* owner, std::any xExtra = {});
  explicit DLGDRUCKWAHL_UI(const library::FormArgs& args);

  // The controls: Qt children of the form, made with it and destroyed with it.
  QPushButton* FENSTERINHALT;
  QPushButton* STEUERDATEI;
  QPushButton* AUSGABEDATEI;
  QPushButton* ABBRECHEN;
};

class DLGDRUCKWAHL : public DLGDRUCKWAHL_UI {
 public:
  static constexpr int kSteuerdatei = 1;
  static constexpr int kAusgabedatei = 2;
  static constexpr int kFensterinhalt = 3;

  // Centred on the primary screen.
  explicit DLGDRUCKWAHL(QWidget* owner);

  // Runs the dialog modally and returns RESULT.
  int SHOW();
  int RESULT() const { return result(); }
};

}  // namespace bx::batch
