#include "platform/qt/print/printer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <QDir>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>

#include "platform/qt/gdi/image_dc.h"
#include "platform/qt/qtext.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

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

// Qt's PDF output insists on a file name: the pages go to a file in a folder of the user's own
// (made with mode 0700, so that no one else can put anything in its way), whose bytes then go
// through the door into the target.
QString temporary_folder() { return QDir::tempPath() + QStringLiteral("/blattix-print-XXXXXX"); }
QString temporary_pdf(const QTemporaryDir& folder) { return folder.filePath(QStringLiteral("print.pdf")); }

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

// Why no temporary folder could be made.
std::string no_temporary_folder(const QTemporaryDir& folder) {
  using namespace literals;
  return std::string("Kein temporärer Ordner in "_cp) + from_qstring(QDir::tempPath()) + ": " +
         from_qstring(folder.errorString());
}

// Moves a complete temporary PDF file to its target; false with the reason, which names the file.
bool move_into(const QString& temp, const std::string& file, std::string& error) {
  std::string bytes;
  if (!read_file(fs_path(from_qstring(temp)), bytes, kReadLimit, error)) return false;
  const WriteStatus written = write_file_atomically(fs_path(file), bytes);
  if (!written) error = written.error();
  return written.ok();
}

}  // namespace

PrintDocument::PrintDocument(const PrintingDevice& device, std::string file, const std::string& name)
    : file_(std::move(file)), temp_(temporary_folder()), printer_(QPrinter::HighResolution) {
  device.apply(printer_, name);
  printer_.setOutputFormat(QPrinter::PdfFormat);
  if (!temp_.isValid()) {
    error_ = no_temporary_folder(temp_);
    return;
  }
  printer_.setOutputFileName(temporary_pdf(temp_));
  painter_.begin(&printer_);
}

bool PrintDocument::finish() {
  if (!painter_.isActive() || !painter_.end()) return false;
  return started_ && move_into(temporary_pdf(temp_), file_, error_);
}

// One run of a job's pages onto its target. Every page is asked for once, in its turn: a page
// that is not chosen is drawn nowhere, and so is every chosen page, where pages are chosen or the
// job is printed last page first, before the pages are printed from their starts. A page printed
// again (a further copy) or out of turn is printed from the start it was noted with the first
// time.
class Printer::PageRun {
 public:
  PageRun(Printer& job, QPrinter& target, const std::function<QPainter*()>& open, bool& started)
      : job_(job), target_(target), open_(open), started_(started), nowhere_device_(target),
        dc_(nowhere_, job.CanvasArea().height() - 1) {
    ok_ = nowhere_.begin(&nowhere_device_);
  }
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;

  bool run();

 private:
  // What a page starts from: the device context's state and the printout's own.
  struct PageStart {
    int page = 0;
    Dc::State context;
    std::function<void()> printout;
  };

  PageStart note(int page) { return {page, dc_.state(), job_.page_start()}; }
  void resume(const PageStart& start) {
    dc_.restore(start.context);
    if (start.printout) start.printout();
  }
  // The page on a new sheet of the target; true asks for a further page.
  bool print(int page);
  // The page drawn nowhere, for the state it leaves; true asks for a further page.
  bool skip(int page);
  // The page with the painter, which is left as it was found.
  bool expose(QPainter& painter, int page);

  Printer& job_;
  QPrinter& target_;
  const std::function<QPainter*()>& open_;
  bool& started_;
  NowhereDevice nowhere_device_;
  QPainter nowhere_;
  QPainter* painter_ = nullptr;  // not owned: the target's painter, once begun
  PainterDc dc_;
  bool ok_ = true;
};

