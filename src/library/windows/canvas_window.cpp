#include "library/windows/canvas_window.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "library/controls/self_painting.h"
#include "library/windows/size_move_watch.h"
#include "platform/qt/gdi/image_dc.h"

namespace bx::library {

namespace {

QImage blank_screen(QSize size, const QColor& fill) {
  QImage img(std::max(size.width(), 1), std::max(size.height(), 1), platform::kDcImageFormat);
  img.fill(fill);
  return img;
}

}  // namespace

// The window as device of its canvas: pass 1 of every drawing object lands on the screen image.
class CanvasWindowBase::Device final : public graphics::WindowDevice {
 public:
  explicit Device(CanvasWindowBase& w) : w_(w), dc_(w.screen_) {}

  QSize CANVASAREA() const override { return w_.host_.size(); }
  Kind window_kind() const override { return Kind::Ordinary; }
  int own_toolbar_height() const override { return w_.toolbar_height(); }
  platform::Dc& screen_dc() override { return dc_; }
  void request_update() override {
    // A paint event in progress shows the screen image when it ends.
    if (!w_.in_paint_) w_.host_.update();
  }
  void set_background_brush(platform::ColorRef rgb) override { w_.background_ = platform::to_qcolor(rgb); }
  void screen_resized() { dc_.set_y_base(w_.screen_.height() - 1); }

