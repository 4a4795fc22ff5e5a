/*
 * Loads pictures, brings them to their final size in memory and copies them to the canvas.
 * OBJECTSOURCEBMP turns the picture first, then settles target size, position and transparent
 * colour, and only then stretches or tiles; OBJECTDIRECTBMP scales to a natural or world size.
 * Both finish in put_picture. A step that fails returns before the first pixel is drawn, so the
 * canvas stays as it was.
 */
#include "graphics/objects/picture_objects.h"

#include <cstdint>

#include "graphics/devices/wait_pointer.h"
#include "graphics/pictures/picture_transforms.h"
#include "platform/qt/gdi/image_dc.h"

namespace bx::graphics {

void put_picture(platform::Dc& dc, const QImage& picture, int x, int y, std::optional<platform::ColorRef> transparent) {
  QImage source = picture;
  platform::ImageDc src(source);
  // A block at logical y - 1 covers the rows y to y + h - 1 (the rectangle leaves out its lower
  // row); the source block of the picture's own context likewise starts at -1.
  if (transparent)
    dc.transparent_blt(x, y - 1, picture.width(), picture.height(), src, 0, -1, *transparent);
  else
    dc.bit_blt(x, y - 1, picture.width(), picture.height(), src, 0, -1);
}

void OBJECTSOURCEBMP::DRAW() {
  const WaitPointer pointer(canvas()._ODEVICE);
  platform::Dc* device = SELECTDRAWDC(1);
  if (device == nullptr) return;
  const std::optional<QImage> loaded = load_picture_source(_USOURCE, device);
  if (!loaded || loaded->isNull()) return;
  GRAPHICS& g = canvas();
  QImage picture = _NTURN != 0 ? turn_picture(*loaded, _NTURN) : *loaded;
  // Read after the turn, because a quarter turn swaps width and height.
  const int w = picture.width(), h = picture.height();

  const bool whole_area = _NMODE >= kPictureRestore && _NMODE <= kPictureCanvas;
  QSize target(w, h);
  bool stretched = false, tiled = false;
  // kPictureRestore takes neither branch: the picture keeps its own size, the world size is
  // ignored, and it goes to the drawing area's offset.
  if (_NMODE == kPictureRepeat || _NMODE == kPictureCanvas) {
    target = g._ODIM;
    tiled = _NMODE == kPictureRepeat;
    stretched = _NMODE == kPictureCanvas;
  } else if (!whole_area && _FWIDTH != 0.0 && _FHEIGHT != 0.0) {
    const auto tw = g.world_length_x(_FWIDTH), th = g.world_length_y(_FHEIGHT);
    if (!tw || !th) return;
    target = QSize(*tw, *th);
    stretched = true;
  }
  if (target.width() <= 0 || target.height() <= 0) return;

  int x = g._NOFFSETX, y = g._NOFFSETY;
  if (!whole_area) {
    const auto at = g.world_to_device(_FX, _FY);
    if (!at) return;
    x = at->x();
    y = at->y();
    // The anchor shifts the point by the target size, so the target has to be settled first.
    if (_NMODE > 0) g.GETORIGINPOINT(x, y, target.width(), target.height(), _NMODE);
  }

  std::optional<platform::ColorRef> transparent;
  if (_LTRANSPARENT) {
    if (_NTRANSCOLOR == kTransUpperLeft) {
      // Taken before stretching or tiling, since resampling could change the colour of the corner
      // pixel.
      const QRgb c = picture.pixel(0, 0);
      transparent = platform::rgb(qRed(c), qGreen(c), qBlue(c));
    } else {
      // Only the low 24 bits count as the colour.
      transparent = _NTRANSCOLOR & 0xFFFFFFu;
    }
  }
  // At most one of the two flags is set. With neither, target is still w by h, so it also fits the
  // block copied back from the refresh image below.
  if (stretched) picture = stretch_picture(picture, target);
  if (tiled) picture = tile_picture(picture, target);

  platform::Dc* refresh = SELECTDRAWDC(2);
  if (transparent && refresh != nullptr) {
    // Laid over what the refresh image holds there; the result goes to both contexts, so the
    // window and its refresh image stay the same.
    put_picture(*refresh, picture, x, y, transparent);
    device->bit_blt(x, y - 1, target.width(), target.height(), *refresh, x, y - 1);
    return;
  }
  put_picture(*device, picture, x, y, transparent);
  if (!transparent && refresh != nullptr) put_picture(*refresh, picture, x, y);
}

void OBJECTDIRECTBMP::DRAW() {
  platform::Dc* device = SELECTDRAWDC(1);
  if (device == nullptr) return;
  const std::optional<QImage> picture = read_picture_file(_UFILE);
  if (!picture) return;
  GRAPHICS& g = canvas();
  int w = 0, h = 0;
  if (_FWIDTH == 0.0 || _FHEIGHT == 0.0) {
    // The natural size comes from the resolution of the pass 1 context and is used for the refresh
    // image too, so both show the picture equally large.
    const QSize natural = natural_size(picture->size(), device->logical_dpi_x(), device->logical_dpi_y());
    w = natural.width();
    h = natural.height();
  } else {
    const auto tw = g.world_length_x(_FWIDTH), th = g.world_length_y(_FHEIGHT);
    if (!tw || !th) return;
    w = *tw;
    h = *th;
  }
  if (w <= 0 || h <= 0) return;
  const auto at = g.world_to_device(_FX, _FY);
  if (!at) return;
  int x = at->x(), y = at->y();
  if (_NORIGIN != 0) g.GETORIGINPOINT(x, y, w, h, static_cast<int>(_NORIGIN));
  const QImage sized = stretch_picture(*picture, {w, h});
  for_each_pass([&](platform::Dc& dc) { put_picture(dc, sized, x, y); });
}

BMPFROMFILE::BMPFROMFILE(const std::string& cFile) {
  int w = 0, h = 0;
  // After a failed load bitmap_ stays a null image, and object() then holds a null pointer.
  if (auto img = LOADIMAGEAPI(cFile, w, h)) bitmap_ = std::move(*img);
}

}  // namespace bx::graphics
