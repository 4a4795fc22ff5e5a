#pragma once
// Devices for canvas tests: a window with a screen image, and an image device of any other type
// (printer, memory bitmap, metafile, or an unknown type). Both can record every primitive.

#include <QImage>
#include <QSize>

#include "graphics/devices/canvas_device.h"
#include "graphics/devices/screen_surface.h"
#include "platform/qt/gdi/dc.h"
#include "platform/qt/gdi/image_dc.h"

namespace bx::test {

// The colour reference of image pixel (x, row), rows counted from the top; the invalid colour
// outside the image.
inline platform::ColorRef pixel(const QImage& img, int x, int row) {
  if (!img.rect().contains(x, row)) return platform::kInvalidColor;
  const QRgb v = img.pixel(x, row);
  return platform::rgb(qRed(v), qGreen(v), qBlue(v));
}

class FakeWindow final : public graphics::WindowDevice {
 public:
  explicit FakeWindow(QSize client, int toolbar_height = 0, Kind window_kind = Kind::Ordinary);

  // Resizes the client area and the screen image (a new, white image).
  void resize(QSize client);
  // Logs the screen context's primitives under the tag "screen".
  void record(platform::DcRecorder& r) { surface_.dc().attach_recorder(&r, "screen"); }
  const QImage& screen() const { return surface_.image(); }

  QSize CANVASAREA() const override { return client_; }
  Kind window_kind() const override { return kind; }
  int own_toolbar_height() const override { return toolbar; }
  void set_background_brush(platform::ColorRef rgb) override { background = rgb; }
  platform::Dc& screen_dc() override { return surface_.dc(); }
  void request_update() override { ++updates; }

  platform::ColorRef background = 0xFFFFFFFFu;
  int updates = 0;
  int toolbar;
  Kind kind;

 private:
  QSize client_;
  graphics::ScreenSurface surface_;
};

// A device of type 1 (printer), 2 (memory bitmap), 3 (metafile) or any other code, drawing on an
// image of the canvas-area size.
class FakeImageDevice final : public graphics::CanvasDevice {
 public:
  FakeImageDevice(int type, QSize area);

  void record(platform::DcRecorder& r) { dc_.attach_recorder(&r, "device"); }
  const QImage& image() const { return image_; }

  int device_type() const override { return type_; }
  QSize CANVASAREA() const override { return area_; }
  void Draw(platform::DrawObject& o) override;
  platform::Dc* bitmap_dc() override { return type_ == 2 ? &dc_ : nullptr; }
  platform::Dc* metafile_dc() override { return type_ == 3 ? &dc_ : nullptr; }

 private:
  int type_;
  QSize area_;
  QImage image_;
  platform::ImageDc dc_;
};

}  // namespace bx::test
