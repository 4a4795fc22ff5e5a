/*
 * Turns a running step and pass counter, or the spiral's own walking state, into one pixel per
 * call of next(). The constructor reserves the visit map for order 4, and its random draws mark
 * pixels there.
 */
#include "charts/fractal/pixel_order.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

namespace bx::charts {

PixelOrder::PixelOrder(int order, int w, int h, std::function<double()> random)
    : order_(order), w_(w), h_(h), random_(std::move(random)), spiral_row_(h / 2 - 1), spiral_column_(w / 2) {
  if (order_ != 4 || w_ <= 0 || h_ <= 0) return;
  try {
    pixel_map_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0);
  } catch (const std::bad_alloc&) {
    order_ = 0;
  } catch (const std::length_error&) {
    order_ = 0;
  }
}

int PixelOrder::interleaved_row(int n, int h) {
  // For odd h the added 1 keeps rows distinct: h = 5 gives 0, 4, 2, 3, 1, while without it passes
  // 1 and 3 would both give row 3.
  const int half = (h - 1) / 2, odd = h % 2;
  const bool from_top = n <= half ? n % 2 == 1 : n % 2 == 0;
  return from_top ? h - 1 - n + odd : n;
}

Pixel PixelOrder::next() {
  Pixel p;
  switch (order_) {
    case 1: p = {step_, h_ - 1 - pass_, true}; break;
    case 2: p = {step_, interleaved_row(pass_, h_), true}; break;
    case 3: p = next_spiral(); break;
    case 4: p = next_random(); break;
    default: p = {step_, pass_, true}; break;
  }
  if (++step_ == w_) {
    step_ = 0;
    ++pass_;
  }
  return p;
}

Pixel PixelOrder::next_spiral() {
  // Leg n runs n rows, then n columns, and the next leg reverses direction, so legs end after 2,
  // 6, 12 positions. The start lies one row below the centre because the move precedes the test.
  // Skipped positions still count in spiral_steps_, which keeps the leg lengths right.
  for (;;) {
    if (positive_) (vertical_ ? spiral_row_ : spiral_column_) += 1;
    else (vertical_ ? spiral_row_ : spiral_column_) -= 1;
    if (leg_ == 0) {
      leg_ = 1;
    } else if (spiral_steps_ / leg_ > leg_) {
      ++leg_;
      within_legs_ = 0;
      positive_ = !positive_;
      vertical_ = true;
    }
    if (++within_legs_ == leg_ + 1) vertical_ = false;
    ++spiral_steps_;
    if (spiral_row_ >= 0 && spiral_row_ < h_ && spiral_column_ >= 0 && spiral_column_ < w_)
      return {spiral_column_, spiral_row_, positive_};
  }
}

Pixel PixelOrder::next_random() {
  const int column = step_;
  std::uint8_t* slots = pixel_map_.data() + static_cast<std::size_t>(column) * static_cast<std::size_t>(h_);
  // Slots run from 1 to h: with h = 4, a draw of 0.6 starts at slot 3, tries 3 and 4, then 2 and
  // 1. Slot 4 is row 0.
  const int start = static_cast<int>(std::floor(random_() * h_)) + 1;
  int k = 0;
  for (int s = start; s <= h_ && k == 0; ++s)
    if (slots[s - 1] == 0) k = s;
  for (int s = start - 1; s >= 1 && k == 0; --s)
    if (slots[s - 1] == 0) k = s;
  if (k == 0) k = 1;  // every slot taken: cannot happen within w x h steps
  slots[k - 1] = 1;
  return {column, k % h_, true};
}

}  // namespace bx::charts
