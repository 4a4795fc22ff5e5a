/*
 * Describes the two batch forms as tables and builds a window from either of them. Each form lists
 * its own value boxes and names the shared controls with its own ids; the two sets are merged,
 * sorted by id and kept for later windows. The constructor turns the table into a form
 * specification, has the library build the controls, and then goes over the table again for status
 * tips and fonts. The table texts are UTF-8 and are converted to CP1252 on their way to the
 * library.
 */
#include "batch/window/batch_form.h"

#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QRadioButton>

#include "library/controls/gtransgroupbox.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/title/icon.h"

namespace bx::batch {

namespace {

using K = library::ControlKind;
using F = BatchFont;

// The controls both forms share, by name; each form gives their ids.
struct Shared {
  // The texts are string literals: the table is static.
  std::string_view name;
  K kind;
  // The texts are string literals: the table is static.
  std::string_view caption;
  // Left, top, width and height in dialog units. WEIT1 with {232, 12, 154, 10} ends at 22, where
  // WEIT2 begins.
  QRect dlu;
  // The texts are string literals: the table is static.
  std::string_view description;
  // F::Dialog means that the constructor sets no font and the control keeps the one it was built
  // with.
  F font;
  Qt::Alignment align = Qt::AlignLeft;
};

// Built at the first call and returned by reference afterwards. The order of the entries has no
// effect on a form, since form() looks them up by name and sorts the result by id.
const std::vector<Shared>& shared_controls() {
  static const std::vector<Shared> shared = {
      {"WEIT1", K::CheckBox, "Zeilennummern der Steuerdatei", {232, 12, 154, 10}, "Zeilennummern der Steuerdatei ausgeben", F::F1},
      {"WEIT2", K::CheckBox, "Kommentarzeilen übernehmen", {232, 22, 154, 10}, "Kommentarzeilen aus der Steuerdatei übernehmen", F::F1},
      {"WEIT3", K::CheckBox, "Leerzeilen übernehmen", {232, 32, 154, 9}, "Leerzeilen aus der Steuerdatei übernehmen", F::F1},
      {"WEIT4", K::CheckBox, "Fehlermeldungen eintragen", {232, 41, 154, 10}, "Fehlermeldungen eintragen", F::F1},
      {"WEIT5", K::CheckBox, "Objektbeschreibungen übernehmen", {232, 51, 154, 10},
       "Objektbeschreibungen aus den Datensätzen übernehmen ", F::F1},
      {"FORMAT1", K::RadioButton, "Spaltenorientierte Ausgabe", {232, 78, 154, 10},
       "Spaltenorientierte Ausgabe (Alle Werte in eine Zeile)", F::F1},
      {"FORMAT2", K::RadioButton, "Zeilenorientierte Ausgabe", {232, 88, 154, 10},
       "Zeilenorientierte Ausgabe (Jeder Wert in eine Zeile)", F::F1},
      {"FORMAT3", K::RadioButton, "Comma Separated Values (CSV)", {232, 98, 154, 10},
       "Comma Separated Values (Die Werte stehen in Hochkommata und sind durch Semikoli voneinander getrennt)", F::F1},
      {"SCHALTOEFFNEN", K::PushButton, "Steuerdatei öffnen", {229, 130, 77, 15}, "Steuerdatei öffnen", F::F1},
      {"SCHALTBERECHNEN", K::PushButton, "Berechnen", {229, 150, 77, 14}, "Werte berechnen und in die Ausgabedatei schreiben", F::F1},
      {"SCHALTHILFE", K::PushButton, "Hilfe", {229, 169, 77, 15}, "Kontextbezogene Hilfe", F::F1},
      {"SCHALTBEENDEN", K::PushButton, "Beenden", {312, 169, 77, 15}, "Berechnung unterbrechen / Fenster schließen", F::F1},
      {"SCHALTDRUCKEN", K::PushButton, "Drucken", {312, 150, 77, 14}, "", F::F1},
      {"FELDSTEUER", K::ReadOnlyEdit, "", {2, 199, 192, 12}, "Name der geöffneten Steuerdatei", F::Dialog},
      {"FELDAUSGABE", K::ReadOnlyEdit, "", {197, 199, 192, 12}, "Name der Ausgabedatei", F::Dialog},
      {"GRUPPE1", K::GroupBox, "Auszugebende Werte", {2, 2, 224, 180}, "In die Ausgabedatei auszugebende Werte", F::F1},
      {"GRUPPE2", K::GroupBox, "Weitere Ausgaben", {229, 2, 160, 62}, "", F::F1},
      {"GRUPPE3", K::GroupBox, "Format", {229, 68, 160, 42}, "", F::F1},
      {"SYMBOL1", K::Icon, "icoApp_ui", {341, 118, 21, 19}, "", F::Dialog},
      // The two file labels are a line of their 10-point font high.
      {"TEXT1", K::Text, "Steuerdatei:", {2, 187, 192, 10}, "", F::F2},
      {"TEXT2", K::Text, "Ausgabedatei:", {197, 187, 192, 10}, "", F::F2},
      // The status line reaches from the buttons' left edge to the icon: in its font the run's
      // texts ("Berechnung abgebrochen!") are wider than the buttons' 77 units.
      {"TEXT3", K::Text, "BLATTIX", {229, 115, 110, 13}, "", F::F3, Qt::AlignHCenter},
  };
  return shared;
}

// A form: its own controls, and the shared ones by id with the print button's description.
std::vector<BatchControl> form(std::vector<BatchControl> own, const std::vector<std::pair<int, std::string_view>>& ids,
                               std::string_view print_description) {
  // Each name must be spelled as in the shared table, because a name that matches no entry adds no
  // control. The same shared entry gets different ids in the two forms: WEIT1 is 112 in the
  // geodata form and 109 in the corner form.
  for (const auto& [id, name] : ids) {
    for (const Shared& s : shared_controls()) {
      if (s.name != name) continue;
      // The print button's description is empty in the shared table and comes from the form, since
      // the two forms word it differently.
      const std::string_view description = name == "SCHALTDRUCKEN" ? print_description : s.description;
      own.push_back({id, s.name, s.kind, s.caption, s.dlu, description, s.font, s.align});
    }
  }
  // The sorted order is the one in which the controls reach build_form(). It mixes own and shared
  // controls: in the geodata form WERT1 with id 131 comes between TEXT2 (130) and TEXT3 (132). Ids
  // must be unique within a form, both for the later lookup by id and because std::sort leaves the
  // order of equal ids open.
  std::sort(own.begin(), own.end(), [](const BatchControl& a, const BatchControl& b) { return a.id < b.id; });
  return own;
}

QFont font_of(F f) {
  QFont font;
  switch (f) {
    case F::F1: font = QFont(QStringLiteral("MS Sans Serif"), 8); font.setBold(true); break;
    case F::F2: font = QFont(QStringLiteral("MS Sans Serif"), 10); font.setBold(true); break;
    case F::F3: font = QFont(QStringLiteral("Arial Black"), 10); font.setItalic(true); break;
    // Yields Qt's default font rather than the form's, which is why the constructor does not call
    // this function for F::Dialog.
    case F::Dialog: break;
  }
  return font;
}

// Converts a table text for the library: "ß", two bytes in UTF-8, becomes the single byte DF. A
// text with characters beyond ASCII has to pass through here before it is handed on as CP1252.
std::string cp(std::string_view utf8) { return platform::utf8_to_cp1252(utf8); }

}  // namespace

// Neither the ids nor the WERT numbers follow the position on the screen; the rectangles do. From
// the top come WERT14 (id 100) at 12, WERT1 (id 131) at 22 and WERT11 (id 101) at 32. To insert a
// box, the ones below it have to be moved by hand, and GRUPPE1 has to stay tall enough to enclose
// them.
const std::vector<BatchControl>& dtadateiparageo_controls() {
  static const std::vector<BatchControl> controls = form(
      {
          {100, "WERT14", K::CheckBox, "Gauß-Krüger-Koordinatenpaar (Bessel) original", {5, 12, 219, 10},
           "Gauß-Krüger-Koord. in der Originalform auflisten", F::F1},
          {101, "WERT11", K::CheckBox, "Gauß-Krüger-Koord. im westlichen Meridianstreifen", {5, 32, 219, 9},
           "Gauß-Krüger-Koord. im westlichen Meridianstreifen auflisten", F::F1},
          {102, "WERT12", K::CheckBox, "Gauß-Krüger-Koord. im östlichen Meridianstreifen", {5, 41, 219, 10},
           "Gauß-Krüger-Koord. im östlichen Meridianstreifen auflisten", F::F1},
          {103, "WERT2", K::CheckBox, "Geographisches Koordinatenpaar (Bessel) [graduell]", {5, 51, 219, 10},
           "Geographisches Koordinatenpaar (Bessel) [graduell] auflisten", F::F1},
          {104, "WERT3", K::CheckBox, "Geographisches Koordinatenpaar (Bessel) [dezimal]", {5, 61, 219, 10},
           "Geographisches Koordinatenpaar (Bessel) [dezimal] auflisten", F::F1},
          {105, "WERT4", K::CheckBox, "UTM-Koordinatenpaar (ETRS89)", {5, 71, 219, 10},
           "UTM-Koordinatenpaar (ETRS89) auflisten", F::F1},
          {106, "WERT13", K::CheckBox, "UTMref (ETRS89) [NATO-Notation]", {5, 81, 219, 10},
           "UTMref (ETRS89) [NATO-Notation] auflisten", F::F1},
          {107, "WERT5", K::CheckBox, "Blattnummer und Blattnamen der TK25 ", {5, 91, 219, 9},
           "Blattnummer und Blattnamen auflisten", F::F1},
          {108, "WERT6", K::CheckBox, "Eckkoordinaten der TK25", {5, 100, 219, 10}, "Eckkoordinaten der TK25 auflisten",
           F::F1},
          {109, "WERT7", K::CheckBox, "Zur TK 25 passende TK50 / TK100 / TKÜ200", {5, 110, 219, 10},
           "Zur TK25 passende TK50 / TK100 / TKÜ200 auflisten", F::F1},
          {110, "WERT9", K::CheckBox, "Nummern weiterer zum Blatt passender TK25", {5, 120, 219, 10},
           "Nummern weiterer zum Blatt passender TK25 auflisten", F::F1},
          {111, "WERT10", K::CheckBox, "Name der Ortschaft", {5, 130, 219, 10}, "Namen der Ortschaft auflisten", F::F1},
          {131, "WERT1", K::CheckBox, "Gauß-Krüger-Koord. im passenden Meridianstreifen", {5, 22, 219, 10},
           "Gauß-Krüger-Kood. im passenden Meridianstreifen auflisten", F::F1},
          {133, "WERT15", K::CheckBox, "Gemeinde-ID", {5, 140, 219, 10}, "Gemeinde-ID auflisten", F::F1},
          {134, "WERT18", K::CheckBox, "Bundesland", {5, 169, 219, 10}, "Bundesland auflisten", F::F1},
          {135, "WERT17", K::CheckBox, "Regierungsbezirk", {5, 160, 219, 9}, "Regierungsbezirk auflisten", F::F1},
          {136, "WERT16", K::CheckBox, "Kreis / Landkreis", {5, 150, 219, 10}, "Kreis / Landkreis auflisten", F::F1},
      },
      {{112, "WEIT1"}, {113, "WEIT2"}, {114, "WEIT3"}, {115, "WEIT4"}, {116, "WEIT5"}, {117, "FORMAT1"},
       {118, "FORMAT2"}, {119, "SCHALTOEFFNEN"}, {120, "SCHALTBERECHNEN"}, {121, "SCHALTHILFE"},
       {122, "SCHALTBEENDEN"}, {123, "FELDSTEUER"}, {124, "FELDAUSGABE"}, {125, "GRUPPE1"}, {126, "GRUPPE2"},
       {127, "GRUPPE3"}, {128, "SYMBOL1"}, {129, "TEXT1"}, {130, "TEXT2"}, {132, "TEXT3"}, {137, "FORMAT3"},
       {138, "SCHALTDRUCKEN"}},
      "Steuerdatei oder Ausgabedatei drucken");
  return controls;
}

// The WERT numbers are those of the corner items and mean something else than in the geodata form:
// WERT7 is the Gauß-Krüger corners in strip 2 here, but the matching TK50 / TK100 / TKÜ200 there.
// The numbers must agree with the item table of the corner output, or a ticked box would bring out
// another value.
const std::vector<BatchControl>& dtadateiparaeck_controls() {
  static const std::vector<BatchControl> controls = form(
      {
          {100, "WERT7", K::CheckBox, "Gauß-Krüger-Eckkoord. (Bessel) im Meridianstreifen 2", {5, 71, 219, 10},
           "Gauß-Krüger-Eckkoordinaten im Meridianstreifen 2 auflisten", F::F1},
          {101, "WERT8", K::CheckBox, "Gauß-Krüger-Eckkoord. (Bessel) im Meridianstreifen 3", {5, 81, 219, 10},
           "Gauß-Krüger-Eckkoordinaten im Meridianstreifen 3 auflisten", F::F1},
          {102, "WERT4", K::CheckBox, "Geographische Eckkoordinaten (Bessel) [graduell]", {5, 41, 219, 10},
           "Geographische Eckkoordinaten (Bessel) [graduell] auflisten", F::F1},
          {103, "WERT5", K::CheckBox, "Geographische Eckkoordinaten (Bessel) [dezimal]", {5, 51, 219, 10},
           "Geographische Eckkoordinaten (Bessel) [dezimal] auflisten", F::F1},
          {104, "WERT10", K::CheckBox, "UTM-Eckkoordinaten (ETRS89) im natürl. Meridianstr.", {5, 100, 219, 10},
           "UTM-Eckkoordinaten (ETRS89) im natürlichen Meridianstreifen auflisten", F::F1},
          {105, "WERT13", K::CheckBox, "UTMref-Eckkoordinaten (ETRS89) [NATO-Notation]", {5, 130, 219, 10},
           "UTMref (ETRS89) [NATO-Notation] ausgeben", F::F1},
          {106, "WERT2", K::CheckBox, "Blattnummer der topographischen Karte", {5, 22, 219, 10},
           "Blattnummer der topographischen Karte auflisten", F::F1},
          {107, "WERT3", K::CheckBox, "Blattname der topographischen Karte", {5, 32, 219, 9},
           "Blattnamen der topographischen Karte auflisten", F::F1},
          {108, "WERT1", K::CheckBox, "Blatttyp (Maßstab) der topographischen Karte", {5, 12, 219, 10},
           "Blatttyp (Maßstab) der topographischen Karte auflisten", F::F1},
          {128, "WERT6", K::CheckBox, "Gauß-Krüger-Eckkoord. (Bessel) im natürl. Meridianstr.", {5, 61, 219, 10},
           "Gauß-Krüger-Eckkoodinaten (Bessel) im natürlichen Meridianstreifen auflisten", F::F1},
          {131, "WERT9", K::CheckBox, "Gauß-Krüger-Eckkoord. (Bessel) im Meridianstreifen 4", {5, 91, 219, 9},
           "Gauß-Krüger-Eckkoordinaten im Meridianstreifen 4 auflisten", F::F1},
          {132, "WERT11", K::CheckBox, "UTM-Eckkoordinaten (ETRS89) im Meridianstreifen 32", {5, 110, 219, 10},
           "UTM-Eckkoordinaten (ETRS89) im Meridianstreifen 32 auflisten", F::F1},
          {133, "WERT12", K::CheckBox, "UTM-Eckkoordinaten (ETRS89) im Meridianstreifen 33", {5, 120, 219, 10},
           "UTM-Eckkoordinaten (ETRS89) im Meridianstreifen 33 auflisten", F::F1},
      },
      {{109, "WEIT1"}, {110, "WEIT2"}, {111, "WEIT3"}, {112, "WEIT4"}, {113, "WEIT5"}, {114, "FORMAT1"},
       {115, "FORMAT2"}, {116, "SCHALTOEFFNEN"}, {117, "SCHALTBERECHNEN"}, {118, "SCHALTHILFE"},
       {119, "SCHALTBEENDEN"}, {120, "FELDSTEUER"}, {121, "FELDAUSGABE"}, {122, "GRUPPE1"}, {123, "GRUPPE2"},
       {124, "GRUPPE3"}, {125, "SYMBOL1"}, {126, "TEXT1"}, {127, "TEXT2"}, {129, "TEXT3"}, {130, "FORMAT3"},
       {134, "SCHALTDRUCKEN"}},
      "Steuerdatei drucken");
  return controls;
}

// The definition refers to the table function and not to its result, so the table is built when
// the first window of this form asks for it. The name is passed on to END_FORM() at the end of the
// construction.
const BatchFormDef& DTADATEIPARAGEO_UI() {
  static const BatchFormDef form{"DTADATEIPARAGEO_UI", dtadateiparageo_controls};
  return form;
}

const BatchFormDef& DTADATEIPARAECK_UI() {
  static const BatchFormDef form{"DTADATEIPARAECK_UI", dtadateiparaeck_controls};
  return form;
}

// Packs the separate arguments into FormArgs and leaves the work to the other constructor, so that
// a form is set up in one place.
BatchFormUI::BatchFormUI(const BatchFormDef& form, QWidget* owner, int nControlId, platform::Table* oServer,
                         std::any xExtra)
    : BatchFormUI(form, library::FormArgs{owner, nControlId, oServer, std::move(xExtra)}) {}

// The order of the steps matters: PREINIT() comes before the controls are built, lookups by id or
// name need the built controls, and END_FORM() closes the construction once fonts, tips, icon and
// button group are set.
BatchFormUI::BatchFormUI(const BatchFormDef& form, const library::FormArgs& args) : library::GDATAWINDOW(args) {
  PREINIT(args);
  const std::vector<BatchControl>& table = form.controls();
  // The size just encloses the controls: the output field ends at 197 + 192 = 389 across and 199 +
  // 12 = 211 down. A control placed further out needs a larger form.
  library::FormSpec spec{QSize(392, 213), QFont(QStringLiteral("MS Shell Dlg"), 8), {}};
  for (const BatchControl& c : table) {
    library::ControlSpec s;
    s.id = c.id;
    s.name = std::string(c.name);
    s.kind = c.kind;
    // An icon's caption goes through unconverted; its picture is set by set_icon() further down.
    s.caption = c.kind == K::Icon ? std::string(c.caption) : cp(c.caption);
    s.dlu = c.dlu;
    s.align = c.align;
    // Takes the two file name fields out of the tab order, so the Tab key goes past them.
    if (c.kind == K::ReadOnlyEdit) s.tab_stop = library::ControlSpec::TabStop::No;
    spec.controls.push_back(std::move(s));
  }
  controls_ = library::build_form(form_surface(), spec);
  resize(form_surface().size());
  for (const BatchControl& c : table) {
    // Each id asked for here was put into the specification above, which is why the result is used
    // directly.
    QWidget* w = controls_.by_id(c.id);
    // The tip takes the same way through CP1252 as the captions. Controls with an empty
    // description, such as GRUPPE2 and the labels, get no tip.
    if (!c.description.empty()) w->setStatusTip(platform::to_qstring(cp(c.description)));
    if (c.font != F::Dialog) w->setFont(font_of(c.font));
    // The cast gives null for any other kind of control, so the black text colour reaches the
    // group boxes only.
    if (auto* group = dynamic_cast<library::GTRANSGROUPBOX*>(w)) group->set_text_color(QColor(0, 0, 0));
  }
  if (auto* icon = dynamic_cast<library::GTRANSFIXEDICON*>(control("SYMBOL1"))) icon->set_icon(shell::ICOAPP_UI());
  // The status text stays on one line: a second line would be hidden behind the open button.
  get<QLabel>("TEXT3")->setWordWrap(false);
  // The three formats are one choice, though a group box stands between their ids.
  auto* first = get<QRadioButton>("FORMAT1");
  auto* csv = get<QRadioButton>("FORMAT3");
  // Radio buttons in a QButtonGroup exclude one another only within it, so FORMAT3 is moved into
  // the group of FORMAT1. Left in a group of its own, it could be selected together with one of
  // the other formats. Nothing is done when both already share a group.
  if (first != nullptr && csv != nullptr && first->group() != nullptr && csv->group() != first->group()) {
    if (csv->group() != nullptr) csv->group()->removeButton(csv);
    first->group()->addButton(csv);
  }
  // "Formatierung" is plain ASCII and the same in both encodings; the longer text contains an
  // umlaut and therefore needs cp().
  END_FORM(args, {std::string(form.name), "Formatierung", cp("Formatierung der Ausgabedatei / Durchführung der Berechnungen")});
}

}  // namespace bx::batch
