#include "library/controls/gcurhand.h"

#include <QImage>
#include <QPixmap>
#include <array>
#include <string_view>

namespace bx::library {

namespace {

// 'X' outline (black), 'o' inside (white), anything else transparent.
constexpr std::array<std::string_view, 24> kHand = {
    "",
    "           XX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooX",
    "          XooXXX",
    "          XooXooXXX",
    "          XooXooXooXX",
    "      XXX XooXooXooXoX",
    "      XooXXooooooooooX",
    "      XoooXooooooooooX",
    "       XooXooooooooooX",
    "       XoooooooooooooX",
    "        XooooooooooooX",
    "        XoooooooooooX",
    "         XooooooooooX",
    "         XoooooooooX",
    "          XooooooooX",
    "          XXXXXXXXXX",
    "",
};

QPixmap hand_image() {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (std::size_t y = 0; y < kHand.size(); ++y) {
    const std::string_view row = kHand[y];
    for (std::size_t x = 0; x < row.size(); ++x) {
      const int px = static_cast<int>(x);
      const int py = static_cast<int>(y);
      if (row[x] == 'X') img.setPixel(px, py, 0xFF000000u);
      else if (row[x] == 'o') img.setPixel(px, py, 0xFFFFFFFFu);
    }
  }
  return QPixmap::fromImage(img);
}

}  // namespace

GCURHAND::GCURHAND() : cursor_(hand_image(), kHotX, kHotY) {}

}  // namespace bx::library
