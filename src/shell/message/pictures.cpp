#include "shell/message/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace bx::shell {

namespace {

constexpr int kSize = 64;

QPixmap blank() {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(QColor(192, 192, 192));
  return pixmap;
}

const QColor kSkin(245, 200, 150);
const QColor kOutline(60, 40, 20);

// A fist seen from the side with one raised finger: thumb (up) or index finger (up, left).
void draw_hand(QPainter& p, bool thumb) {
  p.setPen(QPen(kOutline, 2));
  p.setBrush(kSkin);
  p.drawRoundedRect(16, 30, 30, 26, 6, 6);  // the closed fingers
  for (int i = 0; i < 3; ++i) p.drawLine(18, 37 + 6 * i, 30, 37 + 6 * i);
  if (thumb)
    p.drawRoundedRect(30, 8, 12, 28, 6, 6);  // thumb raised on the right
  else
    p.drawRoundedRect(18, 4, 10, 32, 5, 5);  // index finger raised on the left
  p.setBrush(QColor(40, 70, 160));
  p.drawRect(20, 56, 22, 8);  // the sleeve
}

}  // namespace

QPixmap BMPFEHLER() {
  QPixmap pixmap = blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor red(200, 20, 20);
  // trident on the right
  p.setPen(QPen(Qt::black, 3));
  p.drawLine(52, 14, 52, 62);
  p.drawLine(44, 8, 44, 18);
  p.drawLine(60, 8, 60, 18);
  p.drawLine(52, 4, 52, 14);
  p.drawLine(44, 18, 60, 18);
  // body and head
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(red);
  p.drawEllipse(14, 34, 30, 26);
  p.drawEllipse(16, 10, 26, 26);
  // horns
  p.drawPolygon(QPolygon({QPoint(18, 16), QPoint(14, 2), QPoint(24, 12)}));
  p.drawPolygon(QPolygon({QPoint(40, 16), QPoint(44, 2), QPoint(34, 12)}));
  // face
  p.setBrush(Qt::yellow);
  p.drawEllipse(22, 18, 5, 5);
  p.drawEllipse(31, 18, 5, 5);
  p.setPen(QPen(Qt::black, 2));
  p.drawArc(22, 22, 14, 8, 200 * 16, 140 * 16);
  // arm holding the trident
  p.setPen(QPen(red, 4));
  p.drawLine(40, 42, 52, 38);
  return pixmap;
}

QPixmap BMPERFOLG() {
  QPixmap pixmap = blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw_hand(p, true);
  return pixmap;
}

QPixmap BMPHINWEIS() {
  QPixmap pixmap = blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw_hand(p, false);
  return pixmap;
}

}  // namespace bx::shell
