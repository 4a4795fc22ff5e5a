#include "library/windows/form_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>

#include "library/controls/fixed_controls.h"

namespace bx::library {

namespace {

// The control fills its background with colour, or, without one, fills none.
void fill_background(QWidget& w, const std::optional<QColor>& colour) {
  if (colour) {
    QPalette pal = w.palette();
    pal.setColor(w.backgroundRole(), *colour);
    w.setPalette(pal);
  }
  w.setAutoFillBackground(colour.has_value());
}

}  // namespace

void apply_transparency(QWidget& surface, bool transparent, bool background_colour, const QColor& canvas) {
  const QColor own = QApplication::palette().color(QPalette::Window);
  for (QObject* o : surface.children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr) continue;
    if (dynamic_cast<FixedImage*>(w) != nullptr || qobject_cast<QScrollBar*>(w) != nullptr)
      fill_background(*w, transparent && background_colour ? canvas : own);
    else if (qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QCheckBox*>(w) != nullptr ||
             qobject_cast<QRadioButton*>(w) != nullptr)
      fill_background(*w, transparent ? std::nullopt : std::optional<QColor>(own));
  }
}

template <class QtBase>
void FormCanvasWidget<QtBase>::SETTRANSPARENT(std::optional<bool> lTransparent, std::optional<bool> lBackgroundColor) {
  _LTRANSPARENT = lTransparent.value_or(true);
  _LBACKGROUNDCOLOR = lBackgroundColor.value_or(true);
  POSTINIT();
  if (this->isVisible()) this->REPAINT();
}

template <class QtBase>
void FormCanvasWidget<QtBase>::POSTINIT() {
  if (!this->_OGRAPHICS) return;
  apply_transparency(control_surface(), _LTRANSPARENT, _LBACKGROUNDCOLOR,
                     platform::to_qcolor(this->_OGRAPHICS->_NBACKGRCOLOR));
}

template <class QtBase>
void FormCanvasWidget<QtBase>::size_move_end() {
  after_size_move();
  // Form windows repaint after every size-move, a plain move included.
  this->REPAINT();
  this->_LRESIZEAKTIV = false;
}

template <class QtBase>
void FormCanvasWidget<QtBase>::refresh_children() {
  for (QObject* o : control_surface().children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (child != nullptr && child->isVisible()) child->update();
  }
}

template <class QtBase>
void FormCanvasWidget<QtBase>::on_change(const QEvent& e) {
  CanvasWidget<QtBase>::on_change(e);
  if (e.type() == QEvent::ActivationChange) {
    _LHASFOCUS = this->isActiveWindow();
    if (_LHASFOCUS) this->REPAINT();
  }
}

template class FormCanvasWidget<QWidget>;
template class FormCanvasWidget<QDialog>;

GDATAWINDOW::GDATAWINDOW(QWidget* owner) : FormCanvasWidget<QWidget>(owner), surface_(new QWidget(this)) {
  surface_->setGeometry(rect());
  _OGRAPHICS->SETBACKGROUNDCOLOR(7.0);
}

void GDATAWINDOW::resizeEvent(QResizeEvent* e) {
  FormCanvasWidget<QWidget>::resizeEvent(e);
  surface_->resize(e->size());
}

void GDATAWINDOW::after_size_move() { surface_->move(0, 0); }

GDIALOGWINDOW::GDIALOGWINDOW(QWidget* owner, bool lModal) : FormCanvasWidget<QDialog>(owner) {
  setModal(lModal);
  _OGRAPHICS->SETBACKGROUNDCOLOR(15.0);
}

}  // namespace bx::library
