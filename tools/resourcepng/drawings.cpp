#include "drawings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>
#include <array>
#include <string_view>

namespace bx::resourcepng {

namespace {

constexpr int kBoxPictureSize = 64;

QImage blank_box_picture() {
  QImage image(kBoxPictureSize, kBoxPictureSize, QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  return image;
}

const QColor kSkin(245, 200, 150);
const QColor kOutline(60, 40, 20);

// A fist seen from the side with one raised finger: thumb (up) or index finger (up, left).
QImage hand_picture(bool thumb) {
  QImage image = blank_box_picture();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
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
  return image;
}

// The hand pointer: 'X' outline (black), 'o' inside (white), anything else transparent.
constexpr std::array<std::string_view, 24> kPointerHand = {
    "",
    "           XX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooXXX",
    "          XooXooXXX",
    "          XooXooXooXX",
    "      XXX XooXooXooXoX",
    "      XooXXooooooooooX",
    "      XoooXooooooooooX",
    "       XooXooooooooooX",
    "       XoooooooooooooX",
    "        XooooooooooooX",
    "        XoooooooooooX",
    "         XooooooooooX",
    "         XoooooooooX",
    "          XooooooooX",
    "          XXXXXXXXXX",
    "",
};

}  // namespace

QImage draw_bmpfehler() {
  QImage image = blank_box_picture();
  QPainter p(&image);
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
  return image;
}

QImage draw_bmperfolg() { return hand_picture(true); }

QImage draw_bmphinweis() { return hand_picture(false); }

QImage draw_bmporvelin() {
  // The maker's web papers: a blue sheet with the name written across it.
  QImage image(152, 116, QImage::Format_RGB888);
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, 116);
  g.setColorAt(0, QColor(230, 238, 250));
  g.setColorAt(1, QColor(120, 150, 200));
  p.fillRect(image.rect(), g);
  p.setPen(QColor(20, 40, 110));
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Orvelin"));
  return image;
}

QImage draw_icoapp_ui() {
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
  return image;
}

QImage draw_curhand() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (std::size_t y = 0; y < kPointerHand.size(); ++y) {
    const std::string_view row = kPointerHand[y];
    for (std::size_t x = 0; x < row.size(); ++x) {
      const int px = static_cast<int>(x);
      const int py = static_cast<int>(y);
      if (row[x] == 'X') image.setPixel(px, py, 0xFF000000u);
      else if (row[x] == 'o') image.setPixel(px, py, 0xFFFFFFFFu);
    }
  }
  return image;
}

}  // namespace bx::resourcepng
