#pragma once
// OBJECTENHMETA: plays a vector picture file (written by GENHMETAFILE) into the canvas's whole
// drawing area or into a world rectangle placed by an origin code, on the device and on a
// window canvas's refresh image.

#include <cstdint>
#include <string>

#include "graphics/canvas/graphics.h"
#include "graphics/objects/object_shape.h"

namespace bx::graphics {

class OBJECTENHMETA final : public OBJECTSHAPE {
 public:
  OBJECTENHMETA(GRAPHICS& canvas, double nX, double nY, double nWidth, double nHeight, std::string cFile,
                int nOrigin = 0)
      : OBJECTSHAPE(canvas), _FX(nX), _FY(nY), _FWIDTH(nWidth), _FHEIGHT(nHeight), _UFILE(std::move(cFile)),
        _NORIGIN(static_cast<std::uint32_t>(nOrigin)) {}
  void DRAW() override;

 private:
  double _FX, _FY, _FWIDTH, _FHEIGHT;
  std::string _UFILE;
  std::uint32_t _NORIGIN;
};

}  // namespace bx::graphics
