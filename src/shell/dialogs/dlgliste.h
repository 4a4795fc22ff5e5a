#pragma once
// DLGLISTE: the small modal chooser shown when a search finds more than one candidate. The
// caller hands over the display texts; the user picks one with a click (or with "Weiter") and
// the caller reads the 1-based number of the chosen entry from RESULT (0: none). The dialog knows
// nothing about sheets or places.

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "library/controls/simple_combo_box.h"
#include "library/windows/form_windows.h"

class QLabel;
class QPushButton;
class QListWidgetItem;

namespace bx::library {
class GTRANSGROUPBOX;
struct FormSpec;
}  // namespace bx::library

namespace bx::shell {

// The form: a framed instruction text, the button "Weiter" beside it and below them the simple
// combo box: its edit line over the list of entries (always open, unsorted, vertical scroll bar).
class DLGLISTE_UI : public library::GDIALOGWINDOW {
 public:
  // The owner and the extra value of a dialog form (library::FormArgs); DLGLISTE passes none.
  explicit DLGLISTE_UI(QWidget* owner, std::any xExtra = {});
  explicit DLGLISTE_UI(const library::FormArgs& args);

  static const library::FormSpec& form_spec();

  // The controls: Qt children of the form, made with it and destroyed with it.
  library::GTRANSGROUPBOX* GRUPPENFELD1;
  QPushButton* WEITER_BUTTON;
  QLabel* FESTERTEXT1;
  library::SimpleComboBox* COMBOBOX;
};

class DLGLISTE : public DLGLISTE_UI {
 public:
  // aEntries: entry n is list entry n. Unless lPreselect is false, entry 1 becomes the current
  // entry. The dialog is centred on the primary screen.
  DLGLISTE(QWidget* owner, const std::vector<std::string>& aEntries, std::optional<bool> lPreselect = std::nullopt);

  // Runs the dialog modally (through the modal-dialog service) and returns RESULT.
  int SHOW();
  // The 1-based number of the entry current when the dialog ended; 0 for none or the close box.
  int RESULT() const { return result(); }

  // Ends the dialog with the current entry's number (0 when none).
  void WEITER();
  // A click on an entry (or Return on it) chooses it and ends the dialog at once: the clicked
  // entry, when given, becomes the current one first, as the list itself handles a click.
  void LISTBOXCLICK(QListWidgetItem* oItem = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace bx::shell
