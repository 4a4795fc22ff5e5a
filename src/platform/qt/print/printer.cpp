#include "platform/qt/print/printer.h"

#include <cstdio>

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryFile>

#include "platform/qt/gdi/image_dc.h"
#include "platform/qt/qtext.h"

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
  // A PDF job goes to a temporary file beside the target, renamed over it once complete.
  const QString target = printer_.outputFileName();
  const bool to_file = printer_.outputFormat() == QPrinter::PdfFormat && !target.isEmpty();
  QTemporaryFile temp(target + QStringLiteral(".XXXXXX"));
  if (to_file) {
    if (!temp.open()) return false;
    temp.close();
    printer_.setOutputFileName(temp.fileName());
  }
  bool ok = false;
  {
    QPainter painter;
    if (painter.begin(&printer_)) {
      PainterDc dc(painter, CanvasArea().height() - 1);
      painter_ = &painter;
      handle_ = &dc;
      ok = true;
      for (int page = 1; PrinterExpose(page); ++page) {
        if (!printer_.newPage()) {
          ok = false;
          break;
        }
      }
      handle_ = nullptr;
      painter_ = nullptr;
      ok = painter.end() && ok;
    }
  }
  if (to_file) {
    printer_.setOutputFileName(target);
    if (ok) {
      ok = std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) == 0;
      if (ok) temp.setAutoRemove(false);
    }
  }
  return ok;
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
