#include "graphics/pictures/window_picture.h"

#include <QPixmap>
#include <QWidget>

#include "platform/qt/gdi/image_dc.h"

namespace bx::graphics {

QImage render_window_picture(QWidget& oWindow, bool lWholeWindow) {
  QWidget& source = lWholeWindow ? *oWindow.window() : oWindow;
  const QPixmap shot = source.grab();
  QImage img = shot.toImage().convertToFormat(platform::kDcImageFormat);
  // A pixmap of a high-density screen has more pixels than the window has units.
  img.setDevicePixelRatio(1.0);
  return img;
}

}  // namespace bx::graphics
