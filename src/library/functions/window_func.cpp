#include "library/functions/window_func.h"

#include <QApplication>
#include <QMargins>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/qt/ui/screen.h"
#include "platform/qt/ui/service.h"
#include "platform/window/coords.h"

namespace bx::library {

namespace {

using platform::flip_y;
using platform::Screen;
using platform::ui;

// A window inside another widget is placed in its owner's client area; a free window on the
// monitor area. Returns the area's size.
QSize placement_area(const QWidget& w) {
  if (!w.isWindow() && w.parentWidget() != nullptr) return w.parentWidget()->contentsRect().size();
  return {GETMONITORWIDTH(), GETMONITORHEIGHT()};
}

// Whether the window system draws a frame around the window.
bool framed_window(const QWidget& w) {
  if (!w.isWindow()) return false;
  const Qt::WindowType type = w.windowType();
  if (type != Qt::Window && type != Qt::Dialog) return false;
  return !w.windowFlags().testFlag(Qt::FramelessWindowHint) && !w.testAttribute(Qt::WA_DontShowOnScreen);
}

QMargins reported_frame(const QWidget& w) {
  const QRect outer = w.frameGeometry();
  const QRect inner = w.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// The frame a free window has, or will have once framed: the one the window system reports; for
// a window not framed yet (not shown, or shown a moment ago) the frame of another shown window of
// the program (the window manager frames them alike), else none.
QMargins frame_of(const QWidget& w) {
  if (!framed_window(w)) return {};
  const QMargins own = reported_frame(w);
  if (!own.isNull()) return own;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &w || !other->isVisible() || !framed_window(*other) || other->isMinimized()) continue;
    if (const QMargins m = reported_frame(*other); !m.isNull()) return m;
  }
  return {};
}

// The outer place asked of a free window, held until the window system has framed it: before a
// window is first shown its frame is not known, so the placement is applied once more with the
// real frame when the window system reports it. What waits for the frame (when_framed) runs
// then, after the placement. Belongs to the window.
class PlacementKeeper final : public QObject {
 public:
  explicit PlacementKeeper(QWidget& w) : QObject(&w), w_(w) {
    w.installEventFilter(this);
    retry_.setInterval(50);
    connect(&retry_, &QTimer::timeout, this, [this] {
      if (--retries_ <= 0) retry_.stop();
      settle();
    });
  }
  static PlacementKeeper& of(QWidget& w) {
    for (QObject* child : w.children())
      if (auto* k = dynamic_cast<PlacementKeeper*>(child)) return *k;
    return *new PlacementKeeper(w);  // owned by the window
  }

  // Gives the window its outer size and, when given, the origin (y upward from the lower edge
  // of the area).
  void place(QSize outer, std::optional<QPoint> origin) {
    outer_ = outer;
    origin_ = origin;
    apply();
    // A shown window whose frame the window system has reported is placed for good.
    pending_ = framed_window(w_) && !framed_now();
  }

