#pragma once
// The 21 kinds of child window, in the order of their menu items: the kind name under which a
// window registers (and which the INI file's FensOffen list stores), the main window's command
// that opens it, the menu item it ticks while open, its INI section and its help topic.

#include <array>
#include <string_view>

namespace bx::shell {

struct WindowKindInfo {
  // The texts are string literals: the table is static.
  std::string_view kind;        // "BLATTSCHNITT"
  std::string_view opener;      // "OEFBLATTSCHNITT"
  std::string_view menu_item;   // "MENUE1_4_2"
  std::string_view section;     // "BlattSchnitt"
  std::string_view help_topic;  // "a_blattschnitt"
};

inline constexpr std::array<WindowKindInfo, 21> kWindowKindTable{{
    {"TK25LISTELAND", "OEFTK25LISTELAND", "MENUE1_3_2", "Tk25ListeLand", "a_tk25listeland"},
    {"ORTSLISTELAND", "OEFORTSLISTELAND", "MENUE1_3_3", "OrtsListeLand", "a_ortslisteland"},
    {"ORTSLISTEREGBEZ", "OEFORTSLISTEREGBEZ", "MENUE1_3_4", "OrtsListeRegBez", "a_ortslisteregbez"},
    {"ORTSLISTEKREIS", "OEFORTSLISTEKREIS", "MENUE1_3_5", "OrtsListeKreis", "a_ortslistekreis"},
    {"UEBERSICHT", "OEFUEBERSICHT", "MENUE1_3_6", "Uebersicht", "a_uebersicht"},
    {"TK25LISTEREGBEZ", "OEFTK25LISTEREGBEZ", "MENUE1_3_7", "Tk25ListeRegBez", "a_tk25listeregbez"},
    {"TK25LISTEKREIS", "OEFTK25LISTEKREIS", "MENUE1_3_8", "Tk25ListeKreis", "a_tk25listekreis"},
    {"WEITERETK25", "OEFWEITERETK25", "MENUE1_4_1", "WeitereTK25", "a_weiteretk25"},
    {"BLATTSCHNITT", "OEFBLATTSCHNITT", "MENUE1_4_2", "BlattSchnitt", "a_blattschnitt"},
    {"VIERBLATT", "OEFVIERBLATT", "MENUE1_4_3", "VierBlatt", "a_vierblatt"},
    {"NEUNBLATT", "OEFNEUNBLATT", "MENUE1_4_4", "NeunBlatt", "a_neunblatt"},
    {"ORTSCHAFTEN", "OEFORTSCHAFTEN", "MENUE1_4_5", "Ortschaften", "a_ortschaften"},
    {"GRUNDKARTEN", "OEFGRUNDKARTEN", "MENUE1_4_6", "GrundKarten", "a_grundkarten"},
    {"BLATTWERKE", "OEFBLATTWERKE", "MENUE1_4_7", "BlattWerke", "a_blattwerke"},
    {"ECKKOORD", "OEFECKKOORD", "MENUE1_4_8", "EckKoord", "a_eckkoord"},
    {"DATEIPARAGEO", "OEFFORMAT", "MENUE1_5_1", "DateiParaGeo", "a_format"},
    {"STEUER", "OEFSTEUER", "MENUE1_5_2", "Steuer", "a_steuer"},
    {"AUSGABE", "OEFAUSGABE", "MENUE1_5_3", "Ausgabe", "a_ausgabe"},
    {"REGELN", "OEFREGELN", "MENUE1_5_4", "Regeln", "a_regeln"},
    {"DATEIPARAECK", "OEFBOX", "MENUE1_5_5", "DateiParaEck", "a_box"},
    {"ANSCHRIFT", "OEFANSCHRIFT", "MENUE1_6_1", "Anschrift", "a_anschrift"},
}};

// The entry of a kind name (exact comparison: case and length count); null for none.
constexpr const WindowKindInfo* window_kind(std::string_view name) {
  for (const WindowKindInfo& info : kWindowKindTable)
    if (info.kind == name) return &info;
  return nullptr;
}

constexpr bool is_window_kind(std::string_view name) { return window_kind(name) != nullptr; }

}  // namespace bx::shell
