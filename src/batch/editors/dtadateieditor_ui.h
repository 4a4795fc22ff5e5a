#pragma once
// DTADATEIEDITOR_UI: the form of the file editors: the large text area, two rows of buttons
// ("Gruppe wählen", "Editor löschen", "Datei öffnen", "Datei speichern", "Datei drucken";
// "Hilfe", "Beenden"), the file-type label and the read-only file-name field. Every control
// carries its description (status-bar text and tool tip).

#include <any>
#include <string>
#include <string_view>

#include "library/windows/form_builder.h"
#include "library/windows/form_windows.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bx::batch {

// 434 x 201 dialog units, dialog font "MS Shell Dlg" 8 pt; the controls in id order (100 to 109),
// without the group button when the editor has none.
const library::FormSpec& editor_form(bool group_button);

class DTADATEIEDITOR_UI : public library::GDATAWINDOW {
 public:
  // Without the group button the file-type label takes its place: it grows by the button's
  // width and 5 pixels.
  explicit DTADATEIEDITOR_UI(QWidget* owner = nullptr, bool group_button = true);
  // Owner, control identifier, data server and extra value of a form window (library::FormArgs).
  DTADATEIEDITOR_UI(QWidget* owner, int nControlId, platform::Table* oServer = nullptr, std::any xExtra = {});
  explicit DTADATEIEDITOR_UI(const library::FormArgs& args, bool group_button = true);

  QWidget* control(std::string_view name) const { return controls_.by_name(name); }
  const library::FormControls& controls() const { return controls_; }
  // The description of a control (CP1252; empty when it has none).
  static std::string description_of(std::string_view name);

  // The controls: Qt children of the form, made with it and destroyed with it.
  QPlainTextEdit* MEHRFELD;
  QPushButton* SCHALTGRUPPE_BUTTON;  // null without the group button
  QPushButton* SCHALTLOESCHEN_BUTTON;
  QPushButton* SCHALTSPEICHERN_BUTTON;
  QPushButton* SCHALTOEFFNEN_BUTTON;
  QPushButton* SCHALTHILFE_BUTTON;
  QPushButton* SCHALTBEENDEN_BUTTON;
  QLabel* TEXT1;
  QLineEdit* FELDDATEI;
  QPushButton* SCHALTDRUCKEN_BUTTON;

 protected:
  library::FormControls controls_;
};

}  // namespace bx::batch
