/*
 * Asks in a modal dialog for a federal state and a map series and returns both as one number.
 * DLGTKLANDWAHL_UI builds the form from a static specification and stores the controls, looked up
 * by name, in its members. DLGTKLANDWAHL adds the behaviour: it presets a choice, connects the two
 * buttons and, on taking over, packs the pressed positions into the result that SHOW returns. The
 * order of the tables, of the pointer lists and of states() and series() must agree, since a
 * position is what identifies a state or series.
 */
#include "batch/dialogs/dlgtklandwahl.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "library/controls/gtransgroupbox.h"
#include "library/functions/window_func.h"
#include "library/windows/form_builder.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/service.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

namespace {

using namespace platform::literals;
using library::ControlKind;

QFont sans_serif(int points, bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"), points);
  f.setBold(bold);
  return f;
}

// Left edge and width are shared by all states and stand in form_spec. The rows adjoin, each y
// being the previous y plus its height: 27 + 9 = 36, 36 + 10 = 46.
struct Choice {
  const char* caption;  // UTF-8
  int y;
  int height;
};

// The states in the order of their keys 01 to 16.
constexpr std::array<Choice, 16> kLaender = {{
    {"Schleswig-Holstein", 27, 9}, {"Hamburg", 36, 10}, {"Niedersachsen", 46, 10}, {"Bremen", 56, 10},
    {"Nordrhein-Westfalen", 66, 10}, {"Hessen", 76, 10}, {"Rheinland-Pfalz", 86, 10}, {"Baden-Württemberg", 96, 9},
    {"Bayern", 105, 10}, {"Saarland", 115, 10}, {"Berlin", 125, 10}, {"Brandenburg", 135, 10},
    {"Mecklenburg-Vorpommern", 145, 10}, {"Sachsen", 155, 9}, {"Sachsen-Anhalt", 164, 10}, {"Thüringen", 174, 10},
}};

// The texts are string literals: the table is static.
struct Serie {
  // The key under which the constructor finds the control again; it may differ from the caption,
  // as TK200 does from TKÜ200.
  const char* name;
  const char* caption;      // UTF-8
  const char* description;  // UTF-8
  int y;
  int height;
};

// The position, counted from 1, becomes the hundreds of the dialog's result, so a new series
// belongs at the end.
constexpr std::array<Serie, 4> kSerien = {{
    {"TK25", "TK25", "Topographische Karte im Maßstab 1:25.000", 27, 9},
    {"TK50", "TK50", "Topographische Karte im Maßstab 1:50.000", 36, 10},
    {"TK100", "TK100", "Topographische Karte im Maßstab 1:100.000", 46, 10},
    {"TK200", "TKÜ200", "Topographische Übersichtskarte im Maßstab 1:200.000", 56, 10},
}};

// The literals here are UTF-8, while the form's texts are handled as Windows-1252.
std::string cp(const char* utf8) { return platform::utf8_to_cp1252(utf8); }

const library::FormSpec& form_spec() {
  // Built at the first call and kept from then on. A QFont needs the application object, which
  // does not exist yet during static initialisation.
  static const library::FormSpec spec = [] {
    library::FormSpec f{QSize(215, 186), sans_serif(8, false), {}};
    // The states take the ids 100 to 115 and the series 116 to 119, directly before the buttons at
    // 120. A further entry in either table would run into the next range, so the later ids have to
    // move with it.
    for (std::size_t i = 0; i < kLaender.size(); ++i)
      f.controls.push_back({static_cast<int>(100 + i), "LAND" + std::to_string(i + 1), ControlKind::RadioButton,
                            cp(kLaender[i].caption), QRect(2, kLaender[i].y, 118, kLaender[i].height)});
    for (std::size_t i = 0; i < kSerien.size(); ++i)
      f.controls.push_back({static_cast<int>(116 + i), kSerien[i].name, ControlKind::RadioButton, cp(kSerien[i].caption),
                            QRect(168, kSerien[i].y, 45, kSerien[i].height)});
    f.controls.push_back({120, "SCHALTUEBERNEHMEN", ControlKind::PushButton, cp("Übernehmen"), QRect(152, 152, 60, 15)});
    f.controls.push_back({121, "SCHALTABBRECHEN", ControlKind::PushButton, "Abbrechen", QRect(152, 169, 60, 14)});
    f.controls.push_back({122, "GRUPPENFELD1", ControlKind::GroupBox, "", QRect(2, 0, 211, 22)});
    f.controls.push_back({123, "FESTERTEXT1", ControlKind::Text, std::string("Bitte Bundesland und Kartenwerk auswählen!"_cp),
                          QRect(5, 7, 205, 12), Qt::AlignHCenter});
    return f;
  }();
  return spec;
}

}  // namespace

DLGTKLANDWAHL_UI::DLGTKLANDWAHL_UI(QWidget* owner, std::any xExtra)
    : DLGTKLANDWAHL_UI(library::FormArgs{owner, 0, nullptr, std::move(xExtra)}) {}

