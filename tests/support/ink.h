#pragma once
// Where a drawing put its ink: the box of the pixels that a test counts as ink, in the canvas's
// logical pixels (x to the right, y upward from the image's lowest row).

#include <algorithm>
#include <functional>
#include <optional>

#include <QImage>

#include "platform/qt/gdi/dc.h"
#include "support/fake_devices.h"

namespace bx::test {

// Inclusive bounds in logical pixels.
struct InkBox {
  int left, bottom, right, top;
  double centre_x() const { return (left + right) / 2.0; }
  double centre_y() const { return (bottom + top) / 2.0; }
};

// The box of the ink pixels within the logical box (inclusive, clipped to the image); none when
// no pixel there is ink.
inline std::optional<InkBox> ink_box(const QImage& img, const std::function<bool(platform::ColorRef)>& is_ink,
                                     InkBox within) {
  std::optional<InkBox> box;
  const int left = std::max(within.left, 0), right = std::min(within.right, img.width() - 1);
  const int bottom = std::max(within.bottom, 0), top = std::min(within.top, img.height() - 1);
  for (int y = bottom; y <= top; ++y)
    for (int x = left; x <= right; ++x) {
      if (!is_ink(pixel(img, x, img.height() - 1 - y))) continue;
      if (!box) box = InkBox{x, y, x, y};
      box->left = std::min(box->left, x);
      box->right = std::max(box->right, x);
      box->bottom = std::min(box->bottom, y);
      box->top = std::max(box->top, y);
    }
  return box;
}

// The same over the whole image.
inline std::optional<InkBox> ink_box(const QImage& img, const std::function<bool(platform::ColorRef)>& is_ink) {
  return ink_box(img, is_ink, {0, 0, img.width() - 1, img.height() - 1});
}

// Ink of one colour.
inline std::function<bool(platform::ColorRef)> ink_of(platform::ColorRef c) {
  return [c](platform::ColorRef p) { return p == c; };
}

}  // namespace bx::test
