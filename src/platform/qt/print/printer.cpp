#include "platform/qt/print/printer.h"

#include <algorithm>

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryFile>

#include "platform/qt/gdi/image_dc.h"
#include "platform/qt/qtext.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"

namespace bx::platform {

QFont PrinterFont(int nNumber, bool lBold) {
  QFont font;
  switch (nNumber) {
    case 1: font = QFont(QStringLiteral("Courier New"), 10); font.setStyleHint(QFont::TypeWriter); break;
    case 9: font = QFont(QStringLiteral("Arial"), 8); break;
    case 13: font = QFont(QStringLiteral("Arial"), 14); break;
    default: font = QFont(QStringLiteral("Arial"), 10); break;
  }
  font.setBold(lBold);
  return font;
}

Printer::Printer(std::string cJobName, std::shared_ptr<PrintingDevice> oDevice)
    : job_(std::move(cJobName)),
      device_(oDevice ? std::move(oDevice) : std::make_shared<PrintingDevice>()),
      printer_(QPrinter::HighResolution) {
  device_->apply(printer_, job_);
}

Printer::~Printer() = default;

bool Printer::PrinterExpose(int) { return false; }

bool Printer::IsValid() const { return device_->IsValid(); }

QSize Printer::CanvasArea() const { return printer_.pageRect(QPrinter::DevicePixel).toRect().size(); }

bool Printer::Start() {
  if (!IsValid() || handle_ != nullptr) return false;
  file_.clear();
  if (!device_->prints_to_file()) return print_pages();
  // The pages go to a temporary file, which becomes the target only once it is complete.
  file_ = device_->job_file(file_title());
  QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/blattix-print-XXXXXX.pdf"));
  if (!temp.open()) return false;
  temp.close();
  printer_.setOutputFileName(temp.fileName());
  bool ok = print_pages();
  std::string bytes;
  ok = ok && read_file(fs_path(from_qstring(temp.fileName())), bytes) && write_file_atomically(fs_path(file_), bytes);
  if (ok) {
    device_->pdf_file = file_;
    device_->pdf_written = true;
  }
  return ok;
}

bool Printer::print_pages() {
  QPainter painter;
  if (!painter.begin(&printer_)) return false;
  PainterDc dc(painter, CanvasArea().height() - 1);
  painter_ = &painter;
  handle_ = &dc;
  bool ok = true;
  // A file holds the pages once per copy; a printer makes its copies itself.
  const int copies = device_->prints_to_file() ? std::max(1, device_->copies) : 1;
  for (int copy = 1; ok && copy <= copies; ++copy) {
    if (copy > 1) ok = printer_.newPage();
    for (int page = 1; ok && PrinterExpose(page); ++page) ok = printer_.newPage();
  }
  handle_ = nullptr;
  painter_ = nullptr;
  return painter.end() && ok;
}

int Printer::TextWidth(const std::string& cText, const QFont& font) const {
  return QFontMetrics(QFont(font, &printer_)).horizontalAdvance(to_qstring(cText));
}

void Printer::TextPrint(const std::string& cText, int x, int y, const QFont& font) {
  if (painter_ == nullptr) return;
  painter_->save();
  painter_->setFont(QFont(font, painter_->device()));
  painter_->setPen(Qt::black);
  painter_->drawText(x, y, to_qstring(cText));
  painter_->restore();
}

}  // namespace bx::platform
