#pragma once
// GPRINTER: the printer as a drawing device. It owns one canvas of device type 1 whose drawing
// area is a rectangle of the printable page, given in percent of the page's width and height.
// Everything the canvas draws goes to the page's device context, once (no refresh image).
// GPRINTER draws nothing itself: a subclass prints its pages in PrinterExpose, calling PAINTNEW,
// and draws on the canvas in PAINT.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QSize>

#include "graphics/canvas/graphics.h"
#include "graphics/devices/canvas_device.h"
#include "platform/qt/print/printer.h"

namespace bx::graphics {

// The drawing area on a page of SW x SH device pixels, from percentages (empty: not a number).
// x and y: the left and lower margins (y upward from the lower page edge); a negative x with a
// positive nY takes nY percent of the page height, a negative nY repeats x. A negative width
// with a positive nHeight takes nHeight percent of the page height (a square area), a negative
// nHeight repeats the width. Margins fall back to 0, sizes below 1 to the page's.
struct PrintArea {
  int x = 0, y = 0, width = 1, height = 1;
  bool operator==(const PrintArea&) const = default;
};
PrintArea print_area(QSize page, std::optional<double> nX, std::optional<double> nY, std::optional<double> nWidth,
                     std::optional<double> nHeight);

class GPRINTER : public platform::Printer, public CanvasDevice {
 public:
  // INIT: a null device takes a new default printing device.
  GPRINTER(std::string cJobName, std::shared_ptr<platform::PrintingDevice> oDevice = nullptr,
           std::optional<double> nX = std::nullopt, std::optional<double> nY = std::nullopt,
           std::optional<double> nWidth = std::nullopt, std::optional<double> nHeight = std::nullopt);
  // The canvas goes first (its DESTROY, when not called before), then the printer.
  ~GPRINTER() override;
  // Frees the canvas's resources; afterwards PAINTNEW prints nothing, on any page. A second
  // DESTROY does nothing.
  GPRINTER& DESTROY();

  // Prepares the canvas for the current page and calls PAINT; an area of 10 pixels or less in
  // either direction prints nothing.
  GPRINTER& PAINTNEW();
  // Empty drawing hook for subclasses.
  virtual GPRINTER& PAINT() { return *this; }

  GRAPHICS& graphics() { return *_OGRAPHICS; }

  // CanvasDevice
  int device_type() const override { return _NDEVICETYP; }
  QSize CANVASAREA() const override { return CanvasArea(); }
  void Draw(platform::DrawObject& o) override;

 protected:
  // A page printed again starts from the canvas as it was when the page first began.
  std::function<void()> page_start() override;

 public:
  std::int32_t _NAREAX = 0;
  std::int32_t _NAREAY = 0;
  std::int32_t _NAREAWIDTH = 1;
  std::int32_t _NAREAHEIGHT = 1;
  std::int32_t _NDEVICETYP = 1;

 private:
  std::unique_ptr<GRAPHICS> _OGRAPHICS;  // made once, lives as long as the printer
  bool destroyed_ = false;
};

}  // namespace bx::graphics
