#pragma once
// The form windows: GDATAWINDOW (every data-window form; its controls lie on a form surface
// over the canvas) and GDIALOGWINDOW (dialog forms; the controls lie on the dialog). Both paint
// their canvas behind the controls and show labels, check boxes and radio buttons transparently
// over it, so that a painted background (a gradient, say) shows around their text. Qt draws a
// control that fills no background over its parent's picture, restored from the refresh image
// by the parent's expose, so a changed text, check state or enabled state never leaves the old
// look behind.

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <any>
#include <optional>
#include <string>

#include "library/functions/window_func.h"
#include "library/windows/canvas_widget.h"

class QScrollBar;
class QWheelEvent;

namespace bx::platform {
class Table;
}

namespace bx::library {

// A hyperlabel: the name, caption and description (CP1252) of a control or of a form's window.
struct HyperLabel {
  std::string name;
  std::string caption;
  std::string description;
};

struct FormArgs;

// The hooks of a form's construction: PREINIT runs before the form has any control, POSTINIT
// after its last step. The library's own hooks do nothing; a caller that wants to act at these
// points hands the form hooks of its own.
class FormHooks {
 public:
  virtual ~FormHooks() = default;
  virtual void PREINIT(QWidget& form, const FormArgs& args) = 0;
  virtual void POSTINIT(QWidget& form, const FormArgs& args) = 0;
};

// The construction arguments of a form: its owner; the control identifier under which the form
// is known as a control of its owner (0: none); the data server (table) the form shows, none when
// nullptr (it must outlive the form); an extra value that the form hands unchanged to its hooks;
// and the hooks (nullptr: the library's own). Dialog forms take no control identifier and no
// data server.
struct FormArgs {
  QWidget* oOwner = nullptr;  // not owned: the owner window, which outlives the form
  int nControlId = 0;
  platform::Table* oServer = nullptr;  // not owned: the caller's data server, which outlives the form
  std::any xExtra{};
  FormHooks* hooks = nullptr;  // not owned: the window whose hooks these are, which outlives the form
};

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
  // Applies the transparency to the controls: the last step of a form's construction, after all
  // its controls exist, and again after SETTRANSPARENT.
  void POSTINIT();
  // The window became the active one (the focus flag is set) or stopped being it (cleared).
  // Overrides call these first.
  virtual void ACTIVATE(const QEvent& oEvent);
  virtual void DEACTIVATE(const QEvent& oEvent);
  // The construction hooks with the form's arguments: PREINIT, the first step of a form, runs
  // the hooks' PREINIT; POSTINIT, the last, applies the transparency and runs the hooks' POSTINIT.
  void PREINIT(const FormArgs& args);
  void POSTINIT(const FormArgs& args);

  // The window's hyperlabel (its name is the form's name); set by the form with its caption.
  const HyperLabel& HYPERLABEL() const { return hyperlabel_; }
  void HYPERLABEL(HyperLabel label);
  // The last steps of a form, after its controls: the window caption and hyperlabel, the data
  // server of args when one is given (data-window forms), and POSTINIT with args.
  void END_FORM(const FormArgs& args, HyperLabel label);
  // The widget that holds the controls.
  virtual QWidget& control_surface() = 0;
  void size_move_end() override;

 protected:
  bool paint_only_when_visible() const override { return false; }
  void refresh_children() override;
  void on_change(const QEvent& e) override;
  virtual void after_size_move() {}
  virtual void attach_server(platform::Table*) {}

 private:
  HyperLabel hyperlabel_;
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
  // A form's base on the owner and the control identifier of args; a form built on it runs
  // PREINIT(args) before its first control and ends with END_FORM.
  explicit GDATAWINDOW(const FormArgs& args);

  int CONTROLID() const { return nControlId_; }
  // Attaches a data server (nullptr: none); the table must outlive the attachment.
  void USE(platform::Table* oServer) { oServer_ = oServer; }
  platform::Table* SERVER() const { return oServer_; }
  QWidget& control_surface() override { return *surface_; }
  QWidget& form_surface() { return *surface_; }
  const QWidget& form_surface() const { return *surface_; }

  // The smallest size of the form surface; empty (the default): the surface is the window.
  void set_form_size(QSize size);
  QSize form_size() const { return form_size_; }
  // Where the form puts the window (pixels from the upper-left corner of the screen), as the
  // form's table gives it (library::form_origin); none: the window system places it.
  void set_form_origin(std::optional<QPoint> origin) { form_origin_ = origin; }
  std::optional<QPoint> form_origin() const { return form_origin_; }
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
  void attach_server(platform::Table* oServer) override { USE(oServer); }

 private:
  void lay_out_surface();
  void follow_scroll_bars();

  QWidget* surface_;  // owned by the window
  QScrollBar* horizontal_;  // owned by the window
  QScrollBar* vertical_;  // owned by the window
  QSize form_size_;
  std::optional<QPoint> form_origin_;
  int nControlId_ = 0;
  platform::Table* oServer_ = nullptr;  // not owned
};

class GDIALOGWINDOW : public FormCanvasWidget<QDialog> {
 public:
  explicit GDIALOGWINDOW(QWidget* owner = nullptr, bool lModal = true);
  // A dialog form's base on the owner of args; a form built on it runs PREINIT(args) before its
  // first control and ends with END_FORM.
  explicit GDIALOGWINDOW(const FormArgs& args, bool lModal = true);
  QWidget& control_surface() override { return *this; }
  // Shows the dialog in the state; a modal dialog runs until it has ended (its result is not
  // passed on).
  GDIALOGWINDOW& SHOW(int nShowState = SHOWNORMAL);
};

extern template class FormCanvasWidget<QWidget>;
extern template class FormCanvasWidget<QDialog>;

}  // namespace bx::library