  // Runs `then` once the shown window is framed; at once when it is, or when the window system
  // frames no such window.
  void when_framed(std::function<void()> then) {
    if (!framed_window(w_) || framed_now()) {
      then();
      return;
    }
    then_.push_back(std::move(then));
    // Shown a moment ago: the frame may come without a further event.
    if (w_.isVisible()) watch();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != &w_ || !waiting()) return false;
    switch (e->type()) {
      case QEvent::Show:
        watch();
        [[fallthrough]];
      case QEvent::Move:
      case QEvent::Resize:
        settle();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  bool framed_now() const { return w_.isVisible() && !reported_frame(w_).isNull(); }
  bool waiting() const { return pending_ || !then_.empty(); }
  void watch() {
    retries_ = 40;
    retry_.start();
  }

  void apply() {
    used_ = frame_of(w_);
    const QSize inner = outer_.shrunkBy(used_);
    w_.resize(std::max(inner.width(), 0), std::max(inner.height(), 0));
    if (origin_) w_.move(asked_top_left());
  }

  // Applies the placement again once the frame of the shown window is known and differs from
  // the one it was placed with; then runs what waits for the frame.
  void settle() {
    if (!waiting() || !framed_now()) return;
    if (pending_ && w_.windowState() == Qt::WindowNoState) {
      pending_ = false;
      // The window system may also have placed the window elsewhere than asked.
      if (reported_frame(w_) != used_ || (origin_ && w_.pos() != asked_top_left())) apply();
      if (!origin_) keep_on_screen();
    }
    const std::vector<std::function<void()>> then = std::move(then_);
    then_.clear();
    if (!waiting()) retry_.stop();
    for (const auto& f : then) f();
  }

  // A window held larger than asked (by its minimum size) keeps the asked lower-left corner as
  // far as the area allows.
  QPoint asked_top_left() const {
    const QSize inner = outer_.shrunkBy(used_).expandedTo(w_.minimumSize()).boundedTo(w_.maximumSize());
    const QSize outer = inner.grownBy(used_);
    const QSize area = placement_area(w_);
    const Placement p =
        clamp_placement(origin_->x(), origin_->y(), outer.width(), outer.height(), false, area.width(), area.height());
    return {p.x, flip_y(p.y, outer.height(), area.height())};
  }

  // A new window that the window system placed stands wholly on the screen.
  void keep_on_screen() {
    const QSize area = placement_area(w_);
    const QPoint top_left = w_.pos();
    const int y_up = flip_y(top_left.y(), outer_.height(), area.height());
    const Placement p = clamp_placement(top_left.x(), y_up, outer_.width(), outer_.height(), false, area.width(),
                                        area.height());
    if (p.x != top_left.x() || p.y != y_up) w_.move(p.x, flip_y(p.y, outer_.height(), area.height()));
  }

  QWidget& w_;  // not owned: the window of the current call, which outlives this helper
  QSize outer_;
  std::optional<QPoint> origin_;
  QMargins used_;
  bool pending_ = false;
  std::vector<std::function<void()>> then_;
  QTimer retry_;
  int retries_ = 0;
};

void place_window(QWidget& w, QSize outer, std::optional<QPoint> origin) {
  if (w.isWindow()) {
    PlacementKeeper::of(w).place(outer, origin);
    return;
  }
  w.resize(std::max(outer.width(), 0), std::max(outer.height(), 0));
  if (!origin) return;
  const QSize area = placement_area(w);
  const QPoint offset = w.parentWidget() != nullptr ? w.parentWidget()->contentsRect().topLeft() : QPoint(0, 0);
  w.move(offset + QPoint(origin->x(), flip_y(origin->y(), outer.height(), area.height())));
}

}  // namespace

QSize outer_size(const QWidget& oWindow) {
  if (!oWindow.isWindow()) return oWindow.size();
  return oWindow.size().grownBy(frame_of(oWindow));
}

int square_offset(const QWidget& oWindow) {
  const QMargins frame = frame_of(oWindow);
  if (frame.isNull()) return ui<Screen>().caption_height();
  return frame.top() + frame.bottom() - frame.left() - frame.right();
}

void when_framed(QWidget& oWindow, std::function<void()> then) {
  if (!oWindow.isWindow()) {
    then();
    return;
  }
  PlacementKeeper::of(oWindow).when_framed(std::move(then));
}

Placement clamp_placement(int nX, int nY, int nWidth, int nHeight, bool lTopDown, int area_width,
                          int area_height) {
  if (lTopDown) nY = flip_y(nY, nHeight, area_height);
  Placement p;
  p.width = std::min(std::max(nWidth, 100), area_width);
  p.height = std::min(std::max(nHeight, 100), area_height);
  p.x = std::min(std::max(nX, 0), area_width - p.width);
  p.y = std::min(std::max(nY, 0), area_height - p.height);
  return p;
}

void FENAUFFENPOSITIONIEREN(QWidget& oWindow, int nX, int nY, std::optional<int> nWidth, std::optional<int> nHeight,
                            bool lTopDown) {
  const QSize current = outer_size(oWindow);
  const QSize area = placement_area(oWindow);
  const Placement p = clamp_placement(nX, nY, nWidth.value_or(current.width()), nHeight.value_or(current.height()),
                                      lTopDown, area.width(), area.height());
  place_window(oWindow, {p.width, p.height}, QPoint(p.x, p.y));
}

void set_outer_size(QWidget& oWindow, QSize size) { place_window(oWindow, size, std::nullopt); }

QSize room_on_area(const QWidget& oWindow) { return placement_area(oWindow).shrunkBy(frame_of(oWindow)); }

void fit_into_area(QWidget& oWindow) {
  const QSize outer = outer_size(oWindow);
  const QSize fitting = outer.boundedTo(placement_area(oWindow));
  if (fitting == outer) return;
  // A shown window keeps its upper-left corner as far as the area allows.
  if (oWindow.isVisible())
    FENAUFFENPOSITIONIEREN(oWindow, oWindow.x(), oWindow.y(), fitting.width(), fitting.height(), true);
  else
    place_window(oWindow, fitting, std::nullopt);
}

Placement window_placement(const QWidget& oWindow) {
  const QSize size = outer_size(oWindow);
  const QSize area = placement_area(oWindow);
  // pos() of a free window is the upper-left corner of its frame.
  QPoint top_left = oWindow.pos();
  if (!oWindow.isWindow() && oWindow.parentWidget() != nullptr)
    top_left -= oWindow.parentWidget()->contentsRect().topLeft();
  return {top_left.x(), flip_y(top_left.y(), size.height(), area.height()), size.width(), size.height()};
}

int GETFIRSTMONITORWIDTH() { return ui<Screen>().primary_size().width(); }
int GETFIRSTMONITORHEIGHT() { return ui<Screen>().primary_size().height(); }

bool FENZENTRIEREN(QWidget& oWindow) {
  const QSize size = outer_size(oWindow);
  const QPoint centred(GETFIRSTMONITORWIDTH() / 2 - size.width() / 2, GETFIRSTMONITORHEIGHT() / 2 - size.height() / 2);
  oWindow.move(oWindow.isWindow() ? platform::top_left_on_screen(centred, size) : centred);
  return true;
}

void FENAUFFENZENTRIEREN(QWidget& oWindow) {
  const QSize size = outer_size(oWindow);
  const int caption = ui<Screen>().caption_height();
  // The owner: the parent of a window inside another one, the parent's window for a dialog.
  QWidget* parent = oWindow.parentWidget();
  QWidget* owner = parent == nullptr ? nullptr : oWindow.isWindow() ? parent->window() : parent;
  if (owner == nullptr) {
    const int cx = GETFIRSTMONITORWIDTH() / 2;
    const int cy = (GETFIRSTMONITORHEIGHT() - caption) / 2;
    const int y_up = cy - size.height() / 2;
    const QPoint centred(cx - size.width() / 2, flip_y(y_up, size.height(), GETFIRSTMONITORHEIGHT()));
    oWindow.move(oWindow.isWindow() ? platform::top_left_on_screen(centred, size) : centred);
    return;
  }
  // Centred on the owner's outer size less a caption, counted from the owner's lower edge.
  const QSize owner_size = outer_size(*owner);
  const int cx = owner_size.width() / 2;
  const int cy = (owner_size.height() - caption) / 2;
  const int y_up = cy - size.height() / 2;
  const QPoint local(cx - size.width() / 2, flip_y(y_up, size.height(), owner->height()));
  // A dialog over an owner at the screen's edge stands wholly on the screen all the same.
  oWindow.move(oWindow.isWindow() ? platform::top_left_on_screen(owner->mapToGlobal(local), size) : local);
}

void show_window(QWidget& oWindow, int nShowState) {
  switch (nShowState) {
    case SHOWNORMAL: oWindow.showNormal(); break;
    case SHOWMINIMIZED: oWindow.showMinimized(); break;
    case SHOWMAXIMIZED: oWindow.showMaximized(); break;
    default: oWindow.show(); break;
  }
}

}  // namespace bx::library
