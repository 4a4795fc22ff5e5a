#include "shell/print/print_job.h"

#include "platform/qt/ui/service.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "library/statusbar/statusbar2.h"
#include "shell/message/dlgmsg.h"

namespace bx::shell {

namespace {

using namespace platform::literals;

constexpr std::string_view kNichtBereit = "Der Drucker ist nicht betriebsbereit!";

// "5 bis 7", "5", or several of them: the pages chosen.
std::string page_list(const QPageRanges& pages) {
  std::string list;
  for (const QPageRanges::Range& r : pages.toRangeList()) {
    if (!list.empty()) list += ", ";
    list += std::to_string(r.from);
    if (r.to != r.from) list += " bis " + std::to_string(r.to);
  }
  return list;
}

// The printout has none of the pages chosen in the print dialog: nothing was printed.
std::string no_chosen_page(const platform::Printer& job) {
  const int count = job.page_count();
  const QPageRanges& chosen = job.device().pages;
  const bool one_chosen = chosen.firstPage() == chosen.lastPage();
  return std::string("Der Ausdruck hat nur ") + (count == 1 ? "eine Seite" : std::to_string(count) + " Seiten") +
         (one_chosen ? ", die Seite " : ", die Seiten ") + page_list(chosen) + " gibt es nicht: es wurde nichts gedruckt.";
}

}  // namespace

bool PRODRUCKEREINSTELLEN(bool lMeldung, const std::string& cTitel, QWidget* owner, bool several) {
  if (!oDrucker) oDrucker.emplace();
  if (!oDrucker->IsValid()) {
    melde_fehler(kNichtBereit);
    return false;
  }
  // Every printing path asks for the message: its dialog is the print dialog. Without it the
  // dialog only sets the printer up.
  const auto purpose = !lMeldung ? platform::PrintSetup::SettingUp
                       : several ? platform::PrintSetup::PrintingSeveral
                                 : platform::PrintSetup::Printing;
  if (!platform::ui<platform::PrintService>().setup(*oDrucker, owner != nullptr ? owner : oShell, cTitel.empty() ? cProgName : cTitel, purpose)) {
    if (lMeldung) melde_hinweis("Der Druckauftrag wurde vom Anwender abgebrochen!");
    return false;
  }
  return true;
}

void report_written(const std::string& file) {
  if (file.empty() || oShell == nullptr || oShell->status_bar() == nullptr) return;
  oShell->status_bar()->CONTROLTEXT("Ausdruck gespeichert in " + file);
}

void report_not_written(const std::string& file) { melde_fehler("Fehler beim Schreiben der Datei\n" + file); }

void report_printed(const platform::Printer& job) { report_written(job.file()); }

void report_failed(const platform::Printer& job) {
  if (job.failure() == platform::Printer::Failure::NoChosenPage)
    melde_fehler(no_chosen_page(job));
  else if (job.file().empty())
    melde_fehler(kNichtBereit);
  else
    report_not_written(job.file());
}

std::shared_ptr<platform::PrintingDevice> shared_printing_device() {
  if (!oDrucker) oDrucker.emplace();
  return std::make_shared<platform::PrintingDevice>(*oDrucker);
}

std::shared_ptr<platform::PrintingDevice> device_for_printing() {
  std::shared_ptr<platform::PrintingDevice> device = shared_printing_device();
  oDrucker->pages = {};
  return device;
}

bool print_job(const std::string& cTitel, const PrinterFactory& make, QWidget* owner) {
  if (!PRODRUCKEREINSTELLEN(true, cTitel, owner)) return false;
  const std::unique_ptr<platform::Printer> printer = make(device_for_printing());
  // A job that could not be written is reported as such, never as under way.
  if (!printer->IsValid() || !printer->Start()) {
    report_failed(*printer);
    return false;
  }
  report_printed(*printer);
  melde_erfolg("Der Druckauftrag wird bearbeitet!");
  return true;
}

}  // namespace bx::shell
