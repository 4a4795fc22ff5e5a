#pragma once
// Probes shared by the figure tests: pixels by logical position and recorded calls by name.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "platform/qt/gdi/dc.h"
#include "support/fake_devices.h"

namespace bx::test {

inline constexpr platform::ColorRef kWhite = 0xFFFFFFu, kBlack = 0u;

// Pixel at logical (x, y) of an image whose lowest row is logical y 0.
inline platform::ColorRef at(const QImage& img, int x, int y) { return pixel(img, x, img.height() - 1 - y); }

// The recorded calls whose names are among ops, as "op(args)", in order; optionally of one tag.
inline std::vector<std::string> calls_of(const platform::DcRecorder& rec, std::initializer_list<std::string_view> ops,
                                         std::string_view tag = {}) {
  std::vector<std::string> out;
  for (const auto& c : rec.calls) {
    if (!tag.empty() && c.dc != tag) continue;
    for (std::string_view op : ops)
      if (c.op == op) out.push_back(c.str());
  }
  return out;
}

// Number of pixels of colour c in the image.
inline int count_of(const QImage& img, platform::ColorRef c) {
  int n = 0;
  for (int r = 0; r < img.height(); ++r)
    for (int x = 0; x < img.width(); ++x)
      if (pixel(img, x, r) == c) ++n;
  return n;
}

}  // namespace bx::test
