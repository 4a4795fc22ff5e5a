/*
 * Writes the addresses of the state surveying authorities into a read-only window. The constructor
 * sets the colours and then fills the text once from the register's state table, if that table is
 * there.
 */
#include "mask/datafenster/anschrift.h"

#include "core/register/globals.h"
#include "core/register/servers.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::mask {

namespace {

using namespace platform::literals;

constexpr std::string_view kCrLf = "\r\n";

}  // namespace

std::string anschriften_text(core::DBLAND& land) {
  std::string text = std::string("Anschriften der Landesvermessungsbehörden:"_cp) + "\r\n\r\n\r\n";
  // Every state, by name; the table stays in name order, at its end.
  land.set_order(static_cast<std::size_t>(core::DBLAND::Order::Name));
  for (land.go_top(); !land.eof(); land.skip()) {
    // Nine lines for each state; the empty strings become the blank lines before the telephone
    // number and after the fax number.
    for (const std::string& line :
         {"Bundesland " + platform::r_trim(land.BUNDESLAND()) + ":", platform::r_trim(land.BEHOERDE()),
          platform::r_trim(land.STRASSE()), platform::r_trim(land.PLZORT()), std::string(),
          "Telefon: " + platform::r_trim(land.TELEFON()), "Telefax: " + platform::r_trim(land.FAX()), std::string(),
          std::string()}) {
      text += line;
      text += kCrLf;
    }
  }
  // Six characters are three line breaks: the one after the last fax number and two blank lines.
  // With an empty table the three breaks after the heading go instead.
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
