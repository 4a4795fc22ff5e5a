/*
 * Builds an off-screen canvas from a picture source or a blank bitmap, and hands out copies of its
 * pixels. If no picture loads, the constructor stops early and the members stay null, which the
 * other methods test for.
 */
#include "graphics/devices/memory_device.h"

#include "graphics/devices/screen_surface.h"
#include "graphics/kit/kit.h"
#include "graphics/pictures/picture_transforms.h"

namespace bx::graphics {

namespace {

// An unusable size counts as 0, meaning not given.
int pixels(double v) { return convertible(v) ? whole(v) : 0; }

}  // namespace

GMEMORY::GMEMORY(const PictureSource& uSource, double nWidth, double nHeight, bool lPaint) {
  int w = std::max(pixels(nWidth), 0);
  int h = std::max(pixels(nHeight), 0);
  std::optional<QImage> picture;
  if (const auto* n = std::get_if<double>(&uSource); n != nullptr && *n == 2.0) {
    if (w == 0) w = 500;
    if (h == 0) h = 500;
    picture = platform::make_dc_image({w, h});
    picture->fill(Qt::black);  // a new compatible bitmap holds no picture yet
  } else {
    ScreenSurface screen;  // a picture file comes in its size on the screen
    picture = load_picture_source(uSource, &screen.dc());
  }
  if (!picture || picture->isNull()) return;

  _NMEMWIDTH = picture->width();
  _NMEMHEIGHT = picture->height();
  // Each side is filled in alone, without keeping proportions: a 100 x 50 picture with width 200
  // becomes 200 x 50.
  if (w == 0) w = _NMEMWIDTH;
  if (h == 0) h = _NMEMHEIGHT;
  if (w != _NMEMWIDTH || h != _NMEMHEIGHT) {
    picture = stretch_picture(*picture, {w, h});  // pixel by pixel, without blending (COLORONCOLOR)
    _NMEMWIDTH = w;
    _NMEMHEIGHT = h;
  }
  _PMEMBMP = std::make_unique<QImage>(std::move(*picture));
  _PBITMAPDC = std::make_unique<platform::ImageDc>(*_PMEMBMP);
  _OGRAPHICS = std::make_unique<GRAPHICS>(*this, _NMEMWIDTH, _NMEMHEIGHT);
  if (lPaint) PAINTNEW();
}

GMEMORY::~GMEMORY() { DESTROY(); }

GMEMORY& GMEMORY::DESTROY() {
  // Canvas first, then the context, then the image that context draws on.
  if (_OGRAPHICS) _OGRAPHICS->DESTROY();
  _PBITMAPDC.reset();
  _PMEMBMP.reset();
  _PHANDLECOPY.reset();
  return *this;
}

GMEMORY& GMEMORY::PAINTNEW() {
  if (_OGRAPHICS && _OGRAPHICS->begin_repaint()) PAINT();
  return *this;
}

const QImage* GMEMORY::GETMEMORYHANDLE() {
  if (!_PMEMBMP) return nullptr;
  // Copied on the first call only; later drawing does not show in it.
  if (!_PHANDLECOPY) _PHANDLECOPY = _PMEMBMP->copy();
  return &*_PHANDLECOPY;
}

std::shared_ptr<const QImage> GMEMORY::GETMEMORYOBJECT() {
  if (_PMEMBMP && !_OMEMBITMAP) _OMEMBITMAP = std::make_shared<const QImage>(_PMEMBMP->copy());
  return _OMEMBITMAP;
}

GMEMORY& GMEMORY::GETMEMORYFILE(const std::string& cFile) {
  // Tests the context because DESTROY leaves _OGRAPHICS set.
  if (_PBITMAPDC) _OGRAPHICS->SETBMPCANVASTOFILE(cFile);
  return *this;
}

}  // namespace bx::graphics
