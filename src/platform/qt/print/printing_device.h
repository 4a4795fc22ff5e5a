#pragma once
// The printing device of the GUI layer: which printer a print job goes to, or which PDF file it
// is written to (when no printer is installed, or when the user chose to print to a file), and
// the paper, orientation, copies and their order, and the pages of a printout to print. What the
// set-up dialog sets holds until the program ends, except the pages, which it chooses for one
// printout.

#include <string>

#include <QPageRanges>
#include <QPageSize>

class QPrinter;
class QWidget;

namespace bx::platform {

struct PrintingDevice {
  // The printer's name; empty: the default printer.
  std::string printer_name;
  // Jobs are written to PDF files although a printer is installed (the user chose so).
  bool print_to_file = false;
  // 1 portrait, 2 landscape.
  int orientation = 1;
  QPageSize::PageSizeId paper = QPageSize::A4;
  int copies = 1;
  // Copies collated ("Sortieren"): each copy whole after the other (1,2,3,1,2,3); else each
  // page as many times as there are copies before the next (1,1,2,2,3,3).
  bool collate = true;
  // Each printout last page first ("Umgekehrt").
  bool reverse = false;
  // The pages of a printout to print ("Seiten von … bis …"), counted from 1; empty: all.
  QPageRanges pages;
  // The PDF file (CP1252 path) the next job is written to; empty: none chosen yet.
  std::string pdf_file;
  // A job has written pdf_file since it was chosen: a further job is written beside it under
  // its own title instead of over it.
  bool pdf_written = false;

  // Sets up printer (printer or PDF output, paper, orientation, copies and their order) for a
  // job of the given name. The PDF file itself is the job's to choose (job_file); the pages and
  // their order are the job's to print (Printer).
  void apply(QPrinter& printer, const std::string& job_name) const;
  // Whether jobs on this device are written to PDF files.
  bool prints_to_file() const;
  // Whether a job on this device can be printed: a named printer must exist; the default
  // printer, or a PDF file, always can.
  bool IsValid() const;
  // The PDF file a job titled `title` writes: the chosen file while no job has written it, else
  // a new file named after the title in the folder of the chosen file (without one: the user's
  // documents folder), numbered " (2)", " (3)", ... where that name is taken.
  std::string job_file(const std::string& title) const;
  // The file the set-up dialog proposes for a printout titled `title`: never an existing file.
  std::string proposed_file(const std::string& title) const;
  // The device as the set-up dialog for that printout opens on it: all pages, output to a file
  // proposes proposed_file(title); everything else as it is.
  PrintingDevice for_setup(const std::string& title) const;
};

// The user's documents folder (XDG), or the home folder where it does not exist; ends in "/".
std::string documents_folder();

// What the printer dialog is run for: a printout that is printed when the dialog is confirmed
// (the dialog offers the pages to print), several printouts printed in one go (each printed
// whole), or only the set-up of the printer for the printouts to come.
enum class PrintSetup { Printing, PrintingSeveral, SettingUp };

// Printer queries and the printer set-up dialog. Tests install a fake, so nothing depends on
// the printers of the machine and no dialog waits for a user.
class PrintService {
 public:
  virtual ~PrintService() = default;
  // Whether the system has any printer.
  virtual bool printer_installed() = 0;
  // Whether a printer of that name exists.
  virtual bool printer_exists(const std::string& name) = 0;
  // The printer dialog on the device, proposing a file named after `title` for output to a
  // file; false when the user cancels (the device is then unchanged). Run for a printout it is
  // the print dialog; run for the set-up alone it says so in its caption and its button.
  virtual bool setup(PrintingDevice& device, QWidget* owner, const std::string& title, PrintSetup purpose) = 0;

  static PrintService& real();
};

}  // namespace bx::platform
