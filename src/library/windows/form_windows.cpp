/*
 * Gives canvas windows a form: control colours, activation state, hooks and accessible texts in
 * FormCanvasWidget, a scrolling window in GDATAWINDOW and a dialog in GDIALOGWINDOW. Changes of
 * window or form size run through lay_out_surface, which sets the scroll bars; their values then
 * move the surface, so the bars alone hold the scroll position. END_FORM sets the texts and
 * attaches the server before the controls are coloured and the hook runs.
 */
#include "library/windows/form_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "library/controls/fixed_controls.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/service.h"

namespace bx::library {

namespace {

// The control fills its background with colour, or, without one, fills none.
void fill_background(QWidget& w, const std::optional<QColor>& colour) {
  if (colour) {
    QPalette pal = w.palette();
    pal.setColor(w.backgroundRole(), *colour);
    w.setPalette(pal);
  }
  // Without a colour the palette keeps its earlier entry, but Qt no longer fills the widget with
  // it.
  w.setAutoFillBackground(colour.has_value());
}

// What the scroll bars take from a window of that size showing the form: the vertical bar's
// breadth in width where the form is too high, the horizontal bar's in height where it is too
// wide. A bar needed in one direction takes room from the other, which can make that bar needed.
QSize scroll_bars_needed(QSize form, QSize window) {
  const int bar = scroll_bar_breadth();
  QSize bars;
  // With 16 pixel bars, a 300 by 200 form in a 310 by 150 window is too high in the first pass,
  // which reserves 16 in width; the second pass finds 294 left for 300 and adds the horizontal
  // bar.
  for (int pass = 0; pass < 2; ++pass) {
    const QSize view = window - bars;
    bars = QSize(form.height() > view.height() ? bar : 0, form.width() > view.width() ? bar : 0);
  }
  return bars;
}

}  // namespace

void apply_transparency(QWidget& surface, bool transparent, bool background_colour, const QColor& canvas) {
  // Read from the application, not from the widget, whose own palette an earlier call may have
  // overwritten with the canvas colour.
  const QColor own = QApplication::palette().color(QPalette::Window);
  for (QObject* o : surface.children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr) continue;
    // Images and scroll bars keep a solid fill in either mode, while labels, check boxes and radio
    // buttons lose theirs when transparent. Other kinds, such as edits and lists, are left alone,
    // and so are widgets nested deeper.
    if (dynamic_cast<FixedImage*>(w) != nullptr || qobject_cast<QScrollBar*>(w) != nullptr)
      fill_background(*w, transparent && background_colour ? canvas : own);
    else if (qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QCheckBox*>(w) != nullptr ||
             qobject_cast<QRadioButton*>(w) != nullptr)
      fill_background(*w, transparent ? std::nullopt : std::optional<QColor>(own));
  }
}

int scroll_bar_breadth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// A form of 300 by 500 in a room of 800 by 400, with 16 pixel bars, gives 316 by 400: wider by the
// vertical bar, cut to the room in height.
QSize scrolled_form_size(QSize form, QSize room) {
  return (form + scroll_bars_needed(form, room)).boundedTo(room);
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
  // The canvas supplies the background colour, so after DESTROY there is nothing to apply.
  if (!this->_OGRAPHICS) return;
  apply_transparency(control_surface(), _LTRANSPARENT, _LBACKGROUNDCOLOR,
                     platform::to_qcolor(this->_OGRAPHICS->_NBACKGRCOLOR));
}

template <class QtBase>
void FormCanvasWidget<QtBase>::ACTIVATE(const QEvent& /*oEvent*/) {
  _LHASFOCUS = true;
}

template <class QtBase>
void FormCanvasWidget<QtBase>::DEACTIVATE(const QEvent& /*oEvent*/) {
  _LHASFOCUS = false;
}

template <class QtBase>
void FormCanvasWidget<QtBase>::PREINIT(const FormArgs& args) {
  if (args.hooks != nullptr) args.hooks->PREINIT(*this, args);
}