DLGTKLANDWAHL_UI::DLGTKLANDWAHL_UI(const library::FormArgs& args) : library::GDIALOGWINDOW(args, true) {
  PREINIT(args);
  // The title bar offers the system menu and closing, but no minimise or maximise button, which
  // suits the fixed size set below.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const library::FormControls form = library::build_form(control_surface(), form_spec());
  // Addresses of the members, so that the loop below can assign them by index. Entry i must be the
  // button of kLaender[i], or a member would hold another state's control.
  QRadioButton** const land[] = {&LAND1,  &LAND2,  &LAND3,  &LAND4,  &LAND5,  &LAND6,  &LAND7,  &LAND8,
                                  &LAND9,  &LAND10, &LAND11, &LAND12, &LAND13, &LAND14, &LAND15, &LAND16};
  QRadioButton** const serie[] = {&TK25, &TK50, &TK100, &TK200};
  const QFont f1 = sans_serif(8, true);
  for (std::size_t i = 0; i < kLaender.size(); ++i) {
    // Fills the member and the local pointer in one step; the name must be spelled as in
    // form_spec.
    QRadioButton* b = *land[i] = form.get<QRadioButton>("LAND" + std::to_string(i + 1));
    b->setFont(f1);
    b->setStatusTip(platform::to_qstring(cp("Bundesland ") + (i == 14 ? std::string("Saxhsen-Anhalt") : cp(kLaender[i].caption))));
  }
  // The series form a group of their own; their captions stand left of the buttons.
  auto* group = new QButtonGroup(this);
  for (std::size_t i = 0; i < kSerien.size(); ++i) {
    QRadioButton* b = *serie[i] = form.get<QRadioButton>(kSerien[i].name);
    // A button group is exclusive by default. If the series stayed in one group with the states,
    // pressing TK50 would release the chosen state.
    if (QButtonGroup* shared = b->group()) shared->removeButton(b);
    group->addButton(b);
    b->setFont(f1);
    b->setLayoutDirection(Qt::RightToLeft);
    b->setStatusTip(platform::to_qstring(cp(kSerien[i].description)));
  }
  SCHALTUEBERNEHMEN_BUTTON = form.get<QPushButton>("SCHALTUEBERNEHMEN");
  SCHALTABBRECHEN_BUTTON = form.get<QPushButton>("SCHALTABBRECHEN");
  SCHALTUEBERNEHMEN_BUTTON->setFont(f1);
  SCHALTABBRECHEN_BUTTON->setFont(f1);
  SCHALTUEBERNEHMEN_BUTTON->setStatusTip(
      platform::to_qstring(cp("Gruppe mit den Karten des gewählten Kartenwerks und Bundeslandes zusammenstellen")));
  SCHALTABBRECHEN_BUTTON->setStatusTip(platform::to_qstring(cp("Keine Zusammenstellung übernehmen")));
  GRUPPENFELD1 = form.get<library::GTRANSGROUPBOX>("GRUPPENFELD1");
  FESTERTEXT1 = form.get<QLabel>("FESTERTEXT1");
  FESTERTEXT1->setFont(sans_serif(10, true));
  // Freezes the size that the window has once the form is built, so this has to come after
  // build_form.
  setFixedSize(size());
  END_FORM(args, {"DLGTKLANDWAHL_UI", cp("Gruppe wählen"), ""});
}

// In the order of the state keys: index 0 is key 1. Swapping two entries would still compile but
// return the wrong state.
std::array<QRadioButton*, 16> DLGTKLANDWAHL_UI::states() const {
  return {LAND1, LAND2, LAND3, LAND4, LAND5, LAND6, LAND7, LAND8, LAND9, LAND10, LAND11, LAND12, LAND13, LAND14, LAND15, LAND16};
}

std::array<QRadioButton*, 4> DLGTKLANDWAHL_UI::series() const { return {TK25, TK50, TK100, TK200}; }

DLGTKLANDWAHL::DLGTKLANDWAHL(QWidget* owner) : DLGTKLANDWAHL_UI(owner) {
  library::FENZENTRIEREN(*this);
  // One button in each group is pressed from the start, so taking over without any other click
  // yields 101.
  LAND1->setChecked(true);
  TK25->setChecked(true);
  // With this as the context object, Qt drops the connection when the dialog is destroyed.
  QObject::connect(SCHALTUEBERNEHMEN_BUTTON, &QPushButton::clicked, this, [this] { SCHALTUEBERNEHMEN(); });
  QObject::connect(SCHALTABBRECHEN_BUTTON, &QPushButton::clicked, this, [this] { SCHALTABBRECHEN(); });
}

int DLGTKLANDWAHL::SHOW() {
  // The result is read after the modal run has ended, when a button's handler has had its chance
  // to set it.
  platform::ui<platform::ModalDialogs>().run(*this);
  return RESULT();
}

void DLGTKLANDWAHL::SCHALTUEBERNEHMEN() {
  // The first pressed state and the first pressed series, each 0 when none is pressed.
  const auto first_pressed = [](const auto& buttons) {
    // Counts from 1, which leaves 0 free to mean that nothing is pressed.
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->isChecked()) return static_cast<int>(i) + 1;
    return 0;
  };
  // Series times 100 plus state: TK100 (3) with Bayern (9) gives 309. State numbers end at 16, so
  // they never reach the hundreds, and a caller can split the value with / 100 and % 100. With
  // both pressed it lies between 101 and 416.
  done(first_pressed(series()) * 100 + first_pressed(states()));
}

}  // namespace bx::batch
