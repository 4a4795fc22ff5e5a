/*
 * Runs the coordinate mask, in which an edited input field starts a computation whose results fill
 * the whole mask. A focus change records the field whose text was edited, WERTEBERECHNEN computes
 * from it and its partner, and AKTUALISIEREN writes the record in KARTENPARAMETER back to the
 * edits. One table ties the input names to partners, lengths and record members; lookups, marking
 * and refresh go by it. Because filling an edit also reports a change, the refresh must end by
 * resetting the last changed field and the marking.
 */
#include "mask/koordmaske/dtakoordmaske.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <utility>

#include "core/lookup/lookups.h"
#include "core/current_position/kartenparameter.h"
#include "core/services.h"
#include "library/controls/gformpushbutton.h"
#include "platform/qt/qtext.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "shell/busy_flag.h"

namespace bx::mask {

namespace {

using namespace platform::literals;
using core::KARTENPARAMETER;

struct Eingabe {
  // The texts are string literals: the table is static.
  std::string_view name;
  std::string_view partner;  // the other field of a pair, "" for a single field
  bool first;                // easting or longitude of its pair (or a single field)
  int max_len;               // 0: none
  std::string core::Kartenparameter::*field;
};

// The two entries of a pair name each other as partner, and exactly one of them is first. Each
// name must also be that of an edit in the mask, because AKTUALISIEREN looks it up without a
// check.
constexpr std::array<Eingabe, 12> kEingabeTabelle = {{
    {"GKRECHTS", "GKHOCH", true, 7, &core::Kartenparameter::cGkRechts},
    {"GKHOCH", "GKRECHTS", false, 7, &core::Kartenparameter::cGkHoch},
    {"GEOLANGGR", "GEOBREITGR", true, 8, &core::Kartenparameter::cGeoLangGr},
    {"GEOBREITGR", "GEOLANGGR", false, 8, &core::Kartenparameter::cGeoBreitGr},
    {"GEOLANGDEZ", "GEOBREITDEZ", true, 9, &core::Kartenparameter::cGeoLangDez},
    {"GEOBREITDEZ", "GEOLANGDEZ", false, 9, &core::Kartenparameter::cGeoBreitDez},
    {"UTMOST", "UTMNORD", true, 8, &core::Kartenparameter::cUtmOst},
    {"UTMNORD", "UTMOST", false, 7, &core::Kartenparameter::cUtmNord},
    {"BLATTNUMMER", "", true, 4, &core::Kartenparameter::cBlattNummer1},
    {"BLATTNAME", "", true, 0, &core::Kartenparameter::cBlattName1},
    {"ORTSNAME", "", true, 0, &core::Kartenparameter::cOrtsName},
    {"ORTSID", "", true, 8, &core::Kartenparameter::cOrtsId},
}};

// Null for a name that is no input, such as an output field or the empty name; the callers use
// this to tell inputs from other controls.
const Eingabe* eingabe(std::string_view name) {
  for (const Eingabe& e : kEingabeTabelle)
    if (e.name == name) return &e;
  return nullptr;
}

std::string name_of(const QWidget& w) { return platform::from_qstring(w.objectName()); }

std::string text_of(const QLineEdit& e) { return platform::from_qstring(e.text()); }

void set_text(QLineEdit& e, const std::string& text) { e.setText(platform::to_qstring(text)); }

const std::string kKeinWert =
    std::string("Es ist kein Wert für die Berechnung neuer Kartenparameter eingetragen worden!"_cp);

}  // namespace

// 0 stands both for an input without a limit and for a name outside the table, so EDITCHANGE
// leaves output fields uncut.
int eingabe_max_laenge(std::string_view cName) {
  const Eingabe* e = eingabe(cName);
  return e != nullptr ? e->max_len : 0;
}

std::string_view eingabe_partner(std::string_view cName) {
  const Eingabe* e = eingabe(cName);
  return e != nullptr ? e->partner : std::string_view();
}

// The table check comes first: without it a single field, whose partner is empty, would form a
// group with the empty name.
bool gleiche_gruppe(std::string_view a, std::string_view b) {
  if (eingabe(a) == nullptr || eingabe(b) == nullptr) return false;
  return a == b || eingabe_partner(a) == b;
}

DTAKOORDMASKE::DTAKOORDMASKE(QWidget* owner, MaskHost& host, Berechnen berechnen)
    : DTAKOORDMASKE_UI(owner), host_(host), berechnen_(std::move(berechnen)) {
  host_.set_mask(this);
  // Borderless inside the main window.
  setWindowFlags(Qt::Widget);
  for (std::string_view name : kEingaben) {
    QLineEdit* e = edit(name);
    _AEINGABEN.push_back(e);
    // The filter reports the focus changes that decide which field is computed.
    e->installEventFilter(this);
  }
  for (std::string_view name : kAusgaben) _AAUSGABEN.push_back(control(name));
  // Every single-line edit of the mask reports its changes, also those the program makes.
  for (const auto& entry : controls().entries())
    if (auto* e = qobject_cast<QLineEdit*>(entry.widget)) {
      QObject::connect(e, &QLineEdit::textChanged, this, [this, e] { EDITCHANGE(*e); });
    }
  // clicked comes from a click, not from setChecked, so a filter button set by the program does
  // not call ORTSFILTER.
  for (QRadioButton* filter : {FILTER1, FILTER2})
    QObject::connect(filter, &QRadioButton::clicked, this, [this, filter] { BUTTONCLICK(*filter); });
  BUTBERECHNEN_BUTTON->set_action([this] { BUTBERECHNEN(); });
  BUTMAPSERVICEINFO_BUTTON->SETFORM(2);
  BUTBERECHNEN_BUTTON->SETFORM(6);
  BUTMAPSERVICEINFO_BUTTON->set_action([this] { BUTMAPSERVICEINFO(); });
  const std::array<std::pair<std::string_view, void (DTAKOORDMASKE::*)()>, 8> buttons = {{
      {"BUTHILFE", &DTAKOORDMASKE::BUTHILFE},
      {"BUTBEENDEN", &DTAKOORDMASKE::BUTBEENDEN},
      {"BUTDRUCKEN", &DTAKOORDMASKE::BUTDRUCKEN},
      {"BUTWEITERETK25", &DTAKOORDMASKE::BUTWEITERETK25},
      {"BUTORVELIN", &DTAKOORDMASKE::BUTORVELIN},
      {"BUTMAPSERVICEOTM", &DTAKOORDMASKE::BUTMAPSERVICEOTM},
      {"BUTMAPSERVICEGM", &DTAKOORDMASKE::BUTMAPSERVICEGM},
      {"BUTMAPSERVICEGE", &DTAKOORDMASKE::BUTMAPSERVICEGE},
  }};
  // h copies the member pointer, because the table is local and gone by the time a button is
  // clicked.
  for (const auto& [name, handler] : buttons)
    QObject::connect(control_as<QPushButton>(name), &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });

