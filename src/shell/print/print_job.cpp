#include "shell/print/print_job.h"

#include <algorithm>

#include "platform/qt/ui/service.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "library/statusbar/statusbar2.h"
#include "shell/message/dlgmsg.h"
#include "shell/print/output_run.h"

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

// The pages chosen in the print dialog that the printout does not have: nothing was printed.
std::string pages_missing(const platform::Printer& job) {
  const int count = job.page_count();
  QPageRanges missing;
  for (const QPageRanges::Range& r : job.device().pages.toRangeList())
    if (r.to > count) missing.addRange(std::max(r.from, count + 1), r.to);
  const bool one = missing.firstPage() == missing.lastPage();
  return std::string("Der Ausdruck hat nur ") + (count == 1 ? "eine Seite" : std::to_string(count) + " Seiten") +
         (one ? ", die Seite " : ", die Seiten ") + page_list(missing) + " gibt es nicht: es wurde nichts gedruckt.";
}

// A PDF file that could not be written, and why where that is known (the reason names the file).
void report_not_written(const std::string& file, const std::string& reason) {
  melde_fehler("Fehler beim Schreiben der Datei\n" + (reason.empty() ? file : reason));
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

void report_not_written(const platform::PrintDocument& document) {
  report_not_written(document.file(), document.error());
}

void report_printed(const platform::Printer& job) { report_written(job.file()); }

void report_failed(const platform::Printer& job) {
  if (job.failure() == platform::Printer::Failure::PagesMissing)
    melde_fehler(pages_missing(job));
  else if (job.file().empty())
    melde_fehler(kNichtBereit);
  else
    report_not_written(job.file(), job.error());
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
  if (output_refused() || !PRODRUCKEREINSTELLEN(true, cTitel, owner)) return false;
  std::unique_ptr<platform::Printer> printer;
  bool printed = false;
  {
    const OutputRun run(printing_text());
    printer = make(device_for_printing());
    printed = printer->IsValid() && printer->Start();
    if (printed) report_printed(*printer);
  }
  // A job that could not be written is reported as such, never as under way.
  if (!printed) {
    report_failed(*printer);
    return false;
  }
  melde_erfolg("Der Druckauftrag wird bearbeitet!");
  return true;
}

}  // namespace bx::shell
