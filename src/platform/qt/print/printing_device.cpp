#include "platform/qt/print/printing_device.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include <QDialogButtonBox>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>

#include "platform/qt/qtext.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/qt_dialog_rules.h"
#include "platform/qt/ui/service.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/sys/fs_path.h"

namespace bx::platform {

namespace {

// A title as a file name: characters that a file name cannot hold become "_".
QString file_stem(const std::string& title) {
  QString stem = to_qstring(title).trimmed();
  for (QChar& c : stem)
    if (c == u'/' || c == u'\\' || c.unicode() < 32) c = u'_';
  return stem.isEmpty() || stem == QStringLiteral(".") || stem == QStringLiteral("..") ? QStringLiteral("BLATTIX")
                                                                                         : stem;
}

// `folder` + stem + ".pdf", or with " (2)", " (3)", ... before ".pdf" where that file exists.
QString free_file(const QString& folder, const QString& stem) {
  QString file = folder + stem + QStringLiteral(".pdf");
  for (int n = 2; QFileInfo::exists(file); ++n) file = folder + stem + QStringLiteral(" (%1).pdf").arg(n);
  return file;
}

// Hides, each time the print dialog shows itself (Qt sets these widgets up anew then), what it
// offers but the printouts are not printed by: the page range where the dialog is not run for
// one printout (several printouts print whole, a set-up prints nothing), and always the page
// list and the odd or even pages that Qt hands to the print system of a printer itself, which
// the jobs made later never get.
class PagesNotOffered final : public QObject {
 public:
  PagesNotOffered(QPrintDialog& dialog, bool range) : dialog_(dialog), range_(range) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::Show) {
      QStringList hidden = {QStringLiteral("pagesRadioButton"), QStringLiteral("pagesLineEdit"),
                            QStringLiteral("pageSetLabel"), QStringLiteral("pageSetCombo")};
      if (!range_) hidden << QStringLiteral("gbPrintRange");
      for (const QString& name : hidden)
        if (auto* widget = dialog_.findChild<QWidget*>(name)) widget->hide();
    }
    return false;
  }

 private:
  QPrintDialog& dialog_;  // not owned: the dialog, which outlives this filter
  bool range_;
};

// Why the PDF file typed into the dialog cannot be written, learnt without writing anything: a
// folder of its path is missing or cannot be entered, something stands in its place that a
// printout may not replace (a read-only file, a folder, a link that is not followed), or the
// user may not write its folder. Nothing where the printout may write it.
std::optional<QString> file_refusal(const QString& typed) {
  const std::filesystem::path file = fs_path(from_qstring(typed));
  std::string error;
  const auto place = find_place(file, LastLink::Follow, error);
  if (!place && errno == ENOENT)
    return QStringLiteral("Die Datei %1 kann nicht angelegt werden: der Ordner %2 ist nicht vorhanden.")
        .arg(typed, to_qstring(path_text(file.parent_path())));
  Replaced replaced;
  if (place && find_replaced(*place, Replace::Writable, replaced, error)) {
    const auto why = folder_not_writable(place->folder, EACCES);
    if (!why) return std::nullopt;
    error = path_text(place->path()) + " kann nicht geschrieben werden: " + *why;
  }
  return to_qstring(error);
}

// Qt's print dialog, which would take "Seiten von 3 bis 2" for page 3 alone: a range whose first
// page lies behind its last is refused with a message, and the dialog stays open to correct it.
// A file that cannot be written is refused, with why, before Qt's own check of the file, which
// calls a missing folder a read-only file.
class PrintDialog final : public QPrintDialog {
 public:
  PrintDialog(QPrinter* printer, QWidget* owner) : QPrintDialog(printer, owner) {
    // Qt's button box confirms through Qt's check of the file; the program's own comes first,
    // and Qt's follows it (it asks whether to overwrite a file that exists).
    auto* buttons = findChild<QDialogButtonBox*>();
    if (buttons != nullptr && disconnect(buttons, SIGNAL(accepted()), this, SLOT(_q_checkFields())))
      connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::confirm);
  }

  void accept() override {
    const auto* range = findChild<QRadioButton*>(QStringLiteral("printRange"));
    const auto* from = findChild<QSpinBox*>(QStringLiteral("from"));
    const auto* to = findChild<QSpinBox*>(QStringLiteral("to"));
    if (range != nullptr && from != nullptr && to != nullptr && testOption(PrintPageRange) && range->isChecked() &&
        from->value() > to->value()) {
      QMessageBox box(QMessageBox::Warning, windowTitle(),
                      QStringLiteral("Die Seiten von %1 bis %2 laufen rückwärts: die erste Seite liegt hinter der "
                                     "letzten. Bitte bei „von“ die erste und bei „bis“ die letzte Seite angeben "
                                     "(„Umgekehrt“ druckt die letzte Seite zuerst).")
                          .arg(from->value())
                          .arg(to->value()),
                      QMessageBox::Ok, this);
      ui<ModalDialogs>().run(box);
      return;
    }
    QPrintDialog::accept();
  }

 private:
  void confirm() {
    const auto* name = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (name != nullptr && name->isEnabled())
      if (const auto why = file_refusal(name->text())) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        *why + QStringLiteral("\nBitte einen anderen Dateinamen wählen."), QMessageBox::Ok, this);
        ui<ModalDialogs>().run(box);
        return;
      }
    QMetaObject::invokeMethod(this, "_q_checkFields");
  }
};

