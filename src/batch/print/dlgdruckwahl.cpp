/*
 * Builds a small dialog of four push buttons from a table of controls and turns the button pressed
 * into an integer. The base class creates the controls, keeps pointers to the buttons and gives
 * them fonts and status tips; the derived class connects each button to done() with its own code.
 * SHOW() runs the dialog through the ModalDialogs service, and RESULT() then reads the code that
 * done() stored.
 */
#include "batch/print/dlgdruckwahl.h"

#include <QLabel>
#include <QPushButton>
#include <array>
#include <utility>

#include "library/functions/window_func.h"
#include "library/windows/form_builder.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/service.h"

namespace bx::batch {

namespace {

using library::ControlKind;

QFont sans_serif(int points, bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"), points);
  f.setBold(bold);
  return f;
}

// Made on the first call, not at program start, because a QFont needs the running Qt application.
// The names are the keys by which the constructor fetches the controls, so both places must change
// together.
const library::FormSpec& form_spec() {
  static const library::FormSpec spec{
      QSize(259, 39),
      sans_serif(8, false),
      {
          {100, "FENSTERINHALT", ControlKind::PushButton, "Fensterinhalt", QRect(132, 25, 60, 14)},
          {101, "GRUPPENFELD1", ControlKind::GroupBox, "", QRect(4, 0, 252, 22)},
          {102, "FESTERTEXT1", ControlKind::Text, "Zu druckende Information bitte anklicken!", QRect(8, 7, 244, 12),
           Qt::AlignHCenter},
          {103, "STEUERDATEI", ControlKind::PushButton, "Steuerdatei", QRect(4, 25, 60, 14)},
          {104, "AUSGABEDATEI", ControlKind::PushButton, "Ausgabedatei", QRect(68, 25, 60, 14)},
          {105, "ABBRECHEN", ControlKind::PushButton, "Abbrechen", QRect(196, 25, 60, 14)},
      }};
  return spec;
}

}  // namespace

DLGDRUCKWAHL_UI::DLGDRUCKWAHL_UI(QWidget* owner, std::any xExtra)
    : DLGDRUCKWAHL_UI(library::FormArgs{owner, 0, nullptr, std::move(xExtra)}) {}

DLGDRUCKWAHL_UI::DLGDRUCKWAHL_UI(const library::FormArgs& args) : library::GDIALOGWINDOW(args, true) {
  PREINIT(args);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const library::FormControls form = library::build_form(control_surface(), form_spec());
  FENSTERINHALT = form.get<QPushButton>("FENSTERINHALT");
  STEUERDATEI = form.get<QPushButton>("STEUERDATEI");
  AUSGABEDATEI = form.get<QPushButton>("AUSGABEDATEI");
  ABBRECHEN = form.get<QPushButton>("ABBRECHEN");
  const QFont button = sans_serif(8, true);
  const std::array<std::pair<QPushButton*, const char*>, 4> descriptions = {{
      {FENSTERINHALT, "Fensterinhalt drucken"},
      {STEUERDATEI, "Steuerdatei drucken"},
      {AUSGABEDATEI, "Ausgabedatei drucken"},
      {ABBRECHEN, "Keine Datei drucken"},
  }};
  for (const auto& [b, description] : descriptions) {
    b->setFont(button);
    b->setStatusTip(platform::to_qstring(description));
  }
  form.get<QLabel>("FESTERTEXT1")->setFont(sans_serif(10, true));
  library::fit_surface_to_controls(*this, form);
  // size() is read at this moment, so the call must come after the fitting; made earlier, it would
  // freeze the window at its unfitted size.
  setFixedSize(size());
  END_FORM(args, {"DLGDRUCKWAHL_UI", "Ausdruck einer Datei", ""});
}

DLGDRUCKWAHL::DLGDRUCKWAHL(QWidget* owner) : DLGDRUCKWAHL_UI(owner) {
  library::FENZENTRIEREN(*this);
  QObject::connect(STEUERDATEI, &QPushButton::clicked, this, [this] { done(kSteuerdatei); });
  QObject::connect(AUSGABEDATEI, &QPushButton::clicked, this, [this] { done(kAusgabedatei); });
  QObject::connect(FENSTERINHALT, &QPushButton::clicked, this, [this] { done(kFensterinhalt); });
  // 0 equals QDialog::Rejected, so this button and a dismissed dialog look the same to the caller,
  // and no print choice may use that code.
  QObject::connect(ABBRECHEN, &QPushButton::clicked, this, [this] { done(0); });
}

int DLGDRUCKWAHL::SHOW() {
  platform::ui<platform::ModalDialogs>().run(*this);
  return RESULT();
}

}  // namespace bx::batch
