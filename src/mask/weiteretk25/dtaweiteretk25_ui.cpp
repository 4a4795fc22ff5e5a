/*
 * Builds the form that shows up to four map sheets with their corner coordinates, from static
 * tables instead of hand-written control code. Two tables are crossed: one row per sheet gives
 * ids, names and vertical position, one row per value gives caption, columns and description. The
 * resulting control list is built once, sorted by id, and shared by the form specification, the
 * constructor and the description look-up. The constructor must build the controls from it before
 * it can style them or reach them by id or name. Fields are found again by the same name rule that
 * named them, so both sides have to stay in step.
 */
#include "mask/weiteretk25/dtaweiteretk25_ui.h"

#include <QLineEdit>
#include <algorithm>

#include "library/controls/gtransgroupbox.h"
#include "library/controls/predefined_colours.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/title/icon.h"

namespace bx::mask {

namespace {

using library::ControlKind;

// The ids and names of one sheet group: its box, the four sub-group boxes, and the label and
// field of each value in EckFeld order. The texts are string literals: the table is static.
struct SheetIds {
  // Top edge in dialog units. Everything in the group hangs on it: the sub-group boxes start at y
  // + 10, the upper row at y + 22 and the lower row at y + 37.
  int y;
  int height;
  const char* ordinal;  // "ersten" ... "vierten"
  int group_id;
  const char* group_name;
  // In the order of kSubTitles, where the geographic box comes before the Gauß-Krüger box; the
  // label and field arrays below have these two the other way round.
  std::array<int, 4> sub_ids;
  std::array<const char*, 4> sub_names;
  std::array<int, kEckFelder> label_ids;
  std::array<const char*, kEckFelder> label_names;
  std::array<int, kEckFelder> field_ids;
};

// Ids do not rise along a row: in the first sheet the longitude label 124 stands fifth, after the
// Gauß-Krüger labels 126 and 132. Each id must be used only once across the table, since the
// constructor looks controls up by id.
const std::array<SheetIds, 4> kSheets = {{
    {2, 55, "ersten", 100, "GRUPPENFELD16", {119, 120, 121, 164},
     {"GRUPPENFELD17", "GRUPPENFELD18", "GRUPPENFELD19", "GRUPPENFELD20"},
     {122, 128, 126, 132, 124, 130, 168, 169},
     {"FESTERTEXT28", "FESTERTEXT29", "FESTERTEXT32", "FESTERTEXT33", "FESTERTEXT30", "FESTERTEXT31", "FESTERTEXT34",
      "FESTERTEXT35"},
     {123, 129, 127, 133, 125, 131, 170, 171}},
    {61, 55, "zweiten", 107, "GRUPPENFELD9", {108, 109, 110, 165},
     {"GRUPPENFELD4", "GRUPPENFELD6", "GRUPPENFELD5", "GRUPPENFELD21"},
     {105, 114, 112, 117, 101, 115, 172, 173},
     {"FESTERTEXT16", "FESTERTEXT17", "FESTERTEXT14", "FESTERTEXT15", "FESTERTEXT12", "FESTERTEXT13", "FESTERTEXT36",
      "FESTERTEXT37"},
     {102, 103, 113, 118, 111, 116, 178, 179}},
    {120, 56, "dritten", 134, "GRUPPENFELD7", {135, 136, 137, 166},
     {"GRUPPENFELD8", "GRUPPENFELD12", "GRUPPENFELD14", "GRUPPENFELD22"},
     {138, 144, 142, 148, 140, 146, 174, 175},
     {"FESTERTEXT9", "FESTERTEXT18", "FESTERTEXT24", "FESTERTEXT26", "FESTERTEXT21", "FESTERTEXT22", "FESTERTEXT38",
      "FESTERTEXT39"},
     {139, 145, 143, 149, 141, 147, 180, 181}},
    {179, 56, "vierten", 150, "GRUPPENFELD10", {151, 152, 153, 167},
     {"GRUPPENFELD11", "GRUPPENFELD13", "GRUPPENFELD15", "GRUPPENFELD23"},
     {106, 158, 156, 162, 104, 160, 176, 177},
     {"FESTERTEXT10", "FESTERTEXT19", "FESTERTEXT25", "FESTERTEXT27", "FESTERTEXT20", "FESTERTEXT23", "FESTERTEXT40",
      "FESTERTEXT41"},
     {154, 159, 157, 163, 155, 161, 182, 183}},
}};

constexpr std::array<const char*, 4> kGroupTitles = {
    "Daten der ersten zur Koordinate passenden TK25", "Daten der zweiten zur Koordinate passenden TK25",
    "Daten der dritten zur Koordinate passenden TK25", "Daten der vierten zur Koordinate passenden TK25"};

constexpr std::array<const char*, 4> kSubTitles = {"Blattkriterien", "Eckkoord. geo. (Bessel)",
                                                   "Eckkoord. GK (Bessel)", "Eckkoord. UTM (ETRS89)"};
// Left edges on the form, not within the group. With the widths below the boxes must not overlap:
// 6 + 156 = 162 leaves 4 units before 166, and the last ends at 376 + 101 = 477, inside the
// group's right edge of 482.
constexpr std::array<int, 4> kSubX = {6, 166, 270, 376};
constexpr std::array<int, 4> kSubWidth = {156, 100, 100, 101};

// Per value: field name stem, label caption, lower line?, label x and width, field x and width,
// description before and after the ordinal word. The texts are string literals: the table is
// static.
struct ValueLayout {
  const char* stem;
  const char* label;
  bool lower;
  // The x values are form coordinates too, so they alone decide in which sub-group box a value
  // appears: 274 falls into the Gauß-Krüger box, which spans 270 to 370.
  int label_x, label_w, field_x, field_w;
  // The ordinal is joined on without a separator, so both parts carry their own blanks: "Blattname
  // der " + "zweiten" + " TK25".
  const char* desc_before;
  const char* desc_after;
};

// The row index is the EckFeld value, for the names as well as for the id arrays in kSheets.
// Reordering rows here alone would give fields the wrong names and ids.
const std::array<ValueLayout, kEckFelder> kValues = {{
    {"BLATTNUMMER", "Nummer:", false, 10, 40, 54, 32, "Blattnummer der ", " TK25 "},
    {"BLATTNAME", "Name:", true, 10, 40, 54, 104, "Blattname der ", " TK25"},
    {"GKRECHTSECK", "Rechts:", false, 274, 32, 310, 56, "Gauß-Krüger-Eck-Rechtswert der ", " TK25 (Süd-West-Ecke)"},
    {"GKHOCHECK", "Hoch:", true, 274, 32, 310, 56, "Gauß-Krüger-Eck-Hochwert der ", " TK25 (Süd-West-Ecke)"},
    {"GEOLANGECK", "Länge:", false, 170, 32, 206, 56, "Geographische Ecklänge der ", " TK25 (Süd-West-Ecke)"},
    {"GEOBREITECK", "Breite:", true, 170, 32, 206, 56, "Geographische Eckbreite der ", " TK25 (Süd-West-Ecke)"},
    {"UTMOSTECK", "Ost:", false, 381, 32, 418, 56, "UTM-Eck-Ostwert der ", " TK25 (Süd-West-Ecke)"},
    {"UTMNORDECK", "Nord:", true, 381, 32, 418, 56, "UTM-Eck-Nordwert der ", " TK25 (Süd-West-Ecke)"},
}};

// The literals here are UTF-8, while captions and descriptions are kept as CP1252. Control names
// are plain ASCII and need no conversion.
std::string cp(const std::string& utf8) { return platform::utf8_to_cp1252(utf8); }

std::vector<WeitereControl> make_controls() {
  std::vector<WeitereControl> out;
  auto add = [&](int id, std::string name, ControlKind kind, std::string caption, QRect dlu, std::string description,
                 Qt::Alignment align = Qt::AlignLeft, bool title = false) {
    library::ControlSpec spec;
    spec.id = id;
    spec.name = std::move(name);
    spec.kind = kind;
    spec.caption = cp(caption);
    spec.dlu = dlu;
    spec.align = align;
    if (kind == ControlKind::ReadOnlyEdit) spec.tab_stop = library::ControlSpec::TabStop::No;
    out.push_back({std::move(spec), cp(description), title});
  };
  for (std::size_t s = 0; s < kSheets.size(); ++s) {
    const SheetIds& sheet = kSheets[s];
    add(sheet.group_id, sheet.group_name, ControlKind::GroupBox, kGroupTitles[s], {2, sheet.y, 480, sheet.height}, "",
        Qt::AlignLeft, true);
    for (std::size_t b = 0; b < 4; ++b)
      add(sheet.sub_ids[b], sheet.sub_names[b], ControlKind::GroupBox, kSubTitles[b],
          {kSubX[b], sheet.y + 10, kSubWidth[b], 42}, "");
    for (std::size_t v = 0; v < kEckFelder; ++v) {
      const ValueLayout& value = kValues[v];
      // For the second sheet (y = 61) the upper row lies at 83 and the lower one at 98.
      const int y = sheet.y + (value.lower ? 37 : 22);
      add(sheet.label_ids[v], sheet.label_names[v], ControlKind::Text, value.label,
          {value.label_x, y, value.label_w, 10}, "", Qt::AlignRight);
      // The third sheet's number description has no closing blank. Its easting field stands
      // above its northing field like those of the other sheets.
      const int field_x = value.field_x;
      std::string after = value.desc_after;
      if (s == 2 && v == static_cast<std::size_t>(EckFeld::Nummer)) after = " TK25";
      // Sheets are counted from 0 here but from 1 in the names, hence the + 1: s = 1 with the
      // number field gives "BLATTNUMMER2".
      add(sheet.field_ids[v], weitere_feldname(static_cast<EckFeld>(v), static_cast<int>(s) + 1),
          ControlKind::ReadOnlyEdit, "", {field_x, y, value.field_w, 11},
          std::string(value.desc_before) + sheet.ordinal + after);
    }
  }
  // Lies in the first sheet's criteria box, right of the number field (which ends at 54 + 32 =
  // 86), and ends at y = 39, just where the name row begins.
  add(184, "FESTESSYMBOL1", ControlKind::Icon, "icoApp_ui", {136, 19, 21, 20}, "");
  // The loops produce the controls sheet by sheet, which is not id order. The ids are unique, so
  // the unstable sort still gives one definite order.
  std::sort(out.begin(), out.end(), [](const WeitereControl& a, const WeitereControl& b) { return a.spec.id < b.spec.id; });
  return out;
}

// Bold in both sizes used, so sheet-group titles differ from the other texts by size and colour,
// not by weight.
QFont arial(int points) {
  QFont f(QStringLiteral("Arial"), points);
  f.setBold(true);
  return f;
}

// The sheet-group titles in colour number 4, the sub-group titles in colour number 1.
const QColor kTitleColour(library::kPredefinedColour4);
const QColor kSubTitleColour(library::kPredefinedColour1);

}  // namespace

// The first sheet's fields carry no number. Any nBlatt below 2 therefore yields the first sheet's
// name.
std::string weitere_feldname(EckFeld feld, int nBlatt) {
  std::string name = kValues[static_cast<std::size_t>(feld)].stem;
  if (nBlatt > 1) name += std::to_string(nBlatt);
  return name;
}

const std::vector<WeitereControl>& weiteretk25_controls() {
  static const std::vector<WeitereControl> controls = make_controls();
  return controls;
}

// Built on the first call, which keeps the QFont out of static initialisation, when no
// QGuiApplication exists yet.
const library::FormSpec& weiteretk25_form() {
  static const library::FormSpec form = [] {
    library::FormSpec f{QSize(486, 238), QFont(QStringLiteral("MS Shell Dlg"), 8), {}, QPoint(18, 17)};
    for (const WeitereControl& c : weiteretk25_controls()) f.controls.push_back(c.spec);
    return f;
  }();
  return form;
}

DTAWEITERETK25_UI::DTAWEITERETK25_UI(QWidget* owner, int nControlId, platform::Table* oServer, std::any xExtra)
    : DTAWEITERETK25_UI(library::FormArgs{owner, nControlId, oServer, std::move(xExtra)}) {}

DTAWEITERETK25_UI::DTAWEITERETK25_UI(const library::FormArgs& args) : library::GDATAWINDOW(args) {
  PREINIT(args);
  controls_ = library::build_form(form_surface(), weiteretk25_form());
  resize(form_surface().size());
  set_form_origin(library::form_origin(weiteretk25_form()));
  const QFont title = arial(10);
  const QFont normal = arial(8);
  for (const WeitereControl& c : weiteretk25_controls()) {
    // Used without a null check: every id in the list must have been built by build_form above.
    QWidget* w = controls_.by_id(c.spec.id);
    if (!c.description.empty()) w->setStatusTip(platform::to_qstring(c.description));
    if (auto* group = dynamic_cast<library::GTRANSGROUPBOX*>(w))
      group->set_text_color(c.title_font ? kTitleColour : kSubTitleColour);
    if (c.spec.kind != ControlKind::Icon) w->setFont(c.title_font ? title : normal);
  }
  if (auto* icon = dynamic_cast<library::GTRANSFIXEDICON*>(control("FESTESSYMBOL1"))) icon->set_icon(shell::ICOAPP_UI());
  for (int n = 1; n <= 4; ++n) {
    // QLineEdit applies this limit to setText as well, so a longer number would be shown cut to
    // four characters.
    feld(EckFeld::Nummer, n)->setMaxLength(4);
    // The name fields show their text in capitals.
    QLineEdit* name = feld(EckFeld::Name, n);
    // textChanged, unlike textEdited, also fires for setText, which is how these read-only fields
    // get their values. The inner setText fires it again; the comparison ends that, as "KÖLN"
    // already equals its own capitals.
    QObject::connect(name, &QLineEdit::textChanged, name, [name](const QString& text) {
      const QString upper = platform::to_qstring(platform::cp1252_upper(platform::from_qstring(text)));
      if (upper != text) name->setText(upper);
    });
  }
  END_FORM(args, {"DTAWEITERETK25_UI", "Daten der zur Koordinate passenden TK25",
                  "Daten von bis zu vier zur Koordinate passenden TK25 mit Eckkoordinaten"});
}

// Searches the static list, so it needs no window. The name must match in case; an unknown name
// gives the same empty result as a control without a description.
std::string DTAWEITERETK25_UI::description_of(std::string_view name) {
  for (const WeitereControl& c : weiteretk25_controls())
    if (c.spec.name == name) return c.description;
  return {};
}

// nBlatt runs from 1 to 4; a higher number forms a name that no control of this form has.
QLineEdit* DTAWEITERETK25_UI::feld(EckFeld feld, int nBlatt) const {
  return controls_.get<QLineEdit>(weitere_feldname(feld, nBlatt));
}

}  // namespace bx::mask