  PROFILLADEN();
  FARBENNEU();
  GROESSENEU();
  TOOLTIPNEU();
  if (!core::lPositionUngueltig) {
    SETFILTERBUTTONS();
    AKTUALISIEREN();
  }
  // Filling the edits does not count as input: the first computation needs a field the user has
  // edited.
  _OEINGABEFELD = nullptr;
}

// The reference to *host is taken before the pointer moves. Moving a unique_ptr leaves the object
// where it is, so host_ stays valid.
DTAKOORDMASKE::DTAKOORDMASKE(QWidget* owner, std::unique_ptr<MaskHost> host, Berechnen berechnen)
    : DTAKOORDMASKE(owner, *host, std::move(berechnen)) {
  owned_host_ = std::move(host);
}

// Members are destroyed after this body, so host_ can still be used here even when the mask owns
// the host.
DTAKOORDMASKE::~DTAKOORDMASKE() {
  PROFILSICHERN();
  host_.set_mask(nullptr);
}

// ---- input ----

void DTAKOORDMASKE::EDITCHANGE(QLineEdit& oEdit) {
  const std::string name = name_of(oEdit);
  // The marking moves only when another field changes, not at every keystroke.
  if (name != _CLETZTESFELD) {
    FARBEAKTUAL(name);
    _CLETZTESFELD = name;
  }
  const int max = eingabe_max_laenge(name);
  if (max == 0) return;
  QString text = oEdit.text();
  if (text.size() <= max) return;
  // Typing at the end of a full field drops the new character; typing inside it overwrites the
  // character behind the caret. Setting the text notifies again, so an overlong paste is cut
  // step by step until it fits.
  const bool had_selection = oEdit.hasSelectedText();
  // Caret and selection are read before setText, which moves the caret to the end, and are put
  // back afterwards.
  const int start = had_selection ? oEdit.selectionStart() : oEdit.cursorPosition();
  const int length = had_selection ? static_cast<int>(oEdit.selectedText().size()) : 0;
  // With a limit of 4, a 5 typed after 1234 leaves the caret at 5, and truncating restores 1234.
  // An X typed after the 1 gives 1X234 with the caret at 2; removing the character there leaves
  // 1X34.
  if (start > max)
    text.truncate(max);
  else
    text.remove(start, 1);
  oEdit.setText(text);
  if (had_selection)
    oEdit.setSelection(start, length);
  else
    oEdit.setCursorPosition(start);
}

