// The mask's buttons beyond the computation: the data sheet, the matching-sheets window, the
// maker's web papers, and the hand-over of the current position to the web map services with the
// consent box of their terms.

#include "core/current_position/kartenparameter.h"
#include "core/services.h"
#include "library/functions/ini_func.h"
#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textboxmb.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "mask/mapservice/map_addresses.h"
#include "mask/prntext/prntext.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/codes.h"
#include "platform/trafo/trafolib.h"
#include "shell/print/print_job.h"
#include "shell/web/maker_site.h"
#include "shell/web/openurl.h"

namespace bx::mask {

namespace {

using namespace platform::literals;

// Section and entry of the user's INI file that hold the answer about the terms. Reading and
// writing share these constants; with other names, answers already stored would no longer be found
// and users would be asked again.
constexpr std::string_view kCopyright = "Copyright";
constexpr std::string_view kAccept = "MapServerAccept";
constexpr std::string_view kGoogleOperator = "Google Ireland Limited, Gordon House, Barrow Street, Dublin 4, Irland";

// Only the two parts with umlauts pass through _cp; the others are ASCII and have the same bytes
// in CP1252. A new part with an umlaut needs _cp too.
std::string zustimmung_text() {
  return std::string("OpenTopoMap ist ein freier Kartendienst. Google Maps und Google Earth ") +
         "sind Kartendienste der " + std::string(kGoogleOperator) + ". Diese " +
         "Dienste sind nicht Bestandteil des Programms BLATTIX. Das Programm " +
         std::string("BLATTIX vereinfacht lediglich den Aufruf dieser Dienste für Sie in Ihrem "_cp) +
         std::string("Auftrag. Sie sind verpflichtet, die Nutzungsbedingungen für diese Dienste "_cp) +
         "zu beachten. Klicken Sie auf 'Bedingungen' um die Nutzungsbedingungen " + "im Internet zu lesen." +
         "\n\n" + "Sind Sie einverstanden?";
}

}  // namespace

// ---- printing, windows, web papers ----

void DTAKOORDMASKE::BUTDRUCKEN() {
  // The print job receives a factory instead of a finished printout: the PRNTEXT object is made
  // only when the job calls the function with its device.
  shell::print_job(PRNTEXT::kTitel, [](std::shared_ptr<platform::PrintingDevice> device) {
    return std::make_unique<PRNTEXT>(std::move(device));
  });
}

void DTAKOORDMASKE::BUTWEITERETK25() { host_.OEFWEITERETK25(); }

void DTAKOORDMASKE::BUTORVELIN() { shell::OPENURL(shell::maker_url(shell::kOrvelinPage)); }

// ---- consent ----

bool DTAKOORDMASKE::kartendienste_erlaubt() const {
  // Only "yes" in any mixture of upper and lower case counts, so the stored "Yes" matches. A
  // missing entry, "No" or other text means no consent.
  return platform::cp1252_lower(library::GETINISTRING(kCopyright, kAccept, host_.user_ini())) == "yes";
}

// Asks at most once per call and then reads the INI file again instead of judging the button
// pressed. Looking at the terms, a test or the help therefore does not count as consent, and the
// user must start the map service again.
bool DTAKOORDMASKE::zustimmung() {
  if (kartendienste_erlaubt()) return true;
  BUTMAPSERVICEINFO();
  return kartendienste_erlaubt();
}

library::TextBoxArgs zustimmung_box() {
  library::TextBoxArgs args;
  args.caption = "Nutzungsbedingungen der Kartendienste";
  args.text = zustimmung_text();
  args.text_width = 400;
  args.button_width = 125;
  args.image = library::TEXTBOXMB::kQuestionIcon;
  // The position of a button is its result number in BUTMAPSERVICEINFO: Yes is 1, No is 2,
  // "Bedingungen" is 3, and so on up to help with 6. Reordering the list means reordering the
  // cases there. The last two places stay empty.
  args.buttons = {static_cast<int>(library::IDYES), static_cast<int>(library::IDNO), std::string("Bedingungen"),
                  std::string("Test Kartendienste"), std::string("Test Google Earth"), static_cast<int>(library::IDHELP),
                  std::monostate{}, std::monostate{}};
  return args;
}

void DTAKOORDMASKE::BUTMAPSERVICEINFO() {
  int result = 0;
  {
    // The inner block destroys the box before the answer is carried out, so no browser, help or
    // error message opens while it still exists.
    library::TEXTBOXMB box(this, zustimmung_box());
    box.SHOW();
    result = box.RESULT();
  }
  const std::string ini = host_.user_ini();
  switch (result) {
    case 1: library::WRITEINISTRING(kCopyright, kAccept, "Yes", ini); break;
    case 2: library::WRITEINISTRING(kCopyright, kAccept, "No", ini); break;
    case 3:
      // Reading the terms before any answer stores "No"; an answer already given, including "Yes",
      // is kept.
      if (library::GETINISTRING(kCopyright, kAccept, ini).empty()) library::WRITEINISTRING(kCopyright, kAccept, "No", ini);
      PROMAPSERVICEBED();
      break;
    case 4: PROMAPSERVICETESTKD(); break;
    case 5: PROMAPSERVICETESTGE(); break;
    case 6: BUTHANDBUCHKARTENDIENST(); break;
    default: break;
  }
}

void DTAKOORDMASKE::BUTHANDBUCHKARTENDIENST() { host_.show_help("a_kartendienst"); }

// ---- hand-over ----

bool DTAKOORDMASKE::BERECHNENMAPSERVICE(double& fLaenge, double& fBreite) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  // Both values at exactly zero mean that no position has been computed. A single zero is
  // accepted, such as longitude 0.0 with latitude 51.5.
  if (k.fGeoLangDez == 0.0 && k.fGeoBreitDez == 0.0) {
    core::services().hint("Keine Koordinaten vorhanden!");
    return false;
  }
  double x = 0.0;
  double y = 0.0;
  std::string text;
  // The conversion writes into local variables, so the caller's values stay unchanged when it
  // fails.
  if (!platform::coordtrans(k.fGeoLangDez, k.fGeoBreitDez, "", platform::KS_GEODEZ, platform::BZ_BESSEL, x, y, text,
                            platform::KS_GEODEZ, platform::BZ_KARTENDIENST, 0)) {
    core::services().hint("Ungültige Koordinaten!"_cp);
    return false;
  }
  fLaenge = x;
  fBreite = y;
  return true;
}

