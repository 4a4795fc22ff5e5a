/*
 * Fills the control-file editor with a generated list of sheet numbers. The button starts
 * SCHALTGRUPPE, which splits the dialog's result into series and state, lets sheet_group collect
 * the numbers from the TK25 table and converts them for the text area.
 */
#include "batch/editors/dtadateisteuer.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "batch/dialogs/dlgtklandwahl.h"
#include "batch/editors/sheet_group.h"
#include "core/register/globals.h"
#include "core/register/servers.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

namespace {

using namespace platform::literals;

// A CP1252 text with CR LF line ends as the text area shows it.
std::string shown(const std::string& cp1252) {
  std::string utf8 = platform::cp1252_to_utf8(cp1252);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i)
    if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) out += utf8[i];
  return out;
}

}  // namespace

DTADATEISTEUER::DTADATEISTEUER(EditorHost& host) : DTADATEIEDITOR(host, steuer_kind()) {
  QObject::connect(SCHALTGRUPPE_BUTTON, &QPushButton::clicked, this, [this] { SCHALTGRUPPE(); });
}

void DTADATEISTEUER::SCHALTGRUPPE() {
  int result = 0;
  {
    DLGTKLANDWAHL dialog(this);
    result = dialog.SHOW();
  }
  // A result of 0 or less leaves the text alone, and the question comes only when there is text to
  // lose.
  if (result > 0 && (TextValue().empty() || editor_host().ask(*this, "Editierfeld überschreiben?"_cp)) &&
      core::oDbTk25 != nullptr) {
    // The dialog packs both choices into one number: 205 gives state 5 and series 2.
    const int land = result % 100;
    const int serie = (result - land) / 100;
    SetTextValue(shown(sheet_group(*core::oDbTk25, serie, land)));
    SetValueChanged(true);
  }
  MEHRFELD->setFocus();
}

}  // namespace bx::batch
