#pragma once
// The form windows: GDATAWINDOW (every data-window form; its controls lie on a form surface
// over the canvas) and GDIALOGWINDOW (dialog forms; the controls lie on the dialog). Both paint
// their canvas behind the controls and show labels, check boxes and radio buttons transparently
// over it, so that a painted background (a gradient, say) shows around their text. Qt draws a
// control that fills no background over its parent's picture, restored from the refresh image
// by the parent's expose, so a changed text, check state or enabled state never leaves the old
// look behind.

#include <QDialog>
#include <QSize>
#include <QWidget>
#include <optional>

#include "library/windows/canvas_widget.h"
#include "library/windows/show_state.h"

class QScrollBar;
class QWheelEvent;

namespace bx::library {

// Gives the controls on surface their colours: with transparent, labels, check boxes and radio
// buttons fill no background; with background_colour too, fixed images and scroll bars get the
// canvas colour. Otherwise they get the window's own colours. Edit fields keep theirs.
void apply_transparency(QWidget& surface, bool transparent, bool background_colour, const QColor& canvas);

template <class QtBase>
class FormCanvasWidget : public CanvasWidget<QtBase> {
 public:
  using CanvasWidget<QtBase>::CanvasWidget;

  // Public state of the form windows.
  bool _LTRANSPARENT = true;
  bool _LBACKGROUNDCOLOR = true;
  bool _LHASFOCUS = true;

  // A missing argument means true; repaints a visible window.
  void SETTRANSPARENT(std::optional<bool> lTransparent = std::nullopt, std::optional<bool> lBackgroundColor = std::nullopt);
  // The last step of a form's construction, after all its controls exist.
  void POSTINIT();
  // The window became the active one (the focus flag is set) or stopped being it (cleared).
  // Overrides call these first.
  virtual void ACTIVATE(const QEvent& oEvent);
  virtual void DEACTIVATE(const QEvent& oEvent);
  // The widget that holds the controls.
  virtual QWidget& control_surface() = 0;
  void size_move_end() override;

 protected:
  bool paint_only_when_visible() const override { return false; }
  void refresh_children() override;
  void on_change(const QEvent& e) override;
  virtual void after_size_move() {}
};

// The breadth of a form window's scroll bars.
int scroll_bar_breadth();
// The smallest window that shows a form of size form within room: the form, with a scroll bar's
// breadth added for each direction in which room is too small for it; never larger than room.
QSize scrolled_form_size(QSize form, QSize room);

// The form surface fills the window. Given a form size, the surface is never smaller than the
// form: a window that cannot be as large as its form (a small screen) scrolls the surface under
// the canvas, with a scroll bar only for a direction in which the form does not fit. The canvas
// stays in place behind the scrolled controls.
class GDATAWINDOW : public FormCanvasWidget<QWidget> {
 public:
  explicit GDATAWINDOW(QWidget* owner = nullptr);
  QWidget& control_surface() override { return *surface_; }
  QWidget& form_surface() { return *surface_; }
  const QWidget& form_surface() const { return *surface_; }

  // The smallest size of the form surface; empty (the default): the surface is the window.
  void set_form_size(QSize size);
  QSize form_size() const { return form_size_; }
  QScrollBar& scroll_bar(Qt::Orientation orientation) const;
  // Scrolls the surface so that the whole of control (a widget on it), or as much as the window
  // holds from its upper-left corner, is in view.
  void ensure_visible(const QWidget& control);
  // The form shows no scroll bars of its own: only a window that cannot be as large as its form
  // keeps the bars it needs. Run by every full repaint.
  void DISABLESCROLLBARS();

 protected:
  void before_paintnew() override { DISABLESCROLLBARS(); }
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void after_size_move() override;

 private:
  void lay_out_surface();
  void follow_scroll_bars();

  QWidget* surface_;  // owned by the window
  QScrollBar* horizontal_;  // owned by the window
  QScrollBar* vertical_;  // owned by the window
  QSize form_size_;
};

class GDIALOGWINDOW : public FormCanvasWidget<QDialog> {
 public:
  explicit GDIALOGWINDOW(QWidget* owner = nullptr, bool lModal = true);
  QWidget& control_surface() override { return *this; }
  // Shows the dialog in the state; a modal dialog runs until it has ended (its result is not
  // passed on).
  GDIALOGWINDOW& SHOW(ShowState kShowState = ShowState::Normal);
};

extern template class FormCanvasWidget<QWidget>;
extern template class FormCanvasWidget<QDialog>;

}  // namespace bx::library
