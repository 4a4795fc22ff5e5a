/*
 * Builds the form shared by the file editors from one table that holds the position, caption and
 * description of its controls. editor_form turns the table into a form specification with or
 * without the group button; the constructor has the form built from it, then fetches the controls
 * by name and sets status tips, fonts and text-area behaviour. The names in the table must
 * therefore match those used in the constructor.
 */
#include "batch/editors/dtadateieditor_ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "library/windows/dialog_units.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

namespace {

using namespace platform::literals;
using library::ControlKind;
using library::ControlSpec;

// Keeps the description beside the specification, because the form builder is given the spec
// alone.
struct EditorControl {
  ControlSpec spec;
  std::string_view description;  // CP1252
};

QFont bold(const char* face, int points) {
  QFont f(QString::fromLatin1(face), points);
  f.setBold(true);
  return f;
}

// Positions are in dialog units. The text area ends at 164; the button rows run from 167 to 182
// and from 184 to 199, inside a form 201 high. The second entry must remain SCHALTGRUPPE, since
// the constructor takes the button's width from index 1.
const std::array<EditorControl, 10>& editor_controls() {
  static const std::array<EditorControl, 10> controls = {{
      {{100, "MEHRFELD", ControlKind::MultiLineEdit, "", QRect(0, 0, 434, 164), Qt::AlignLeft, ControlSpec::TabStop::Yes},
       "Scrollfeld zum Editieren des Dateiinhalts"},
      {{101, "SCHALTGRUPPE", ControlKind::PushButton, std::string("Gruppe wählen"_cp), QRect(101, 167, 64, 15)},
       "Gruppe Blattnummern eines Bundesandes vorbelegen"},
      {{102, "SCHALTLOESCHEN", ControlKind::PushButton, std::string("Editor löschen"_cp), QRect(168, 167, 64, 15)},
       "Text im Editierfeld löschen"_cp},
      {{103, "SCHALTSPEICHERN", ControlKind::PushButton, "Datei speichern", QRect(301, 167, 64, 15)},
       "Text in einer Datei speichern "},
      {{104, "SCHALTOEFFNEN", ControlKind::PushButton, std::string("Datei öffnen"_cp), QRect(234, 167, 64, 15)},
       "Text aus einer Datei einlesen"},
      {{105, "SCHALTHILFE", ControlKind::PushButton, "Hilfe", QRect(301, 184, 64, 15)}, "Kontextbezogene Hilfe"},
      {{106, "SCHALTBEENDEN", ControlKind::PushButton, "Beenden", QRect(368, 184, 64, 15)}, "Fenster schließen"_cp},
      {{107, "TEXT1", ControlKind::Text, "Dateityp", QRect(2, 169, 96, 10)}, ""},
      {{108, "FELDDATEI", ControlKind::ReadOnlyEdit, "", QRect(2, 184, 296, 15), Qt::AlignLeft, ControlSpec::TabStop::No},
       "Name der geöffneten Steuerdatei"_cp},
      {{109, "SCHALTDRUCKEN", ControlKind::PushButton, "Datei drucken", QRect(368, 167, 64, 15)}, "Text ausdrucken"},
  }};
  return controls;
}

}  // namespace

// Both variants are built on the first call and kept, so the returned reference stays valid for
// the rest of the program.
const library::FormSpec& editor_form(bool group_button) {
  const auto make = [](bool with_group) {
    library::FormSpec f{QSize(434, 201), QFont(QStringLiteral("MS Shell Dlg"), 8), {}};
    for (const EditorControl& c : editor_controls())
      if (with_group || c.spec.name != "SCHALTGRUPPE") f.controls.push_back(c.spec);
    return f;
  };
  static const library::FormSpec with_group = make(true);
  static const library::FormSpec without_group = make(false);
  return group_button ? with_group : without_group;
}

// Searches the full table, so the group button's description is found even for an editor without
// that button. An unknown name gives an empty string, as does TEXT1.
std::string DTADATEIEDITOR_UI::description_of(std::string_view name) {
  for (const EditorControl& c : editor_controls())
    if (c.spec.name == name) return std::string(c.description);
  return {};
}

