// Squaring and size limiting of the graphic windows on a 1920 x 1080 monitor (limits 216 and
// 864 pixels, both taken from the monitor height), with a caption 23 pixels high.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/geometry/window_geometry.h"

namespace bx::shell {
namespace {

using library::Placement;

// Checks window sizing as plain arithmetic on placements, with no real window. Squaring depends on
// the size remembered from the previous call and rewrites that memory, while limiting needs only
// the placement and the monitor. Both yield a placement only when something has to change.
constexpr Monitor kMonitor{1920, 1080};
// A squared window is this much taller than wide: height 350 gives width 327, width 500 gives
// height 523.
constexpr int kCaption = 23;

TEST(WindowSizing, SquaringLetsTheChangedSideLead) {
  struct Case {
    std::string name;
    Placement window;
    // Holds height before width, the reverse of Placement.
    SquareMemory before;
    std::optional<Placement> expected;
  };
  const std::vector<Case> cases = {
      {"new window squared by its height", {100, 100, 350, 350}, {0, 0}, Placement{100, 100, 327, 350}},
      {"height dragged beyond the upper limit", {100, 100, 400, 1000}, {400, 400, kCaption},
       Placement{100, 100, 841, 864}},
      {"height dragged below the lower limit", {100, 100, 400, 100}, {400, 400, kCaption},
       Placement{100, 100, 193, 216}},
      {"only the width changed", {100, 100, 500, 400}, {400, 377, kCaption}, Placement{100, 100, 500, 523}},
      {"moved back onto the monitor in steps of 10", {-35, 900, 377, 300}, {400, 377, kCaption},
       Placement{5, 780, 277, 300}},
      {"unchanged, even partly off the monitor", {-35, 900, 377, 400}, {400, 377, kCaption}, std::nullopt},
      {"framed since with another caption offset: squared by its height", {100, 100, 375, 400}, {400, 375, 25},
       Placement{100, 100, 377, 400}},
  };
  for (const Case& c : cases) {
    // The call updates the memory, so it gets a copy of the const case.
    SquareMemory memory = c.before;
    const auto result = squared_placement(c.window, memory, kMonitor, kCaption);
    EXPECT_EQ(result, c.expected) << c.name;
    // Without a new placement the window keeps its size, and the memory must match that.
    const Placement now = result.value_or(c.window);
    EXPECT_EQ(memory.nHoeheAlt, now.height) << c.name;
    EXPECT_EQ(memory.nWeiteAlt, now.width) << c.name;
    // Holds even where the case began with offset 0 or 25.
    EXPECT_EQ(memory.offset, kCaption) << c.name;
  }
}

// Each side is clamped on its own, without squaring, so 500 x 300 stays. The position follows the
// clamped size: at x 1500 a width of 864 overshoots 1920, and steps of 10 end at 1050, not at the
// exact 1056.
TEST(WindowSizing, LimitingHoldsBothSidesBetweenTheHeightLimits) {
  struct Case {
    std::string name;
    Placement window;
    std::optional<Placement> expected;
  };
  const std::vector<Case> cases = {
      {"within the limits", {100, 100, 500, 300}, std::nullopt},
      {"too wide for 0.8 of the monitor height", {100, 100, 1500, 300}, Placement{100, 100, 864, 300}},
      {"too small both ways", {100, 100, 50, 60}, Placement{100, 100, 216, 216}},
      {"limited and moved back onto the monitor", {1500, 700, 900, 300}, Placement{1050, 700, 864, 300}},
  };
  for (const Case& c : cases) EXPECT_EQ(limited_placement(c.window, kMonitor), c.expected) << c.name;
}

}  // namespace
}  // namespace bx::shell
