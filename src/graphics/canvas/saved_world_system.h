#pragma once
// The world system of a canvas (scale factors, world origin, offsets), saved when the guard is
// made and put back when it goes out of scope, for drawings that work in their own system.

#include <cstdint>

#include "graphics/canvas/graphics.h"

namespace bx::graphics {

class SavedWorldSystem {
 public:
  explicit SavedWorldSystem(GRAPHICS& g)
      : g_(g), fx_(g._FFACTORX), fy_(g._FFACTORY), ox_(g._NOFFSETX), oy_(g._NOFFSETY), rx_(g._NORIGINX),
        ry_(g._NORIGINY) {}
  ~SavedWorldSystem() {
    g_._FFACTORX = fx_;
    g_._FFACTORY = fy_;
    g_._NOFFSETX = ox_;
    g_._NOFFSETY = oy_;
    g_._NORIGINX = rx_;
    g_._NORIGINY = ry_;
  }
  SavedWorldSystem(const SavedWorldSystem&) = delete;
  SavedWorldSystem& operator=(const SavedWorldSystem&) = delete;

 private:
  GRAPHICS& g_;  // the canvas whose system is saved; a scope guard, it never outlives it
  double fx_, fy_;
  std::int32_t ox_, oy_, rx_, ry_;
};

}  // namespace bx::graphics
