#pragma once
// The printer of the GUI layer: one print job on a printing device. Start runs the job and asks
// PrinterExpose for one page after the other; while a page is printed, Handle gives the page's
// device context (logical y upward from the lower edge of the printable area).
// A job written as PDF file (no printer installed, or output to a file chosen) goes to the file
// its device names for it, or into a PrintDocument with other jobs, is written completely or not
// at all, and holds its pages once per copy asked for, in the order asked for: copy after copy
// when collated, else each page as many times as there are copies. On a printer and in a file
// alike, a job prints only the pages chosen on its device, and last page first where that is
// asked for; it prints nothing when the printout does not have every page chosen (the pages up
// to the last one chosen are asked for before any is printed). Every page is asked for once in
// its turn; a page printed again, or out of turn, starts from what it found the first time (its
// device context and the printout's own state), so every copy is printed as the first was and
// the work grows with the pages printed, not with their square.

#include <functional>
#include <memory>
#include <string>

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QSize>
#include <QTemporaryDir>

#include "platform/qt/gdi/dc.h"
#include "platform/qt/print/printing_device.h"

namespace bx::platform {

// The printer's predefined fonts by number: 1 fixed-pitch body, 9 footer, 10 rows, 13 title
// (any other number: the rows' font).
QFont PrinterFont(int nNumber, bool lBold);

class Printer;

// Several print jobs written into one PDF file, one after the other, as a printer prints the
// jobs of one command: the pages of a job follow those of the job before. finish() writes the
// file, whole; a document that is not finished leaves no file.
class PrintDocument {
 public:
  // The document on a device that prints to files, written to `file` and named `name`.
  PrintDocument(const PrintingDevice& device, std::string file, const std::string& name);
  PrintDocument(const PrintDocument&) = delete;
  PrintDocument& operator=(const PrintDocument&) = delete;

  const std::string& file() const { return file_; }
  // Whether a job has printed a page into it.
  bool has_pages() const { return started_; }
  // Writes the file; false when it could not be written (nothing is left behind then).
  bool finish();
  // Why the file could not be written, naming it; empty where nothing more is known.
  const std::string& error() const { return error_; }

 private:
  friend class Printer;
  std::string file_;
  std::string error_;
  QTemporaryDir temp_;  // private to the user: Qt writes the PDF there by its name
  QPrinter printer_;
  QPainter painter_;
  bool started_ = false;
};

class Printer {
 public:
  // A null device takes a new default printing device.
  Printer(std::string cJobName, std::shared_ptr<PrintingDevice> oDevice);
  virtual ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Prints page nPage (from 1); true asks for a further page. The default prints nothing.
  virtual bool PrinterExpose(int nPage);

  // Whether the job can be printed on its device.
  bool IsValid() const;
  // Runs the job; false when it could not be printed (a PDF file is then not left behind).
  bool Start();
  // Runs the job into a document, after the pages of the jobs before it; false when it could not
  // be printed (the document is then not to be finished).
  bool Start(PrintDocument& document);
  // The PDF file the last Start wrote or tried to write; empty for a job on a printer.
  const std::string& file() const { return file_; }
  // The title the job's PDF file is named after (without a chosen file name): the job's name
  // unless the printout says otherwise.
  virtual std::string file_title() const { return job_; }
  // The printable area of the page in device pixels.
  QSize CanvasArea() const;
  // The page's device context while a page is printed, else null.
  Dc* Handle() const { return handle_; }
  // Text output while a page is printed: cText in font at device point (x, y) of the baseline,
  // counted from the upper-left corner of the printable area.
  void TextPrint(const std::string& cText, int x, int y, const QFont& font);
  // The width of a text in a font on this job's device, in device pixels.
  int TextWidth(const std::string& cText, const QFont& font) const;

  const std::string& job_name() const { return job_; }
  const PrintingDevice& device() const { return *device_; }

  // Why the last Start failed: the device (the printer, or the file that could not be written),
  // or a page chosen on the device that the printout does not have.
  enum class Failure { None, Device, PagesMissing };
  Failure failure() const { return failure_; }
  // For a file that could not be written, why, naming the file; empty where nothing more is
  // known (a printer, or Qt's PDF output that failed).
  const std::string& error() const { return error_; }
  // How many pages the printout has, as far as the last Start asked for them: all of them after
  // a PagesMissing failure.
  int page_count() const { return page_count_; }

 protected:
  // Called as a page begins, outside it, where the page may be printed again (a further copy) or
  // out of turn (last page first): the printout's own state that its pages read and change (a
  // read position, a canvas), kept in the function returned, which puts it back before the page
  // is printed from there. The default keeps nothing: a printout whose pages follow from their
  // number alone.
  virtual std::function<void()> page_start() { return {}; }

 private:
  // One run of the job's pages onto a target (printer.cpp).
  class PageRun;

  // Prints the job's pages on the target, with the painter that `open` begins on it the first
  // time a page is printed (null: it cannot be begun); `started`: a page has been printed on the
  // target before, so the next page begins a new one.
  bool print_pages(QPrinter& target, const std::function<QPainter*()>& open, bool& started);
  // Page `page` with the painter and the context; true asks for a further page.
  bool expose(QPainter& painter, Dc& dc, int page);
  bool print_on_own_printer();

  std::string job_;
  std::string file_;
  std::string error_;
  std::shared_ptr<PrintingDevice> device_;
  QPrinter printer_;
  Failure failure_ = Failure::None;
  int page_count_ = 0;
  // Not owned: the page's context and painter, set only while expose runs (its caller holds them).
  Dc* handle_ = nullptr;
  QPainter* painter_ = nullptr;
};

}  // namespace bx::platform