template <class QtBase>
void FormCanvasWidget<QtBase>::POSTINIT(const FormArgs& args) {
  // Colours go first, so the hook finds the controls coloured and can still change them.
  POSTINIT();
  if (args.hooks != nullptr) args.hooks->POSTINIT(*this, args);
}

template <class QtBase>
void FormCanvasWidget<QtBase>::HYPERLABEL(HyperLabel label) {
  hyperlabel_ = std::move(label);
  this->setAccessibleName(platform::to_qstring(hyperlabel_.name));
  this->setAccessibleDescription(platform::to_qstring(hyperlabel_.description));
}

template <class QtBase>
void FormCanvasWidget<QtBase>::END_FORM(const FormArgs& args, HyperLabel label) {
  // The caption has to be read before the label is moved away in the next step.
  this->setWindowTitle(platform::to_qstring(label.caption));
  HYPERLABEL(std::move(label));
  if (args.oServer != nullptr) attach_server(args.oServer);
  POSTINIT(args);
}

template <class QtBase>
void FormCanvasWidget<QtBase>::size_move_end() {
  after_size_move();
  // Form windows repaint after every size-move, a plain move included.
  this->REPAINT();
  // EXPOSE returns at once while this is set. The base REPAINT only schedules a paint event, so
  // the flag is down again when that event arrives.
  this->_LRESIZEAKTIV = false;
}

// Walks the control surface, where the base version walks the host's children, and gives every
// visible child a plain update, with no PAINTNEW for controls that paint themselves.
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
  if (e.type() != QEvent::ActivationChange) return;
  // The event doesn't tell whether activation was won or lost, so the window is asked; only
  // winning it repaints.
  if (this->isActiveWindow()) {
    ACTIVATE(e);
    this->REPAINT();
  } else {
    DEACTIVATE(e);
  }
}

// The template's members are defined in this source file, so another Qt base needs its own line
// here to link.
template class FormCanvasWidget<QWidget>;
template class FormCanvasWidget<QDialog>;

GDATAWINDOW::GDATAWINDOW(QWidget* owner) : GDATAWINDOW(FormArgs{owner}) {}

GDATAWINDOW::GDATAWINDOW(const FormArgs& args)
    : FormCanvasWidget<QWidget>(args.oOwner),
      surface_(new QWidget(this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)) {
  surface_->setGeometry(rect());
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    bar->hide();
    bar->setSingleStep(20);
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { follow_scroll_bars(); });
  }
  // A control reached with the keyboard is scrolled into view.
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The signal covers the whole application, and now is null when no widget has the focus, so
    // other windows' controls are filtered out here.
    if (now != nullptr && surface_->isAncestorOf(now)) ensure_visible(*now);
  });
  _OGRAPHICS->SETBACKGROUNDCOLOR(7.0);
  nControlId_ = args.nControlId;
}

void GDATAWINDOW::set_form_size(QSize size) {
  form_size_ = size;
  lay_out_surface();
}

QScrollBar& GDATAWINDOW::scroll_bar(Qt::Orientation orientation) const {
  return orientation == Qt::Horizontal ? *horizontal_ : *vertical_;
}

void GDATAWINDOW::ensure_visible(const QWidget& control) {
  const QRect place(control.mapTo(surface_, QPoint(0, 0)), control.size());
  const auto scroll = [](QScrollBar& bar, int begin, int end) {
    const int view = bar.pageStep();
    // The end is brought in first and the beginning last, so a control larger than the view shows
    // its start. With a view of 100 at value 0, a control from 150 to 300 sets 200, then 150.
    if (end > bar.value() + view) bar.setValue(end - view);
    if (begin < bar.value()) bar.setValue(begin);
  };
  if (horizontal_->isVisibleTo(this)) scroll(*horizontal_, place.left(), place.right() + 1);
  if (vertical_->isVisibleTo(this)) scroll(*vertical_, place.top(), place.bottom() + 1);
}

