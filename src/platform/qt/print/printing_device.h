#pragma once
// The printing device of the GUI layer: which printer a print job goes to and how the page lies.
// When no printer is installed, jobs are written as PDF files instead.

#include <string>

class QPrinter;
class QWidget;

namespace bx::platform {

struct PrintingDevice {
  // The printer's name; empty: the default printer.
  std::string printer_name;
  // 1 portrait, 2 landscape.
  int orientation = 1;
  // The PDF file (CP1252 path) a job is written to when no printer is installed; empty: the
  // job's name with ".pdf" in the user's folder.
  std::string pdf_file;

  // Sets up printer (name or PDF output, orientation) for a job of the given name.
  void apply(QPrinter& printer, const std::string& job_name) const;
  // Whether a job on this device can be printed: a named printer must exist; the default
  // printer, or the PDF file when there is none, always can.
  bool IsValid() const;
};

// Printer queries and the printer set-up dialog. Tests install a fake, so nothing depends on
// the printers of the machine and no dialog waits for a user.
class PrintService {
 public:
  virtual ~PrintService() = default;
  // Whether the system has any printer.
  virtual bool printer_installed() = 0;
  // Whether a printer of that name exists.
  virtual bool printer_exists(const std::string& name) = 0;
  // The printer set-up dialog on the device; false when the user cancels (the device is then
  // unchanged).
  virtual bool setup(PrintingDevice& device, QWidget* owner) = 0;

  static PrintService& real();
};

}  // namespace bx::platform