DTADATEIEDITOR_UI::DTADATEIEDITOR_UI(QWidget* owner, bool group_button)
    : DTADATEIEDITOR_UI(library::FormArgs{owner}, group_button) {}

DTADATEIEDITOR_UI::DTADATEIEDITOR_UI(QWidget* owner, int nControlId, platform::Table* oServer, std::any xExtra)
    : DTADATEIEDITOR_UI(library::FormArgs{owner, nControlId, oServer, std::move(xExtra)}) {}

// The other constructors end here. The controls exist once build_form has returned, so the lookups
// by name must follow it.
DTADATEIEDITOR_UI::DTADATEIEDITOR_UI(const library::FormArgs& args, bool group_button) : library::GDATAWINDOW(args) {
  PREINIT(args);
  controls_ = library::build_form(form_surface(), editor_form(group_button));
  resize(form_surface().size());
  // control() gives null for the group button when the form was built without it, and the label
  // has no description; both are passed over.
  for (const EditorControl& c : editor_controls())
    if (QWidget* w = control(c.spec.name); w != nullptr && !c.description.empty())
      w->setStatusTip(platform::to_qstring(c.description));

  MEHRFELD = controls_.get<QPlainTextEdit>("MEHRFELD");
  SCHALTGRUPPE_BUTTON = controls_.get<QPushButton>("SCHALTGRUPPE");
  SCHALTLOESCHEN_BUTTON = controls_.get<QPushButton>("SCHALTLOESCHEN");
  SCHALTSPEICHERN_BUTTON = controls_.get<QPushButton>("SCHALTSPEICHERN");
  SCHALTOEFFNEN_BUTTON = controls_.get<QPushButton>("SCHALTOEFFNEN");
  SCHALTHILFE_BUTTON = controls_.get<QPushButton>("SCHALTHILFE");
  SCHALTBEENDEN_BUTTON = controls_.get<QPushButton>("SCHALTBEENDEN");
  TEXT1 = controls_.get<QLabel>("TEXT1");
  FELDDATEI = controls_.get<QLineEdit>("FELDDATEI");
  SCHALTDRUCKEN_BUTTON = controls_.get<QPushButton>("SCHALTDRUCKEN");

  // The text area: editable, both scroll bars, lines not wrapped.
  MEHRFELD->setReadOnly(false);
  MEHRFELD->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Unwrapped lines can be wider than the area, so the horizontal bar is needed as well; each bar
  // appears when the text exceeds the area.
  MEHRFELD->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MEHRFELD->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MEHRFELD->setFont(bold("Courier", 8));
  const QFont button = bold("MS Sans Serif", 8);
  // The group button may be null here, hence the test in the loop.
  for (QPushButton* b : {SCHALTGRUPPE_BUTTON, SCHALTLOESCHEN_BUTTON, SCHALTSPEICHERN_BUTTON, SCHALTOEFFNEN_BUTTON,
                         SCHALTHILFE_BUTTON, SCHALTBEENDEN_BUTTON, SCHALTDRUCKEN_BUTTON})
    if (b != nullptr) b->setFont(button);
  TEXT1->setFont(bold("MS Sans Serif", 10));
  if (!group_button) {
    // The width the group button would have had, in the form's pixels.
    const library::FormSpec& form = editor_form(false);
    // The size comes from the full table, because the form without the button has no entry for it.
    // With a horizontal base unit of 6 pixels, 64 units are 64 x 6 / 4 = 96 pixels; the label
    // grows from 144 to 144 + 96 + 5 = 245 and, starting at 3, ends at 248, just before the next
    // button at 252.
    const QRect group = library::dialog_to_pixels(editor_controls()[1].spec.dlu, library::dialog_base_units(form.font));
    // Must happen in this constructor: the derived editor records the control geometry afterwards
    // as its design layout, and the wider label has to be part of it.
    TEXT1->resize(TEXT1->width() + group.width() + 5, TEXT1->height());
  }

  END_FORM(args, {"DTADATEIEDITOR_UI", "Editor", "Anlegen und Editieren einer Datei"});
}

}  // namespace bx::batch