DTAKOORDMASKE& DTAKOORDMASKE::PROMAPSERVICEOTM() {
  double laenge = 0.0;
  double breite = 0.0;
  // Consent comes first, so without it nothing is converted and no hint about coordinates appears.
  // Mind the order of arguments: the conversion delivers longitude then latitude, while the
  // address function takes latitude first.
  if (zustimmung() && BERECHNENMAPSERVICE(laenge, breite)) shell::OPENURL(opentopomap_url(breite, laenge, 12));
  return *this;
}

DTAKOORDMASKE& DTAKOORDMASKE::PROMAPSERVICEGM() {
  double laenge = 0.0;
  double breite = 0.0;
  if (zustimmung() && BERECHNENMAPSERVICE(laenge, breite))
    shell::OPENURL(google_maps_url(breite, laenge, kPositionLabel, 12));
  return *this;
}

bool DTAKOORDMASKE::PROMAPSERVICEGE() {
  double laenge = 0.0;
  double breite = 0.0;
  // True only if all three steps succeed; the first failure ends the chain.
  return zustimmung() && BERECHNENMAPSERVICE(laenge, breite) && google_earth(laenge, breite, kPositionLabel);
}

DTAKOORDMASKE& DTAKOORDMASKE::PROMAPSERVICETESTKD() {
  shell::OPENURL(google_maps_url(kTestBreite, kTestLaenge, kTestLabel, 17));
  shell::OPENURL(opentopomap_url(kTestBreite, kTestLaenge, 17));
  return *this;
}

DTAKOORDMASKE& DTAKOORDMASKE::PROMAPSERVICETESTGE() {
  // The result can be dropped because google_earth reports its own errors.
  google_earth(kTestLaenge, kTestBreite, kTestLabel);
  return *this;
}

DTAKOORDMASKE& DTAKOORDMASKE::PROMAPSERVICEBED() {
  shell::OPENURL(opentopomap_terms_url());
  shell::OPENURL(google_terms_url());
  return *this;
}

// The file must be written before Google Earth is started on it. It lies beside the user's INI
// file under a fixed name, so each call replaces the previous point. Either failure shows its own
// message and returns false.
bool DTAKOORDMASKE::google_earth(double fLaenge, double fBreite, std::string_view label) {
  const std::string file = platform::path_text(platform::fs_path(host_.user_ini()).parent_path() / "blattix.kml");
  if (!platform::write_file_atomically(platform::fs_path(file), kml_text(fLaenge, fBreite, label))) {
    host_.error(std::string("Fehler beim Öffnen: "_cp) + file);
    return false;
  }
  if (google_earth_.start(file)) return true;
  host_.error("Google Earth konnte nicht gestartet werden");
  return false;
}

}  // namespace bx::mask
