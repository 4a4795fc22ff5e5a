/*
 * Derives a new image from a picture: turned by a numeric code, scaled to a size, or repeated
 * across an area. The three functions share no state and leave their input untouched. Stretching
 * and tiling carry the dots-per-metre values over by hand, while a quarter turn swaps them along
 * with the axes.
 */
#include "graphics/pictures/picture_transforms.h"

#include <QPainter>

namespace bx::graphics {

QImage turn_picture(const QImage& picture, int nTurn) {
  const bool invert = nTurn >= 10;
  const int code = nTurn % 10;
  const int w = picture.width(), h = picture.height();
  QImage out;
  switch (code) {
    case 1:
    case 3: {
      out = QImage(h, w, picture.format());
      out.setDotsPerMeterX(picture.dotsPerMeterY());
      out.setDotsPerMeterY(picture.dotsPerMeterX());
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          // With h = 3, code 1 sends the top-left pixel (0, 0) to (2, 0), the top-right corner.
          if (code == 1)
            out.setPixel(h - 1 - j, i, picture.pixel(i, j));
          else
            out.setPixel(j, w - 1 - i, picture.pixel(i, j));
        }
      break;
    }
    case 2: out = picture.mirrored(true, true); break;
    case 4: out = picture.mirrored(false, true); break;
    case 5: out = picture.mirrored(true, false); break;
    default: out = picture.copy(); break;
  }
  if (invert) out.invertPixels(QImage::InvertRgb);
  return out;
}

QImage stretch_picture(const QImage& picture, QSize size) {
  if (picture.size() == size) return picture;
  QImage out = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  out.setDotsPerMeterX(picture.dotsPerMeterX());
  out.setDotsPerMeterY(picture.dotsPerMeterY());
  return out;
}

QImage tile_picture(const QImage& picture, QSize size) {
  QImage out(size, picture.format());
  out.setDotsPerMeterX(picture.dotsPerMeterX());
  out.setDotsPerMeterY(picture.dotsPerMeterY());
  out.fill(Qt::black);
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) return out;
  const int nx = size.width() / w, ny = size.height() / h;
  QPainter p(&out);
  // Source mode replaces the black fill, alpha included, instead of blending with it.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  // The inclusive bounds cover the remainder: width 25 with w = 10 gives nx = 2 and tiles at 0, 10
  // and 20.
  for (int i = 0; i <= nx; ++i)
    for (int j = 0; j <= ny; ++j) p.drawImage(w * i, h * j, picture);
  return out;
}

}  // namespace bx::graphics