// The part of the window the surface shows is the window less the scroll bars needed.
void GDATAWINDOW::lay_out_surface() {
  const QSize window = size();
  const int bar = scroll_bar_breadth();
  const QSize bars = scroll_bars_needed(form_size_, window);
  const QSize view = (window - bars).expandedTo({0, 0});
  // The surface fills the view at least. A 300 by 500 form in a 400 by 300 window with 16 pixel
  // bars gives a view of 384 by 300, a surface of 384 by 500 and a vertical range of 0 to 200.
  const QSize surface = view.expandedTo(form_size_);
  horizontal_->setRange(0, surface.width() - view.width());
  horizontal_->setPageStep(std::max(view.width(), 1));
  horizontal_->setGeometry(0, window.height() - bar, view.width(), bar);
  vertical_->setRange(0, surface.height() - view.height());
  vertical_->setPageStep(std::max(view.height(), 1));
  vertical_->setGeometry(window.width() - bar, 0, bar, view.height());
  // The height in bars is the room the horizontal bar takes, hence the crossed pairing.
  horizontal_->setVisible(bars.height() > 0);
  vertical_->setVisible(bars.width() > 0);
  surface_->resize(surface);
  // Setting a range moves the surface only if it changes a bar's value, so the place is set once
  // more from both final values.
  follow_scroll_bars();
}

// Switches nothing off by itself: the layout is worked out again, and a bar goes only where the
// form fits.
void GDATAWINDOW::DISABLESCROLLBARS() { lay_out_surface(); }

void GDATAWINDOW::follow_scroll_bars() { surface_->move(-horizontal_->value(), -vertical_->value()); }

void GDATAWINDOW::resizeEvent(QResizeEvent* e) {
  FormCanvasWidget<QWidget>::resizeEvent(e);
  // The layout follows each resize, even during a frame drag, when the canvas waits for the drag
  // to end.
  lay_out_surface();
}

void GDATAWINDOW::wheelEvent(QWheelEvent* e) {
  // The vertical bar has precedence; the wheel moves the form sideways only when that bar is
  // absent. With neither, the ignored event can go on to the parent.
  QScrollBar* bar = vertical_->isVisibleTo(this) ? vertical_ : horizontal_->isVisibleTo(this) ? horizontal_ : nullptr;
  if (bar == nullptr) {
    e->ignore();
    return;
  }
  QApplication::sendEvent(bar, e);
}

// The surface goes back to its origin after a frame drag: the scrolled place, (0, 0) when the
// window holds the whole form.
void GDATAWINDOW::after_size_move() { follow_scroll_bars(); }

GDIALOGWINDOW::GDIALOGWINDOW(QWidget* owner, bool lModal) : GDIALOGWINDOW(FormArgs{owner}, lModal) {}

GDIALOGWINDOW::GDIALOGWINDOW(const FormArgs& args, bool lModal) : FormCanvasWidget<QDialog>(args.oOwner) {
  setModal(lModal);
  _OGRAPHICS->SETBACKGROUNDCOLOR(15.0);
}

GDIALOGWINDOW& GDIALOGWINDOW::SHOW(int nShowState) {
  // The modal branch below knows three show states; any other value leaves the window state as it
  // was.
  if (!isModal()) {
    show_window(*this, nShowState);
    return *this;
  }
  // A modal dialog is shown by its run, in the state set before.
  if (nShowState == SHOWMINIMIZED) setWindowState(Qt::WindowMinimized);
  else if (nShowState == SHOWMAXIMIZED) setWindowState(Qt::WindowMaximized);
  else if (nShowState == SHOWNORMAL) setWindowState(Qt::WindowNoState);
  platform::ui<platform::ModalDialogs>().run(*this);
  return *this;
}

}  // namespace bx::library
