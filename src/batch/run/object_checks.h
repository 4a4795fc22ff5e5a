#pragma once
// What the two per-line computations (geodata and corners) share: the checks of an object's
// values, the messages of a refused object, and how a refusal is written into the output file.

#include <string>
#include <string_view>

#include "batch/output/output_file.h"
#include "batch/run/run_options.h"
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

// The value of an object's text; false when the text is blank or the value outside [low, high].
bool value_in_range(std::string_view text, double& value, double low, double high);

// An object's coordinate pair (wert1, wert2) read into the current position: the texts taken, each
// value checked and kept with its text. Each answers the message of a refused pair, or an empty
// view when the pair was read; a refusal leaves what was read so far in place.
// Gauß-Krüger: both values checked; r and h are the values as read.
std::string_view read_gauss_krueger_pair(std::string_view wert1, std::string_view wert2, double& r, double& h);
// Packed degrees, rounded; `sixty` is the message for minutes or seconds above 59.
std::string_view read_packed_pair(std::string_view wert1, std::string_view wert2, std::string_view sixty);
// Decimal degrees, with the packed degrees derived from them.
std::string_view read_decimal_pair(std::string_view wert1, std::string_view wert2);
// UTM east and north.
std::string_view read_utm_pair(std::string_view wert1, std::string_view wert2);

// A refused object: its message as a line of its own when WEIT4 is ticked, followed by an empty
// line in the rows layout; nothing otherwise.
void write_refusal(OutputFile& out, const RunOptions& options, std::string_view message);

}  // namespace bx::batch
