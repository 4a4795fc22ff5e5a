#include "shell/main/greeting.h"

#include <QPainter>

#include "graphics/devices/memory_device.h"
#include "shell/globals.h"
#include "shell/web/maker_site.h"

namespace bx::shell {

namespace {

bool greeting_drawn = false;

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

// The background behind the title: the spot gradient of the drawing kit from the default window
// colour (not the user's) to colour 16, black.
QImage greeting_background(QSize size) {
  graphics::GMEMORY memory(graphics::PictureSource{2.0}, size.width(), size.height());
  graphics::GRAPHICS* g = memory.graphics();
  if (g == nullptr) return {};
  const QColor& green = PROFIL.aFarbenStandard[3];
  g->SETBACKGROUNDCOLOR(graphics::Color(green.red(), green.green(), green.blue()));
  g->SETGRADIENTCOLOR(16.0);
  g->PAINTSPOTCANVAS(10.0, 7);
  return memory.bitmap()->convertToFormat(QImage::Format_RGB32);
}

}  // namespace

GreetingCanvas::GreetingCanvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool GreetingCanvas::painted() { return greeting_drawn; }
void GreetingCanvas::reset_painted() { greeting_drawn = false; }

void GreetingCanvas::draw_greeting() {
  const int w = width();
  const int h = height();
  picture_ = greeting_background(QSize(w, h));
  QPainter p(&picture_);
  // Device y grows downward; the title stands above the centre, the three lines below it.
  const double cx = w / 2;
  const double cy = h / 2;
  shadowed(p, arial(60, true), {cx, cy - 0.25 * h}, QStringLiteral("BLATTIX"), 6);
  shadowed(p, arial(30, false), {cx, cy - 0.05 * h}, QStringLiteral("Register der"), 4);
  shadowed(p, arial(30, false), {cx, cy + 0.05 * h}, QStringLiteral("Amtlichen Topographischen Karten"), 4);
  shadowed(p, arial(30, false), {cx, cy + 0.15 * h}, QStringLiteral("der Bundesrepublik Deutschland"), 4);
  p.setFont(arial(20, false));
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, 0.95 * w, 0.9 * h), Qt::AlignRight | Qt::AlignBottom, QString::fromLatin1(kMakerFirm.data(), static_cast<qsizetype>(kMakerFirm.size())));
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
