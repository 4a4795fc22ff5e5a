#include "platform/qt/print/printing_device.h"

#include <QDir>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/qt/qtext.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/service.h"

namespace bx::platform {

namespace {

// A job name as a file name: characters that a file name cannot hold become "_".
QString file_stem(const std::string& job_name) {
  QString stem = to_qstring(job_name).trimmed();
  for (QChar& c : stem)
    if (c == u'/' || c == u'\\' || c.unicode() < 32) c = u'_';
  return stem.isEmpty() ? QStringLiteral("print") : stem;
}

class RealPrintService final : public PrintService {
 public:
  bool printer_installed() override { return !QPrinterInfo::availablePrinterNames().isEmpty(); }
  bool printer_exists(const std::string& name) override {
    return QPrinterInfo::availablePrinterNames().contains(to_qstring(name));
  }
  bool setup(PrintingDevice& device, QWidget* owner) override {
    QPrinter printer(QPrinter::HighResolution);
    device.apply(printer, "");
    QPrintDialog dialog(&printer, owner);
    if (ui<ModalDialogs>().run(dialog) != QDialog::Accepted) return false;
    if (printer.outputFormat() == QPrinter::NativeFormat) device.printer_name = from_qstring(printer.printerName());
    device.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    return true;
  }
};

}  // namespace

PrintService& PrintService::real() {
  static RealPrintService service;
  return service;
}

void PrintingDevice::apply(QPrinter& printer, const std::string& job_name) const {
  PrintService& service = ui<PrintService>();
  if (service.printer_installed()) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    if (!printer_name.empty()) printer.setPrinterName(to_qstring(printer_name));
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString file = to_qstring(pdf_file);
    if (file.isEmpty()) {
      const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/blattix/");
      QDir().mkpath(folder);
      file = folder + file_stem(job_name) + QStringLiteral(".pdf");
    }
    printer.setOutputFileName(file);
  }
  printer.setDocName(to_qstring(job_name));
  printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool PrintingDevice::IsValid() const {
  PrintService& service = ui<PrintService>();
  if (!service.printer_installed()) return true;
  return printer_name.empty() || service.printer_exists(printer_name);
}

}  // namespace bx::platform