bool Printer::PageRun::run() {
  const PrintingDevice& device = *job_.device_;
  // A printer makes its copies itself; a file holds them, in the order asked for.
  const int copies = device.prints_to_file() ? std::max(1, device.copies) : 1;
  const bool collate = device.collate || copies == 1;
  const QPageRanges& chosen = device.pages;
  const int last_chosen = chosen.isEmpty() ? std::numeric_limits<int>::max() : chosen.lastPage();
  // Pages chosen are printed only once the printout is known to have them all, and last page
  // first only once the last page is known: the first pass then keeps the chosen pages' starts
  // and prints nothing yet.
  const bool noted_first = device.reverse || !chosen.isEmpty();

  // The first pass asks for the pages in their turn, up to the last one chosen. Unless the pages
  // are noted first, it prints each page at once, with its further copies where they are not
  // collated.
  std::vector<PageStart> later;  // the chosen pages' starts, for copies or order still to come
  bool printed = false;
  bool more = true;
  int page = 0;
  while (ok_ && more && page < last_chosen) {
    ++page;
    if (!chosen.isEmpty() && !chosen.contains(page)) {
      more = skip(page);
    } else if (noted_first) {
      later.push_back(note(page));
      more = skip(page);
    } else if (copies == 1) {
      more = print(page);
      printed = true;
    } else {
      PageStart start = note(page);
      more = print(page);
      for (int copy = 2; !collate && copy <= copies; ++copy) {
        resume(start);
        print(page);
      }
      if (collate) later.push_back(std::move(start));
      printed = true;
    }
  }
  job_.page_count_ = page;
  if (ok_ && !chosen.isEmpty() && page < last_chosen) {
    job_.failure_ = Failure::PagesMissing;
    ok_ = false;
  }

  // The rest: collated, the further copies (pages noted first: every copy) one after the other;
  // noted first and not collated, each page's copies together.
  if (device.reverse) std::reverse(later.begin(), later.end());
  const int first_copy = printed ? 2 : 1;
  const auto print_from = [this](const PageStart& start) {
    resume(start);
    print(start.page);
  };
  if (collate) {
    for (int copy = first_copy; ok_ && copy <= copies; ++copy)
      for (auto it = later.begin(); ok_ && it != later.end(); ++it) print_from(*it);
  } else {
    for (auto it = later.begin(); ok_ && it != later.end(); ++it)
      for (int copy = first_copy; ok_ && copy <= copies; ++copy) print_from(*it);
  }
  return nowhere_.end() && ok_;
}

bool Printer::PageRun::print(int page) {
  if (!ok_) return false;
  if (painter_ == nullptr) painter_ = open_();
  ok_ = painter_ != nullptr && (!started_ || target_.newPage());
  if (!ok_) return false;
  started_ = true;
  return expose(*painter_, page);
}

bool Printer::PageRun::skip(int page) { return ok_ && expose(nowhere_, page); }

bool Printer::PageRun::expose(QPainter& painter, int page) {
  dc_.draw_with(painter);
  painter.save();
  const bool more = job_.expose(painter, dc_, page);
  painter.restore();
  return more;
}

bool Printer::Start() {
  failure_ = Failure::Device;
  page_count_ = 0;
  error_.clear();
  if (!IsValid() || handle_ != nullptr) return false;
  file_.clear();
  if (!device_->prints_to_file()) {
    if (!print_on_own_printer()) return false;
    failure_ = Failure::None;
    return true;
  }
  // The pages go to a temporary file, which becomes the target only once it is complete.
  file_ = device_->job_file(file_title());
  const QTemporaryDir temp(temporary_folder());
  if (!temp.isValid()) {
    error_ = no_temporary_folder(temp);
    return false;
  }
  printer_.setOutputFileName(temporary_pdf(temp));
  if (!print_on_own_printer() || !move_into(temporary_pdf(temp), file_, error_)) return false;
  device_->pdf_file = file_;
  device_->pdf_written = true;
  failure_ = Failure::None;
  return true;
}

bool Printer::Start(PrintDocument& document) {
  failure_ = Failure::Device;
  page_count_ = 0;
  error_ = document.error();
  if (!IsValid() || handle_ != nullptr) return false;
  file_ = document.file();
  if (!document.painter_.isActive() ||
      !print_pages(document.printer_, [&document] { return &document.painter_; }, document.started_))
    return false;
  failure_ = Failure::None;
  return true;
}

bool Printer::print_on_own_printer() {
  // The painter begins on the printer only with the first page printed: a job without any of the
  // chosen pages sends nothing to the printer and writes nothing.
  QPainter painter;
  bool started = false;
  const bool ok =
      print_pages(printer_, [&]() -> QPainter* { return painter.begin(&printer_) ? &painter : nullptr; }, started);
  return (!painter.isActive() || painter.end()) && ok;
}

bool Printer::print_pages(QPrinter& target, const std::function<QPainter*()>& open, bool& started) {
  PageRun run(*this, target, open, started);
  return run.run();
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
