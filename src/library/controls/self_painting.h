#pragma once
// Capability of the library's own controls that paint themselves over their owner's background:
// the canvas windows send them a repaint request (PAINTNEW) instead of merely invalidating them.

namespace bx::library {

class SelfPaintingControl {
 public:
  virtual ~SelfPaintingControl() = default;
  virtual void PAINTNEW() = 0;
};

}  // namespace bx::library
