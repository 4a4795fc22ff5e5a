#pragma once
// Capability of the library's own controls that paint themselves over their owner's background:
// the canvas windows send them a repaint request (PAINTNEW) instead of merely invalidating them.

namespace bx::graphics {
struct BoundingBox;
}

namespace bx::library {

class SelfPaintingControl {
 public:
  virtual ~SelfPaintingControl() = default;
  virtual void PAINTNEW() = 0;
  // The control must be painted (its window was uncovered): it paints itself anew, whole, over
  // what its owner shows beneath it. The uncovered box does not narrow the painting.
  void EXPOSE(const graphics::BoundingBox* /*oExposeEvent*/ = nullptr) { PAINTNEW(); }
};

}  // namespace bx::library
