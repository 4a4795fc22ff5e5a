/*
 * Keeps the table of running drawings through the lifetime of RunningFractalSlot objects.
 */
#include "charts/fractal/running_fractals.h"

#include "charts/fractal/object_fractal.h"

namespace bx::charts {

std::array<RunningFractal, kRunningFractalSlots> aRunningFractals{};

RunningFractalSlot::RunningFractalSlot(const graphics::CanvasDevice* handle, OBJECTFRACTAL& fractal) {
  // Older drawings are flagged before this one is entered, so it does not stop itself through its
  // own new entry.
  for (RunningFractal& slot : aRunningFractals)
    if (slot.handle == handle && slot.fractal != nullptr) slot.fractal->_LSTOP = true;
  for (std::size_t i = 0; i < aRunningFractals.size(); ++i) {
    if (aRunningFractals[i].handle != nullptr) continue;
    aRunningFractals[i] = {handle, &fractal};
    index_ = i;
    return;
  }
}

RunningFractalSlot::~RunningFractalSlot() {
  // index_ is empty when no slot was free, and then there is nothing to release.
  if (index_) aRunningFractals[*index_] = {};
}

}  // namespace bx::charts
