#pragma once
// Screen metrics: the number of monitors, the primary screen and the whole virtual desktop.

#include <QSize>

namespace bx::platform {

class Screen {
 public:
  virtual ~Screen() = default;
  virtual int monitor_count() = 0;
  virtual QSize primary_size() = 0;
  // Extent of all monitors together (only the extent; the area is taken to begin at 0, 0).
  virtual QSize virtual_size() = 0;
  // Height of a window caption bar.
  virtual int caption_height() = 0;
  static Screen& real();
};

}  // namespace bx::platform
