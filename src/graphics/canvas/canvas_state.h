#pragma once
// The plain values of a canvas, in two parts that GRAPHICS derives from, so they are the
// canvas's own fields:
//   CanvasState    the drawing state: colours, pens, fills, font, text shadow, markers, world
//                  system, clip rectangle and raster mode;
//   CanvasBinding  the drawing area on the device and the device's values (INIT, INTERNSETDEVPAR).
// Copies of them are part of a canvas snapshot (canvas_snapshot.h), which adds the images and the
// shapefile layers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <QPoint>
#include <QSize>

#include "platform/qt/gdi/font.h"

namespace bx::graphics {

// Colour values: RGB = red + 256 * green + 65536 * blue; BGR = blue + 256 * green + 65536 * red.
using RgbValue = std::uint32_t;

struct CanvasState {
  std::int32_t _NSHADOWDIR = 7;
  RgbValue _NSHADOWCOLOR = 0;
  std::int32_t _NFONTPIXHEIGHT = 0;
  double _FSHADOWDIST = 4.0;
  double _FFONTWIDTH = 10.0;
  double _FFONTHEIGHT = 10.0;
  std::variant<double, std::string> _UFONTFACE = 32.0;  // face name or pitch-and-family number
  RgbValue _NBACKGRCOLOR = 0;
  RgbValue _NTEXTCOLOR = 0;
  RgbValue _NLINECOLOR = 0;
  RgbValue _NFILLCOLOR = 0;
  RgbValue _NFILLHATCHCOL = 0;
  RgbValue _NGRADIENTCOLOR = 0;
  std::uint32_t _NFONTDESIGN = 0;
  std::uint32_t _NFONTQUALITY = 0;
  std::uint32_t _NFONTRESPOND = 0;
  // The current clip rectangle in device pixels, y up (signed: a clip may start left of or below
  // the origin and is then restored as it was).
  std::int32_t _NCLIPX = 0;
  std::int32_t _NCLIPY = 0;
  std::int32_t _NCLIPWIDTH = 0;
  std::int32_t _NCLIPHEIGHT = 0;
  std::int32_t _NORIGINX = 0;
  std::int32_t _NORIGINY = 0;
  std::int32_t _NOFFSETX = 0;
  std::int32_t _NOFFSETY = 0;
  std::int32_t _NFILLPATTERN = 32;
  std::int32_t _NLINEWIDTH = 1;
  std::int32_t _NLINEPATTERN = 0;
  std::int32_t _NLINECAP = 0x11200;
  std::int32_t _NRASTERMODE = 13;
  std::int32_t _NSCROLLOFFSX = 0;
  std::int32_t _NSCROLLOFFSY = 0;
  std::int32_t _NMARKERSURF = 5;
  std::int32_t _NMARKERLINEWIDTH = 1;
  double _FFACTORX = 1.0;
  double _FFACTORY = 1.0;
  double _FFONTANGLE = 0.0;
  double _FMARKERSIZE = 5.67;
  bool _LBLACKWHITE = false;
  std::optional<platform::Font> _PFONT;  // the current font, made by SETSTRINGFONT
  std::array<std::uint32_t, 64> _AFILLPATTERN{};  // BGR values, bottom row first
  float _R4TOP = 0.0f;
  float _R4BOTTOM = 0.0f;
  float _R4LEFT = 0.0f;
  float _R4RIGHT = 0.0f;
  float _R4TOPV = 0.0f;
  float _R4BOTTOMV = 0.0f;
  float _R4LEFTV = 0.0f;
  float _R4RIGHTV = 0.0f;
};

struct CanvasBinding {
  // Given to INIT: whether the drawing area follows the device's canvas area, else the fixed
  // area's position and size (a scrolling window resizes it).
  bool _LAUTOSIZE = true;
  std::uint32_t _NPOSX = 0;
  std::uint32_t _NPOSY = 0;
  std::int32_t _NWIDTH = 0;
  std::int32_t _NHEIGHT = 0;
  // Taken from the device by INTERNSETDEVPAR: the drawing area, the screen or canvas-area size,
  // the own tool bar's height and the resolution.
  QPoint _OORIGIN;
  QSize _ODIM{1, 1};
  std::int32_t _NMAXWIDTH = 1;
  std::int32_t _NMAXHEIGHT = 1;
  std::int32_t _NSCREENWIDTH = 0;
  std::int32_t _NSCREENHEIGHT = 0;
  std::int32_t _NTOPSPACE = 0;
  std::uint32_t _NPIXPROINCHX = 96;
  std::uint32_t _NPIXPROINCHY = 96;
  // The area size the refresh image was made for (0 while there is none).
  std::int32_t _NREFRESHWIDTH = 0;
  std::int32_t _NREFRESHHEIGHT = 0;
};

}  // namespace bx::graphics
