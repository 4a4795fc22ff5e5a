/*
 * A table of rows describes the whole form, and the code turns it into finished widgets in stages.
 * koordmaske_controls converts the rows once into a list sorted by id, and koordmaske_form copies
 * the control specifications from that list for the library's form builder. The constructor builds
 * the form and then walks the same list again to give each widget its font and status tip. The id
 * links a table row to its widget during construction, while later lookups go by name. Both lists
 * are built on first use and then shared by all instances, so per-window state lives only in the
 * widgets.
 */
#include "mask/koordmaske/dtakoordmaske_ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "graphics/pictures/picture_source.h"
#include "library/controls/gformpushbutton.h"
#include "library/controls/gtransgroupbox.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/title/icon.h"

namespace bx::mask {

namespace {

using library::ControlKind;
using F = MaskFont;

// These flags set only the horizontal part. Captions that stand to the left of a field use kRight,
// so that they end close to the field whatever their length.
constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

// One row as written in the source (UTF-8; its texts are string literals of the static table);
// the table turns texts into CP1252.
struct Row {
  // Sort key and lookup key at once: the controls are created in ascending id, and the constructor
  // finds each widget by it, so ids must be unique. The place of a row in the table has no effect.
  // BUTBERECHNEN stands near the end but has id 139, so it is created between FESTERTEXT32 (138)
  // and FESTERTEXT16 (140).
  int id;
  // Key for control_as, edit and description, compared exactly. Renaming a control here means
  // changing the strings in the constructor and, for inputs and outputs, kEingaben or kAusgaben as
  // well.
  const char* name;
  ControlKind kind;
  const char* caption;
  // Becomes the status tip; an empty text means that none is set.
  const char* description;
  F font;
  // Left, top, width and height, measured from the form's corner and not from the group box.
  // GKRECHTS with {40, 12, 56, 12} ends at x = 96, inside its group box, which ends at 2 + 98 =
  // 100.
  QRect dlu;
  // Stands last and has a default, so that rows without a special alignment can leave it out.
  Qt::Alignment align = kLeft;
};

constexpr ControlKind kGroup = ControlKind::GroupBox;
constexpr ControlKind kText = ControlKind::Text;
// The kind separates what the user types from what the mask computes: the twelve kInput rows are
// the names of kEingaben, and the kOutput rows together with the one kAddress row are those of
// kAusgaben.
constexpr ControlKind kInput = ControlKind::Edit;
constexpr ControlKind kOutput = ControlKind::ReadOnlyEdit;
// Used by BEZUGANSCHRIFT alone, the one output with several lines. Its widget is a QPlainTextEdit,
// so code that treats all outputs as QLineEdit would miss it.
constexpr ControlKind kAddress = ControlKind::MultiLineEdit;
constexpr ControlKind kPush = ControlKind::PushButton;
// The constructor fetches the two controls of this kind, BUTBERECHNEN and BUTMAPSERVICEINFO, as
// GFORMPUSHBUTTON; plain kPush rows are fetched as QPushButton.
constexpr ControlKind kShaped = ControlKind::ShapedButton;
constexpr ControlKind kRadio = ControlKind::RadioButton;
constexpr ControlKind kIcon = ControlKind::Icon;

// The controls group by group as they stand on the form.
const Row kRows[] = {
    // Gauß-Krüger (Bessel)
    {100, "GRUPPENFELD1", kGroup, "Gauß-Krüger (Bessel)", "", F::Label, {2, 2, 98, 49}},
    {109, "FESTERTEXT4", kText, "Rechts", "", F::Label, {5, 14, 32, 10}, kRight},
    {110, "FESTERTEXT5", kText, "Hoch", "", F::Label, {5, 29, 32, 10}, kRight},
    {111, "GKRECHTS", kInput, "", "Gauß-Krüger-Rechtswert (7-stellig)", F::Label, {40, 12, 56, 12}},
    {112, "GKHOCH", kInput, "", "Gauß-Krüger-Hochwert (7-stellig)", F::Label, {40, 27, 56, 12}},
    {113, "FESTERTEXT25", kText, "7-stellig", "", F::Hint, {40, 41, 56, 8}},
    // Geographische Koord. (Bessel)
    {101, "GRUPPENFELD2", kGroup, "Geographische Koord. (Bessel)", "", F::Label, {106, 2, 154, 49}},
    {114, "FESTERTEXT7", kText, "Länge", "", F::Label, {109, 14, 28, 10}, kRight},
    {115, "FESTERTEXT8", kText, "Breite", "", F::Label, {109, 29, 28, 10}, kRight},
    {116, "GEOLANGGR", kInput, "", "Geographische Länge in gradieller Notation (ggmmss.zh)", F::Label, {141, 12, 56, 12}},
    {117, "GEOBREITGR", kInput, "", "Geographische Breite in gradieller Notation (ggmmss.zh)", F::Label, {141, 27, 56, 12}},
    {118, "GEOLANGDEZ", kInput, "", "Geographische Länge in dezimaler Notation (gg.zhtzhm)", F::Label, {200, 12, 56, 12}},
    {119, "GEOBREITDEZ", kInput, "", "Geographische Breite in dezimaler Notation (gg.zhtzhm)", F::Label, {200, 27, 56, 12}},
    {120, "FESTERTEXT22", kText, "ggmmss.z", "", F::Hint, {141, 41, 56, 8}},
    {121, "FESTERTEXT23", kText, "gg.zhtzhm", "", F::Hint, {200, 41, 56, 8}},
    // UTM (ETRS89)
    {107, "GRUPPENFELD3", kGroup, "UTM (ETRS89)", "", F::Label, {266, 2, 99, 49}},
    {122, "FESTERTEXT9", kText, "Ost", "", F::Label, {269, 14, 32, 10}, kRight},
    {123, "FESTERTEXT10", kText, "Nord", "", F::Label, {269, 29, 32, 10}, kRight},
    {124, "UTMOST", kInput, "", "UTM-Ostwert (8-stellig)", F::Label, {304, 12, 56, 12}},
    {125, "UTMNORD", kInput, "", "UTM-Nordwert (7-stellig)", F::Label, {304, 27, 56, 12}},
    {126, "FESTERTEXT24", kText, "8/7-stellig", "", F::Hint, {304, 41, 56, 8}},
    // Westl. Meridianstreifen
    {102, "GRUPPENFELD12", kGroup, "Westl. Meridianstreifen", "", F::Label, {2, 54, 98, 49}},
    {127, "FESTERTEXT27", kText, "Rechts", "", F::Label, {5, 66, 32, 10}, kRight},
    {128, "FESTERTEXT29", kText, "Hoch", "", F::Label, {5, 81, 32, 10}, kRight},
    {129, "GKRECHTSWEST", kOutput, "", "Gauß-Krüger-Rechtswert im westlichen Meridianstreifen", F::Label, {40, 64, 56, 12}},
    {130, "GKHOCHWEST", kOutput, "", "Gauß-Krüger-Hochwert im westlichen Meridianstreifen", F::Label, {40, 78, 56, 13}},
    // The strip labels are a line of their font high, descenders included.
    {131, "TEXTMERIWEST", kText, "Koordinaten passend", "", F::Label, {5, 93, 91, 8}, kCentre},
    // Östl. Meridianstreifen
    {103, "GRUPPENFELD11", kGroup, "Östl. Meridianstreifen", "", F::Label, {106, 54, 98, 49}},
    {132, "FESTERTEXT26", kText, "Rechts", "", F::Label, {109, 66, 32, 10}, kRight},
    {133, "FESTERTEXT28", kText, "Hoch", "", F::Label, {109, 81, 32, 10}, kRight},
    {134, "GKRECHTSOST", kOutput, "", "Gauß-Krüger-Rechtswert im östlichen Meridianstreifen", F::Label, {144, 64, 56, 12}},
    {135, "GKHOCHOST", kOutput, "", "Gauß-Krüger-Hochwert im östlichen Meridianstreifen", F::Label, {144, 78, 56, 13}},
    {136, "TEXTMERIOST", kText, "Koord. umgerechnet", "", F::Label, {109, 93, 91, 8}, kCentre},
    // Program name and icon
    {156, "FESTERTEXT34", kText, "BLATTIX", "", F::Title, {205, 61, 56, 12}, kCentre},
    {171, "FESTESSYMBOL2", kIcon, "", "", F::Label, {224, 78, 21, 20}},
    // UTMref (ETRS89)
    {108, "GRUPPENFELD13", kGroup, "UTMref (ETRS89)", "", F::Label, {266, 54, 99, 49}},
    {137, "UTMMELDE", kOutput, "", "UTM-Meldefeld-Koordinate", F::Label, {272, 64, 88, 12}},
    {138, "FESTERTEXT32", kText, "Zone Ost Nord", "", F::Hint, {272, 78, 88, 10}},
    // Blattkennwerte
    {104, "GRUPPENFELD4", kGroup, "Blattkennwerte", "", F::Label, {2, 105, 179, 87}},
    {140, "FESTERTEXT16", kText, "Blatt", "", F::Label, {5, 118, 29, 10}, kRight},
    {141, "BLATTNUMMER", kInput, "", "Blattnummer der TK25", F::Label, {37, 115, 32, 13}},
    {142, "BLATTNAME", kInput, "", "Blattname der TK25", F::Label, {72, 115, 104, 13}},
    {144, "FESTERTEXT21", kText, "Bezug", "", F::Label, {5, 132, 29, 10}, kRight},
    {143, "BEZUGANSCHRIFT", kAddress, "", "Bezugsquelle der angezeigten TK25", F::Label, {37, 130, 139, 42}},
    {146, "FESTERTEXT18", kText, "auf", "", F::Label, {5, 177, 29, 10}, kRight},
    {145, "TKKLEIN", kOutput, "", "TK50, TK100 und TKÜ200, auf der die TK25 liegt", F::Label, {37, 174, 139, 13}},
    // Passende TK25 mit Eckkoordinaten
    {106, "GRUPPENFELD7", kGroup, "Passende TK25 mit Eckkoordinaten", "", F::Label, {2, 194, 179, 25}},
    {154, "TKPASSENDE", kOutput, "", "Weitere TK25, auf der die Koordinaten liegen", F::Label, {5, 204, 112, 12}},
    {155, "BUTWEITERETK25", kPush, "&Zeigen", "Zu den Koordinaten passende TK25 mit Eckkoordinaten anzeigen", F::Button, {122, 204, 54, 12}},
    // Ortschaft und politische Einheiten
    {105, "GRUPPENFELD8", kGroup, "Ortschaft und politische Einheiten", "", F::Label, {189, 105, 178, 114}},
    {147, "FESTERTEXT19", kText, "Ort", "", F::Label, {194, 118, 30, 10}, kRight},
    {148, "ORTSNAME", kInput, "", "Ortschaft, die auf der TK25 liegt", F::Label, {229, 115, 133, 13}},
    {157, "FILTER1", kRadio, "Hauptorte verwenden", "Nur Städte und Gemeinden, keine Stadt- und Gemeindeteile verwenden", F::Label, {229, 128, 131, 11}},
    {158, "FILTER2", kRadio, "Ortsteile verwenden", "Alle Stadt- und Gemeindeteile verwenden", F::Label, {229, 137, 131, 11}},
    {149, "FESTERTEXT33", kText, "Gem.-ID", "", F::Label, {194, 152, 31, 10}, kRight},
    {150, "ORTSID", kInput, "", "Gemeinde-ID [LLRKKGGG] (Land, Regierungsbez., Kreis, Gemeinde)", F::Label, {229, 150, 133, 12}},
    {151, "FESTERTEXT31", kText, "LLRKKGGG (Land Regbez. Kreis Gem.) ", "", F::Label, {229, 162, 133, 10}},
    {160, "FESTERTEXT35", kText, "Kreis", "", F::Label, {194, 177, 32, 10}, kRight},
    {159, "KREIS", kOutput, "", "Kreis oder Landkreis, in dem die Ortschaft liegt", F::Label, {229, 174, 133, 13}},
    {162, "FESTERTEXT36", kText, "RegBez.", "", F::Label, {194, 192, 32, 9}, kRight},
    {161, "REGBEZ", kOutput, "", "Regierungsbezirk, in dem die Ortschaft liegt", F::Label, {229, 189, 133, 12}},
    {153, "FESTERTEXT30", kText, "Land", "", F::Label, {194, 206, 31, 10}, kRight},
    {152, "BUNDESLAND", kOutput, "", "Bundesland, in dem die Ortschaft liegt", F::Label, {229, 204, 133, 12}},
    // Karten
    {169, "GRUPPENFELD5", kGroup, "Karten", "", F::Label, {381, 2, 101, 66}},
    {164, "BUTMAPSERVICEOTM", kPush, "OpenTopoMap", "Umgebung der aktuellen TK25 in OpenTopoMap anzeigen", F::Button, {386, 12, 67, 15}},
    {165, "BUTMAPSERVICEGM", kPush, "Google Maps", "Umgebung der aktuellen TK25 in Google Maps anzeigen", F::Button, {386, 32, 67, 14}},
    {166, "BUTMAPSERVICEGE", kPush, "Google Earth", "Umgebung der aktuellen TK25 in Google Earth darstellen", F::Button, {386, 51, 67, 15}},
    {168, "BUTMAPSERVICEINFO", kShaped, "i", "Hinweis zur Nutzung der Kartendienste OpenTopoMap, Google Maps und Google Earth ", F::Info, {458, 32, 16, 14}},
    // The right column
    {139, "BUTBERECHNEN", kShaped, "Berechnen", "Alle Parameter anhand der eingegebenen Werte berechnen", F::Compute, {381, 71, 101, 22}},
    {172, "BUTORVELIN", kPush, "Push", "Orvelin - HalvornSofts Arbeitspapiere im Internet anzeigen", F::Label, {381, 96, 101, 71}},
    {163, "BUTHILFE", kPush, "Hilfe anzeigen", "Hilfe zur Verwendung den Hauptfensters anzeigen", F::Button, {381, 169, 101, 15}},
    {170, "BUTDRUCKEN", kPush, "Datenblatt drucken", "Datenblatt mit den aktuellen Kartendaten drucken", F::Button, {381, 187, 101, 14}},
    {167, "BUTBEENDEN", kPush, "Programm beenden", "Einstellungen speichern und Programm beenden", F::Button, {381, 204, 101, 15}},
};

// The colour of the group-box captions, one for all group boxes.
const QColor kGroupCaptionColour(0, 0, 128);

// Copies each row into a MaskControl and sorts the result. The sort is not stable, so two rows
// with the same id would end up in no defined order. Sorting also puts the group boxes with ids
// 100 to 108 ahead of the controls that lie in them.
std::vector<MaskControl> make_controls() {
  std::vector<MaskControl> v;
  for (const Row& r : kRows) {
    library::ControlSpec spec;
    spec.id = r.id;
    spec.name = r.name;
    spec.kind = r.kind;
    // The table is UTF-8 while the form's texts are CP1252. The "Ö" of "Östl. Meridianstreifen" is
    // the two bytes C3 96 in the table and the single byte D6 afterwards. Names need no conversion
    // because they are plain ASCII.
    spec.caption = platform::utf8_to_cp1252(r.caption);
    spec.dlu = r.dlu;
    spec.align = r.align;
    // The order in the braces follows the members of MaskControl. The specification is moved away
    // here, so anything added to it must be set above this line.
    v.push_back({std::move(spec), platform::utf8_to_cp1252(r.description), r.font});
  }
  // Created in the order of the ids, which is also the order of the Tab key.
  std::sort(v.begin(), v.end(), [](const MaskControl& a, const MaskControl& b) { return a.spec.id < b.spec.id; });
  return v;
}

// The size is in points, so the height in pixels follows the screen's resolution. The face names
// are ASCII, which fromLatin1 takes over unchanged. If a face is not installed, Qt picks a
// substitute, whose widths may differ from the space the table allows.
QFont make_font(const char* face, int points, bool bold, bool italic = false) {
  QFont f(QString::fromLatin1(face), points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

}  // namespace

// Built on the first call and kept until the program ends, so references into the list stay valid.
// Initialisation of a local static is thread-safe in C++.
const std::vector<MaskControl>& koordmaske_controls() {
  static const std::vector<MaskControl> controls = make_controls();
  return controls;
}

// Only the specifications go into the form; descriptions and fonts remain in the control list, and
// the constructor applies them once the widgets exist.
const library::FormSpec& koordmaske_form() {
  static const library::FormSpec form = [] {
    // The size leaves a margin of 3 units around the outermost controls: the right column ends at
    // 381 + 101 = 482 of 485, and BUTBEENDEN ends at 204 + 15 = 219 of 222. A control placed
    // further out needs a larger form. By the Windows convention a dialog unit is derived from the
    // dialog font, so the font belongs to the layout and is not just decoration.
    library::FormSpec f{QSize(485, 222), make_font("MS Shell Dlg", 8, false), {}};
    for (const MaskControl& c : koordmaske_controls()) f.controls.push_back(c.spec);
    return f;
  }();
  return form;
}

// Each call makes a new QFont, which is cheap because Qt shares font data. There is no default
// branch, so a compiler can warn when a new MaskFont value has no case.
QFont koordmaske_font(MaskFont font) {
  switch (font) {
    case MaskFont::Label: return make_font("Arial", 8, true);
    case MaskFont::Hint: return make_font("Small Fonts", 7, true);
    case MaskFont::Compute: return make_font("Arial", 12, true);
    case MaskFont::Button: return make_font("Arial", 8, false);
    case MaskFont::Title: return make_font("Arial Black", 10, true, true);
    case MaskFont::Info: return make_font("Courier New", 12, true);
  }
  // Reached only with a value outside the enumeration; the result is then the application's
  // default font.
  return {};
}

// Without the resource the image is null, as is the pixmap made from it. The button then shows
// neither picture nor text, because the constructor clears its caption in either case.
BMPORVELIN::BMPORVELIN() : image_(graphics::load_bitmap_resource({"bmpOrvelin", {}}).value_or(QImage())) {}

// A linear search with an exact, case-sensitive comparison. An unknown name and a control without
// a description both give an empty string, so callers cannot tell the two apart.
std::string DTAKOORDMASKE_UI::description(std::string_view name) {
  for (const MaskControl& c : koordmaske_controls())
    if (c.spec.name == name) return c.description;
  return {};
}

// Packs the four values into FormArgs and delegates, so that all construction work stands in one
// place. The order in the braces must follow the members of FormArgs.
DTAKOORDMASKE_UI::DTAKOORDMASKE_UI(QWidget* owner, int nControlId, platform::Table* oServer, std::any xExtra)
    : DTAKOORDMASKE_UI(library::FormArgs{owner, nControlId, oServer, std::move(xExtra)}) {}

// The order of steps matters. The widgets exist only after build_form, the loop and the named
// pointers need them, and the picture needs the pointer to its button. The pointer members have no
// initial value, so nothing that runs before their assignments may read them.
DTAKOORDMASKE_UI::DTAKOORDMASKE_UI(const library::FormArgs& args) : library::GDATAWINDOW(args) {
  PREINIT(args);
  controls_ = library::build_form(form_surface(), koordmaske_form());
  // The size is read from the surface only after the form has been built on it; the window and the
  // stored form size then take the same value.
  resize(form_surface().size());
  set_form_size(form_surface().size());
  for (const MaskControl& c : koordmaske_controls()) {
    // The result is used without a test for null, so every row of the table must have produced a
    // widget under its id.
    QWidget* w = controls_.by_id(c.spec.id);
    w->setFont(koordmaske_font(c.font));
    if (!c.description.empty()) w->setStatusTip(platform::to_qstring(c.description));
    // The casts pick out the kinds that need special treatment; for other widgets they give null
    // and the line does nothing.
    if (auto* group = dynamic_cast<library::GTRANSGROUPBOX*>(w)) group->set_text_color(kGroupCaptionColour);
    // By default a QPlainTextEdit keeps the Tab key for itself as text input. With this setting
    // Tab leaves the address field, so the user can step on through the form.
    if (auto* edit = dynamic_cast<QPlainTextEdit*>(w)) edit->setTabChangesFocus(true);
  }
  // From here on the widgets are looked up by name. Each string must equal a name in the table,
  // and the type must suit the kind of control given there.
  BEZUGANSCHRIFT = control_as<QPlainTextEdit>("BEZUGANSCHRIFT");
  TEXTMERIWEST = control_as<QLabel>("TEXTMERIWEST");
  TEXTMERIOST = control_as<QLabel>("TEXTMERIOST");
  FILTER1 = control_as<QRadioButton>("FILTER1");
  FILTER2 = control_as<QRadioButton>("FILTER2");
  BUTWEITERETK25_BUTTON = control_as<QPushButton>("BUTWEITERETK25");
  BUTBERECHNEN_BUTTON = control_as<library::GFORMPUSHBUTTON>("BUTBERECHNEN");
  BUTMAPSERVICEINFO_BUTTON = control_as<library::GFORMPUSHBUTTON>("BUTMAPSERVICEINFO");
  BUTORVELIN_BUTTON = control_as<QPushButton>("BUTORVELIN");

  // The picture covers the caption of its button.
  const BMPORVELIN bitmap;
  BUTORVELIN_BUTTON->setText({});
  BUTORVELIN_BUTTON->setIcon(QPixmap::fromImage(bitmap.image()));
  // Six pixels less in each direction leave 3 on each side of the centred picture: a button of 200
  // x 140 pixels gives an icon area of 194 x 134. Qt shrinks a pixmap to fit the icon area but
  // does not enlarge it.
  BUTORVELIN_BUTTON->setIconSize(BUTORVELIN_BUTTON->size() - QSize(6, 6));
  // Beside the program's name stands the program's icon.
  control_as<library::GTRANSFIXEDICON>("FESTESSYMBOL2")->set_icon(shell::ICOAPP_UI());

  // Comes last, when the pointers are set and the buttons have their pictures.
  END_FORM(args, {"DTAKOORDMASKE_UI", "Koordinatentransformation / Information",
                  "Koordinatentransformationen und topographische Informationen"});
}

// Serves the inputs and the single-line outputs. BEZUGANSCHRIFT is no QLineEdit and has its own
// pointer.
QLineEdit* DTAKOORDMASKE_UI::edit(std::string_view name) const { return control_as<QLineEdit>(name); }

}  // namespace bx::mask
