#pragma once
// PRNGRAPHIK: a graphic window printed on one page: its caption as title near the upper edge,
// its drawing made anew at printer resolution by the window's own paint in a square area of the
// page, and the two footer lines. The paint frame draws the printer background (white with a
// frame) and scales the drawing to the square, whatever the window's shape on the screen.

#include <QPointer>
#include <QSize>
#include <memory>

#include "graphics/devices/printer_device.h"

namespace bx::sheetviews {

class GraphicWindow;

// The page of a graphic printout W x H units large, y upward from the lower edge: the title's
// and the footer lines' heights and the square drawing area (portrait from 12.5 % across and 20 %
// up, 75 % wide; landscape from 22 % and 10 %, 56 % wide).
struct GraphicPage {
  int title_y = 0;
  int maker_y = 0;
  int caption_y = 0;
  graphics::PrintArea area;
};
GraphicPage graphic_page(QSize page, bool lQuer);

class PRNGRAPHIK : public graphics::GPRINTER {
 public:
  // INIT: the active child window (oAktivesSubfenster) printed on the program's shared printing
  // device oDrucker (created for the default printer when missing). Without an active graphic
  // window the page holds the footer lines only.
  PRNGRAPHIK();
  // The job, named after the window's caption, on the device (a null device: the default
  // printer).
  PRNGRAPHIK(GraphicWindow& window, std::shared_ptr<platform::PrintingDevice> device);

  bool PrinterExpose(int nPage) override;
  // Has the window draw itself on the printout's canvas.
  GPRINTER& PAINT() override;

 private:
  struct Resolved {};
  PRNGRAPHIK(GraphicWindow* window, const std::shared_ptr<platform::PrintingDevice>& device, Resolved);

  // The window printed; empty when there is none, or when it was closed before the job ran.
  QPointer<GraphicWindow> window_;
};

}  // namespace bx::sheetviews
