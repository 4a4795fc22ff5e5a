#pragma once
// What a canvas needs of its device. Every device that carries a GRAPHICS canvas implements
// CanvasDevice; windows implement WindowDevice. Device types (_NDEVICETYP): 0 window, 1 printer,
// 2 memory bitmap, 3 metafile.
//
// A window canvas draws every figure twice: pass 1 into the window's screen image, which the
// widget shows in its paintEvent, and pass 2 into the canvas's refresh image, from which the
// window restores exposed parts (GRAPHICS::INTERNREFRESH).

#include <span>

#include <QSize>

#include "platform/qt/gdi/dc.h"
#include "platform/qt/gdi/draw_object.h"

namespace bx::graphics {

class WindowDevice;

class CanvasDevice {
 public:
  virtual ~CanvasDevice() = default;

  // _NDEVICETYP: 0 window, 1 printer, 2 memory bitmap, 3 metafile.
  virtual int device_type() const = 0;
  // Size in pixels of the device's canvas area (a window's client area, a printer's page area).
  virtual QSize CANVASAREA() const = 0;
  // Draws o: a window or printer hands o its context (o.Handle()) and calls o.DRAW(); memory and
  // metafile devices just call o.DRAW(). Must accept being entered again from inside a DRAW.
  virtual void Draw(platform::DrawObject& o) = 0;
  // DRAW: one drawing object, or each drawing object of an array in its order; null elements
  // (values that are no drawing object) are passed over.
  void DRAW(platform::DrawObject& o) { Draw(o); }
  void DRAW(std::span<platform::DrawObject* const> aObjects);
  // _PBITMAPDC of a memory-bitmap device, _PMETAFILEDC of a metafile device.
  virtual platform::Dc* bitmap_dc() { return nullptr; }
  virtual platform::Dc* metafile_dc() { return nullptr; }
  // The brush with which the device erases its background (windows only).
  virtual void set_background_brush(platform::ColorRef /*rgb*/) {}
  // The window side of the device, null for every other device.
  virtual WindowDevice* window() { return nullptr; }
};

// The interface a window must offer its canvas.
class WindowDevice : public CanvasDevice {
 public:
  // Shell windows and scrolling windows never give up tool-bar space to their canvas.
  enum class Kind { Ordinary, Shell, Scrolling };

  int device_type() const final { return 0; }
  WindowDevice* window() final { return this; }

  virtual Kind window_kind() const = 0;
  // Height in pixels of the tool bar that this window owns itself; 0 without one (or when the
  // tool bar shown belongs to another window).
  virtual int own_toolbar_height() const = 0;
  // The pass-1 painting target: a context on the window's screen image, logical y 0 at the
  // lowest row of the client area.
  virtual platform::Dc& screen_dc() = 0;
  // Asks for a paint event: the screen image has changed.
  virtual void request_update() = 0;

  // Hands o the screen context, has it draw itself, then asks for a paint event.
  void Draw(platform::DrawObject& o) override;
};

}  // namespace bx::graphics