// The print dialog as the printer set-up: it prints nothing, so neither its caption nor its
// button says "Drucken".
void name_as_set_up(QPrintDialog& dialog) {
  dialog.setWindowTitle(QStringLiteral("Drucker einstellen"));
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
}

class RealPrintService final : public PrintService {
 public:
  bool printer_installed() override { return !QPrinterInfo::availablePrinterNames().isEmpty(); }
  bool printer_exists(const std::string& name) override {
    return QPrinterInfo::availablePrinterNames().contains(to_qstring(name));
  }
  bool setup(PrintingDevice& device, QWidget* owner, const std::string& title, PrintSetup purpose) override {
    QPrinter printer(QPrinter::HighResolution);
    const PrintingDevice shown = device.for_setup(title);
    shown.apply(printer, title);
    if (shown.prints_to_file()) printer.setOutputFileName(to_qstring(shown.pdf_file));
    printer.setPageOrder(shown.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    PrintDialog dialog(&printer, owner);
    // The pages to print are chosen for one printout; the program prints them itself.
    const bool one_printout = purpose == PrintSetup::Printing;
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, one_printout);
    PagesNotOffered offered(dialog, one_printout);
    if (purpose == PrintSetup::SettingUp) name_as_set_up(dialog);
    const QtDialogRules rules;
    if (ui<ModalDialogs>().run(dialog) != QDialog::Accepted) return false;
    // Everything the dialog sets holds for the jobs to come.
    device.print_to_file = printer.outputFormat() == QPrinter::PdfFormat;
    if (device.print_to_file) {
      device.pdf_file = from_qstring(printer.outputFileName());
      device.pdf_written = false;
    } else {
      device.printer_name = from_qstring(printer.printerName());
    }
    device.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    device.paper = printer.pageLayout().pageSize().id();
    device.copies = std::max(1, printer.copyCount());
    device.collate = printer.collateCopies();
    device.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    device.pages = one_printout && printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    return true;
  }
};

}  // namespace

PrintService& PrintService::real() {
  static RealPrintService service;
  return service;
}

std::string documents_folder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  if (!folder.endsWith(u'/')) folder += u'/';
  return from_qstring(folder);
}

bool PrintingDevice::prints_to_file() const { return print_to_file || !ui<PrintService>().printer_installed(); }

void PrintingDevice::apply(QPrinter& printer, const std::string& job_name) const {
  if (prints_to_file()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else {
    printer.setOutputFormat(QPrinter::NativeFormat);
    if (!printer_name.empty()) printer.setPrinterName(to_qstring(printer_name));
  }
  // A printer makes the copies itself, in the order asked for; Qt's PDF output writes the pages
  // once, and the Printer repeats them in that order. The set-up dialog shows both either way.
  // The pages chosen and their order are the Printer's to print, for printers and files alike.
  printer.setCopyCount(std::max(1, copies));
  printer.setCollateCopies(collate);
  printer.setDocName(to_qstring(job_name));
  printer.setPageSize(QPageSize(paper));
  printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool PrintingDevice::IsValid() const {
  if (prints_to_file()) return true;
  return printer_name.empty() || ui<PrintService>().printer_exists(printer_name);
}

std::string PrintingDevice::job_file(const std::string& title) const {
  if (!pdf_file.empty() && !pdf_written) return pdf_file;
  return proposed_file(title);
}

PrintingDevice PrintingDevice::for_setup(const std::string& title) const {
  PrintingDevice shown = *this;
  shown.pages = {};
  if (prints_to_file()) {
    shown.pdf_file = proposed_file(title);
    shown.pdf_written = false;
  }
  return shown;
}

std::string PrintingDevice::proposed_file(const std::string& title) const {
  QString folder;
  if (!pdf_file.empty()) {
    const QFileInfo chosen(to_qstring(pdf_file));
    if (chosen.absoluteDir().exists()) folder = chosen.absolutePath() + u'/';
  }
  if (folder.isEmpty()) folder = to_qstring(documents_folder());
  return from_qstring(free_file(folder, file_stem(title)));
}

}  // namespace bx::platform
