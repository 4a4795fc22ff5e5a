/*
 * Prints a window as one page: caption, scaled picture and footer. PrinterExpose takes the margins
 * from fenster_seite, passes them with the picture's size to picture_place, and copies the picture
 * into the rectangle it gets back. All three reckon y upward from the lower edge, so the heights
 * can be handed on unchanged.
 */
#include "shell/print/prnfenster.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "graphics/pictures/window_picture.h"
#include "platform/qt/gdi/dc.h"
#include "platform/qt/gdi/image_dc.h"
#include "platform/qt/qtext.h"
#include "shell/print/page_text.h"
#include "shell/print/print_job.h"

namespace bx::shell {

namespace {

int whole_units(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

FensterSeite fenster_seite(int nBreite, int nHoehe, bool lQuer) {
  const double v = lQuer ? 0.1 : 0.07;
  const double h = lQuer ? 0.07 : 0.1;
  FensterSeite s;
  // Rounded to the nearest unit, whereas text_page cuts the fraction off.
  s.title_y = nHoehe - whole_units(nHoehe * v);
  s.left = whole_units(nBreite * h);
  s.usable = nBreite - 2 * s.left;
  return s;
}

QRect picture_place(const FensterSeite& s, int nHoehe, QSize picture) {
  if (picture.isEmpty() || s.usable <= 0) return {};
  // Between a gap below the title and the footer lines.
  const int top = s.title_y - whole_units(nHoehe * 0.03);
  const int bottom = whole_units(nHoehe * 0.05);
  const int room = top - bottom;
  if (room <= 0) return {};
  // The smaller ratio wins, so the picture fits both ways. On an upright page of 1000 x 1000 the
  // usable width is 800 and the room 850; a 400 x 200 picture gets scale 2 and the place (100,
  // 500, 800, 400).
  const double scale = std::min(static_cast<double>(s.usable) / picture.width(),
                                static_cast<double>(room) / picture.height());
  // A very long or narrow picture keeps at least one unit each way.
  const int w = std::max(1, whole_units(picture.width() * scale));
  const int h = std::max(1, whole_units(picture.height() * scale));
  // The rectangle's y is its lower edge, so QRect's own top and bottom are the wrong way round
  // here.
  return {s.left + (s.usable - w) / 2, top - h, w, h};
}

PRNFENSTER::PRNFENSTER(QWidget& oFenster) : PRNFENSTER(oFenster, shared_printing_device()) {}

PRNFENSTER::PRNFENSTER(QWidget& oFenster, std::shared_ptr<platform::PrintingDevice> device)
    : Printer(platform::from_qstring(oFenster.windowTitle()), std::move(device)), _OFENSTER(&oFenster) {}

bool PRNFENSTER::PrinterExpose(int) {
  const QSize area = CanvasArea();
  const int h = area.height();
  const FensterSeite s = fenster_seite(area.width(), h, device().orientation == 2);
  print_centred(*this, platform::from_qstring(_OFENSTER->windowTitle()), s.left, s.usable, s.title_y, h,
                platform::PrinterFont(13, true));

  QImage picture = graphics::render_window_picture(*_OFENSTER, true);
  const QRect place = picture_place(s, h, picture.size());
  // Without a page context or a place the picture is left out, but title and footer are still
  // printed.
  if (platform::Dc* page = Handle(); page != nullptr && !place.isEmpty()) {
    platform::ImageDc source(picture);
    // Logical y counts upward on both contexts; a source row -1 makes the copy start at the
    // picture's upper row.
    page->stretch_blt(place.x(), place.y() - 1, place.width(), place.height(), source, 0, -1, picture.width(),
                      picture.height());
  }

  print_window_footer(*this, s.left, s.usable, h);
  // The page number is ignored, and the result is false on every call.
  return false;
}

}  // namespace bx::shell
