#include "shell/print/print_job.h"

#include "platform/qt/ui/service.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/message/dlgmsg.h"

namespace bx::shell {

namespace {

using namespace platform::literals;

constexpr std::string_view kNichtBereit = "Der Drucker ist nicht betriebsbereit!";

}  // namespace

bool PRODRUCKEREINSTELLEN(bool lMeldung) {
  if (!oDrucker) oDrucker.emplace();
  if (!oDrucker->IsValid()) {
    melde_fehler(kNichtBereit);
    return false;
  }
  if (!platform::ui<platform::PrintService>().setup(*oDrucker, oShell)) {
    if (lMeldung) melde_hinweis("Der Druckauftrag wurde vom Anwender abgebrochen!");
    return false;
  }
  return true;
}

bool print_job(const PrinterFactory& make) {
  if (!PRODRUCKEREINSTELLEN(true)) return false;
  if (!oDrucker) oDrucker.emplace();
  const std::unique_ptr<platform::Printer> printer = make(std::make_shared<platform::PrintingDevice>(*oDrucker));
  // A job that could not be written is reported as such, never as under way.
  if (!printer->IsValid() || !printer->Start()) {
    melde_fehler(kNichtBereit);
    return false;
  }
  melde_erfolg("Der Druckauftrag wird bearbeitet!");
  return true;
}

}  // namespace bx::shell
