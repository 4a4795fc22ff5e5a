#pragma once
// Window places are kept with y counted upward from the lower edge of the area that holds them
// (stored placements, window origins); Qt counts y downward from the upper edge. This is the one
// conversion between the two: for a box of the given height inside an area of area_height, it
// turns either y into the other.

namespace bx::platform {

constexpr int flip_y(int y, int height, int area_height) { return area_height - height - y; }

}  // namespace bx::platform