 private:
  CanvasWindowBase& w_;  // not owned: the window this helper belongs to, which outlives it
  platform::ImageDc dc_;
};

bool CONTROLSHARESAREA(const QWidget& oControl, const graphics::BoundingBox& oBox) {
  const QWidget* parent = oControl.parentWidget();
  if (parent == nullptr) return false;
  const graphics::BoundingBox c = canvas_box(oControl.geometry(), parent->height());
  const auto empty = [](const graphics::BoundingBox& b) { return b.width <= 0 || b.height <= 0; };
  if (empty(c) || empty(oBox)) return false;
  const int left = std::max(c.left, oBox.left);
  const int right = std::min(c.left + c.width, oBox.left + oBox.width);
  const int low = std::max(c.bottom, oBox.bottom);
  const int high = std::min(c.bottom + c.height, oBox.bottom + oBox.height);
  return left < right && low < high;
}

graphics::BoundingBox canvas_box(const QRect& rect, int height) {
  return {rect.x(), height - 1 - rect.bottom(), rect.width(), rect.height()};
}

CanvasWindowBase::CanvasWindowBase(QWidget& host)
    : device_(), host_(host), screen_(blank_screen(host.size(), Qt::white)) {
  device_ = std::make_unique<Device>(*this);
  device_->screen_resized();
  _OGRAPHICS = std::make_unique<graphics::GRAPHICS>(*device_);
  size_move_timer_.setSingleShot(true);
  size_move_timer_.setInterval(kSizeMoveSettleMs);
  QObject::connect(&size_move_timer_, &QTimer::timeout, &host_, [this] { size_move_end(); });
}

CanvasWindowBase::~CanvasWindowBase() { DESTROY(); }

graphics::WindowDevice& CanvasWindowBase::device() { return *device_; }

void CanvasWindowBase::DESTROY() {
  _OGRAPHICS.reset();
  SETTIMER(0);
  size_move_timer_.stop();
}

CanvasWindowBase& CanvasWindowBase::SETTIMER(std::uint32_t nMilliseconds) {
  _NTIMERINTERVAL = nMilliseconds;
  if (timer_id_ != 0) {
    host_.killTimer(timer_id_);
    timer_id_ = 0;
  }
  if (_NTIMERINTERVAL != 0)
    timer_id_ = host_.startTimer(static_cast<int>(std::min<std::uint32_t>(_NTIMERINTERVAL, INT32_MAX)));
  return *this;
}

bool CanvasWindowBase::on_timer(int timer_id) {
  if (timer_id == 0 || timer_id != timer_id_) return false;
  if (_NTIMERINTERVAL != 0) TIMEREVENT(_NTIMERINTERVAL);
  return true;
}

bool CanvasWindowBase::minimised() const {
  for (const QWidget* w = &host_; w != nullptr; w = w->parentWidget()) {
    if (w->isMinimized()) return true;
    if (w->isWindow()) break;
  }
  return false;
}

void CanvasWindowBase::PAINTNEW() {
  if (!_OGRAPHICS) return;
  before_paintnew();
  if (!_OGRAPHICS->begin_repaint()) return;
  // A window that can not paint now (minimised or hidden) repaints when it is next exposed.
  repaint_due_ = minimised() || (paint_only_when_visible() && !host_.isVisible());
  if (!repaint_due_) PAINT();
  if (in_paint_) painted_new_in_paint_ = true;
  else refresh_children();
}

void CanvasWindowBase::refresh_children() {
  for (QObject* o : host_.children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (child == nullptr || !child->isVisible()) continue;
    if (auto* own = dynamic_cast<SelfPaintingControl*>(child)) own->PAINTNEW();
    else child->update();
  }
}

void CanvasWindowBase::EXPOSE(const graphics::BoundingBox* oExposeEvent) {
  if (_LRESIZEAKTIV || !_OGRAPHICS) return;
  const QSize area = device_->CANVASAREA();
  if (!_OGRAPHICS->_PREFRESHMEMDC || repaint_due_ || area.width() != _NLASTWIDTH || area.height() != _NLASTHEIGHT) {
    PAINTNEW();
    _NLASTWIDTH = area.width();
    _NLASTHEIGHT = area.height();
    return;
  }
  if (oExposeEvent == nullptr) return;
  // Children overlapping the box are painted by Qt in the same pass, over the restored
  // background, so they need no invalidation of their own.
  _OGRAPHICS->INTERNREFRESH(*oExposeEvent);
}

void CanvasWindowBase::REPAINT() { host_.update(); }

void CanvasWindowBase::size_move_begin() { _LRESIZEAKTIV = true; }

void CanvasWindowBase::size_move_end() {
  if (_LRESIZEAKTIV) REPAINT();
  _LRESIZEAKTIV = false;
}

void CanvasWindowBase::resize_screen(QSize size) {
  if (size.width() < 1 || size.height() < 1 || size == screen_.size()) return;
  // The old picture stays where it was (anchored at the upper left) until the next repaint.
  QImage next = blank_screen(size, background_);
  QPainter(&next).drawImage(0, 0, screen_);
  screen_ = std::move(next);
  device_->screen_resized();
}

void CanvasWindowBase::on_resize() {
  resize_screen(host_.size());
  const bool drag = frame_drag_resize(host_);
  if (!host_.isVisible()) return;
  if (!drag) {
    // A maximise, a restore or a resize by the program shows the new size at once.
    size_move_timer_.stop();
    if (_LRESIZEAKTIV) size_move_end();
    else REPAINT();
    return;
  }
  size_move_begin();
  size_move_timer_.start();
}

void CanvasWindowBase::on_move() {
  // The end of a move is the end of a size-move without resizing.
  if (host_.isVisible() && !size_move_timer_.isActive()) size_move_timer_.start();
}

void CanvasWindowBase::on_change(const QEvent& e) {
  if (e.type() != QEvent::WindowStateChange || minimised()) return;
  // A maximise or restore of the window, reported after its resize, ends the drag that the
  // resize began.
  const auto& change = static_cast<const QWindowStateChangeEvent&>(e);
  const QWidget& window = state_widget();
  if (_LRESIZEAKTIV && window.isWindow() && change.oldState() != window.windowState()) {
    size_move_timer_.stop();
    size_move_end();
    return;
  }
  REPAINT();
}

bool CanvasWindowBase::on_paint(const QRect& rect) {
  painted_new_in_paint_ = false;
  in_paint_ = true;
  const graphics::BoundingBox box = canvas_box(rect, host_.height());
  EXPOSE(&box);
  in_paint_ = false;
  QPainter p(&host_);
  p.fillRect(rect, background_);
  p.drawImage(rect, screen_, rect);
  // A full repaint during a partial expose changed the whole picture.
  if (painted_new_in_paint_ && rect != host_.rect()) host_.update();
  return painted_new_in_paint_;
}

}  // namespace bx::library
