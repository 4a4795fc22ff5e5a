#pragma once
// The printer set-up of the shared printing device and the one sequence every print command runs:
// set-up (a cancel is reported), the shared device created when missing, the printer object made
// on it, printed when valid, and the outcome shown in the message boxes and, for a printout
// written to a file, the file in the status bar.

#include <functional>
#include <memory>
#include <string>

#include "platform/qt/print/printer.h"

class QWidget;

namespace bx::shell {

// The printer set-up on oDrucker (created when missing). True when the user confirmed a printer;
// false with an error for an unusable device, or after a cancelled set-up. lMeldung: a printout
// follows (every printing path passes it), so the dialog is the print dialog and a cancel is
// reported as a hint; without it (the menu's "Drucker einstellen") the dialog only sets the
// printer up for the printouts to come. cTitel names the printout: output to a file proposes a
// new file of that name (the program's name when empty). The dialog stands over owner, the window
// the printout is made for (none: the main window). The dialog for one printout offers the pages
// to print; `several` printouts in one go are printed whole, so their dialog does not.
bool PRODRUCKEREINSTELLEN(bool lMeldung = false, const std::string& cTitel = {}, QWidget* owner = nullptr,
                          bool several = false);

// A printer's device for one job: a copy of oDrucker, which is created for the default printer
// when it does not exist yet.
std::shared_ptr<platform::PrintingDevice> shared_printing_device();
// The same for the printouts of the print dialog just confirmed: they take the pages chosen
// there, which oDrucker does not keep for the printouts after them.
std::shared_ptr<platform::PrintingDevice> device_for_printing();

using PrinterFactory = std::function<std::unique_ptr<platform::Printer>(std::shared_ptr<platform::PrintingDevice>)>;

// Runs the print sequence for a printout titled cTitel, its dialog over owner (none: the main
// window); true when the job was printed. Refused while another output runs (output_run.h).
bool print_job(const std::string& cTitel, const PrinterFactory& make, QWidget* owner = nullptr);

// The outcome of one started job: a PDF file written is named in the status bar; a failed job
// is an error naming its file and why it could not be written, or the printer's error, or the
// pages chosen that the printout does not have.
void report_printed(const platform::Printer& job);
void report_failed(const platform::Printer& job);
// The same for a PDF file written by several jobs, or that could not be written.
void report_written(const std::string& file);
void report_not_written(const platform::PrintDocument& document);

}  // namespace bx::shell
