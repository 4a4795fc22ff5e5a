#pragma once
// GSCROLLWINDOW: a child window whose canvas may be larger than its client area. PAINT draws the
// whole canvas once, on the window and into the refresh image; the window shows the section of
// the refresh image chosen by its own scroll bars. Scrolling draws nothing: it changes the
// canvas's scroll offsets and restores the client area from the refresh image. A scroll bar is
// shown only in a direction in which the canvas is larger than the client area.
//
// The scroll bars take their room from the window, as a window's own scroll bars do: the client
// area (the canvas's host) is the window less the bars that are shown. Both bars run from 0 to
// 100, the thumb position being a percentage; the vertical thumb at 0 shows the canvas's upper
// edge, at 100 its lower edge (the canvas's y axis grows upwards).

#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <optional>

#include "library/windows/app_windows.h"
#include "library/windows/canvas_window.h"

namespace bx::library {

// A scroll notice of a scroll bar. Type 0 is the end of a scroll, which carries no valid
// position and is ignored; every other type carries the thumb position.
struct ScrollEvent {
  bool window_scroll = true;  // from the window's own scroll bar
  int type = 1;
  int position = 0;
};

class GSCROLLWINDOW : public QWidget, public CanvasWindowBase {
 public:
  // nWidth, nHeight: the canvas size in pixels; none: the client width or height.
  explicit GSCROLLWINDOW(QWidget* owner = nullptr, std::optional<int> nWidth = std::nullopt,
                         std::optional<int> nHeight = std::nullopt);

  // Restores the exposed box from the refresh image at the scroll offsets; the first expose
  // paints fully.
  void EXPOSE(const graphics::BoundingBox* oExposeEvent) override;
  void PAINTNEW() override { PAINTNEW(std::nullopt, std::nullopt); }
  // Full repaint; a size given (greater than 0 and different) becomes the new canvas size and
  // puts the view back at the canvas's lower-left corner.
  void PAINTNEW(std::optional<int> nWidth, std::optional<int> nHeight);
  // The window's size changed: lays out client area and bars, then tests the bars.
  void RESIZE();
  void HORIZONTALSCROLL(const ScrollEvent& oScrollEvent);
  void VERTICALSCROLL(const ScrollEvent& oScrollEvent);
  // Shows or removes each bar by comparing client and canvas size.
  void TOGGLESCROLLBARS();
  // Releases the canvas, forgets the bars and stops the timer.
  void DESTROY();

  // The visible area W x H (the client area, without the bars).
  QSize client_size() const;
  QWidget& client_area() { return host(); }
  // The bars while they are shown, else null.
  QScrollBar* _OHORZSCROLLBAR() const { return horz_on_ ? horz_.data() : nullptr; }
  QScrollBar* _OVERTSCROLLBAR() const { return vert_on_ ? vert_.data() : nullptr; }

  std::int32_t _NCANVASWIDTH = 0;
  std::int32_t _NCANVASHEIGHT = 0;
  std::int32_t _NHORZPOS = 0;  // last horizontal thumb position acted on
  std::int32_t _NVERTPOS = 0;  // 100 less the last vertical thumb position acted on
  bool _LPAINTED = false;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void lay_out();
  bool toggle_once();
  // A clip over the canvas and the whole client area, on the window and the refresh image.
  void clip_canvas_and_client(QSize client);
  // Fills the client area beyond the canvas with the background colour.
  void erase_beyond_canvas(QSize client);
  void set_thumb(QScrollBar* bar, int position);

  QPointer<QScrollBar> horz_;
  QPointer<QScrollBar> vert_;
  bool horz_on_ = false;
  bool vert_on_ = false;
};

}  // namespace bx::library
