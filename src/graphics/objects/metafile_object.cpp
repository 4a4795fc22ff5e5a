/*
 * Plays a stored picture into one rectangle per pass: the whole drawing area when either size is
 * 0, else the world rectangle moved by the origin code.
 */
#include "graphics/objects/metafile_object.h"

#include "graphics/devices/metafile_device.h"

namespace bx::graphics {

void OBJECTENHMETA::DRAW() {
  GRAPHICS& g = canvas();
  int x = g._NOFFSETX, y = g._NOFFSETY, w = g._ODIM.width(), h = g._ODIM.height();
  if (_FWIDTH != 0.0 && _FHEIGHT != 0.0) {
    const auto at = g.world_to_device(_FX, _FY);
    const auto tw = g.world_length_x(_FWIDTH), th = g.world_length_y(_FHEIGHT);
    if (!at || !tw || !th) return;
    x = at->x();
    y = at->y();
    w = *tw;
    h = *th;
    if (_NORIGIN != 0) g.GETORIGINPOINT(x, y, w, h, static_cast<int>(_NORIGIN));
  }
  // Loaded once, after the rectangle is known, so both passes play the same picture.
  const std::optional<QPicture> picture = load_metafile(_UFILE);
  if (!picture) return;
  for_each_pass([&](platform::Dc& dc) { dc.play_picture(*picture, x, y, w, h); });
}

}  // namespace bx::graphics
