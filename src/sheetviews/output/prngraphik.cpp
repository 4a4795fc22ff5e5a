/*
 * Prints a graphic window by running its own paint code on the printer's canvas. The constructors
 * settle the device and give the base class the job name and the drawing area in percent of the
 * page; PrinterExpose later writes title and footer and starts the drawing, which the PAINT
 * override passes on to the window.
 */
#include "sheetviews/output/prngraphik.h"

#include "platform/qt/qtext.h"
#include "shell/globals.h"
#include "shell/print/page_text.h"
#include "shell/print/print_job.h"
#include "sheetviews/frame/graphic_window.h"

namespace bx::sheetviews {

namespace {

struct AreaPercent {
  double x, y, width;
};
// Both areas are centred across the page: 12.5 + 75 + 12.5 and 22 + 56 + 22 each make 100 percent,
// so a new width needs a new x.
constexpr AreaPercent kPortrait{12.5, 20.0, 75.0};
constexpr AreaPercent kLandscape{22.0, 10.0, 56.0};

const AreaPercent& percent(const platform::PrintingDevice& device) {
  return device.orientation == 2 ? kLandscape : kPortrait;
}

std::string caption(const QWidget* window) {
  return window != nullptr ? platform::from_qstring(window->windowTitle()) : std::string();
}

// The device that the job will print on, for its orientation.
std::shared_ptr<platform::PrintingDevice> or_default(std::shared_ptr<platform::PrintingDevice> device) {
  return device ? std::move(device) : std::make_shared<platform::PrintingDevice>();
}

}  // namespace

GraphicPage graphic_page(QSize page, bool lQuer) {
  const AreaPercent& a = lQuer ? kLandscape : kPortrait;
  const int h = page.height();
  // A negative height makes the area's height its width: a square.
  return {static_cast<int>(h * 0.9), shell::maker_line_y(h), shell::caption_line_y(h),
          graphics::print_area(page, a.x, a.y, a.width, -1.0)};
}

PRNGRAPHIK::PRNGRAPHIK()
    : PRNGRAPHIK(dynamic_cast<GraphicWindow*>(shell::oAktivesSubfenster), shell::shared_printing_device(), Resolved{}) {}

PRNGRAPHIK::PRNGRAPHIK(GraphicWindow& window, std::shared_ptr<platform::PrintingDevice> device)
    : PRNGRAPHIK(&window, or_default(std::move(device)), Resolved{}) {}

// The device must not be null here, since percent() dereferences it while the base class is being
// built. A null window is allowed and only gives an empty job name.
PRNGRAPHIK::PRNGRAPHIK(GraphicWindow* window, const std::shared_ptr<platform::PrintingDevice>& device, Resolved)
    : GPRINTER(caption(window), device, percent(*device).x, percent(*device).y, percent(*device).width, -1.0),
      window_(window) {}

bool PRNGRAPHIK::PrinterExpose(int) {
  const QSize page = CanvasArea();
  // Only title_y is used here; the drawing area was fixed in the constructor from the same
  // percentages.
  const GraphicPage layout = graphic_page(page, device().orientation == 2);
  shell::print_centred(*this, caption(window_), 0, page.width(), layout.title_y, page.height(),
                       platform::PrinterFont(13, true));
  shell::print_window_footer(*this, 0, page.width(), page.height());
  PAINTNEW();
  return false;
}

graphics::GPRINTER& PRNGRAPHIK::PAINT() {
  // With the window gone the square stays empty, while the footer is still printed.
  if (window_ != nullptr) window_->PAINT(&graphics());
  return *this;
}

}  // namespace bx::sheetviews
