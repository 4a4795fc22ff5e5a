#pragma once
// Drawing objects that put pictures on the canvas: OBJECTSOURCEBMP (a bitmap from a file, a
// resource or a bitmap object, in its own size, stretched, tiled or over the whole area, turned,
// inverted, with one colour transparent) and OBJECTDIRECTBMP (a picture file at its natural
// size for the device's resolution, or stretched to a world size).

#include <cstdint>
#include <optional>
#include <string>

#include <QImage>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"
#include "graphics/pictures/picture_source.h"

namespace bx::graphics {

// Whole-area modes of OBJECTSOURCEBMP; every other mode is an anchor code.
enum PictureMode : int { kPictureRestore = 101, kPictureRepeat = 102, kPictureCanvas = 103 };
// The transparent colour that stands for the colour of the picture's upper-left pixel.
inline constexpr std::uint32_t kTransUpperLeft = 9999;

// Puts an upright picture on dc with its lower-left pixel at logical (x, y); with a transparent
// colour, pixels of that colour leave the context as it is.
void put_picture(platform::Dc& dc, const QImage& picture, int x, int y,
                 std::optional<platform::ColorRef> transparent = std::nullopt);

class OBJECTSOURCEBMP final : public OBJECTSHAPE {
 public:
  // nTransColor left out: kTransUpperLeft.
  OBJECTSOURCEBMP(GRAPHICS& canvas, double nX, double nY, double nWidth, double nHeight, PictureSource uSource,
                  int nMode = 0, bool lTransparent = false, std::optional<std::uint32_t> nTransColor = {},
                  int nTurn = 0)
      : OBJECTSHAPE(canvas), _FX(nX), _FY(nY), _FWIDTH(nWidth), _FHEIGHT(nHeight), _USOURCE(std::move(uSource)),
        _NMODE(static_cast<std::uint16_t>(nMode)), _LTRANSPARENT(lTransparent),
        _NTRANSCOLOR(nTransColor.value_or(kTransUpperLeft)), _NTURN(static_cast<std::uint16_t>(nTurn)) {}
  void DRAW() override;

 private:
  double _FX, _FY, _FWIDTH, _FHEIGHT;
  PictureSource _USOURCE;
  std::uint16_t _NMODE;
  bool _LTRANSPARENT;
  std::uint32_t _NTRANSCOLOR;
  std::uint16_t _NTURN;
};

class OBJECTDIRECTBMP final : public OBJECTSHAPE {
 public:
  OBJECTDIRECTBMP(GRAPHICS& canvas, double nX, double nY, double nWidth, double nHeight, std::string cFile,
                  int nOrigin = 0)
      : OBJECTSHAPE(canvas), _FX(nX), _FY(nY), _FWIDTH(nWidth), _FHEIGHT(nHeight), _UFILE(std::move(cFile)),
        _NORIGIN(static_cast<std::uint32_t>(nOrigin)) {}
  void DRAW() override;

 private:
  double _FX, _FY, _FWIDTH, _FHEIGHT;
  std::string _UFILE;
  std::uint32_t _NORIGIN;
};

// BMPFROMFILE: a bitmap object loaded from a Windows bitmap file; a file that cannot be loaded
// leaves it without a bitmap.
class BMPFROMFILE {
 public:
  explicit BMPFROMFILE(const std::string& cFile);
  const QImage& bitmap() const { return bitmap_; }
  BitmapObject object() const { return {bitmap_.isNull() ? nullptr : &bitmap_}; }

 private:
  QImage bitmap_;
};

}  // namespace bx::graphics
