#pragma once
// What the two per-line computations (geodata and corners) share: the input of the position
// computation for an object, the messages of a refused object, and how a refusal is written
// into the output file.

#include <optional>
#include <string_view>

#include "batch/control_file/line_classifier.h"
#include "batch/output/output_file.h"
#include "batch/run/run_options.h"
#include "core/position/position_computation.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

namespace meldung {
using namespace platform::literals;
inline constexpr std::string_view kGkRechtswert = "Der Gauß-Krüger-Rechtswert ist zu klein, zu groß oder ungültig!"_cp;
inline constexpr std::string_view kGkHochwert = "Der Gauß-Krüger-Hochwert ist zu klein, zu groß oder ungültig!"_cp;
inline constexpr std::string_view kGkUngueltig = "Die Gauß-Krüger-Koordinaten sind ungültig!"_cp;
inline constexpr std::string_view kLaengeGrad = "Die Geographische Länge ist zu klein, zu groß oder ungültig! [ggmmss.z]"_cp;
inline constexpr std::string_view kBreiteGrad = "Die Geographische Breite ist zu klein, zu groß oder ungültig! [ggmmss.z]"_cp;
inline constexpr std::string_view kLaengeDez = "die Geographische Länge ist zu klein, zu groß oder ungültig! [gg.zhtzhm]"_cp;
inline constexpr std::string_view kBreiteDez = "Die Geographische Breite ist zu klein, zu groß oder ungültig! [gg.zhtzhm]"_cp;
inline constexpr std::string_view kUtmOst = "Der UTM-Ostwert ist zu klein, zu groß oder ungültig!"_cp;
inline constexpr std::string_view kUtmNord = "Der UTM-Nordwert ist zu klein, zu groß oder ungültig!"_cp;
inline constexpr std::string_view kUtmUngueltig = "Die UTM-Koordinaten sind ungültig!"_cp;
inline constexpr std::string_view kTk25Stellen = "Die Blattnummer muß 4-stellig mit optionaler römischer Ziffer eingegeben werden!"_cp;
inline constexpr std::string_view kTk25Ungueltig = "Die Blattnummer der TK25 ist ungültig!"_cp;
inline constexpr std::string_view kKleinStellen = "Die Blattnummer muß mit L / C / CC und 4 Ziffern eingegeben werden!"_cp;
inline constexpr std::string_view kKleinUngueltig = "Die Blattnummer L / C / CC ist ungültig!"_cp;
inline constexpr std::string_view kTk25Name = "Zum Blattnamen ist keine Topographische Karte TK25 vorhanden!";
inline constexpr std::string_view kKleinName = "Zum Blattnamen ist keine Topographische Karte TK50 / 100 / 200 vorhanden!";
inline constexpr std::string_view kOrtsname = "Zum Ortsnamen ist kein passender Eintrag gefunden worden!";
inline constexpr std::string_view kGemeindeId = "Zur Gemeinde-ID ist kein passender Eintrag gefunden worden!";
inline constexpr std::string_view kKoordinaten = "Die Koordinaten sind zu klein, zu groß oder ungültig!"_cp;
}  // namespace meldung

// The input of the position computation for an object of the line classification.
core::PositionInput position_input(ObjectType type, std::string_view wert1, std::string_view wert2);
// The same for an object type given by its input name ("GKRECHTS", "BLATTNAME_TK50", ...; the
// second name of a pair, "GKHOCH", alike); none for any other text.
std::optional<core::PositionInput> position_input(std::string_view typ, std::string_view wert1,
                                                  std::string_view wert2);

// The message of a refused object of `series`; `sixty` is the one for minutes or seconds above 59,
// which the two batch windows word differently.
std::string_view refusal_message(core::Refusal why, core::Series series, std::string_view sixty);

// A refused object: its message as a line of its own when WEIT4 is ticked, followed by an empty
// line in the rows layout; nothing otherwise.
void write_refusal(OutputFile& out, const RunOptions& options, std::string_view message);

}  // namespace bx::batch
