/*
 * Draws the greeting off screen at the first paint event that finds the window visible and not
 * minimised and the canvas not empty, and shows the stored picture at this and later ones. The
 * picture keeps the size the canvas had then. The flag that allows the drawing is shared by the
 * canvases of the program, while the picture belongs to one of them: a canvas created afterwards
 * shows the plain background colour until reset_painted() clears the flag.
 */
#include "shell/main/greeting.h"

#include <QPainter>
#include <string>

#include "graphics/devices/memory_device.h"
#include "shell/globals.h"
#include "shell/web/maker_site.h"

namespace bx::shell {

namespace {

bool greeting_drawn = false;

}  // namespace

void paint_greeting(graphics::GRAPHICS& g) {
  using graphics::kAnchorCentre;
  // The spot gradient from the default window colour (not the user's) to colour 16, black.
  const QColor& green = PROFIL.aFarbenStandard[3];
  g.SETBACKGROUNDCOLOR(graphics::Color(green.red(), green.green(), green.blue()));
  g.SETGRADIENTCOLOR(16.0);
  g.PAINTSPOTCANVAS(10.0, 7);

  // World y grows upward from the centre: the title above it, the three lines below.
  const int w = g.GETDEVICEWIDTH();
  const int h = g.GETDEVICEHEIGHT();
  g.SETWORLDORIGIN(w / 2, h / 2);
  g.SETSTRINGFONT(std::string("Arial"), 30.0, 60.0, 2.0, 0.0, 0.0);
  g.SETSTRINGCOLOR(15.0);
  g.SETSTRINGSHADOW(6.0, 16.0, 7);
  // For h = 400 the title lies 100 above the centre and the three lines at 20, -20 and -60, evenly
  // 40 apart.
  g.PAINTSTRINGSHADOW(0.0, 0.25 * h, "BLATTIX", kAnchorCentre);
  g.SETSTRINGFONT(std::string("Arial"), 15.0, 30.0, 0.0, 0.0, 0.0);
  g.SETSTRINGSHADOW(4.0, 16.0, 7);
  g.PAINTSTRINGSHADOW(0.0, 0.05 * h, "Register der", kAnchorCentre);
  g.PAINTSTRINGSHADOW(0.0, -0.05 * h, "Amtlichen Topographischen Karten", kAnchorCentre);
  g.PAINTSTRINGSHADOW(0.0, -0.15 * h, "der Bundesrepublik Deutschland", kAnchorCentre);

  // The maker's line at the lower right, without shadow.
  g.SETWORLDORIGIN(0.95 * w, 0.1 * h);
  g.SETSTRINGCOLOR(15.0);
  g.SETSTRINGFONT(std::string("Arial"), 10.0, 20.0, 0.0, 0.0, 0.0);
  g.PAINTSTRING(0.0, 0.0, kMakerFirm, graphics::kAnchorLowerRight);
}

GreetingCanvas::GreetingCanvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool GreetingCanvas::painted() { return greeting_drawn; }
void GreetingCanvas::reset_painted() { greeting_drawn = false; }

void GreetingCanvas::draw_greeting() {
  graphics::GMEMORY memory(graphics::PictureSource{2.0}, width(), height());
  graphics::GRAPHICS* g = memory.graphics();
  // picture_ stays null here, and paintEvent fills the area with the plain colour instead.
  if (g == nullptr) return;
  paint_greeting(*g);
  picture_ = memory.bitmap()->convertToFormat(QImage::Format_RGB32);
}

void GreetingCanvas::paintEvent(QPaintEvent*) {
  QWidget* top = window();
  // A canvas without area is passed over, since it would use up the one drawing of the run on an
  // empty picture.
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