// Gaining the focus stores the trimmed text; losing it makes this the field to compute only if the
// text differs. Passing through a field or adding blanks at its ends therefore keeps the earlier
// input field.
void DTAKOORDMASKE::EDITFOCUSCHANGE(QLineEdit& oEdit, bool lGained) {
  if (eingabe(name_of(oEdit)) == nullptr) return;
  const std::string text = platform::all_trim(text_of(oEdit));
  if (lGained)
    focus_text_ = text;
  else if (text != focus_text_)
    _OEINGABEFELD = &oEdit;
}

void DTAKOORDMASKE::TASTE(QWidget& /*oControl*/, QKeyEvent& oKey) {
  const bool is_return = oKey.key() == Qt::Key_Return || oKey.key() == Qt::Key_Enter;
  // A refresh clears _CLETZTESFELD, so Return does nothing until an edit has changed again.
  if (!is_return || _CLETZTESFELD.empty()) return;
  // The focus moves first, so that the edited field's focus rule records it.
  BUTBERECHNEN_BUTTON->setFocus(Qt::OtherFocusReason);
  BUTBERECHNEN();
}

bool DTAKOORDMASKE::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (w != nullptr) {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        if (auto* e = qobject_cast<QLineEdit*>(w)) EDITFOCUSCHANGE(*e, event->type() == QEvent::FocusIn);
        break;
      default: break;
    }
  }
  // The event is only observed here; the base class decides whether it goes on to the edit.
  return DTAKOORDMASKE_UI::eventFilter(watched, event);
}

void DTAKOORDMASKE::FOCUSNEU(std::string_view cName) {
  if (eingabe(cName) == nullptr) return;
  edit(cName)->setFocus(Qt::OtherFocusReason);
}

// ---- colours of the fields ----

void DTAKOORDMASKE::set_brush(QWidget& w, const QBrush& brush) {
  // palette() returns a constant reference, so a copy is changed and set back; the other colours
  // stay as they were.
  QPalette p = w.palette();
  p.setBrush(QPalette::Base, brush);
  w.setPalette(p);
}

QBrush DTAKOORDMASKE::brush_of(const QWidget& w) { return w.palette().brush(QPalette::Base); }

// Moves the marking to the group of cName: the group marked before gets brush 0, the new one brush
// 2. Within one pair the first step is skipped. A name outside the table, such as the empty one,
// just removes the marking.
void DTAKOORDMASKE::FARBEAKTUAL(std::string_view cName) {
  const MaskSettings& s = host_.settings();
  const auto paint_group = [this](std::string_view name, const QBrush& brush) {
    set_brush(*edit(name), brush);
    if (!eingabe_partner(name).empty()) set_brush(*edit(eingabe_partner(name)), brush);
  };
  if (eingabe(_CMARKIERT) != nullptr && !gleiche_gruppe(_CMARKIERT, cName)) paint_group(_CMARKIERT, s.aFarbPinsel[0]);
  if (eingabe(cName) != nullptr) paint_group(cName, s.aFarbPinsel[2]);
  _CMARKIERT = std::string(cName);
}

// ---- computation ----

void DTAKOORDMASKE::CONTROLSEIN() {
  controls_ein_ = true;
  BUTWEITERETK25_BUTTON->setEnabled(true);
}

void DTAKOORDMASKE::CONTROLSAUS() {
  controls_ein_ = false;
  BUTWEITERETK25_BUTTON->setEnabled(false);
}

void DTAKOORDMASKE::BUTBERECHNEN() {
  host_.hide_messages();
  WERTEBERECHNEN();
}

