#include "mask/datafenster/anschrift.h"

#include "core/register/globals.h"
#include "core/register/query.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::mask {

namespace {

using namespace platform::literals;

constexpr std::string_view kCrLf = "\r\n";

}  // namespace

std::string anschriften_text(core::DBLAND& land) {
  std::string text = std::string("Anschriften der Landesvermessungsbehörden:"_cp) + "\r\n\r\n\r\n";
  // Every state, by name.
  core::scan_prefix(land, core::DBLAND::Order::Name, "", [&](core::DBLAND&) {
    for (const std::string& line :
         {"Bundesland " + platform::r_trim(land.BUNDESLAND()) + ":", platform::r_trim(land.BEHOERDE()),
          platform::r_trim(land.STRASSE()), platform::r_trim(land.PLZORT()), std::string(),
          "Telefon: " + platform::r_trim(land.TELEFON()), "Telefax: " + platform::r_trim(land.FAX()), std::string(),
          std::string()}) {
      text += line;
      text += kCrLf;
    }
    return true;
  });
  text.resize(text.size() - 6);
  return text;
}

shell::WindowFrame anschrift_frame() { return {"ANSCHRIFT", "MENUE1_6_1", "Anschrift", "a_anschrift", QSize(400, 600)}; }

DTAANSCHRIFT::DTAANSCHRIFT(shell::FrameHost& host)
    : TextWorkingWindow(host, anschrift_frame(), "Anschriften der Landesvermessungsbehörden"_cp,
                        {.read_only = true}) {
  FARBENNEU();
  DARSTELLEN();
}

void DTAANSCHRIFT::DARSTELLEN() {
  if (core::oDbLand) SetTextValue(anschriften_text(*core::oDbLand));
}

}  // namespace bx::mask
