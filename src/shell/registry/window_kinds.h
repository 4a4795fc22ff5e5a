#pragma once
// The kind names of the 21 child windows, as the registry and the INI file spell them.

#include <array>
#include <string_view>

namespace bx::shell {

inline constexpr std::array<std::string_view, 21> kWindowKinds{
    "STEUER",        "AUSGABE",         "REGELN",         "DATEIPARAGEO",   "DATEIPARAECK",   "WEITERETK25",
    "BLATTSCHNITT",  "VIERBLATT",       "NEUNBLATT",      "ORTSCHAFTEN",    "GRUNDKARTEN",    "BLATTWERKE",
    "UEBERSICHT",    "TK25LISTELAND",   "TK25LISTEREGBEZ", "TK25LISTEKREIS", "ORTSLISTELAND", "ORTSLISTEREGBEZ",
    "ORTSLISTEKREIS", "ECKKOORD",       "ANSCHRIFT"};

// Exact comparison: case and length count.
constexpr bool is_window_kind(std::string_view name) {
  for (const std::string_view kind : kWindowKinds)
    if (kind == name) return true;
  return false;
}

}  // namespace bx::shell
