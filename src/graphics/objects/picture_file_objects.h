#pragma once
// Drawing objects that save the canvas, or an area of it, as a picture file: OBJECTBMPFILE
// (the kit's own BMP writer), OBJECTIMGFILE (the picture save, a BMP file) and OBJECTGIFFILE
// (the GIF writer). They read the canvas's own pixels (a window's refresh image), never the
// screen. Each file is written whole or not at all.

#include <optional>
#include <string>

#include <QImage>
#include <QRect>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::graphics {

// The area to save, in device pixels (y up): the whole drawing area when nWidth or nHeight is
// 0, else the world rectangle placed by the anchor code; clamped to the drawing area.
struct SaveArea {
  int x = 0, y = 0, w = 1, h = 1;
};

class OBJECTPICTUREFILE : public OBJECTSHAPE {
 public:
  OBJECTPICTUREFILE(GRAPHICS& canvas, double nX, double nY, double nWidth, double nHeight, std::string cFile,
                    int nAnchor = 0)
      : OBJECTSHAPE(canvas), _FX(nX), _FY(nY), _FWIDTH(nWidth), _FHEIGHT(nHeight), _CFILE(std::move(cFile)),
        _NORIGIN(static_cast<std::uint16_t>(nAnchor)) {}

  // Whether DRAW wrote the file.
  bool written() const { return written_; }

  // The clamped area of this object on its canvas.
  SaveArea area() const;
  // The area as an upright image (first row its upper edge), read from the source context: the
  // refresh image of a window canvas, the device's image otherwise. Empty when the source holds
  // no image (a printer page, a recording).
  std::optional<QImage> upright_area() const;

 protected:
  double _FX, _FY, _FWIDTH, _FHEIGHT;
  std::string _CFILE;
  std::uint16_t _NORIGIN;
  bool written_ = false;
};

class OBJECTBMPFILE final : public OBJECTPICTUREFILE {
 public:
  using OBJECTPICTUREFILE::OBJECTPICTUREFILE;
  void DRAW() override;
};

class OBJECTIMGFILE final : public OBJECTPICTUREFILE {
 public:
  using OBJECTPICTUREFILE::OBJECTPICTUREFILE;
  void DRAW() override;
};

class OBJECTGIFFILE final : public OBJECTPICTUREFILE {
 public:
  using OBJECTPICTUREFILE::OBJECTPICTUREFILE;
  void DRAW() override;
};

}  // namespace bx::graphics
