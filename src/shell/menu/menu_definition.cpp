/*
 * Builds the main menu as plain data and returns it by value. A small builder appends menu bars,
 * commands and separators to two lists that grow in step: the items with their symbols, pictures
 * and keys, and the texts with caption and description. An entry is tied to its bar only by its
 * place in the order of calls and by the prefix of its name. Nothing is carried out here: a
 * command merely names an event, which has to match the name its handler is registered under.
 */
#include "shell/menu/menu_definition.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/cp1252.h"

namespace bx::shell {

namespace {

using library::MenuItemDef;
using library::MenuText;
using library::Symbol;
using namespace platform::literals;

// The text is not derived from the code and flags, so the three have to be changed together. In
// Key{66, kCtrl, "Ctrl+B"}, 66 is the character code of B.
struct Key {
  int code;
  int flags;
  const char* text;  // a string literal: the keys are a static table
};

// Fills a definition it does not own, which therefore has to outlive it. One builder serves one
// definition: a second would add another text list, while add() goes on filling the first.
class Builder {
 public:
  // Creates the one text list that add() reaches through front(); without it front() would be
  // called on an empty container.
  explicit Builder(MenuDefinition& d) : d_(d) { d_.aMenuTexts.emplace_back(); }

  // The symbol is given apart from the caption, so the visible text can change without changing
  // the event. A bar has no description.
  void bar(const char* name, std::string_view caption, std::string_view symbol, int position) {
    MenuItemDef item;
    item.symItem = Symbol{name};
    item.symEvent = Symbol{std::string(symbol)};
    item.nPosition = position;
    add(std::move(item), MenuText{std::string(caption), {}});
  }
  // A separator gets an empty text as well; without it the texts of all later entries would be
  // shifted by one against their items.
  void separator() { add(MenuItemDef::separator(), MenuText{}); }
  void command(const char* name, const char* event, std::string_view caption, std::string_view description,
               std::optional<int> picture = std::nullopt, std::optional<Key> key = std::nullopt) {
    MenuItemDef item;
    item.symItem = Symbol{name};
    item.symEvent = Symbol{event};
    // Without a key the three key fields keep the defaults of MenuItemDef.
    if (key) {
      item.nKey = key->code;
      item.nKeyFlags = key->flags;
      item.cShortcut = key->text;
    }
    item.nImage = picture;
    add(std::move(item), MenuText{std::string(caption), std::string(description)});
  }

