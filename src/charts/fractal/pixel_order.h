#pragma once
// The order in which a fractal drawing visits the pixels of its w x h image (element 17): h
// passes of w steps, every pixel exactly once. Rows count upward from the image's lowest row.
//   0 row n, column i: rows from the lowest upward
//   1 row h - 1 - n: rows from the uppermost downward
//   2 interleaved rows: from both ends toward the middle (h = 6: 0, 4, 2, 3, 1, 5)
//   3 a square spiral from the centre; positions outside the image are skipped and do not count
//     as steps
//   4 column i and a random row of that column not yet visited

#include <cstdint>
#include <functional>
#include <vector>

namespace bx::charts {

struct Pixel {
  int column = 0;
  int row = 0;
  bool direction_positive = true;  // the spiral's direction after the step (always true elsewhere)
};

class PixelOrder {
 public:
  // random gives uniform numbers in [0, 1) for order 4. When the pixel map of order 4 cannot be
  // had, the order falls back to 0 (the finished image is the same).
  PixelOrder(int order, int w, int h, std::function<double()> random);

  // The pixel of the next step; call it w x h times at most.
  Pixel next();
  int order() const { return order_; }

  // Row of pass n in the interleaved order.
  static int interleaved_row(int n, int h);

 private:
  Pixel next_spiral();
  Pixel next_random();

  int order_;
  int w_, h_;
  int pass_ = 0, step_ = 0;
  std::function<double()> random_;
  // Spiral state.
  int spiral_row_, spiral_column_;
  std::int64_t spiral_steps_ = 0;
  std::int64_t leg_ = 0, within_legs_ = 0;
  bool vertical_ = true;
  bool positive_ = true;
  // Random order: byte column * h + k - 1 marks slot k (row k mod h) of a column.
  std::vector<std::uint8_t> pixel_map_;
};

}  // namespace bx::charts
