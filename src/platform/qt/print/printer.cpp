#include "platform/qt/print/printer.h"

#include <algorithm>

#include <QDir>
#include <QFontMetrics>
#include <QPaintEngine>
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

namespace {

QString temporary_pdf() { return QDir::tempPath() + QStringLiteral("/blattix-print-XXXXXX.pdf"); }

// A paint engine that draws nothing.
class NoPaintEngine final : public QPaintEngine {
 public:
  NoPaintEngine() : QPaintEngine(AllFeatures) {}
  using QPaintEngine::drawLines;
  using QPaintEngine::drawPoints;
  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawTextItem(const QPointF&, const QTextItem&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawPoints(const QPointF*, int) override {}
  Type type() const override { return User; }
};

// A device that measures as the target does (fonts, text widths and the context's dots per inch
// come out as there) and keeps nothing drawn on it.
class NowhereDevice final : public QPaintDevice {
 public:
  explicit NowhereDevice(const QPaintDevice& target) : target_(target) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric m) const override { return qt_paint_device_metric(&target_, m); }

 private:
  const QPaintDevice& target_;  // not owned: the target, which outlives the device
  mutable NoPaintEngine engine_;
};

// Moves a complete temporary PDF file to its target.
bool move_into(const QString& temp, const std::string& file) {
  std::string bytes;
  return read_file(fs_path(from_qstring(temp)), bytes) && write_file_atomically(fs_path(file), bytes);
}

}  // namespace

PrintDocument::PrintDocument(const PrintingDevice& device, std::string file, const std::string& name)
    : file_(std::move(file)), temp_(temporary_pdf()), printer_(QPrinter::HighResolution) {
  device.apply(printer_, name);
  printer_.setOutputFormat(QPrinter::PdfFormat);
  if (!temp_.open()) return;
  temp_.close();
  printer_.setOutputFileName(temp_.fileName());
  painter_.begin(&printer_);
}

bool PrintDocument::finish() {
  if (!painter_.isActive() || !painter_.end()) return false;
  return started_ && move_into(temp_.fileName(), file_);
}

bool Printer::Start() {
  if (!IsValid() || handle_ != nullptr) return false;
  file_.clear();
  if (!device_->prints_to_file()) return print_on_own_printer();
  // The pages go to a temporary file, which becomes the target only once it is complete.
  file_ = device_->job_file(file_title());
  QTemporaryFile temp(temporary_pdf());
  if (!temp.open()) return false;
  temp.close();
  printer_.setOutputFileName(temp.fileName());
  const bool ok = print_on_own_printer() && move_into(temp.fileName(), file_);
  if (ok) {
    device_->pdf_file = file_;
    device_->pdf_written = true;
  }
  return ok;
}

bool Printer::Start(PrintDocument& document) {
  if (!IsValid() || handle_ != nullptr) return false;
  file_ = document.file();
  return document.painter_.isActive() && print_pages(document.printer_, document.painter_, document.started_);
}

bool Printer::print_on_own_printer() {
  QPainter painter;
  if (!painter.begin(&printer_)) return false;
  bool started = false;
  const bool ok = print_pages(printer_, painter, started);
  return painter.end() && ok;
}

bool Printer::print_pages(QPrinter& target, QPainter& painter, bool& started) {
  // A printer makes its copies itself; a file holds them, in the order asked for.
  const int copies = device_->prints_to_file() ? std::max(1, device_->copies) : 1;
  if (copies > 1 && !device_->collate) return print_pages_repeated(target, painter, copies, started);
  bool ok = true;
  for (int copy = 1; ok && copy <= copies; ++copy) ok = print_copy(target, painter, copy == 1, started);
  return ok;
}

bool Printer::print_copy(QPrinter& target, QPainter& painter, bool first, bool& started) {
  // Every copy starts as the first did: the printout puts back what its pages changed, and the
  // pages get a new device context on the painter as it was before the job (which is also how
  // the job leaves it for the job after it in a document).
  begin_copy(first);
  painter.save();
  PainterDc dc(painter, CanvasArea().height() - 1);
  bool ok = true;
  bool more = true;
  for (int page = 1; ok && more; ++page) {
    if (started) ok = target.newPage();
    started = true;
    more = ok && expose(painter, dc, page);
  }
  painter.restore();
  return ok;
}

bool Printer::print_pages_repeated(QPrinter& target, QPainter& painter, int copies, bool& started) {
  // A page follows from the pages before it (a read position, the state of a canvas or of the
  // device context), so each further copy of a page runs the job again as a copy from page 1,
  // with the pages before it drawn nowhere: every copy of a page is the page itself.
  NowhereDevice nowhere_device(target);
  QPainter nowhere;
  if (!nowhere.begin(&nowhere_device)) return false;
  bool ok = true;
  bool more = true;
  begin_copy(true);
  painter.save();
  auto dc = std::make_unique<PainterDc>(painter, CanvasArea().height() - 1);
  for (int page = 1; ok && more; ++page) {
    for (int copy = 1; ok && copy <= copies; ++copy) {
      if (copy > 1) {
        begin_copy(false);
        painter.restore();
        painter.save();
        dc = std::make_unique<PainterDc>(nowhere, CanvasArea().height() - 1);
        for (int before = 1; before < page; ++before) expose(nowhere, *dc, before);
        dc->draw_with(painter);
      }
      if (started) ok = target.newPage();
      started = true;
      const bool further = ok && expose(painter, *dc, page);
      if (copy == 1) more = further;
    }
  }
  painter.restore();
  return nowhere.end() && ok;
}

bool Printer::expose(QPainter& painter, Dc& dc, int page) {
  painter_ = &painter;
  handle_ = &dc;
  const bool more = PrinterExpose(page);
  handle_ = nullptr;
  painter_ = nullptr;
  return more;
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
