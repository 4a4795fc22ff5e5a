#include "shell/title/icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace bx::shell {

QIcon ICOAPP_UI() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.fillRect(3, 3, 26, 26, QColor(255, 255, 255));
  p.setPen(QColor(0, 128, 0));
  p.drawLine(3, 15, 28, 15);  // the sheet divided into 2 x 2 sheets
  p.drawLine(15, 3, 15, 28);
  p.setPen(QColor(0, 0, 128));
  p.drawRect(2, 2, 27, 27);
  p.fillRect(14, 14, 4, 4, QColor(255, 0, 0));
  p.end();
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace bx::shell
