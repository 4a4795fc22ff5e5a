/*
 * Supplies the fixed records that turn one shared window frame into six different list windows:
 * control names, unit, hint text and the functions that deliver each field's text. A window class
 * hands its record to its base class, ListWindow keeps a reference to it, and install() reads the
 * window kind from the same record to register the opener. The field functions store nothing and
 * read the Kartenparameter they are given, so the records stay constant while the position
 * changes. Values in a record are matched by position, so their order must follow the declaration
 * of ListMember.
 */
#include "lists/windows/list_windows.h"

#include "lists/forms/list_forms.h"

namespace bx::lists {

using core::Kartenparameter;

namespace {

// The field functions share one signature so that a record can hold them as plain values. Each
// returns its own copy, so no caller keeps a pointer into the Kartenparameter.
std::string land(const Kartenparameter& k) { return k.cBundesland; }
std::string regbez(const Kartenparameter& k) { return k.cRegBez; }
std::string kreis(const Kartenparameter& k) { return k.cKreis; }
std::string blattname(const Kartenparameter& k) { return k.cBlattName1; }
std::string blattnummer(const Kartenparameter& k) { return k.cBlattNummer1; }
std::string ortsname(const Kartenparameter& k) { return k.cOrtsName; }
std::string ortsid(const Kartenparameter& k) { return k.cOrtsId; }
std::string bezugsquelle(const Kartenparameter& k) { return k.cBezugsquelle; }
// Joins number and name with one blank: "5107" and "Brühl" give "5107 Brühl". Nothing is trimmed,
// so two empty parts still give a single blank, not an empty text.
std::string tk25(const Kartenparameter& k) { return k.cBlattNummer1 + " " + k.cBlattName1; }

// One hint per kind of unit, shared by its sheet list and its place list. UnitResult::NotFound
// also covers a unit that exists but has no entry, so the hint is not limited to mistyped names.
const std::string kLandHinweis = "Das eingegebene Bundesland konnte nicht gefunden werden!";
const std::string kRegBezHinweis = "Der eingegebene Regierungsbezirk konnte nicht gefunden werden!";
const std::string kKreisHinweis = "Der eingegebene Kreis / Landkreis konnte nicht gefunden werden!";

}  // namespace

// The only record with a non-empty key list and with Preselect::Always. Unit keys are text that
// unit_names compares whole, so the leading zero in "02" matters.
const ListMember& tk25listeland() {
  // Built on the first call and kept until the program ends. ListWindow stores only a reference,
  // so returning a temporary or a local copy here would leave the window with a dangling one.
  static const ListMember m{
      Family::Sheets,
      {"TK25LISTELAND", "MENUE1_3_2", "Tk25ListeLand", "a_tk25listeland", std::nullopt},
      DTATK25LISTELAND_UI,
      Unit::Land,
      "BUNDESLAND",
      "BUNDESLANDLISTE",
      land,
      {"BLATTNAME", "BLATTNUMMER", "BUNDESLAND"},
      {"ORTSNAME", "KREIS", "REGBEZ", "BEZUGSQUELLE"},
      {"FESTERTEXT1", "FESTERTEXT2", "FESTERTEXT3", "FESTERTEXT4", "FESTERTEXT5", "FESTERTEXT6", "BUNDESLANDLISTE"},
      {{"BUNDESLAND", land},
       {"BLATTNAME", blattname},
       {"BLATTNUMMER", blattnummer},
       {"ORTSNAME", ortsname},
       {"KREIS", kreis},
       {"REGBEZ", regbez},
       {"BEZUGSQUELLE", bezugsquelle}},
      Preselect::Always,
      true,
      {"02", "04", "11"},
      false,
      Unit::Land,
      Unit::Land,
      kLandHinweis};
  return m;
}

// The only record whose two closing units differ: RegBez, then Kreis. Keep that in mind when
// copying it as a pattern for another list.
const ListMember& tk25listeregbez() {
  static const ListMember m{
      Family::Sheets,
      {"TK25LISTEREGBEZ", "MENUE1_3_7", "Tk25ListeRegBez", "a_tk25listeregbez", std::nullopt},
      DTATK25LISTEREGBEZ_UI,
      Unit::RegBez,
      "REGBEZ",
      "REGBEZLISTE",
      regbez,
      {"BLATTNAME", "BLATTNUMMER", "REGBEZ"},
      {"ORTSNAME", "BUNDESLAND", "KREIS", "BEZUGSQUELLE"},
      {"FESTERTEXT1", "FESTERTEXT2", "FESTERTEXT3", "FESTERTEXT4", "FESTERTEXT5", "FESTERTEXT6", "REGBEZLISTE"},
      {{"REGBEZ", regbez},
       {"BLATTNAME", blattname},
       {"BLATTNUMMER", blattnummer},
       {"ORTSNAME", ortsname},
       {"KREIS", kreis},
       {"BUNDESLAND", land},
       {"BEZUGSQUELLE", bezugsquelle}},
      Preselect::UnitExists,
      true,
      {},
      true,
      Unit::RegBez,
      Unit::Kreis,
      kRegBezHinweis};
  return m;
}

// Each of the three input and four result names also has its row in the field table, seven in all;
// a control added to one place needs the other too.
const ListMember& tk25listekreis() {
  static const ListMember m{
      Family::Sheets,
      {"TK25LISTEKREIS", "MENUE1_3_8", "Tk25ListeKreis", "a_tk25listekreis", std::nullopt},
      DTATK25LISTEKREIS_UI,
      Unit::Kreis,
      "KREIS",
      "KREISLISTE",
      kreis,
      {"BLATTNAME", "BLATTNUMMER", "KREIS"},
      {"ORTSNAME", "BUNDESLAND", "REGBEZ", "BEZUGSQUELLE"},
      {"FESTERTEXT1", "FESTERTEXT2", "FESTERTEXT3", "FESTERTEXT4", "FESTERTEXT5", "FESTERTEXT6", "KREISLISTE"},
      {{"KREIS", kreis},
       {"BLATTNAME", blattname},
       {"BLATTNUMMER", blattnummer},
       {"ORTSNAME", ortsname},
       {"REGBEZ", regbez},
       {"BUNDESLAND", land},
       {"BEZUGSQUELLE", bezugsquelle}},
      Preselect::UnitNamed,
      true,
      {},
      true,
      Unit::Kreis,
      Unit::Kreis,
      kKreisHinweis};
  return m;
}

// The sheet is only a result here, so number and name share the one field TK25, while the sheet
// lists have two separate input edits for them.
const ListMember& ortslisteland() {
  static const ListMember m{
      Family::Places,
      {"ORTSLISTELAND", "MENUE1_3_3", "OrtsListeLand", "a_ortslisteland", std::nullopt},
      DTAORTSLISTELAND_UI,
      Unit::Land,
      "BUNDESLAND",
      "BUNDESLANDLISTE",
      land,
      {"ORTSNAME", "ORTSID", "BUNDESLAND"},
      {"BEZUGSQUELLE", "TK25", "KREIS", "REGBEZ"},
      {"FESTERTEXT1", "FESTERTEXT2", "FESTERTEXT3", "FESTERTEXT4", "FESTERTEXT5", "FESTERTEXT6", "FESTERTEXT7",
       "BUNDESLANDLISTE", "FRAGMENT"},
      {{"BUNDESLAND", land},
       {"ORTSNAME", ortsname},
       {"ORTSID", ortsid},
       {"KREIS", kreis},
       {"REGBEZ", regbez},
       {"BEZUGSQUELLE", bezugsquelle},
       {"TK25", tk25}},
      Preselect::UnitNamed,
      true,
      {},
      true,
      Unit::Land,
      Unit::Land,
      kLandHinweis};
  return m;
}

// The fixed texts skip number 4 and run to 8, unlike the 1 to 7 of the state's place list, so the
// two name lists are not interchangeable.
const ListMember& ortslisteregbez() {
  static const ListMember m{
      Family::Places,
      {"ORTSLISTEREGBEZ", "MENUE1_3_4", "OrtsListeRegBez", "a_ortslisteregbez", std::nullopt},
      DTAORTSLISTEREGBEZ_UI,
      Unit::RegBez,
      "REGBEZ",
      "REGBEZLISTE",
      regbez,
      {"ORTSNAME", "ORTSID", "REGBEZ"},
      {"BEZUGSQUELLE", "TK25", "KREIS", "BUNDESLAND"},
      {"FESTERTEXT1", "FESTERTEXT2", "FESTERTEXT3", "FESTERTEXT5", "FESTERTEXT6", "FESTERTEXT7", "FESTERTEXT8",
       "REGBEZLISTE", "FRAGMENT"},
      {{"REGBEZ", regbez},
       {"ORTSNAME", ortsname},
       {"ORTSID", ortsid},
       {"KREIS", kreis},
       {"BUNDESLAND", land},
       {"BEZUGSQUELLE", bezugsquelle},
       {"TK25", tk25}},
      Preselect::UnitExists,
      false,
      {},
      true,
      Unit::RegBez,
      Unit::RegBez,
      kRegBezHinweis};
  return m;
}

// With Unit::Kreis the key is five characters long: unit_label cuts "05315000" to "05315", and an
// id shorter than that gives an empty label.
const ListMember& ortslistekreis() {
  static const ListMember m{
      Family::Places,
      {"ORTSLISTEKREIS", "MENUE1_3_5", "OrtsListeKreis", "a_ortslistekreis", std::nullopt},
      DTAORTSLISTEKREIS_UI,
      Unit::Kreis,
      "KREIS",
      "KREISLISTE",
      kreis,
      {"ORTSNAME", "ORTSID", "KREIS"},
      {"BEZUGSQUELLE", "TK25", "BUNDESLAND", "REGBEZ"},
      {"FESTERTEXT1", "FESTERTEXT2", "FESTERTEXT3", "FESTERTEXT5", "FESTERTEXT6", "FESTERTEXT7", "FESTERTEXT8",
       "KREISLISTE", "FRAGMENT"},
      {{"KREIS", kreis},
       {"ORTSNAME", ortsname},
       {"ORTSID", ortsid},
       {"BUNDESLAND", land},
       {"REGBEZ", regbez},
       {"BEZUGSQUELLE", bezugsquelle},
       {"TK25", tk25}},
      Preselect::UnitNamed,
      false,
      {},
      true,
      Unit::Kreis,
      Unit::Kreis,
      kKreisHinweis};
  return m;
}

}  // namespace bx::lists
