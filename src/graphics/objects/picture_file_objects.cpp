#include "graphics/objects/picture_file_objects.h"

#include <algorithm>

#include "graphics/pictures/bmp_writer.h"
#include "graphics/pictures/gif_writer.h"

namespace bx::graphics {

SaveArea OBJECTPICTUREFILE::area() const {
  const GRAPHICS& g = canvas();
  SaveArea a;
  if (_FWIDTH == 0.0 || _FHEIGHT == 0.0) {
    a = {g._OORIGIN.x(), g._OORIGIN.y(), g._ODIM.width(), g._ODIM.height()};
  } else {
    double x = g._NOFFSETX + static_cast<double>(whole(_FX * g._FFACTORX));
    double y = g._NOFFSETY + static_cast<double>(whole(_FY * g._FFACTORY));
    const double w = whole(_FWIDTH * g._FFACTORX), h = whole(_FHEIGHT * g._FFACTORY);
    if (_NORIGIN > 0) canvas().GETORIGINPOINT(x, y, w, h, _NORIGIN);
    a = {whole(x), whole(y), whole(w), whole(h)};
  }
  const int W = g._ODIM.width(), H = g._ODIM.height();
  a.x = std::max(0, std::min(a.x, W - 1));
  a.y = std::max(0, std::min(a.y, H - 1));
  a.w = std::max(1, std::min(a.w, W - a.x));
  a.h = std::max(1, std::min(a.h, H - a.y));
  return a;
}

std::optional<QImage> OBJECTPICTUREFILE::upright_area() const {
  platform::Dc* source = SELECTDRAWDC(canvas().GETDEVICETYPE() == 0 ? 2 : 1);
  if (source == nullptr || source->image() == nullptr) return std::nullopt;
  const SaveArea a = area();
  // Logical row y + h - 1 is the area's upper edge.
  const int top = source->y_base() - (a.y + a.h - 1);
  return source->image()->copy(QRect(a.x, top, a.w, a.h));
}

void OBJECTBMPFILE::DRAW() {
  if (const auto img = upright_area()) written_ = write_bmp_file(_CFILE, *img);
}

void OBJECTIMGFILE::DRAW() {
  if (const auto img = upright_area()) written_ = SAVEIMAGEOLE(_CFILE, *img);
}

void OBJECTGIFFILE::DRAW() {
  // The area's rows in upward order, as a block copy from the y-up canvas leaves them; the
  // writer puts the last row first, so the file stands upright.
  if (const auto img = upright_area()) written_ = SAVEIMAGEGIF(_CFILE, img->mirrored(false, true));
}

}  // namespace bx::graphics
