#pragma once
// GMEMORY: a drawing device without a window. It holds a bitmap with its context and a canvas
// bound to it, so every drawing method of the canvas paints into the bitmap. The bitmap comes
// from a picture file, a bitmap resource, a caller's bitmap object (copied), or is made blank;
// the picture can be taken out as a copy, as the context, or written to a BMP file.

#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QSize>

#include "graphics/canvas/graphics.h"
#include "graphics/devices/canvas_device.h"
#include "graphics/pictures/picture_source.h"
#include "platform/qt/gdi/image_dc.h"

namespace bx::graphics {

class GMEMORY : public CanvasDevice {
 public:
  // INIT: uSource as PictureSource; the number 2 makes a blank (black) bitmap of nWidth x
  // nHeight, each 500 when 0. A loaded picture is stretched to nWidth x nHeight where either is
  // not 0 (0 keeps the source's size). lPaint sends PAINTNEW at the end; a subclass that
  // overrides PAINT passes false and calls PAINTNEW itself once it is made.
  explicit GMEMORY(const PictureSource& uSource, double nWidth = 0, double nHeight = 0, bool lPaint = true);
  // DESTROY when it was not called before.
  ~GMEMORY() override;
  GMEMORY(const GMEMORY&) = delete;
  GMEMORY& operator=(const GMEMORY&) = delete;

  // Frees the canvas first, then the bitmap, its context and the handle copy; afterwards the
  // device is as one without a bitmap (a canvas taken before draws nothing). A bitmap object of
  // GETMEMORYOBJECT stays with its holder. A second DESTROY does nothing.
  GMEMORY& DESTROY();

  // Empty drawing hook for subclasses.
  virtual GMEMORY& PAINT() { return *this; }
  // Renews the canvas's device values; on an area of at least 11 x 11 pixels clips to it and
  // calls PAINT. Does nothing without a bitmap.
  GMEMORY& PAINTNEW();

  // The canvas; null when no bitmap was found and after DESTROY.
  GRAPHICS* graphics() { return _OGRAPHICS && !_OGRAPHICS->destroyed() ? _OGRAPHICS.get() : nullptr; }
  // GETMEMORYDC: the context the drawing objects paint on; null without a bitmap.
  platform::Dc* GETMEMORYDC() { return _PBITMAPDC.get(); }
  // GETMEMORYHANDLE: a copy of the bitmap, made at the first call and kept by the device (later
  // drawing does not reach it); null without a bitmap.
  const QImage* GETMEMORYHANDLE();
  // GETMEMORYOBJECT: a bitmap object holding a copy of the bitmap, made once; it belongs to
  // whoever holds it. Null without a bitmap.
  std::shared_ptr<const QImage> GETMEMORYOBJECT();
  // GETMEMORYFILE: the drawing area as BMP file (nothing without a bitmap).
  GMEMORY& GETMEMORYFILE(const std::string& cFile);
  // The bitmap itself (null without one).
  const QImage* bitmap() const { return _PMEMBMP.get(); }

  // CanvasDevice
  int device_type() const override { return 2; }
  QSize CANVASAREA() const override { return {_NMEMWIDTH, _NMEMHEIGHT}; }
  void Draw(platform::DrawObject& o) override { o.DRAW(); }
  platform::Dc* bitmap_dc() override { return _PBITMAPDC.get(); }

 private:
  int _NMEMWIDTH = 0;
  int _NMEMHEIGHT = 0;
  std::unique_ptr<QImage> _PMEMBMP;
  std::unique_ptr<platform::ImageDc> _PBITMAPDC;
  std::optional<QImage> _PHANDLECOPY;
  std::shared_ptr<const QImage> _OMEMBITMAP;
  std::unique_ptr<GRAPHICS> _OGRAPHICS;  // kept, destroyed, after DESTROY until the device goes
};

}  // namespace bx::graphics
