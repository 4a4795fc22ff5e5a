/*
 * Builds the rules text from a table of label and value pairs and shows it in a read-only window.
 * The first call of regeln_text joins the table into one CP1252 string, and later calls return
 * that same string. The constructor hands frame and title to the base window and then fills the
 * text field through AKTUALISIEREN, which sets the same text on each call.
 */
#include "batch/editors/dtadateiregeln.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/text/cp1252.h"

namespace bx::batch {

namespace {

using namespace platform::literals;

// The longest label, "Geogr. Koordinaten (graduell):", has 30 characters, so one blank is left
// before its value. A label of more than 31 would make the unsigned padding count in regeln_text
// wrap round to a huge number.
constexpr std::size_t kLabelWidth = 31;

// Label (empty on a continuation line) and value of every line.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kRegeln = {{
    {"Gauß-Krüger-Koordinaten:"_cp, "rrrrrrr hhhhhhh (beide 7-stellig)"},
    {"Geogr. Koordinaten (graduell):", "ggmmss.zh ggmmss.zh (zuerst die Länge)"_cp},
    {"", "z=Zentel, h=Hunderstel Sekunde optional"},
    {"Geogr. Koordinaten (dezimal):", "gg.zhtzhm gg.zhtzhm (zuerst die Länge)"_cp},
    {"", "z=Zentel, h=Hunderstel, ... Grad optional"},
    {"UTM-Koordinaten:", "rrrrrrrr hhhhhhh (8 / 7-stellig)"},
    {"Blattnummer der TK25:", "nnnn (4 Ziffern)"},
    {"Blattname der TK25:", "Blattname als freier Text"},
    {"Blattnummer der TK50:", "Lnnnn (Großes L und 4 Ziffern)"_cp},
    {"Blattname der TK50:", "L_ und Blattname als freier Text"},
    {"Blattnummer der TK100:", "Cnnnn (Großes C und 4 Ziffern)"_cp},
    {"Blattname der TK100:", "C_ und Blattname als freier Text"},
    {"Blattnummer der TKÜ200:"_cp, "CCnnnn (Zwei große C und 4 Ziffern)"_cp},
    {"Blattname der TKÜ200:"_cp, "CC_ und Blattname als freier Text"},
    {"Ortsname:", "#freier Text (Raute vorangestellt)"},
    {"Gemeinde-ID:", "#LLRKKGGG (8-stellig, Raute vorangestellt)"},
    {"", "L=Land, R=Reg.-Bezirk, K=Kreis, G=Gemeinde"},
    {"Kommentar:", "*freier Text (Stern vorangestellt)"},
    {"Objektbeschreibung:", "//freier Text// (bis zu 30 Zeichen in"},
    {"", "jeder Datenzeile zwischen Schrägstrichen"_cp},
}};

}  // namespace

const std::string& regeln_text() {
  static const std::string text = [] {
    std::string t;
    for (const auto& [label, value] : kRegeln) {
      if (!t.empty()) t += "\r\n";
      t += label;
      // size() counts bytes, which equal characters because the texts are CP1252: "Ortsname:" has
      // 9, so 22 blanks follow. An empty label gives 31 blanks, which puts a continuation under
      // the value above it.
      t.append(kLabelWidth - label.size(), ' ');
      t += value;
    }
    return t;
  }();
  return text;
}

shell::WindowFrame regeln_frame() { return {"REGELN", "MENUE1_5_4", "Regeln", "a_regeln", QSize(600, 350)}; }

DTADATEIREGELN::DTADATEIREGELN(shell::FrameHost& host)
    : TextWorkingWindow(host, regeln_frame(), "Eingaberegeln für die Steuerdatei"_cp,
                        {.read_only = true}) {
  AKTUALISIEREN();
  FARBENNEU();
}

void DTADATEIREGELN::AKTUALISIEREN() { SetTextValue(regeln_text()); }

}  // namespace bx::batch
