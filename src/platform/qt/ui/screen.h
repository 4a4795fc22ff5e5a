#pragma once
// Screen metrics: the number of monitors, the primary screen and the whole virtual desktop; and
// windows kept on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace bx::platform {

// Where a window whose frame, `outer` large, is asked to stand with its upper-left corner at
// `top_left` (global coordinates, y downward) stands wholly inside the available area (the screen
// less its panels) of the screen there: the asked place moved as little as it must; a window
// larger than the area keeps its upper-left corner at the area's.
QPoint top_left_on_screen(QPoint top_left, QSize outer);

// Moves the top-level `window` so that its frame, as the window system reports it, stands inside
// its screen's available area (see top_left_on_screen).
void keep_inside_screen(QWidget& window);

class Screen {
 public:
  virtual ~Screen() = default;
  virtual int monitor_count() = 0;
  virtual QSize primary_size() = 0;
  // Extent of all monitors together (only the extent; the area is taken to begin at 0, 0).
  virtual QSize virtual_size() = 0;
  // Height of a window caption bar.
  virtual int caption_height() = 0;
  // The area that windows may take on the screen at `point` (global coordinates, y downward): that
  // screen less its panels; the primary screen's where no screen is there.
  virtual QRect available_area(QPoint point) = 0;
  static Screen& real();
};

}  // namespace bx::platform
