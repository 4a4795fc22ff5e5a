// The faces of the shaped buttons: the image (a bitmap whose background colour is transparent, or
// an icon), stretched over the face or centred in its own size, and the caption.

#include <QFontMetrics>
#include <QPainter>

#include "library/controls/shaped_button.h"
#include "library/controls/sys_colors.h"

namespace bx::library {

namespace {

// The bitmap with every pixel of its upper-left pixel's colour made transparent.
QImage with_transparent_background(const QImage& bitmap) {
  QImage img = bitmap.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = img.pixel(0, 0);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (line[x] == key) line[x] = 0;
  }
  return img;
}

}  // namespace

void ShapedButton::paint_image(QPainter& p, const QImage& image, int margin) const {
  const ImagePlacement place =
      place_image(shape_, size(), image.size(), margin, {image_flags_.stretch, image_flags_.fit});
  if (place.target.width() <= 0 || place.target.height() <= 0) return;
  p.drawImage(place.target, image, place.source);
}

void ShapedButton::PAINTBMP(QPainter& p, int nMargin) const {
  const QImage* bitmap = std::get_if<QImage>(&image_);
  if (bitmap == nullptr || bitmap->isNull()) return;
  paint_image(p, with_transparent_background(*bitmap), nMargin);
}

void ShapedButton::PAINTICON(QPainter& p, int nMargin) const {
  const QIcon* icon = std::get_if<QIcon>(&image_);
  if (icon == nullptr || icon->isNull()) return;
  const QList<QSize> sizes = icon->availableSizes();
  const QSize natural = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
  const QImage image = icon->pixmap(natural).toImage();
  if (image.isNull()) return;
  paint_image(p, image, nMargin);
}

void ShapedButton::paint_caption(QPainter& p) const {
  const QSize s = size();
  p.save();
  p.setClipRegion(caption_region(shape_, s));
  p.setFont(caption_font());
  const bool enabled = isEnabled();
  QColor color = sys_color(COLOR_GRAYTEXT);
  if (enabled && text_color_) {
    color = *text_color_;
    if (caption_shadow()) color = QColor::fromRgb(color.rgb() ^ 0xFFFFFFu);
  }
  QPoint margin(2, 2);
  if (multi_line_ && shape_.form != kFormRect) margin = shape_margins(shape_, s, 1.0);
  // Ampersands are drawn as they stand: no mnemonic underline. Without the multi-line style the
  // caption stays on one line, its line breaks included.
  int flags = Qt::AlignHCenter | Qt::AlignVCenter;
  flags |= multi_line_ ? Qt::TextWordWrap : Qt::TextSingleLine;
  const QRect layout(QPoint(margin.x(), margin.y()), QPoint(s.width() - margin.x() - 1, s.height() - margin.y() - 1));
  const QFontMetrics fm(p.font());
  const int text_h = multi_line_ ? fm.boundingRect(layout, flags, text()).height() : fm.height();
  QRect rect = caption_rect(s, margin.x(), text_h, pressed_);
  p.setPen(color);
  p.drawText(rect, flags, text());
  if (enabled && caption_shadow() && text_color_) {
    rect.translate(1, 1);
    p.setPen(*text_color_);
    p.drawText(rect, flags, text());
  }
  p.restore();
}

}  // namespace bx::library
