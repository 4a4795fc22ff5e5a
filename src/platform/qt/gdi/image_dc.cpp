/*
 * Gives the drawing code of Dc a painter for two kinds of surface. Both contexts receive a drawing
 * step as a function and run it inside with_painter. ImageDc opens a new painter on its image for
 * each step, while PainterDc borrows one that is already active and restores its state afterwards.
 */
#include "platform/qt/gdi/image_dc.h"

#include <algorithm>
#include <cmath>

namespace bx::platform {

QImage make_dc_image(QSize size, int dpi) {
  QImage img(std::max(size.width(), 1), std::max(size.height(), 1), kDcImageFormat);
  img.fill(Qt::white);
  // Dots per inch become dots per metre: 96 / 0.0254 rounds to 3780.
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  return img;
}

ImageDc::ImageDc(QImage& image, int y_base) : Dc(y_base), image_(image) {}
ImageDc::ImageDc(QImage& image) : ImageDc(image, image.height() - 1) {}

void ImageDc::with_painter(const std::function<void(QPainter&)>& f) {
  if (image_.isNull()) return;
  // One short painter per primitive: contexts on the same image may be used in turn and
  // re-entered from inside a drawing object.
  QPainter p(&image_);
  f(p);
}

int ImageDc::dpi_x() const { return image_.isNull() ? 96 : image_.logicalDpiX(); }
int ImageDc::dpi_y() const { return image_.isNull() ? 96 : image_.logicalDpiY(); }

PainterDc::PainterDc(QPainter& painter, int y_base) : Dc(y_base), painter_(&painter) {}

void PainterDc::with_painter(const std::function<void(QPainter&)>& f) {
  if (!painter_->isActive()) return;
  painter_->save();
  // Dc passes surface pixels, so a transform left on the borrowed painter would shift them.
  painter_->resetTransform();
  painter_->setClipping(false);
  f(*painter_);
  painter_->restore();
}

int PainterDc::dpi_x() const { return painter_->device() != nullptr ? painter_->device()->logicalDpiX() : 96; }
int PainterDc::dpi_y() const { return painter_->device() != nullptr ? painter_->device()->logicalDpiY() : 96; }

}  // namespace bx::platform
