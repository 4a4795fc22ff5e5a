#include "shell/main/greeting.h"

#include <QPainter>
#include <QRadialGradient>

#include "shell/globals.h"

namespace bx::shell {

namespace {

bool greeting_drawn = false;

constexpr const char* kMaker = "BLATTIX-Projekt";

// Text centred on (x, y) with a shadow offset down and to the right.
void shadowed(QPainter& p, const QFont& font, const QPointF& centre, const QString& text, int shadow) {
  p.setFont(font);
  const QRectF box(centre.x() - 2000, centre.y() - 200, 4000, 400);
  p.setPen(Qt::black);
  p.drawText(box.translated(shadow, shadow), Qt::AlignCenter, text);
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, text);
}

QFont arial(int pixel_height, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixel_height);
  font.setBold(bold);
  return font;
}

}  // namespace

GreetingCanvas::GreetingCanvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool GreetingCanvas::painted() { return greeting_drawn; }
void GreetingCanvas::reset_painted() { greeting_drawn = false; }

void GreetingCanvas::draw_greeting() {
  picture_ = QImage(size(), QImage::Format_RGB32);
  const int w = picture_.width();
  const int h = picture_.height();
  QPainter p(&picture_);
  // Spot gradient from the default background colour to white.
  QRadialGradient spot(QPointF(w / 2, h / 2), std::max(w, h) / 1.2);
  spot.setColorAt(0.0, Qt::white);
  spot.setColorAt(1.0, PROFIL.aFarbenStandard[3]);
  p.fillRect(picture_.rect(), spot);
  // Device y grows downward; the title stands above the centre, the three lines below it.
  const double cx = w / 2;
  const double cy = h / 2;
  shadowed(p, arial(60, true), {cx, cy - 0.25 * h}, QStringLiteral("BLATTIX"), 6);
  shadowed(p, arial(30, false), {cx, cy - 0.05 * h}, QStringLiteral("Register der"), 4);
  shadowed(p, arial(30, false), {cx, cy + 0.05 * h}, QStringLiteral("Amtlichen Topographischen Karten"), 4);
  shadowed(p, arial(30, false), {cx, cy + 0.15 * h}, QStringLiteral("der Bundesrepublik Deutschland"), 4);
  p.setFont(arial(20, false));
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, 0.95 * w, 0.9 * h), Qt::AlignRight | Qt::AlignBottom, QString::fromLatin1(kMaker));
}

void GreetingCanvas::paintEvent(QPaintEvent*) {
  QWidget* top = window();
  if (!greeting_drawn && top->isVisible() && !top->isMinimized() && width() > 0 && height() > 0) {
    draw_greeting();
    greeting_drawn = true;
  }
  QPainter p(this);
  if (picture_.isNull())
    p.fillRect(rect(), PROFIL.aFarbenStandard[3]);
  else
    p.drawImage(0, 0, picture_);
}

}  // namespace bx::shell
