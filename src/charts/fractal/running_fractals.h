#pragma once
// aRunningFractals: the interruptible fractal drawings now running, one slot each, keyed by the
// device (window) they draw on. A drawing that starts on a window stops every older one listed
// under the same window, then takes the first free slot; when all 50 are taken it runs
// unregistered (nobody can stop it).

#include <array>
#include <cstddef>
#include <optional>

#include "graphics/devices/canvas_device.h"

namespace bx::charts {

class OBJECTFRACTAL;

struct RunningFractal {
  const graphics::CanvasDevice* handle = nullptr;  // null: the slot is free
  // Not owned: the drawing fractal, which frees its slot when its drawing ends.
  OBJECTFRACTAL* fractal = nullptr;
};

inline constexpr std::size_t kRunningFractalSlots = 50;
extern std::array<RunningFractal, kRunningFractalSlots> aRunningFractals;

// The registration of one drawing, released (slot freed) when it goes out of scope.
class RunningFractalSlot {
 public:
  RunningFractalSlot(const graphics::CanvasDevice* handle, OBJECTFRACTAL& fractal);
  ~RunningFractalSlot();
  RunningFractalSlot(const RunningFractalSlot&) = delete;
  RunningFractalSlot& operator=(const RunningFractalSlot&) = delete;

  bool registered() const { return index_.has_value(); }

 private:
  std::optional<std::size_t> index_;
};

}  // namespace bx::charts
