#pragma once
// Device contexts on Qt surfaces: ImageDc draws on a QImage (window screen images, refresh and
// memory bitmaps) with exact GDI pixel rules; PainterDc draws through a painter that someone else
// keeps open (printer pages, picture recordings).

#include <QImage>
#include <QPainter>
#include <QSize>

#include "platform/qt/gdi/dc.h"

namespace bx::platform {

// The pixel format of every image the drawing kit makes.
inline constexpr QImage::Format kDcImageFormat = QImage::Format_RGB32;

// A new image of at least 1 x 1 pixels in that format, filled white, with the given resolution
// (a screen counts as 96 dots per inch, as on Windows).
QImage make_dc_image(QSize size, int dpi = 96);

class ImageDc final : public Dc {
 public:
  // image must outlive the context; it may be replaced (assigned) while the context lives.
  ImageDc(QImage& image, int y_base);
  // y_base = image height - 1: logical y 0 is the lowest row.
  explicit ImageDc(QImage& image);
  const QImage* image() const override { return &image_; }

 protected:
  void with_painter(const std::function<void(QPainter&)>& f) override;
  bool exact_pixels() const override { return true; }
  QImage* writable_image() override { return image_.isNull() ? nullptr : &image_; }
  int dpi_x() const override;
  int dpi_y() const override;

 private:
  QImage& image_;  // not owned: the image drawn on, which its owner keeps longer than the context
};

class PainterDc final : public Dc {
 public:
  // painter must stay active on its device while the context is used.
  PainterDc(QPainter& painter, int y_base);
  // The context draws with another painter from now on, keeping its state (pen, brush, font,
  // position, ...): one page drawn on two devices in turn.
  void draw_with(QPainter& painter) { painter_ = &painter; }

 protected:
  void with_painter(const std::function<void(QPainter&)>& f) override;
  int dpi_x() const override;
  int dpi_y() const override;

 private:
  QPainter* painter_;  // not owned: the page's painter, active longer than the context
};

}  // namespace bx::platform