void DTAKOORDMASKE::WERTEBERECHNEN() {
  // Kept from before the computation, which overwrites the record, to see later whether the
  // position moved.
  const double gk_rechts = KARTENPARAMETER.fGkRechts;
  const double gk_hoch = KARTENPARAMETER.fGkHoch;
  // Tested before the missing input, so a call during a running computation ends without a hint.
  if (shell::lBerechnungAktiv) return;
  if (_OEINGABEFELD == nullptr) {
    core::services().hint(kKeinWert);
    return;
  }
  const shell::BusyScope busy;
  const std::string name = name_of(*_OEINGABEFELD);
  // The lookup cannot be null, because EDITFOCUSCHANGE stores only fields of the table.
  const Eingabe& e = *eingabe(name);
  std::string wert1 = text_of(*_OEINGABEFELD);
  std::string wert2;
  // The easting or longitude goes first, whichever field was edited. For GKHOCH, wert1 starts as
  // the northing; the exchange moves it to wert2 and puts the text of GKRECHTS in its place, while
  // name stays GKHOCH.
  if (!e.partner.empty()) {
    std::string partner = text_of(*edit(e.partner));
    if (e.first)
      wert2 = std::move(partner);
    else
      wert2 = std::exchange(wert1, std::move(partner));
  }
  bool ok = berechnen_(name, wert1, wert2);
  if (ok) {
    suche(name);
    // A chosen entry that cannot be computed leaves an empty record: a failure like any other.
    ok = !core::lPositionUngueltig;
  }
  if (ok) {
    CONTROLSEIN();
    // If the position is the same as before, nothing is refreshed and the input field stays set,
    // so the next computation starts from it again. It also stays set after a failure.
    if (KARTENPARAMETER.fGkRechts != gk_rechts || KARTENPARAMETER.fGkHoch != gk_hoch) {
      AKTUALISIEREN();
      host_.ALLEAKTUALISIEREN();
      _OEINGABEFELD = nullptr;
    }
  } else {
    CONTROLSAUS();
  }
  // Reached after success and failure alike; clearing the name makes each focus request count
  // once.
  if (!core::cFokusFeld.empty()) {
    FOCUSNEU(core::cFokusFeld);
    core::cFokusFeld.clear();
  }
}

// Coordinate inputs match no branch: a search follows only for a sheet or a place.
void DTAKOORDMASKE::suche(std::string_view cName) {
  if (cName == "BLATTNUMMER") SUCHEBLATTNUMMERN();
  else if (cName == "BLATTNAME") SUCHEBLATTNAMEN();
  else if (cName == "ORTSNAME") SUCHEORTSNAMEN();
  else if (cName == "ORTSID") SUCHEORTSIDS();
}

void DTAKOORDMASKE::BUTTONCLICK(const QAbstractButton& oControl) {
  const std::string name = name_of(oControl);
  if (name == "FILTER1") host_.ORTSFILTER(1);
  else if (name == "FILTER2") host_.ORTSFILTER(2);
}

// ---- refresh ----

void DTAKOORDMASKE::AKTUALISIEREN() {
  const core::Kartenparameter& k = KARTENPARAMETER;
  // Each text that changes here runs EDITCHANGE, which marks the field and cuts the text to the
  // field's limit.
  for (const Eingabe& e : kEingabeTabelle) set_text(*edit(e.name), k.*e.field);
  TEXTMERIWEST->setText(platform::to_qstring(k.cWestHinweis));
  TEXTMERIOST->setText(platform::to_qstring(k.cOstHinweis));
  set_text(*edit("GKRECHTSWEST"), k.cWestGkRechts);
  set_text(*edit("GKHOCHWEST"), k.cWestGkHoch);
  set_text(*edit("GKRECHTSOST"), k.cOstGkRechts);
  set_text(*edit("GKHOCHOST"), k.cOstGkHoch);
  set_text(*edit("UTMMELDE"), k.cUtmRef);
  set_text(*edit("TKKLEIN"), k.cTkKlein);
  set_text(*edit("BUNDESLAND"), k.cBundesland);
  set_text(*edit("KREIS"), k.cKreis);
  set_text(*edit("REGBEZ"), k.cRegBez);
  set_text(*edit("TKPASSENDE"), k.cBlattNummer1 + "  " + k.cWeitereTk25);
  // The address comes with CR LF line ends; the edit breaks lines at LF.
  QString address = platform::to_qstring(core::ADRESSEAUSNUMMER(k.cBlattNummer1));
  address.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  BEZUGANSCHRIFT->setPlainText(address);
  CONTROLSEIN();
  // The edits filled above have set the last changed field and moved the marking. Both are reset
  // here, so that Return waits for new input and no field looks edited.
  _CLETZTESFELD.clear();
  FARBEAKTUAL("");
}

}  // namespace bx::mask
