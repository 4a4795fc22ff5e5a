/*
 * Builds the control tables of six forms as plain data. Each public function returns a reference
 * to one static ListFormSpec, made on the first call and shared by the later ones. The small
 * builders fix the kind, tab behaviour and fixed texts for their sort of control, so a table row
 * states little more than id, name, texts and rectangle. The three sheet forms go through
 * sheet_form, while the three place forms write out their rows. LISTFORM turns a spec into widgets
 * and finds them by the names given here, so renaming a row also means changing the code that asks
 * for that name.
 */
#include "lists/forms/list_forms.h"

#include "platform/text/cp1252.h"

namespace bx::lists {

using namespace platform::literals;

namespace {

using K = library::ControlKind;
using Tab = library::ControlSpec::TabStop;

// The two dialog fonts scale the dialog units of a form. They do not reach the text of the
// controls, because LISTFORM gives each control its own font afterwards.
constexpr std::string_view kShellDlg = "MS Shell Dlg";
constexpr std::string_view kSansSerif = "MS Sans Serif";

// The rows of a control table.
ListControl label(int id, std::string name, std::string_view caption, QRect dlu) {
  // The rectangle is x, y, width and height in dialog units. The empty last brace is the
  // description, so a label sets an empty status tip.
  return {{id, std::move(name), K::Text, std::string(caption), dlu, Qt::AlignHCenter}, {}};
}
ListControl input(int id, std::string name, std::string_view description, QRect dlu) {
  // The caption stays empty because the text arrives at run time, typed by the user or written by
  // ListWindow::set_text.
  return {{id, std::move(name), K::Edit, "", dlu}, std::string(description)};
}
// ORTSNAME in sheet_form is the one row that passes its own tab value; the other results keep the
// default.
ListControl output(int id, std::string name, std::string_view description, QRect dlu, Tab tab = Tab::ByKind) {
  return {{id, std::move(name), K::ReadOnlyEdit, "", dlu, Qt::AlignLeft, tab}, std::string(description)};
}
// The list is kept out of the Tab order. From the keyboard an entry is reached through the unit
// edit, whose text ListWindow::EDITCHANGE matches against the entries.
ListControl unit_list(int id, std::string name, std::string_view description, QRect dlu) {
  return {{id, std::move(name), K::ListBox, "", dlu, Qt::AlignLeft, Tab::No}, std::string(description)};
}
// An ampersand in the caption marks the access key. LISTFORM picks the larger font by the kind
// PushButton, so a button needs no font of its own here.
ListControl button(int id, std::string name, std::string_view caption, std::string_view description, QRect dlu) {
  return {{id, std::move(name), K::PushButton, std::string(caption), dlu}, std::string(description)};
}
// Only the place forms have this row. The name is fixed so that the same lookup finds the box in
// each of them.
ListControl fragment(int id, QRect dlu) {
  return {{id, "FRAGMENT", K::CheckBox, "Ortsnamenfragment (zeitintensiv)", dlu},
          "'String in String'-Suche der Ortsnamen aktivieren "};
}
// The sheet number: a bordered edit that the Tab key does not visit.
ListControl sheet_number(int id, QRect dlu) {
  // The initialisation is positional, so the default alignment has to be written out to reach the
  // tab value behind it. ListWindow limits the text of this field to 4 characters in the sheet
  // lists.
  return {{id, "BLATTNUMMER", K::Edit, "", dlu, Qt::AlignLeft, Tab::No}, "Blattnummer einer TK25"};
}
ListControl sheet_name(int id, QRect dlu) {
  ListControl c = input(id, "BLATTNAME", "Blattname einer TK25", dlu);
  // LISTFORM reads this flag and switches the input method off for the edit.
  c.input_method = false;
  return c;
}
// The municipality id; the forms by district and by county turn typed letters into capitals.
ListControl municipality_id(int id, QRect dlu, bool upper_case = true) {
  // The pattern in the description has eight places, 2 for the state, 1 for the district, 2 for
  // the county and 3 for the municipality. This agrees with the limit of 8 that ListWindow sets
  // for ORTSID, so the two must change together.
  ListControl c = input(id, "ORTSID", "Gemeinde-ID [LLRKKGGG] (Land, Reg.-Bez., Kreis, Gemeinde)", dlu);
  c.upper_case = upper_case;
  return c;
}

// These shared texts are pure ASCII and so need no _cp. Texts with umlauts carry that suffix
// because captions and descriptions are held as CP1252.
constexpr std::string_view kBerechnen = "&Berechnen";
constexpr std::string_view kBerechnenText = "Eingegebene Werte berechnen";
constexpr std::string_view kOrtsname = "Bezeichnung einer Ortsschaft";
constexpr std::string_view kTk25Feld = "Blattnummer und Blattname einer TK25";
constexpr std::string_view kBezugsquelle = "Bezugsquelle einer TK25";

// The TK25 lists by district and by county share their layout; the unit and the two result
// fields below the county differ.
struct SheetUnitTexts {
  // The callers fill this by position and each member has the same type, so two swapped texts
  // still compile and only show up as a wrong label or field name. The views need to last just for
  // the call, since sheet_form copies them into strings.
  std::string_view caption, label1, unit, unit_text, list, list_text, label6, out113, out113_text, label5, out115,
      out115_text;
};

ListFormSpec sheet_form(std::string_view name, const SheetUnitTexts& t, QSize size,
                        std::optional<QPoint> origin = std::nullopt) {
  // Rows follow their ids, not their place on the form; the rectangle alone decides the place. The
  // right column starts at 157 and is 136 wide, so it ends at 293, and the buttons end at 128 + 12
  // = 140. A new row has to fit the size the caller passes, such as 295 by 142.
  return {std::string(name),
          std::string(t.caption),
          size,
          std::string(kShellDlg),
          {label(100, "FESTERTEXT1", t.label1, QRect(2, 2, 150, 10)),
           input(101, std::string(t.unit), t.unit_text, QRect(2, 12, 150, 12)),
           label(102, "FESTERTEXT2", "Nummer und Blattname der TK25", QRect(157, 2, 136, 10)),
           sheet_name(103, QRect(189, 12, 104, 12)),
           unit_list(104, std::string(t.list), t.list_text, QRect(2, 26, 150, 113)),
           button(105, "WERTEBERECHNEN", kBerechnen, kBerechnenText, QRect(157, 128, 67, 12)),
           sheet_number(106, QRect(157, 12, 29, 12)),
           label(107, "FESTERTEXT3", "Bezugsquelle", QRect(157, 100, 136, 10)),
           output(108, "BEZUGSQUELLE", kBezugsquelle, QRect(157, 110, 136, 12)),
           button(109, "HILFEANZEIGEN", "&Hilfe", "Hilfe zur TK25-Liste", QRect(229, 128, 64, 12)),
           label(110, "FESTERTEXT4", "Ortschaft auf der TK25", QRect(157, 27, 136, 9)),
           output(111, "ORTSNAME", "Wichtigster Ort auf der TK25", QRect(157, 36, 136, 13), Tab::Yes),
           label(112, "FESTERTEXT6", t.label6, QRect(157, 75, 136, 10)),
           output(113, std::string(t.out113), t.out113_text, QRect(157, 85, 136, 12)),
           label(114, "FESTERTEXT5", t.label5, QRect(157, 51, 136, 10)),
           output(115, std::string(t.out115), t.out115_text, QRect(157, 61, 136, 12))},
          origin};
}

}  // namespace

// The state is the input here; field 113 shows the district and field 115, placed above it, the
// county. Without an origin the window system places the window.
const ListFormSpec& DTATK25LISTELAND_UI() {
  // The spec has to stay static, because LISTFORM keeps a reference to it for as long as the
  // window lives.
  static const ListFormSpec spec = sheet_form(
      "DTATK25LISTELAND_UI",
      {"TK25-Liste nach Bundesländern"_cp, " Bundesland der TK25", "BUNDESLAND", "Bezeichnung eines Bundeslandes",
       "BUNDESLANDLISTE", "Auswahlliste für ein Bundesland"_cp, "Regierungsbezirk", "REGBEZ",
       "Regierungsbezirk der TK25", "Kreis / Landkreis / kreisfr. Stadt", "KREIS",
       "Kreis, Landkreis oder kreisfreie Stadt der TK25"},
      QSize(295, 142));
  return spec;
}

// The district is the input, so field 113 shows the state instead; field 115 remains the county.
const ListFormSpec& DTATK25LISTEREGBEZ_UI() {
  static const ListFormSpec spec = sheet_form(
      "DTATK25LISTEREGBEZ_UI",
      {"TK25-Liste nach Regierungsbezirken", "Regierungsbezirk der TK25", "REGBEZ",
       "Bezeichnung eines Regierungsbezirks", "REGBEZLISTE", "Auswahlliste für einen Regierungsbezirk"_cp,
       "Bundesland", "BUNDESLAND", "Bundesland der TK25", "Kreis / Landkreis / kreisfr. Stadt", "KREIS",
       "Kreis, Landkreis oder kreisfreie Stadt der TK25"},
      QSize(295, 142), QPoint(23, 19));
  return spec;
}

// With the county as input, field 115 shows the state and field 113 the district.
const ListFormSpec& DTATK25LISTEKREIS_UI() {
  static const ListFormSpec spec = sheet_form(
      "DTATK25LISTEKREIS_UI",
      {"TK25-Liste nach Kreisen / Landkreisen", "Kreis / Landkreis der TK25", "KREIS",
       "Bezeichnung eines Kreises / Landkreises", "KREISLISTE", "Auswahlliste für einen Kreis / Landkreis"_cp,
       "Regierungsbezirk", "REGBEZ", "Regierungsbezirk der TK25", "Bundesland", "BUNDESLAND", "Bundesland der TK25"},
      QSize(294, 142), QPoint(26, 22));
  return spec;
}

// The only place form that passes false to municipality_id, so typed letters keep their case. Ids
// 114 to 117 come last in the table but sit in the middle of the right column, from y 51 to 98.
const ListFormSpec& DTAORTSLISTELAND_UI() {
  static const ListFormSpec spec{
      "DTAORTSLISTELAND_UI",
      std::string("Ortsliste nach Bundesländern"_cp),
      QSize(298, 166),
      std::string(kShellDlg),
      {label(100, "FESTERTEXT1", "Bundesland des Ortes", QRect(2, 2, 152, 10)),
       input(101, "BUNDESLAND", "Bezeichnung eines Bundeslandes", QRect(2, 12, 152, 12)),
       unit_list(102, "BUNDESLANDLISTE", "Auswahlliste für ein Bundesland"_cp, QRect(2, 27, 152, 120)),
       label(103, "FESTERTEXT2", "Ortsname", QRect(160, 2, 136, 10)),
       input(104, "ORTSNAME", kOrtsname, QRect(160, 12, 136, 12)),
       label(105, "FESTERTEXT5", "Gemeinde-ID", QRect(160, 27, 136, 9)),
       municipality_id(106, QRect(160, 36, 136, 13), false),
       label(107, "FESTERTEXT3", "TK25", QRect(160, 100, 136, 10)),
       output(108, "TK25", kTk25Feld, QRect(160, 110, 136, 13)),
       label(109, "FESTERTEXT4", "Bezugsquelle", QRect(160, 125, 136, 10)),
       output(110, "BEZUGSQUELLE", kBezugsquelle, QRect(160, 135, 136, 12)),
       fragment(111, QRect(2, 155, 152, 9)),
       button(112, "WERTEBERECHNEN", kBerechnen, kBerechnenText, QRect(160, 152, 66, 12)),
       button(113, "HILFEANZEIGEN", "&Hilfe", "Hilfe zur Ortsliste", QRect(232, 152, 64, 12)),
       output(114, "KREIS", "Kreis oder Landkreis, in dem die Ortschaft liegt", QRect(160, 61, 136, 12)),
       output(115, "REGBEZ", "Regierungsbezirk, in dem die Ortschaft liegt", QRect(160, 86, 136, 12)),
       label(116, "FESTERTEXT6", "Kreis / Landkreis / kreisfr. Stadt", QRect(160, 51, 136, 10)),
       label(117, "FESTERTEXT7", "Regierungsbezirk", QRect(160, 76, 136, 10))}};
  return spec;
}

// BUNDESLAND, an edit for input in the form by state, is a read-only result here. The role of a
// field thus depends on the form, not on its name.
const ListFormSpec& DTAORTSLISTEREGBEZ_UI() {
  static const ListFormSpec spec{
      "DTAORTSLISTEREGBEZ_UI",
      "Ortsliste nach Regierungsbezirken",
      QSize(295, 166),
      std::string(kSansSerif),
      {label(100, "FESTERTEXT1", "Regierungsbezirk des Ortes", QRect(2, 2, 150, 10)),
       input(101, "REGBEZ", "Bezeichnung eines Regierungsbezirks", QRect(2, 12, 148, 12)),
       unit_list(102, "REGBEZLISTE", "Auswahlliste für einen Regierungsbezirk"_cp, QRect(2, 27, 148, 120)),
       input(103, "ORTSNAME", kOrtsname, QRect(157, 12, 136, 12)),
       label(104, "FESTERTEXT2", "Ortsname", QRect(154, 2, 142, 10)),
       label(105, "FESTERTEXT3", "Gemeinde-ID", QRect(157, 27, 136, 9)),
       municipality_id(106, QRect(157, 36, 136, 13)),
       output(107, "KREIS", "Kreis oder Landkreis, in dem die Ortschaft liegt", QRect(157, 61, 136, 12)),
       output(108, "BUNDESLAND", "Bundesland, in dem die Ortschaft liegt", QRect(157, 86, 136, 12)),
       label(109, "FESTERTEXT5", "Kreis / Landkreis / kreisfr. Stadt", QRect(157, 51, 136, 10)),
       label(110, "FESTERTEXT6", "Bundesland", QRect(157, 76, 139, 10)),
       fragment(111, QRect(2, 155, 147, 8)),
       button(112, "WERTEBERECHNEN", kBerechnen, kBerechnenText, QRect(157, 152, 67, 12)),
       button(113, "HILFEANZEIGEN", "&Hilfe", "Hilfe zur Ortsliste", QRect(229, 152, 65, 12)),
       label(114, "FESTERTEXT7", "Bezugsquelle", QRect(157, 125, 136, 10)),
       label(115, "FESTERTEXT8", "TK25", QRect(157, 100, 136, 10)),
       output(116, "TK25", kTk25Feld, QRect(157, 110, 136, 13)),
       output(117, "BEZUGSQUELLE", kBezugsquelle, QRect(157, 135, 136, 12))},
      QPoint(15, 13)};
  return spec;
}

// The buttons start at y 155, 3 units lower than in the other two place forms, and end at 167,
// which is why this form is 169 high. REGBEZ stands above BUNDESLAND although its id is the higher
// one.
const ListFormSpec& DTAORTSLISTEKREIS_UI() {
  static const ListFormSpec spec{
      "DTAORTSLISTEKREIS_UI",
      "Ortsliste nach Kreisen / Landkreisen",
      QSize(295, 169),
      std::string(kSansSerif),
      {label(100, "FESTERTEXT1", "Kreis / Landkreis des Ortes", QRect(2, 2, 150, 10)),
       input(101, "KREIS", "Bezeichnung eines Kreises / Landkreises", QRect(2, 12, 148, 12)),
       unit_list(102, "KREISLISTE", "Auswahlliste für einen Kreis"_cp, QRect(2, 27, 148, 120)),
       input(103, "ORTSNAME", kOrtsname, QRect(157, 12, 136, 12)),
       label(104, "FESTERTEXT2", "Ortsname", QRect(157, 2, 140, 10)),
       label(105, "FESTERTEXT3", "Gemeinde-ID", QRect(157, 27, 136, 9)),
       municipality_id(106, QRect(157, 36, 136, 13)),
       output(107, "BUNDESLAND", "Bundesland, in dem die Ortschaft liegt", QRect(157, 86, 136, 12)),
       output(108, "REGBEZ", "Regierungsbezirk, in dem die Ortschaft liegt", QRect(157, 61, 136, 12)),
       label(109, "FESTERTEXT5", "Bundesland", QRect(157, 76, 136, 10)),
       label(110, "FESTERTEXT6", "Regierungsbezirk", QRect(157, 51, 136, 10)),
       fragment(111, QRect(2, 157, 147, 10)),
       button(112, "WERTEBERECHNEN", kBerechnen, kBerechnenText, QRect(157, 155, 67, 12)),
       button(113, "HILFEANZEIGEN", "&Hilfe", "Hilfe zur Ortsliste", QRect(229, 155, 64, 12)),
       label(114, "FESTERTEXT7", "TK25", QRect(157, 100, 136, 10)),
       output(115, "TK25", kTk25Feld, QRect(157, 110, 136, 13)),
       label(116, "FESTERTEXT8", "Bezugsquelle", QRect(157, 125, 136, 10)),
       output(117, "BEZUGSQUELLE", kBezugsquelle, QRect(157, 135, 136, 12))},
      QPoint(12, 10)};
  return spec;
}

}  // namespace bx::lists
