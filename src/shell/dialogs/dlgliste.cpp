/*
 * Builds the chooser from a static form description and turns each way of ending it into one
 * integer passed to done(). The form class lays out and styles the controls; the derived class
 * fills the list, connects the signals and chooses the starting row. A click, the button and an
 * activated entry all end in WEITER, which reads the selection, while Escape goes straight to
 * done(0). SHOW runs the dialog through the modal service and then reads the same integer back
 * through RESULT.
 */
#include "shell/dialogs/dlgliste.h"

#include <QLabel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "library/controls/gtransgroupbox.h"
#include "library/controls/simple_combo_box.h"
#include "library/functions/window_func.h"
#include "library/windows/form_builder.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/service.h"
#include "platform/text/cp1252.h"

namespace bx::shell {

using namespace platform::literals;

namespace {

QFont sans_serif(int points, bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"), points);
  f.setBold(bold);
  return f;
}

}  // namespace

const library::FormSpec& DLGLISTE_UI::form_spec() {
  using library::ControlKind;
  // Built on the first call and shared by later ones. The names are the keys by which the
  // constructor fetches the controls, so both places must change together.
  static const library::FormSpec spec{
      QSize(228, 153),
      sans_serif(8, false),
      {
          {100, "GRUPPENFELD1", ControlKind::GroupBox, "", QRect(0, 0, 168, 22)},
          {101, "WEITER", ControlKind::PushButton, "Weiter", QRect(171, 4, 55, 18)},
          {102, "FESTERTEXT1", ControlKind::Text, std::string("Bitte wählen Sie einen Eintrag aus!"_cp),
           QRect(3, 7, 161, 11), Qt::AlignHCenter},
          {103, "COMBOBOX", ControlKind::SimpleComboBox, "", QRect(0, 25, 226, 126)},
      }};
  return spec;
}

DLGLISTE_UI::DLGLISTE_UI(QWidget* owner, std::any xExtra)
    : DLGLISTE_UI(library::FormArgs{owner, 0, nullptr, std::move(xExtra)}) {}

DLGLISTE_UI::DLGLISTE_UI(const library::FormArgs& args) : library::GDIALOGWINDOW(args, true) {
  PREINIT(args);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const library::FormControls form = library::build_form(control_surface(), form_spec());
  GRUPPENFELD1 = form.get<library::GTRANSGROUPBOX>("GRUPPENFELD1");
  WEITER_BUTTON = form.get<QPushButton>("WEITER");
  FESTERTEXT1 = form.get<QLabel>("FESTERTEXT1");
  COMBOBOX = form.get<library::SimpleComboBox>("COMBOBOX");
  FESTERTEXT1->setFont(sans_serif(10, true));
  COMBOBOX->setFont(sans_serif(8, true));
  // The result is a row number, so the rows must stay in the order of the caller's entries.
  COMBOBOX->setSortingEnabled(false);
  COMBOBOX->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFixedSize(size());
  setStatusTip(QStringLiteral("Auswahl"));
  END_FORM(args, {"DLGLISTE_UI", "Auswahl", "Auswahl"});
}

DLGLISTE::DLGLISTE(QWidget* owner, const std::vector<std::string>& aEntries, std::optional<bool> lPreselect)
    : DLGLISTE_UI(owner) {
  library::FENZENTRIEREN(*this);
  for (const std::string& entry : aEntries) COMBOBOX->addItem(platform::to_qstring(entry));
  // A missing option counts as true, so only an explicit false leaves the list without a starting
  // entry.
  if (lPreselect.value_or(true) && !aEntries.empty()) COMBOBOX->setCurrentRow(0);
  QObject::connect(WEITER_BUTTON, &QPushButton::clicked, this, [this] { WEITER(); });
  QObject::connect(COMBOBOX, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { LISTBOXCLICK(item); });
  // Return (or a double click) on the chosen entry takes it like a click; an entry that typing in
  // the edit line chose is taken by Return too, but typing alone ends nothing.
  QObject::connect(COMBOBOX, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // An entry can be current, and so be activated, without being selected; that is ignored here.
    if (item->isSelected()) LISTBOXCLICK();
  });
  COMBOBOX->setFocus();
}

int DLGLISTE::SHOW() {
  platform::ui<platform::ModalDialogs>().run(*this);
  return RESULT();
}

void DLGLISTE::WEITER() {
  // The chosen entry is the selected one: the list view makes an entry current on focus without
  // selecting it, which is no choice.
  const QModelIndexList chosen = COMBOBOX->selectionModel()->selectedIndexes();
  // Row 0 gives 1 and row 2 gives 3, which keeps 0 free for "no choice".
  done(chosen.isEmpty() ? 0 : chosen.front().row() + 1);
}

void DLGLISTE::LISTBOXCLICK(QListWidgetItem* oItem) {
  // Must come before WEITER, which looks at the selection and not at the clicked item.
  if (oItem != nullptr) COMBOBOX->setCurrentItem(oItem);
  WEITER();
}

void DLGLISTE::keyPressEvent(QKeyEvent* e) {
  // Escape cancels, whatever entry is highlighted, as the close box does.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    done(0);
    return;
  }
  // Other keys, and Escape with a modifier, keep their usual handling.
  DLGLISTE_UI::keyPressEvent(e);
}

}  // namespace bx::shell