 private:
  // The one place where entries are added, so that an index means the same entry in both lists.
  // The first calls below give the bar "Programm" index 0, its two commands 1 and 2, and the
  // separator 3, in items and texts alike.
  void add(MenuItemDef item, MenuText text) {
    d_.aMenuItems.push_back(std::move(item));
    d_.aMenuTexts.front().push_back(std::move(text));
  }
  MenuDefinition& d_;  // the definition being built by the call that makes this builder
};

constexpr int kCtrl = library::kAccelCtrl;
constexpr int kAlt = library::kAccelAlt;
// Fills the place of the picture where a key follows, since the two optional arguments are told
// apart by position alone.
constexpr std::nullopt_t kNone = std::nullopt;

}  // namespace

// The order of calls is the order of the entries. The numbers in the names do not follow it (the
// first command is MENUE1_1_2, the next MENUE1_1_15) and have gaps, so they are identifiers and
// not positions.
MenuDefinition main_menu_definition() {
  MenuDefinition d;
  Builder b(d);

  b.bar("MENUE1_1", "Programm", "PROGRAMM", 0);
  b.command("MENUE1_1_2", "PROFARBENEINSTELLEN", "Farben einstellen", "Farben einstellen");
  // For entries that switch something on and off, the builder records no state; the definition
  // says only which event they raise.
  b.command("MENUE1_1_15", "PROTOOLTIPEINSTELLEN", "Tooltips anzeigen", "Anzeige der Tooltips ein- / ausschalten");
  b.separator();
  b.command("MENUE1_1_1", "PRODRUCKEREINSTELLEN", "Drucker einstellen", "Drucker einstellen");
  b.command("MENUE1_1_7", "PRODRUCKEN", "Fenster und Datenblatt drucken", "Fensterinhalt und Datenblatt drucken", 5);
  b.command("MENUE1_1_13", "PROSPEICHERN", "Fenster in GIF/BMP-Dateien",
            "Fensterinhalt in GIF- oder BMP-Dateien speichern", 4);
  b.separator();
  b.command("MENUE1_1_3", "PROFONTEINSTELLEN", "TrueType-Font einstellen", "TrueType-Font einstellen");
  b.command("MENUE1_1_4", "PROTRUETYPEFONT", "TrueType-Font aktivieren", "TrueType-Font aktivieren");
  b.command("MENUE1_1_5", "PROSTANDARDFONT", "Standardfont aktivieren", "Standardfont aktivieren");
  b.separator();
  b.command("MENUE1_1_11", "PROFILTERHAUPTORT", "Hauptorte verwenden", "Hauptorte verwenden");
  b.command("MENUE1_1_12", "PROFILTERORTSTEIL", "Ortsteile verwenden", "Ortsteile verwenden");
  b.separator();
  // Literals with umlauts or ß carry _cp. Plain ASCII text has the same bytes in Windows-1252 and
  // does without it.
  b.command("MENUE1_1_16", "PROBEGRUESSUNG", "Begrüßung beim Start"_cp, "Begrüßung beim Start ein- / ausschalten"_cp);
  b.command("MENUE1_1_8", "PROENDENACHFRAGE", "Nachfrage beim Beenden", "Nachfrage beim Beenden ein- / ausschalten");
  b.command("MENUE1_1_6", "PROINDEXNEU", "Indexdateien erneuern", "Indexdateien erneuern");
  b.separator();
  // The & is the usual mark of Windows and Qt for the mnemonic letter, here the b; the description
  // is written without it.
  b.command("MENUE1_1_9", "PROBEENDEN", "Programm &beenden", "Programm beenden", kNone, Key{66, kCtrl, "Ctrl+B"});

  // The event symbol contains an umlaut too, so whatever is compared with it has to be in the same
  // encoding.
  b.bar("MENUE1_2", "Nachbarblätter"_cp, "NACHBARBLÄTTER"_cp, 1);
  // The last argument is the picture, not a position. Negative numbers are passed on just as they
  // are given.
  b.command("MENUE1_2_1", "NACHBARNORD", "Nördliches Blatt"_cp, "Nördliches Nachbarblatt"_cp, -2);
  b.command("MENUE1_2_2", "NACHBAROST", "Östliches Blatt"_cp, "Östliches Nachbarblatt"_cp, -3);
  b.command("MENUE1_2_3", "NACHBARSUED", "Südliches Blatt"_cp, "Südliches Nachbarblatt"_cp, -4);
  b.command("MENUE1_2_4", "NACHBARWEST", "Westliches Blatt", "Westliches Nachbarblatt", -5);

  b.bar("MENUE1_3", "Blattwahl", "BLATTWAHL", 2);
  b.command("MENUE1_3_2", "OEFTK25LISTELAND", "TK25-Liste nach Bundesländern"_cp,
            "Auswahl einer TK25 über ein Bundesland"_cp, -15);
  b.command("MENUE1_3_7", "OEFTK25LISTEREGBEZ", "TK25-Liste nach Regierungsbezirken",
            "Auswahl einer TK25 über einen Regierungsbezirk"_cp, -16);
  // The negative pictures of the whole menu run from -1 to -23 without -6, each used once but not
  // in menu order: -21 stands here between -16 and -17. Look through all menus before giving a new
  // entry a number.
  b.command("MENUE1_3_8", "OEFTK25LISTEKREIS", "TK25-Liste nach Kreisen / Landkreisen",
            "Auswahl einer TK25 über einen Kreis / Landkreis"_cp, -21);
  b.command("MENUE1_3_3", "OEFORTSLISTELAND", "Ortsliste nach Bundesländern"_cp,
            "Auswahl einer Ortschaft über ein Bundesland"_cp, -17);
  b.command("MENUE1_3_4", "OEFORTSLISTEREGBEZ", "Ortsliste nach Regierungsbezirken",
            "Auswahl einer Ortschaft über einen Regierungsbezirk"_cp, -18);
  b.command("MENUE1_3_5", "OEFORTSLISTEKREIS", "Ortsliste nach Kreisen / Landkreisen",
            "Auswahl einer Ortschaft über einen Kreis / Landkreis"_cp, -19);
  b.command("MENUE1_3_6", "OEFUEBERSICHT", "Übersichtskarte Bundesgebiet"_cp,
            "Übersichtskarte des Bundesgebiets zur Auswahl einer TK25"_cp, -14);

  b.bar("MENUE1_4", "Darstellungen", "DARSTELLUNGEN", 3);
  b.command("MENUE1_4_1", "OEFWEITERETK25", "Weitere TK25", "Weitere zu den Koordinaten passende TK25", -7);
  b.command("MENUE1_4_2", "OEFBLATTSCHNITT", "Blattschnitt", "Blattschnitt der gefundenen TK25", -8);
  b.command("MENUE1_4_3", "OEFVIERBLATT", "Vier Blätter"_cp, "Blattschnitt aller zu den Koordinaten passenden TK25",
            -9);
  b.command("MENUE1_4_4", "OEFNEUNBLATT", "Neun Blätter"_cp, "Zu den Koordinaten passende TK25 und Nachbarblätter"_cp,
            -10);
  b.command("MENUE1_4_5", "OEFORTSCHAFTEN", "Ortschaften", "Auf der TK25 liegende Ortschaften", -11);
  b.command("MENUE1_4_6", "OEFGRUNDKARTEN", "Grundkarten", "Auf der TK25 liegende Grundkarten", -12);
  b.command("MENUE1_4_7", "OEFBLATTWERKE", "Blattwerke", "Zur TK25 passende Karten anderer Blattwerke", -13);
  b.command("MENUE1_4_8", "OEFECKKOORD", "Eckkoordinaten", "Eckkoordinaten der Karten aller Blattwerke", -20);
  b.separator();
  // The needs named in these descriptions, Internet access or an installed Google Earth, are only
  // told to the user; the definition holds no condition for them.
  b.command("MENUE1_4_9", "PROMAPSERVICEOTM", "Karte in OpenTopoMap darstellen",
            "Umgebung der aktuellen TK25 in OpenTopoMap darstellen (Internetzugang erforderlich)");
  b.command("MENUE1_4_10", "PROMAPSERVICEGM", "Karte in Google Maps darstellen",
            "Umgebung der aktuellen TK25 in Google Maps darstellen (Internetzugang erforderlich)");
  b.command("MENUE1_4_11", "PROMAPSERVICEGE", "Karte in Google Earth darstellen",
            "Umgebung der aktuellen TK25 in Google Earth darstellen (Google Earth muss installiert sein)");
  b.command("MENUE1_4_12", "PROMAPSERVICEINFO", "Nutzungsbedingungen der Kartendienste",
            "Hinweis zur Nutzung der Kartendienste OpenTopoMap, Google Maps und Google Earth");

  b.bar("MENUE1_5", "Dateibearbeitung", "DATEIBEARBEITUNG", 4);
  b.command("MENUE1_5_2", "OEFSTEUER", "Steuerdatei editieren", "Steuerdatei ansehen und editieren", 2);
  b.command("MENUE1_5_1", "OEFFORMAT", "Parameterauswahl Geodaten",
            "Auswahl von Geodaten für die Umrechnung der Steuerdatei in die Ausgabedatei"_cp, -22);
  b.command("MENUE1_5_5", "OEFBOX", "Parameterauswahl Eckkoordinaten",
            "Auswahl von Box-Koordinaten für die Umrechnung der Steuerdatei in die Ausgabedatei"_cp, -23);
  // The same picture number as PROSPEICHERN in the first menu: a picture may serve several
  // entries.
  b.command("MENUE1_5_3", "OEFAUSGABE", "Ausgabedatei editieren", "Ausgabedatei ansehen und editieren", 4);
  b.command("MENUE1_5_4", "OEFREGELN", "Regeln darstellen", "Regeln für die Dateneingabe in die Steuerdatei darstellen"_cp,
            126);

  b.bar("MENUE1_6", "Informationen", "INFORMATIONEN", 5);
  b.command("MENUE1_6_1", "OEFANSCHRIFT", "Anschriften", "Anschriften der Vermessungsbehörden der Bundesländer"_cp, -1);
  b.separator();
  // The codes 49 to 52 are the characters 1 to 4, in step with the shortcut texts Alt+1 to Alt+4.
  // The four events bear the names of the WINSHELL methods that append to the map list.
  b.command("MENUE1_6_2", "INFOBESTELLTK25", "TK25 eintragen", "TK25 IN die Kartenliste eintragen", kNone,
            Key{49, kAlt, "Alt+1"});
  b.command("MENUE1_6_3", "INFOBESTELLTK50", "TK50 eintragen", "TK50 IN die Kartenliste eintragen", kNone,
            Key{50, kAlt, "Alt+2"});
  b.command("MENUE1_6_4", "INFOBESTELLTK100", "TK100 eintragen", "TK100 IN die Kartenliste eintragen", kNone,
            Key{51, kAlt, "Alt+3"});
  b.command("MENUE1_6_5", "INFOBESTELLTKU200", "TKÜ200 eintragen"_cp, "TKÜ200 IN die Kartenliste eintragen"_cp, kNone,
            Key{52, kAlt, "Alt+4"});
  b.separator();
  // This event name has to stay equal to the one WINSHELL::set_file_printer() registers, or the
  // entry loses its handler.
  b.command("MENUE1_6_6", "INFOBESTELLDRUCKEN", "Kartenliste drucken", "Kartenliste drucken");
  b.command("MENUE1_6_7", "INFOBESTELLLOESCHEN", "Kartenliste löschen"_cp, "Kartenliste löschen"_cp);

  b.bar("MENUE1_7", "Fenster", "FENSTER", 6);
  b.command("MENUE1_7_1", "FENFENSTERANORDNEN", "Fenster anordnen", "Sichtbare Fenster auf dem Bildschirm anordnen");
  b.separator();
  b.command("MENUE1_7_3", "FENAKTIVESSCHLIESSEN", "Aktives Subfenster schließen"_cp, "Aktives Subfenster schließen"_cp);
  b.command("MENUE1_7_4", "FENALLESCHLIESSEN", "Alle Subfenster schließen"_cp, "Alle Subfenster schließen"_cp);
  b.separator();
  b.command("MENUE1_7_5", "FENQUADRATISCH", "Graphiken quadratisch", "Alle Graphikfenster quadratisch darstellen", 28);
  b.command("MENUE1_7_6", "FENAUTOQUADRAT", "Automatisch quadratisch",
            "Fenster bei Größenänderung quadradisch darstellen"_cp);

  b.bar("MENUE1_8", "Hilfe", "HILFE", 7);
  b.command("MENUE1_8_1", "HILHANDBUCHSENSITIV", "Themenbezogene Hilfe",
            "Handbuch zum aktuellen Programmabschnitt anzeigen", 120);
  b.command("MENUE1_8_2", "HILHANDBUCHINDEX", "Inhaltsverzeichnis", "Inhaltsverzeichnis des Handbuchs anzeigen", kNone,
            Key{112, 0, "F1"});
  // Code 112 is used for F1 as well; only the flags, 0 there and kCtrl here, tell the two
  // shortcuts apart.
  b.command("MENUE1_8_3", "HILHANDBUCHSCHLAGWORT", "Schlagwortverzeichnis",
            "Schlagwortverzeichnis des Handbuchs anzeigen", kNone, Key{112, kCtrl, "Ctrl+F1"});
  b.separator();
  b.command("MENUE1_8_4", "HILURHEBERHINWEIS", "Urheber und Informationen",
            "Copyright und Programm-Informationen anzeigen");

  // The entries of this menu carry only event names; where each one leads is left to the handler.
  b.bar("MENUE1_9", "WWW", "WWW", 8);
  b.command("MENUE1_9_1", "WWWONLINEINFO", "BLATTIX Online Info", "Kurze Beschreibung des Programms BLATTIX");
  b.command("MENUE1_9_2", "WWWFAQ", "Fragen und Antworten", "Internet: Fragen und Antworten zum Programm BLATTIX");
  b.separator();
  b.command("MENUE1_9_3", "WWWHISTORIE", "Änderungs- und Ergänzungs-Historie"_cp,
            "Internet: Änderungs- und Ergänzungs-Historie der Programm-Versionen"_cp);
  b.command("MENUE1_9_4", "WWWBESTELLONLINE", "Online Bestellung",
            "Internet: Online-Bestellformular für das Programm BLATTIX"_cp);

  // The last of ten bars, whose positions run from 0 to 9 without a gap. A bar put in between
  // means renumbering those after it.
  b.bar("MENUE1_10", "Offline", "OFFLINE", 9);
  b.command("MENUE1_10_1", "OFFBESTELLOFFLINE", "Druckbares Bestellformular",
            "Druckbares Bestellformular für das Programm BLATTIX"_cp);
  // The builder still refers to the local definition here, so entries have to be added before this
  // point.
  return d;
}

}  // namespace bx::shell
