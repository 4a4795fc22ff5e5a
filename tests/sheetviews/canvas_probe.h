#pragma once
// A 1000 x 1000 canvas for the sheet drawings (a memory bitmap unless another device type is
// asked for) with probes in world coordinates.

#include <QImage>
#include <algorithm>
#include <optional>
#include <string>

#include "graphics/canvas/graphics.h"
#include "platform/qt/gdi/dc.h"
#include "support/fake_devices.h"

namespace bx::test {

class ProbeCanvas {
 public:
  explicit ProbeCanvas(int type = 2, QSize size = {1000, 1000}) : device(type, size), g(device) {}

  // The image pixel (x, row from the top) of a world point under the current world system.
  QPoint image_point(double x, double y) const {
    const std::optional<QPoint> p = g.world_to_device(x, y);
    if (!p) return {-1, -1};
    return {p->x(), device.image().height() - 1 - p->y()};
  }
  platform::ColorRef at(double x, double y) const {
    const QPoint p = image_point(x, y);
    return pixel(device.image(), p.x(), p.y());
  }
  // Whether a pixel of the colour lies within `radius` pixels of the world point.
  bool colour_near(double x, double y, platform::ColorRef colour, int radius = 1) const {
    const QPoint p = image_point(x, y);
    for (int dx = -radius; dx <= radius; ++dx)
      for (int dy = -radius; dy <= radius; ++dy)
        if (pixel(device.image(), p.x() + dx, p.y() + dy) == colour) return true;
    return false;
  }
  // Whether a pixel of the colour lies in the world box between the two points.
  bool colour_in_box(double x1, double y1, double x2, double y2, platform::ColorRef colour) const {
    const QPoint a = image_point(x1, y1);
    const QPoint b = image_point(x2, y2);
    for (int x = std::min(a.x(), b.x()); x <= std::max(a.x(), b.x()); ++x)
      for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y)
        if (pixel(device.image(), x, y) == colour) return true;
    return false;
  }
  // Saves the picture for a reviewer under the build folder; not compared by any test.
  void save_for_review(const std::string& name) const;

  FakeImageDevice device;
  graphics::GRAPHICS g;
};

}  // namespace bx::test
