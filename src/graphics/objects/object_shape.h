#pragma once
// OBJECTSHAPE: the base of every drawing object of the kit.
//
// Protocol: a canvas method makes one object with the canvas and its arguments (constructor =
// INIT), hands it to the device (GRAPHICS::draw_new does both), and the object dies when the
// method returns (destructor = DESTROY). The device calls DRAW once; DRAW paints on the context
// of pass 1 (the device) and then of pass 2 (a window canvas's refresh image), stopping at the
// first pass without a context (for_each_pass). Per pass it sets up what it needs with DcGuard,
// so every context setting is put back, and reads the canvas state at drawing time.
//
// An object can also be made by itself and drawn later (GRAPHICS::draw_object), after the
// arguments it was made from have gone (a point list written in the call). So it keeps its own
// values and point lists (a canvas method moves in the list it was given). What it refers to
// instead (its canvas; a caller's bitmap object or fractal array) outlives it, as noted where it
// is held.

#include <array>
#include <cstdint>

#include "platform/qt/gdi/dc.h"
#include "platform/qt/gdi/draw_object.h"

namespace bx::graphics {

class GRAPHICS;

class OBJECTSHAPE : public platform::DrawObject {
 public:
  explicit OBJECTSHAPE(GRAPHICS& canvas) : _OGRAPHICS(&canvas) {}
  ~OBJECTSHAPE() override = default;

  // The context of pass n: n = 1 the device's (the handed context for windows and printers,
  // _PBITMAPDC for memory bitmaps, _PMETAFILEDC for metafiles); n = 2 the refresh context of a
  // window canvas. Null for every other case.
  platform::Dc* SELECTDRAWDC(int n) const;
  // The 8 x 8 pattern brush of 64 DIB values, bottom row first.
  static platform::Brush CREATEBMPBRUSH(const std::array<std::uint32_t, 64>& colours);

  // Runs f(dc) for the context of pass 1 and then of pass 2, stopping at the first null one.
  template <class F>
  void for_each_pass(F&& f) const {
    for (int n = 1; n <= 2; ++n) {
      platform::Dc* dc = SELECTDRAWDC(n);
      if (dc == nullptr) return;
      f(*dc);
    }
  }

 protected:
  GRAPHICS& canvas() const { return *_OGRAPHICS; }

  GRAPHICS* _OGRAPHICS;  // not owned: the canvas that makes the object and outlives it
};

}  // namespace bx::graphics
