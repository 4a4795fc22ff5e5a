/*
 * Runs a shaped push button: it keeps its own pressed and focused flags, and each change of them
 * asks for a repaint. The paint handler draws face, image, frame, focus line and caption in
 * layers, leaving face and frame to the derived class. Mouse clicks reach the owner's action
 * through Qt's clicked signal, while Return is handled here and runs the action on release. Shape,
 * geometry and window mask are changed together in SETFORM.
 */
#include "library/controls/shaped_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "library/controls/sys_colors.h"
#include "platform/qt/qtext.h"

namespace bx::library {

namespace {

// Key_Enter is the Enter key of the numeric keypad.
bool is_return(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

QColor non_black(int sys_color_index) {
  QColor c = sys_color(sys_color_index);
  c.setRed(std::max(c.red(), 1));
  return c;
}

ShapedButton::ShapedButton(QWidget* owner, const QRect& geometry, std::string_view cText, Action action,
                           std::optional<int> nForm)
    : QPushButton(owner), action_(std::move(action)), text_color_(non_black(COLOR_BTNTEXT)) {
  setGeometry(geometry);
  setText(platform::to_qstring(cText));
  setAutoDefault(false);
  setDefault(false);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(hand_.cursor());
  // The action is looked up at click time, so one bound later by set_action is used, and an empty
  // one does nothing.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_) action_();
  });
  // Comes after setGeometry, because the shape code is applied to the current geometry.
  SETFORM(nForm);
}

void ShapedButton::release_control() {
  action_ = nullptr;
  hide();
}

QRect ShapedButton::caption_room() const { return caption_region(shape_, size()).boundingRect(); }

// The shape code may alter the geometry as well as the shape. The mask is built last, since it
// must match the final size.
ShapedButton& ShapedButton::SETFORM(std::optional<int> nForm) {
  const ShapeChange change = apply_shape_code(nForm, shape_, geometry());
  shape_ = change.shape;
  if (change.geometry != geometry()) setGeometry(change.geometry);
  setMask(window_region(shape_, size()));
  update();
  return *this;
}

void ShapedButton::PAINTPART(QPainter& p, int nSysColor, bool lFill, bool lDotted, int nInset, int nShift,
                             int nPenWidth) const {
  QPen pen(sys_color(nSysColor));
  if (lDotted) {
    pen.setWidth(1);
    pen.setDashPattern({1.0, 1.0});
  } else {
    pen.setWidth(nPenWidth);
  }
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(lFill ? face_brush() : QBrush(Qt::NoBrush));
  const int a = nInset - nShift;
  const int right = width() - nInset - nShift;
  const int bottom = height() - nInset - nShift;
  // The figure's box excludes its right and lower edge; the outline runs on its last pixels.
  const QRect box(QPoint(a, a), QPoint(right - 1, bottom - 1));
  switch (shape_.form) {
    case kFormEllipse: p.drawEllipse(box); break;
    case kFormRect: p.drawRect(box); break;
    default: {
      // The corner shrinks by two pixels for each pixel of offset, one per side, so nested
      // outlines stay parallel: corner 12 at offset 3 gives radius (12 - 6) / 2 = 3. It stops at
      // 0, a square corner.
      const double r = std::max(0, shape_.corner - 2 * a) / 2.0;
      p.drawRoundedRect(box, r, r, Qt::AbsoluteSize);
      break;
    }
  }
}

void ShapedButton::paint_focus(QPainter& p) const {
  PAINTPART(p, COLOR_3DDKSHADOW, false, true, isFlat() ? 3 : 4, 0, 1);
}

void ShapedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setClipRegion(frame_clip());
  paint_face(p);
  const QImage* bitmap = std::get_if<QImage>(&image_);
  // A bitmap that is not kept inside goes down before the frame, so the frame is drawn over it.
  if (bitmap != nullptr && !image_flags_.inside) PAINTBMP(p, 2);
  paint_frame(p);
  if (focused_) paint_focus(p);
  p.setClipping(false);
  // A bitmap inside the frame, or else an icon, which is always drawn inside the frame.
  const bool bitmap_inside = bitmap != nullptr && image_flags_.inside;
  if (bitmap_inside || std::holds_alternative<QIcon>(image_)) {
    p.setClipRegion(inner_region(shape_, size()));
    if (bitmap_inside) PAINTBMP(p, 6);
    else PAINTICON(p, 6);
    p.setClipping(false);
  }
  if (!text().isEmpty()) paint_caption(p);
}

// Return only shows the pressed look here; the action waits for the release. Accepting the event
// keeps it from going on to the parent window.
void ShapedButton::keyPressEvent(QKeyEvent* e) {
  if (is_return(e) && focused_) {
    pressed_ = true;
    update();
    e->accept();
    return;
  }
  QPushButton::keyPressEvent(e);
}

void ShapedButton::keyReleaseEvent(QKeyEvent* e) {
  if (is_return(e) && focused_) {
    // Holding the key repeats its release on some systems; only the real release counts.
    if (!e->isAutoRepeat()) {
      if (action_) {
        // The owner's method may close the form and with it this button.
        const QPointer<ShapedButton> self(this);
        // A local copy keeps the callable alive while it runs, even if the action destroys the
        // button or replaces action_.
        const Action action = action_;
        action();
        if (self.isNull()) return;
      }
      pressed_ = false;
      update();
    }
    e->accept();
    return;
  }
  QPushButton::keyReleaseEvent(e);
}

void ShapedButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    pressed_ = true;
    setFocus(Qt::MouseFocusReason);
    update();
  }
  QPushButton::mousePressEvent(e);
}

// The base call comes last because it may emit clicked and run the action, which may destroy this
// button.
void ShapedButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    pressed_ = false;
    update();
  }
  QPushButton::mouseReleaseEvent(e);
}

void ShapedButton::focusInEvent(QFocusEvent* e) {
  focused_ = true;
  update();
  QPushButton::focusInEvent(e);
}

void ShapedButton::focusOutEvent(QFocusEvent* e) {
  focused_ = false;
  update();
  QPushButton::focusOutEvent(e);
}

}  // namespace bx::library
