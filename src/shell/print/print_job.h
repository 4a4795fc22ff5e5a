#pragma once
// The printer set-up of the shared printing device and the one sequence every print command runs:
// set-up (a cancel is reported), the shared device created when missing, the printer object made
// on it, printed when valid, and the outcome shown in the message boxes.

#include <functional>
#include <memory>

#include "platform/qt/print/printer.h"

namespace bx::shell {

// The printer set-up on oDrucker (created when missing). True when the user confirmed a printer;
// false with an error for an unusable device, or after a cancelled set-up (with lMeldung the
// cancel is reported as a hint).
bool PRODRUCKEREINSTELLEN(bool lMeldung = false);

using PrinterFactory = std::function<std::unique_ptr<platform::Printer>(std::shared_ptr<platform::PrintingDevice>)>;

// Runs the print sequence; true when the job was printed.
bool print_job(const PrinterFactory& make);

}  // namespace bx::shell
