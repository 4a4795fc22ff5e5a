#pragma once
// The repaint protocol that every window carrying a GRAPHICS canvas shares. The window draws its
// content in PAINT on its canvas; the canvas draws every figure into the window's screen image
// (what the widget shows) and into its refresh image. PAINTNEW repaints fully (content or size
// changed); EXPOSE, run for every paint event, copies the exposed part back from the refresh
// image, or repaints fully when the size has changed since the last full repaint or when a full
// repaint was asked while the window was minimised or hidden. While the user
// drags the frame nothing is restored or painted; one repaint follows the drag.
//
// Qt has no size-move loop: a resize that the window system makes while the user drags the frame
// begins the drag state (see frame_drag_resize), and the drag ends when no further resize has
// come for kSizeMoveSettleMs (size_move_begin / size_move_end are the two hooks). A maximise, a
// restore and a resize by the program repaint at once. "Methods bound by name" of the platform are virtual functions with empty defaults.

#include <QImage>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/canvas/graphics.h"

class QEvent;
class QWidget;

namespace bx::library {

// TRUE when the control's rectangle and the box (canvas coordinates, y upward) overlap; sharing
// only an edge is no overlap.
bool CONTROLSHARESAREA(const QWidget& oControl, const graphics::BoundingBox& oBox);

// The box of a rectangle of a widget of the given height (y downward) in canvas coordinates.
graphics::BoundingBox canvas_box(const QRect& rect, int height);

class CanvasClient;
template <class QtBase>
class CanvasWidget;

class CanvasWindowBase {
 private:
  class Device;
  // Declared before the canvas: the canvas is destroyed first.
  std::unique_ptr<Device> device_;

 public:
  static constexpr int kSizeMoveSettleMs = 250;
  static constexpr int _NDEVICETYP = 0;  // window device

  // The window's canvas, device = the window; released by DESTROY.
  std::unique_ptr<graphics::GRAPHICS> _OGRAPHICS;

  virtual ~CanvasWindowBase();
  CanvasWindowBase(const CanvasWindowBase&) = delete;
  CanvasWindowBase& operator=(const CanvasWindowBase&) = delete;

  // The drawing hook: draw the whole content on _OGRAPHICS.
  virtual void PAINT() {}
  // The timer hook, called on each tick of the window's timer with its interval.
  virtual void TIMEREVENT(std::uint32_t /*nMilliseconds*/) {}
  // Starts (or restarts) the window's timer; 0 stops it.
  CanvasWindowBase& SETTIMER(std::uint32_t nMilliseconds);
  // Full repaint of the canvas, then the child controls are refreshed.
  virtual void PAINTNEW();
  // Restore of an exposed box (null: no box); a changed size repaints fully.
  virtual void EXPOSE(const graphics::BoundingBox* oExposeEvent);
  // Has the whole window exposed again.
  virtual void REPAINT();
  // Releases the canvas and stops the timer; the window must not be painted afterwards.
  void DESTROY();

  // The frame drag: begins with the user's resize of the visible window, ends after the settle
  // time.
  void size_move_begin();
  virtual void size_move_end();
  bool resize_active() const { return _LRESIZEAKTIV; }
  // Whether a drag is waiting for its settle time to end.
  bool size_move_settling() const { return size_move_timer_.isActive(); }
  // The Qt timer id of the window's timer (0: none); its ticks reach TIMEREVENT.
  int timer_id() const { return timer_id_; }

  // The screen image that paint events show (tests read it).
  const QImage& screen_image() const { return screen_; }
  graphics::WindowDevice& device();

 protected:
  // host: the widget the canvas paints (the window itself, or the client area of a frame).
  explicit CanvasWindowBase(QWidget& host);
  QWidget& host() { return host_; }
  const QWidget& host() const { return host_; }

  // Variations of the four window classes.
  virtual bool paint_only_when_visible() const { return true; }
  virtual void before_paintnew() {}
  virtual void refresh_children();
  virtual int toolbar_height() const { return 0; }

  // Event glue for the widget classes.
  friend class CanvasClient;
  template <class QtBase>
  friend class CanvasWidget;
  // The paint of the host's rectangle; true when it repainted the canvas fully.
  bool on_paint(const QRect& rect);
  void on_resize();
  void on_move();
  // WindowStateChange: a restored or maximised window repaints.
  virtual void on_change(const QEvent& e);
  // The widget whose window-state changes reach on_change.
  virtual const QWidget& state_widget() const { return host_; }
  // True when the timer event was the window's timer.
  bool on_timer(int timer_id);
  // A full repaint was asked while the window could not paint: the refresh image is stale.
  bool repaint_due() const { return repaint_due_; }

  std::int32_t _NLASTWIDTH = -1;
  std::int32_t _NLASTHEIGHT = -1;
  std::uint32_t _NTIMERINTERVAL = 0;
  bool _LRESIZEAKTIV = false;

 private:
  bool minimised() const;
  void resize_screen(QSize size);

  QWidget& host_;  // not owned: the widget this canvas window lives in, which outlives it
  QImage screen_;
  QColor background_{Qt::white};
  QTimer size_move_timer_;
  int timer_id_ = 0;
  bool in_paint_ = false;
  bool painted_new_in_paint_ = false;
  // A full repaint was asked while the window could not paint: the refresh image is stale.
  bool repaint_due_ = false;
};

}  // namespace bx::library
